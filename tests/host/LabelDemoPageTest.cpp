// The demo's page of animated letters, reached from the demo by its event and by its button.

#include <gtest/gtest.h>

#include "host/JsonReader.h"
#include "host/ProgramRun.h"

namespace hosttest {
namespace {

const Json* childWithTag(const Json& node, int tag) {
    for (const Json& c : node["children"].items)
        if (c["tag"].number == tag) return &c;
    return nullptr;
}

TEST(LabelDemoPageTest, OpensFromTheDemoAndPlaysOneAnimationAfterAnother) {
    ScratchDir scratch;
    const std::string assets = demoAssetRoot(scratch);
    // The first animation stays 3 s: one dump as it starts, one after it, and the button's way in.
    const std::pair<const char*, const char*> ways[] = {{"event", "event demo_labels\n"}, {"button", "tap-node 32/33\n"}};
    for (const auto& [name, open] : ways) {
        scratch.write("script.txt", std::string("frames 2\n") + open + "frames 2\ndump a.json\nframes 180\ndump b.json\n");
        const ProgramResult run = runPellomar({"--headless", "--demo", "--assets", assets, "--data", scratch.file("data"),
                                               "--script", "script.txt"},
                                              scratch.path());
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
        const Json a = readJsonFile(scratch.file("a.json"));
        const Json b = readJsonFile(scratch.file("b.json"));
        const Json* banner = childWithTag(a["scene"], 3);
        ASSERT_NE(banner, nullptr) << name;
        EXPECT_EQ((*banner)["class"].text, "LabelBMFontAnimated") << name;
        EXPECT_EQ((*banner)["text"].text, "Round Clear Bonus") << name;
        EXPECT_EQ((*childWithTag(a["scene"], 2))["text"].text, "1/18 animateInTypewriter(1.5)") << name;
        EXPECT_EQ((*childWithTag(b["scene"], 2))["text"].text.rfind("2/18 resetTypeWriterAction()", 0), 0u) << name;
    }
}

}  // namespace
}  // namespace hosttest
