/*
 * Checks the engine's variant type: how one stored value reads back as int, double, bool or text,
 * how containers nested in it are copied and compared, and what a move leaves behind. The
 * conversion test runs a table of values through four getters, while the others build small values
 * by hand. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// One row of the conversion table: a value and what the four getters must return for it. The label
// only names the row in failure output.
struct ConversionCase {
    const char* label;
    Value value;
    int asInt;
    double asDouble;
    bool asBool;
    std::string asString;
};

TEST(Value, ConversionsBetweenTypes) {
    // Text is parsed as a number and then truncated toward zero, so "12.7" gives 12. Numbers
    // beyond the int range stop at its limit: 2147483650 becomes 2147483647. As bool, text is
    // false when empty, "0", "false" or "abc", yet "TRUE" is true although its number is 0.
    const ConversionCase cases[] = {
        {"null", Value(), 0, 0.0, false, ""},
        {"true", Value(true), 1, 1.0, true, "true"},
        {"false", Value(false), 0, 0.0, false, "false"},
        {"int", Value(-42), -42, -42.0, true, "-42"},
        {"zero int", Value(0), 0, 0.0, false, "0"},
        {"double", Value(18.5), 18, 18.5, true, "18.5"},
        {"negative double truncates", Value(-2.75), -2, -2.75, true, "-2.75"},
        {"float keeps its value", Value(0.3f), 0, static_cast<double>(0.3f), true, "0.30000001192092896"},
        {"integer text", Value("12"), 12, 12.0, true, "12"},
        {"decimal text", Value("12.7"), 12, 12.7, true, "12.7"},
        {"negative text", Value("-5"), -5, -5.0, true, "-5"},
        {"word true", Value("TRUE"), 0, 0.0, true, "TRUE"},
        {"word false", Value("false"), 0, 0.0, false, "false"},
        {"zero text", Value("0"), 0, 0.0, false, "0"},
        {"not a number", Value("abc"), 0, 0.0, false, "abc"},
        {"empty text", Value(""), 0, 0.0, false, ""},
        {"huge text clamps", Value("2147483650"), 2147483647, 2147483650.0, true, "2147483650"},
        {"huge double clamps", Value(1e12), 2147483647, 1e12, true, "1e+12"},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(Value, TypeQueriesAndFloatExactness) {
    EXPECT_TRUE(Value().isNull());
    EXPECT_TRUE(Value("x").isString());
    EXPECT_TRUE(Value(1).isInt());
    EXPECT_TRUE(Value(1.5).isDouble());
    EXPECT_TRUE(Value(1).isNumber());
    EXPECT_FALSE(Value("1").isNumber());
    EXPECT_TRUE(Value(ValueVector{}).isVector());
    EXPECT_TRUE(Value(ValueMap{}).isMap());
    // A float stored in a Value reads back as the same float.
    for (float f : {0.75f, 0.35f, 0.3f, 1e-30f, -123456.789f}) EXPECT_EQ(Value(f).asFloat(), f);
    // Equality includes the stored type, so int 1 and double 1.0 differ.
    EXPECT_FALSE(Value(1) == Value(1.0));
    EXPECT_TRUE(Value("1") == Value(std::string("1")));
}

TEST(Value, ContainersCopyDeeply) {
    ValueMap inner{{"fileName", Value("ball_red.png")}};
    Value original(ValueMap{{"list", Value(ValueVector{Value(1), Value(inner)})}, {"flag", Value(true)}});
    Value copy = original;
    copy.asValueMap()["flag"] = Value(false);
    // Changes a map inside a vector inside a map; a copy that shared any of these levels would
    // alter the original too.
    copy.asValueMap()["list"].asValueVector()[1].asValueMap()["fileName"] = Value("changed");

    EXPECT_TRUE(original.asValueMap().at("flag").asBool());
    EXPECT_EQ(original.asValueMap().at("list").asValueVector()[1].asValueMap().at("fileName").asString(),
              "ball_red.png");
    EXPECT_FALSE(copy == original);
    // Assigns over a value that already holds containers, which must replace the old contents
    // completely.
    copy = original;
    EXPECT_TRUE(copy == original);

    // Asking a scalar for a container gives an empty one (const) without changing it.
    const Value scalar(3);
    EXPECT_TRUE(scalar.asValueMap().empty());
    EXPECT_TRUE(scalar.asValueVector().empty());
    EXPECT_TRUE(engine::valueAt(inner, "missing").isNull());
    EXPECT_EQ(engine::valueAt(inner, "fileName").asString(), "ball_red.png");
}

TEST(Value, MovedFromValueIsReusable) {
    Value a(ValueVector{Value(1), Value(2)});
    Value b = std::move(a);
    EXPECT_EQ(b.asValueVector().size(), 2u);
    // A moved-from value is null, which is stronger than the unspecified state that standard
    // containers may be left in.
    EXPECT_TRUE(a.isNull());
    a = Value("again");
    EXPECT_EQ(a.asString(), "again");
}

}  // namespace
