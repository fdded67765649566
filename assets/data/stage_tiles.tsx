<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="stage_tiles" tilewidth="74" tileheight="74" tilecount="63" columns="9">
 <image source="stage_tiles.png" width="666" height="518"/>
 <tile id="0">
  <properties>
   <property name="fileName" value="ball_green.png"/>
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="fileName" value="ball_red.png"/>
  </properties>
 </tile>
 <tile id="2">
  <properties>
   <property name="fileName" value="ball_blue.png"/>
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="fileName" value="ball_yellow.png"/>
  </properties>
 </tile>
 <tile id="4">
  <properties>
   <property name="fileName" value="ball_violet.png"/>
  </properties>
 </tile>
 <tile id="5">
  <properties>
   <property name="fileName" value="ball_pink.png"/>
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="fileName" value="ball_gray.png"/>
  </properties>
 </tile>
 <tile id="7">
  <properties>
   <property name="fileName" value="ball_orange.png"/>
  </properties>
 </tile>
 <tile id="8">
  <properties>
   <property name="fileName" value="ball_black.png"/>
  </properties>
 </tile>
 <tile id="9">
  <properties>
   <property name="fileName" value="ball_orange_solid.png"/>
  </properties>
 </tile>
 <tile id="10">
  <properties>
   <property name="fileName" value="ball_blue_star.png"/>
  </properties>
 </tile>
 <tile id="11">
  <properties>
   <property name="fileName" value="ball_brown_strip.png"/>
  </properties>
 </tile>
 <tile id="12">
  <properties>
   <property name="fileName" value="ball_eye.png"/>
  </properties>
 </tile>
 <tile id="13">
  <properties>
   <property name="fileName" value="ball_flower.png"/>
  </properties>
 </tile>
 <tile id="14">
  <properties>
   <property name="fileName" value="ball_glass.png"/>
  </properties>
 </tile>
 <tile id="15">
  <properties>
   <property name="fileName" value="ball_rainbow.png"/>
  </properties>
 </tile>
 <tile id="16">
  <properties>
   <property name="fileName" value="ball_stone.png"/>
  </properties>
 </tile>
 <tile id="17">
  <properties>
   <property name="fileName" value="ball_fossil.png"/>
  </properties>
 </tile>
 <tile id="18">
  <properties>
   <property name="fileName" value="fossil_01_1.png"/>
  </properties>
 </tile>
 <tile id="19">
  <properties>
   <property name="fileName" value="fossil_01_2.png"/>
  </properties>
 </tile>
 <tile id="20">
  <properties>
   <property name="fileName" value="fossil_01_3.png"/>
  </properties>
 </tile>
 <tile id="21">
  <properties>
   <property name="fileName" value="fossil_02_1.png"/>
  </properties>
 </tile>
 <tile id="22">
  <properties>
   <property name="fileName" value="fossil_02_2.png"/>
  </properties>
 </tile>
 <tile id="23">
  <properties>
   <property name="fileName" value="fossil_02_3.png"/>
  </properties>
 </tile>
 <tile id="24">
  <properties>
   <property name="fileName" value="fossil_03_1.png"/>
  </properties>
 </tile>
 <tile id="25">
  <properties>
   <property name="fileName" value="fossil_03_2.png"/>
  </properties>
 </tile>
 <tile id="26">
  <properties>
   <property name="fileName" value="fossil_03_3.png"/>
  </properties>
 </tile>
 <tile id="27">
  <properties>
   <property name="fileName" value="fossil_04_1.png"/>
  </properties>
 </tile>
 <tile id="28">
  <properties>
   <property name="fileName" value="fossil_04_2.png"/>
  </properties>
 </tile>
 <tile id="29">
  <properties>
   <property name="fileName" value="fossil_04_3.png"/>
  </properties>
 </tile>
 <tile id="30">
  <properties>
   <property name="fileName" value="fossil_05_1.png"/>
  </properties>
 </tile>
 <tile id="31">
  <properties>
   <property name="fileName" value="fossil_05_2.png"/>
  </properties>
 </tile>
 <tile id="32">
  <properties>
   <property name="fileName" value="fossil_05_3.png"/>
  </properties>
 </tile>
 <tile id="33">
  <properties>
   <property name="fileName" value="fossil_06_1.png"/>
  </properties>
 </tile>
 <tile id="34">
  <properties>
   <property name="fileName" value="fossil_06_2.png"/>
  </properties>
 </tile>
 <tile id="35">
  <properties>
   <property name="fileName" value="fossil_06_3.png"/>
  </properties>
 </tile>
 <tile id="36">
  <properties>
   <property name="fileName" value="fossil_07_1.png"/>
  </properties>
 </tile>
 <tile id="37">
  <properties>
   <property name="fileName" value="fossil_07_2.png"/>
  </properties>
 </tile>
 <tile id="38">
  <properties>
   <property name="fileName" value="fossil_07_3.png"/>
  </properties>
 </tile>
 <tile id="39">
  <properties>
   <property name="fileName" value="fossil_08_1.png"/>
  </properties>
 </tile>
 <tile id="40">
  <properties>
   <property name="fileName" value="fossil_08_2.png"/>
  </properties>
 </tile>
 <tile id="41">
  <properties>
   <property name="fileName" value="fossil_08_3.png"/>
  </properties>
 </tile>
 <tile id="42">
  <properties>
   <property name="fileName" value="fossil_09_1.png"/>
  </properties>
 </tile>
 <tile id="43">
  <properties>
   <property name="fileName" value="fossil_09_2.png"/>
  </properties>
 </tile>
 <tile id="44">
  <properties>
   <property name="fileName" value="fossil_09_3.png"/>
  </properties>
 </tile>
 <tile id="45">
  <properties>
   <property name="fileName" value="fossil_10_1.png"/>
  </properties>
 </tile>
 <tile id="46">
  <properties>
   <property name="fileName" value="fossil_10_2.png"/>
  </properties>
 </tile>
 <tile id="47">
  <properties>
   <property name="fileName" value="fossil_10_3.png"/>
  </properties>
 </tile>
 <tile id="48">
  <properties>
   <property name="fileName" value="fossil_11_1.png"/>
  </properties>
 </tile>
 <tile id="49">
  <properties>
   <property name="fileName" value="fossil_11_2.png"/>
  </properties>
 </tile>
 <tile id="50">
  <properties>
   <property name="fileName" value="fossil_11_3.png"/>
  </properties>
 </tile>
 <tile id="51">
  <properties>
   <property name="fileName" value="fossil_12_1.png"/>
  </properties>
 </tile>
 <tile id="52">
  <properties>
   <property name="fileName" value="fossil_12_2.png"/>
  </properties>
 </tile>
 <tile id="53">
  <properties>
   <property name="fileName" value="fossil_12_3.png"/>
  </properties>
 </tile>
 <tile id="54">
  <properties>
   <property name="fileName" value="fossil_13_1.png"/>
  </properties>
 </tile>
 <tile id="55">
  <properties>
   <property name="fileName" value="fossil_13_2.png"/>
  </properties>
 </tile>
 <tile id="56">
  <properties>
   <property name="fileName" value="fossil_13_3.png"/>
  </properties>
 </tile>
 <tile id="57">
  <properties>
   <property name="fileName" value="fossil_14_1.png"/>
  </properties>
 </tile>
 <tile id="58">
  <properties>
   <property name="fileName" value="fossil_14_2.png"/>
  </properties>
 </tile>
 <tile id="59">
  <properties>
   <property name="fileName" value="fossil_14_3.png"/>
  </properties>
 </tile>
 <tile id="60">
  <properties>
   <property name="fileName" value="fossil_15_1.png"/>
  </properties>
 </tile>
 <tile id="61">
  <properties>
   <property name="fileName" value="fossil_15_2.png"/>
  </properties>
 </tile>
 <tile id="62">
  <properties>
   <property name="fileName" value="fossil_15_3.png"/>
  </properties>
 </tile>
</tileset>
