/*
 * Covers the play script language from text to effect. Parse turns lines into nested steps or
 * throws an Error that names the line; Run carries the steps out against a World and reports
 * failure through its result and an error string. The first tests look at the parsed tree and the
 * parse messages. The later ones run scripts on a small interface with one button and one marker,
 * and check taps, elapsed time and messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/PlayScript.h"
#include "engine/ui/Button.h"
#include "ui/UIKit.h"

using Engine::PlayScript;
using Kind = PlayScript::Kind;
using namespace UIKit;

namespace {

// Gives the message instead of letting the exception out. Text that parses by mistake yields
// "(parsed)", which matches no expected message and so fails its case.
std::string ParseError(const std::string& text) {
    try {
        PlayScript::Parse(text, "t.txt");
    } catch (const PlayScript::Error& e) {
        return e.what();
    }
    return "(parsed)";
}

}  // namespace

TEST(PlayScript, BlocksNestAndKeepTheirConditions) {
    const PlayScript s = PlayScript::Parse(
        "repeat until shown Focus 900   # the stage is done\n"
        "  if Label/Arrow\n"
        "    tap Label\n"
        "    while Popup/UpgradeBtn 60\n"
        "      hold Popup/UpgradeBtn 1.5\n"
        "    end\n"
        "  end\n"
        "  repeat 2\n"
        "    wait 1\n"
        "  end\n"
        "end\n"
        "screenshot after.png\n",
        "t.txt");
    ASSERT_EQ(s.Steps().size(), 2u);
    const auto& loop = s.Steps()[0];
    EXPECT_EQ(loop.kind, Kind::RepeatUntil);
    EXPECT_TRUE(loop.shown);
    EXPECT_EQ(loop.name, "Focus");
    EXPECT_EQ(loop.seconds, 900);
    EXPECT_EQ(loop.line, 1);
    ASSERT_EQ(loop.body.size(), 2u);
    const auto& when = loop.body[0];
    EXPECT_EQ(when.kind, Kind::If);
    // shown is false for a bare name, which asks whether the object can be tapped; "shown" asks
    // only whether it is visible.
    EXPECT_FALSE(when.shown);
    EXPECT_EQ(when.name, "Label/Arrow");
    ASSERT_EQ(when.body.size(), 2u);
    EXPECT_EQ(when.body[1].kind, Kind::While);
    EXPECT_EQ(when.body[1].seconds, 60);
    ASSERT_EQ(when.body[1].body.size(), 1u);
    EXPECT_EQ(when.body[1].body[0].kind, Kind::Hold);
    // Lines count from 1 through the whole script, not within the block: the hold is on its fifth
    // line.
    EXPECT_EQ(when.body[1].body[0].line, 5);
    EXPECT_EQ(loop.body[1].kind, Kind::Repeat);
    EXPECT_EQ(loop.body[1].times, 2);
    EXPECT_TRUE(s.Uses(Kind::Screenshot));
    EXPECT_TRUE(s.Uses(Kind::Hold));  // found inside blocks
    EXPECT_FALSE(s.Uses(Kind::Drag));
}

TEST(PlayScript, MalformedBlocksNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\nend\n", "t.txt:2: 'end' without 'repeat', 'if' or 'while'"},
        {"if A\nwhile B 3\ntap B\nend\n", "t.txt:1: 'if' without 'end'"},
        {"repeat until A 5\n", "t.txt:1: 'repeat' without 'end'"},
        {"while A\nend\n", "t.txt:1: missing seconds"},
        {"while A x\nend\n", "t.txt:1: seconds must be a number, got 'x'"},
        {"repeat until A\nend\n", "t.txt:1: missing seconds"},
        {"repeat until\nend\n", "t.txt:1: missing object name"},
        {"repeat\nend\n", "t.txt:1: missing count or 'until'"},
        {"repeat 0\nend\n", "t.txt:1: repeat needs a whole count from 1"},
        {"repeat two\nend\n", "t.txt:1: count must be a number, got 'two'"},
        {"if shown\nend\n", "t.txt:1: missing object name after 'shown'"},
        {"if A 5\nend\n", "t.txt:1: unexpected '5'"},
        {"while A -1\nend\n", "t.txt:1: seconds must not be negative"},
        {"repeat 2\nend now\n", "t.txt:2: unexpected 'now'"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseError(c.text), c.error) << c.text;
}

namespace {

// A button that takes a few taps and then goes grey, and a marker shown
// after the third: enough to watch the blocks decide.
struct Counter {
    Engine::World w{Quiet()};
    Engine::Button* buy = nullptr;
    Engine::GameObject* done = nullptr;
    int taps = 0;
    int left = 3;

    Counter() {
        Engine::Canvas* canvas = MakeCanvas(w);
        buy = MakeImage(&canvas->gameObject(), "Buy", {0, 0}, {300, 150})->gameObject().AddComponent<Engine::Button>();
        // Drawn on the button, taking no taps of its own.
        MakeImage(&buy->gameObject(), "Badge", {100, 40}, {60, 60})->raycastTarget = false;
        done = &MakeImage(&canvas->gameObject(), "Done", {0, 500}, {100, 100})->gameObject();
        done->SetActive(false);
        // The listener keeps this, so the Counter must stay where it was built. The third tap both
        // greys the button and shows the marker, since left starts at 3.
        buy->onClick.AddListener([this] {
            ++taps;
            if (--left == 0) buy->SetInteractable(false);
            if (taps == 3) done->SetActive(true);
        });
    }
    bool Run(const std::string& text, std::string& error) {
        // Each run goes on in the same World, so taps and time add up across runs. A malformed
        // script throws from Parse instead of returning false.
        return PlayScript::Parse(text, "t.txt").Run(w, {}, error);
    }
};

}  // namespace

TEST(PlayScript, ConditionsLookAtTheGameBeforeEachPass) {
    {
        Counter c;
        std::string error;
        // Tapped while it can be: three taps, then the loop ends by itself.
        EXPECT_TRUE(c.Run("while Buy 10\n  tap Buy\nend\n", error)) << error;
        // The condition is checked before each pass. After the third tap the button is grey, so no
        // fourth pass begins and the 10 s limit is not reached.
        EXPECT_EQ(c.taps, 3);
        // A button gone grey is skipped; a shown marker is seen.
        EXPECT_TRUE(c.Run("if Buy\n  tap Buy\nend\nif shown Done\n  wait 1\nend\n", error)) << error;
        EXPECT_EQ(c.taps, 3);
    }
    {
        Counter c;
        std::string error;
        // The decoration is tapped through the button under it.
        EXPECT_TRUE(c.Run("if Buy/Badge\n  tap Buy/Badge\nend\n", error)) << error;
        EXPECT_EQ(c.taps, 1);
        EXPECT_TRUE(c.Run("repeat until shown Done 10\n  tap Buy\n  wait 0.5\nend\n", error)) << error;
        // One tap came from the badge, so two passes are enough to show the marker. Their two
        // waits of 0.5 s give the 1.0 s checked next.
        EXPECT_EQ(c.taps, 3);
        EXPECT_GE(c.w.GetTime().TimeSinceStart(), 1.0);
    }
}

TEST(PlayScript, LoopsThatNeverEndFailAtTheirLimit) {
    Counter c;
    std::string error;
    // Nothing in the body changes the game: no time would pass without the
    // loop's own frame, and the limit would never come.
    EXPECT_FALSE(c.Run("wait 0.1\nrepeat until shown Done 2\n  if shown Nothing\n    tap Buy\n  end\nend\n", error));
    EXPECT_EQ(error, "t.txt:2: repeat until shown Done 2: gave up after 2 s: no active object named Done");
    // The limit counts from the loop's own start: 0.1 s of waiting plus 2 s of looping.
    EXPECT_NEAR(c.w.GetTime().TimeSinceStart(), 2.1, 0.05);
    EXPECT_FALSE(c.Run("while Buy 1\n  wait 0.25\nend\n", error));
    EXPECT_EQ(error, "t.txt:1: while Buy 1: gave up after 1 s: Buy can still be tapped");
    // A step inside a block that fails names its own line.
    EXPECT_FALSE(c.Run("repeat 2\n  if Buy\n    tap Missing\n  end\nend\n", error));
    EXPECT_EQ(error, "t.txt:3: tap Missing: no active object named Missing");
    EXPECT_EQ(c.taps, 0);
}
