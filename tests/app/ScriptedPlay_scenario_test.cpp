#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunCommand.h"

using TestSupport::FreshTempDir;
using TestSupport::RunWhiskerdom;
namespace fs = std::filesystem;

// A script that names something that is not there, or is covered, stops the
// run and says which line and why; a malformed script never starts the game.
TEST(ScriptedPlay, FailingStepsAndBadScriptsNameTheLine) {
    const fs::path dir = FreshTempDir("scripted-bad");
    struct Case {
        const char* script;
        int exitCode;
        const char* mentions;
    };
    const Case cases[] = {
        {"wait 3\ntap NoSuchButton\n", 1, "bad.txt:2: tap NoSuchButton: no active object named NoSuchButton"},
        // The loading screen covers the HUD while the shop opens.
        {"wait 2\ntap NextStageBtn\n", 1, "NextStageBtn is covered by LoadingUI"},
        {"wait 1\nhop Label_HPPotion\n", 2, "bad.txt:2: unknown step 'hop'"},
        {"hold Label_HPPotion\n", 2, "bad.txt:1: missing seconds"},
        {"repeat 2\nwait 1\n", 2, "bad.txt:1: 'repeat' without 'end'"},
        {"drag 1 2 3 x 1\n", 2, "y2 must be a number, got 'x'"},
        {"if Label_HPPotion\ntap Label_HPPotion\n", 2, "bad.txt:1: 'if' without 'end'"},
        // A loop that never ends by itself stops at its limit.
        {"wait 3\nwhile shown MainUI 3\n  wait 1\nend\n", 1, "bad.txt:2: while shown MainUI 3: gave up after 3 s: MainUI is still shown"},
        {"repeat until Label_HPPotion 60\n  wait 1\nend\ntap Label_HPPotion\n", 0, "simulated"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "bad.txt") << c.script;
        auto r = RunWhiskerdom("simulate --script " + (dir / "bad.txt").string() + " --data-dir " + (dir / "data").string());
        EXPECT_EQ(r.exitCode, c.exitCode) << c.script << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.script << r.output;
    }
    auto r = RunWhiskerdom("simulate --script " + (dir / "missing.txt").string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("missing.txt: cannot read the script"), std::string::npos) << r.output;
    fs::remove_all(dir);
}
