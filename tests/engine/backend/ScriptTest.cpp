#include "engine/backend/Script.h"
#include "engine/backend/ScriptRunner.h"

#include "engine/files/Files.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace engine;

namespace {

TEST(ScriptParsing, EveryCommandAndCommentsAndBlankLines) {
    const auto p = ParseScript("# a comment\n"
                               "wait 1.5\nframes 3\n\n"
                               "tap 10 20  # trailing comment\n"
                               "down 1 2\nmove 3 4\nup 5 6\n"
                               "click Next Map Button\nkey escape\n"
                               "pause\nresume\nfocus 0\nfocus 1\ndump\nscreenshot out/shot.png\nquit");
    ASSERT_TRUE(p.ok()) << p.error;
    ASSERT_EQ(p.commands.size(), 15u);
    using K = ScriptCommand::Kind;
    EXPECT_EQ(p.commands[0].kind, K::Wait);
    EXPECT_DOUBLE_EQ(p.commands[0].seconds, 1.5);
    EXPECT_EQ(p.commands[2].point, Vector2(10, 20));
    EXPECT_EQ(p.commands[2].line, 5);
    // The name is the rest of the line, spaces included.
    EXPECT_EQ(p.commands[6].text, "Next Map Button");
    EXPECT_EQ(p.commands[7].key, KeyCode::Escape);
    EXPECT_FALSE(p.commands[10].flag);
    EXPECT_TRUE(p.commands[11].flag);
    EXPECT_EQ(p.commands[13].text, "out/shot.png");
    EXPECT_EQ(p.commands[14].kind, K::Quit);
}

TEST(ScriptParsing, AByteOrderMarkIsSkippedOnlyAtTheStart) {
    const std::string bom = "\xEF\xBB\xBF";
    auto p = ParseScript(bom + "wait 1\ndump\n");
    ASSERT_TRUE(p.ok()) << p.error;
    ASSERT_EQ(p.commands.size(), 2u);
    EXPECT_EQ(p.commands[0].kind, ScriptCommand::Kind::Wait);
    EXPECT_EQ(p.commands[0].line, 1);

    p = ParseScript("dump\n" + bom + "wait 1\n");
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.error, "line 2: " + bom + "wait 1: unknown command");
}

// Only a part of each message is compared. The first case shows its full form, and the second that
// the line number is that of the bad line, not of the script's start.
TEST(ScriptParsing, MalformedLinesNameTheLine) {
    struct Case {
        const char* script;
        const char* fragment;
    } cases[] = {
        {"jump 1 2", "line 1: jump 1 2: unknown command"},
        {"dump\nwait -1", "line 2: wait -1"},
        {"wait soon", "wait soon"},
        {"frames 2.5", "frames 2.5"},
        {"tap 1", "tap 1: expected two pixel coordinates"},
        {"tap 1 2 3", "tap 1 2 3"},
        {"click", "expected the name"},
        {"key Hyper", "key Hyper"},
        {"focus 2", "focus 2"},
        {"dump now", "takes no arguments"},
        {"screenshot", "expected a file name"},
    };
    for (const auto& c : cases) {
        const auto p = ParseScript(c.script);
        EXPECT_FALSE(p.ok()) << c.script;
        EXPECT_NE(p.error.find(c.fragment), std::string::npos) << p.error;
    }
}

TEST(ScriptParsing, WaitSecondsBecomeFramesAtSixtyPerSecond) {
    EXPECT_EQ(ScriptRunner::FramesFor(1.0), 60);
    EXPECT_EQ(ScriptRunner::FramesFor(0.5), 30);
    // 0.6 of a frame becomes 1, so a short wait is not lost.
    EXPECT_EQ(ScriptRunner::FramesFor(0.01), 1);
    EXPECT_EQ(ScriptRunner::FramesFor(0.0), 0);
}

// The limits themselves are accepted and the next step beyond is refused. The larger values test
// the conversions: 9223372036854775807 still fits in 64 signed bits, the number after it does not,
// and 1e39 is more than a float can hold. NaN needs its own care, as every ordered comparison with
// it is false.
TEST(ScriptParsing, NumbersBeyondTheLimitsAreRefused) {
    struct Case {
        const char* script;
        bool ok;
    } cases[] = {
        {"wait 1000000", true},
        {"wait 1000000.5", false},
        {"wait 1e17", false},
        {"wait 1e18", false},
        {"wait nan", false},
        {"wait inf", false},
        {"frames 60000000", true},
        {"frames 60000001", false},
        {"frames 9223372036854775807", false},
        {"frames 99999999999999999999", false},
        {"tap 16384 -16384", true},
        {"tap 16385 0", false},
        {"tap 1e300 1e300", false},
        {"move 0 -1e39", false},
        {"down nan 1", false},
    };
    for (const auto& c : cases) {
        const auto p = ParseScript(c.script);
        EXPECT_EQ(p.ok(), c.ok) << c.script << ": " << p.error;
        if (!c.ok) {
            EXPECT_NE(p.error.find("line 1: "), std::string::npos) << p.error;
        }
    }
    // The two limits have to agree: 1,000,000 s at 60 frames per second is 60,000,000 frames.
    EXPECT_EQ(ScriptRunner::FramesFor(ScriptLimits::kMaxWaitSeconds), ScriptLimits::kMaxFrames);
}

TEST(ScriptParsing, AnErrorQuotesAShortEscapedPrefixOfTheLine) {
    // The zero byte is added as a separate character, because a string made from a literal would
    // end at it.
    const std::string controls = std::string("jump \x01\x1b[2J") + '\0' + "x";
    auto p = ParseScript(controls);
    ASSERT_FALSE(p.ok());
    EXPECT_NE(p.error.find("jump \\x01\\x1b[2J\\x00x"), std::string::npos) << p.error;
    EXPECT_EQ(p.error.find('\0'), std::string::npos);

    const std::string longName = "click " + std::string(1'000'000, 'A');
    p = ParseScript(longName);
    ASSERT_FALSE(p.ok());
    EXPECT_LT(p.error.size(), 200u) << "a megabyte line is quoted, not copied";
    EXPECT_NE(p.error.find("longer than 4096"), std::string::npos) << p.error;

    // At 3006 characters this stays under the line limit, so it is the number that gets refused,
    // and its quote has to be shortened too.
    p = ParseScript("tap " + std::string(3000, '9') + " 1");
    ASSERT_FALSE(p.ok());
    EXPECT_LT(p.error.size(), 200u);
}

// Screenshots go only into folders that are there: a missing folder stops the script with
// status 2, naming it, and is not made (nor one above it).
class ScreenshotFolders : public testing_support::EngineTest {
protected:
    struct Frontend : ScriptFrontend {
        std::vector<std::string> shots;
        void Frame() override {}
        bool Screenshot(const std::string& path, std::ostream&) override {
            shots.push_back(path);
            return true;
        }
        bool CanScreenshot() const override { return true; }
    };
};

TEST_F(ScreenshotFolders, AMissingFolderOrAFileInItsPlaceStopsTheScript) {
    const std::string blocker = Files::Join(TempDir(), "file");
    ASSERT_TRUE(Files::WriteAllText(blocker, "not a folder"));
    struct Case {
        std::string path;
        std::string problem;
    };
    const Case cases[] = {
        {TempDir() + "/missing/deeper/a.png", "the folder " + TempDir() + "/missing/deeper does not exist"},
        {blocker + "/a.png", blocker + " is not a folder"},
    };
    for (const Case& c : cases) {
        const auto parsed =
            ParseScript("screenshot " + TempDir() + "/ok.png\nscreenshot " + c.path + "\ndump\n");
        ASSERT_TRUE(parsed.ok());
        EXPECT_EQ(ScriptRunner::ScreenshotFolderProblem(c.path), c.problem);
        Frontend frontend;
        std::ostringstream out, err;
        EXPECT_EQ(ScriptRunner::Run(parsed.commands, frontend, out, err).exitCode, 2);
        EXPECT_EQ(err.str(), "line 2: screenshot " + c.path + ": " + c.problem + "\n");
        EXPECT_EQ(frontend.shots, std::vector<std::string>{TempDir() + "/ok.png"});
        EXPECT_TRUE(out.str().empty()) << "nothing after the failed command runs";
    }
    EXPECT_FALSE(std::filesystem::exists(TempDir() + "/missing"));
    EXPECT_EQ(ScriptRunner::ScreenshotFolderProblem("here.png"), "") << "the working folder";
}

} // namespace
