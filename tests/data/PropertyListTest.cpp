/*
 * Checks the property list parser on text built in place. One test feeds a dictionary with a
 * sample of each element kind and compares the resulting values, types included; the other feeds
 * broken lists, each paired with a word expected in the reason. Both wrap their bodies with the
 * same helper, so a case spells out just the part that matters to it.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/PropertyList.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

TEST(PropertyList, EveryElementTypeBecomesAValue) {
    std::string error;
    auto root = engine::parsePropertyList(plist(R"(
        <dict>
            <key>text</key><string>ball red.png</string>
            <key>empty</key><string/>
            <key>int</key><integer>-12</integer>
            <key>big</key><integer>4294967296</integer>
            <key>real</key><real>0.75</real>
            <key>yes</key><true/>
            <key>no</key><false/>
            <key>when</key><date>2026-12-23T11:05:01Z</date>
            <key>blob</key><data>AAEC</data>
            <!-- a comment between entries -->
            <key>list</key><array><integer>1</integer><string>two</string><dict/><array/></array>
            <key>nested</key><dict><key>deeper</key><dict><key>x</key><real>-1e3</real></dict></dict>
        </dict>)"),
                                         &error);
    ASSERT_TRUE(root) << error;
    const ValueMap& m = root->asValueMap();
    EXPECT_EQ(m.at("text"), Value("ball red.png"));
    EXPECT_EQ(m.at("empty"), Value(""));
    EXPECT_EQ(m.at("int"), Value(-12));
    // 4294967296 is 2 to the power 32, too large for an int, so the integer element becomes a
    // double instead of failing or wrapping.
    EXPECT_EQ(m.at("big"), Value(4294967296.0));
    EXPECT_EQ(m.at("real"), Value(0.75));
    EXPECT_EQ(m.at("yes"), Value(true));
    EXPECT_EQ(m.at("no"), Value(false));
    // Dates and data blocks stay as the text in the file: the date is not parsed and the base64 is
    // not decoded.
    EXPECT_EQ(m.at("when"), Value("2026-12-23T11:05:01Z"));
    EXPECT_EQ(m.at("blob"), Value("AAEC"));
    EXPECT_EQ(m.at("list"), Value(ValueVector{Value(1), Value("two"), Value(ValueMap{}), Value(ValueVector{})}));
    EXPECT_EQ(m.at("nested").asValueMap().at("deeper").asValueMap().at("x"), Value(-1000.0));
    // Eleven keys, so the comment between the entries added nothing.
    EXPECT_EQ(m.size(), 11u);
}

TEST(PropertyList, MalformedListsGiveAReasonAndNoValue) {
    // 5000 nested arrays, well formed but deep enough to threaten the stack of a recursive parser;
    // the parser has to give up at a depth limit.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    for (int i = 0; i < 5000; ++i) deep += "</array>";
    datatest::expectEachRejected({
        {"empty file", "", "XML"},
        {"truncated", plist("<dict><key>a</key><string>b</str"), "XML"},
        {"not a plist", "<html><body/></html>", "plist"},
        {"empty plist", plist(""), "empty"},
        {"key without value", plist("<dict><key>a</key></dict>"), "no value"},
        {"value without key", plist("<dict><string>b</string></dict>"), "<key>"},
        {"bad integer", plist("<integer>12abc</integer>"), "integer"},
        {"integer out of range", plist("<integer>99999999999999999999999</integer>"), "integer"},
        {"bad real", plist("<real>fast</real>"), "real"},
        {"unknown element", plist("<dict><key>a</key><color>red</color></dict>"), "color"},
        {"nesting bomb", plist(deep), "deep"},
    }, [](const std::string& text, std::string* error) { return engine::parsePropertyList(text, error).has_value(); });
}

}  // namespace
