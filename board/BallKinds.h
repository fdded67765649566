#pragma once
// The egg kinds and bonus markings, with their pictures, crack pieces and stage-file codes.

#include <string>

// Kind of an egg. 0..8 are the plain colours dealt at random; the rest come from stage files, the visitor
// or the dynamite rule. Values from 19 up have no picture of their own.
using BallColor = int;
// Marking an egg may carry: 0 none, 1 pushes the wall up, 2..4 score multiplier.
using BallBonus = int;

namespace BallKind {
inline constexpr BallColor Green = 0;
inline constexpr BallColor Red = 1;
inline constexpr BallColor Blue = 2;
inline constexpr BallColor Yellow = 3;
inline constexpr BallColor Violet = 4;
inline constexpr BallColor Pink = 5;
inline constexpr BallColor Gray = 6;
inline constexpr BallColor Orange = 7;
inline constexpr BallColor Black = 8;
inline constexpr BallColor OrangeSolid = 9;
inline constexpr BallColor Star = 10;
inline constexpr BallColor Strip = 11;
inline constexpr BallColor Eye = 12;
inline constexpr BallColor Flower = 13;
inline constexpr BallColor Glass = 14;
inline constexpr BallColor Rainbow = 15;
inline constexpr BallColor Stone = 16;
inline constexpr BallColor Fossil = 17;
inline constexpr BallColor Dynamite = 18;
inline constexpr BallColor Blocker = 19;
}  // namespace BallKind

namespace BallMarking {
inline constexpr BallBonus None = 0;
inline constexpr BallBonus PushUp = 1;
inline constexpr BallBonus FirstMultiplier = 2;
inline constexpr BallBonus LastMultiplier = 4;
}  // namespace BallMarking

// Picture of a kind; kinds without a picture of their own (18 included, since a dynamite egg keeps the
// picture it had) show the blue egg.
std::string ballPictureForKind(BallColor kind);
// Kind of one of the 18 pictures of kinds 0..17; any other name gives red.
BallColor ballKindForPicture(const std::string& pictureName);
// printf format of the four crack pieces (it receives 1..4).
std::string ballCrackFormatForKind(BallColor kind);
// Kind of a stage-file code, case-sensitive; any other text gives red.
BallColor ballKindForStageCode(const std::string& code);
// Picture of a bonus marking 1..4; empty for 0 and anything else.
std::string bonusPictureFor(BallBonus bonus);
