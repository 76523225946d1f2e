#include "engine/backend/Script.h"
#include "engine/backend/CommandLine.h"
#include "engine/backend/ScriptRunner.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(p.commands[6].text, "Next Map Button");
    EXPECT_EQ(p.commands[7].key, KeyCode::Escape);
    EXPECT_FALSE(p.commands[10].flag);
    EXPECT_TRUE(p.commands[11].flag);
    EXPECT_EQ(p.commands[13].text, "out/shot.png");
    EXPECT_EQ(p.commands[14].kind, K::Quit);
}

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
    EXPECT_EQ(ScriptRunner::FramesFor(0.01), 1);
    EXPECT_EQ(ScriptRunner::FramesFor(0.0), 0);
}

TEST(CommandLineParsing, OptionsAndErrors) {
    auto ok = ParseCommandLine({"--headless", "--data-dir", "d", "--content", "c", "--seed", "7", "--size",
                                "720x1280", "--script", "-"});
    ASSERT_TRUE(ok.ok()) << ok.error;
    EXPECT_TRUE(ok.options.headless);
    EXPECT_EQ(ok.options.dataDir, "d");
    EXPECT_EQ(ok.options.contentDir, "c");
    EXPECT_EQ(ok.options.seed, 7u);
    EXPECT_EQ(ok.options.width, 720);
    EXPECT_EQ(ok.options.height, 1280);
    EXPECT_EQ(ok.options.script, "-");

    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    } bad[] = {{{"--bogus"}, "--bogus"},
               {{"--seed", "-3"}, "-3"},
               {{"--size", "100"}, "100"},
               {{"--size", "8x8"}, "8x8"},
               {{"--data-dir"}, "--data-dir"},
               {{"--script", ""}, "--script"},
               {{"--showcase", "--clear-only"}, "exclude"}};
    for (const auto& c : bad) {
        auto r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

} // namespace
