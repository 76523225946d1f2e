#include "app/CommandLine.h"
#include "app/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace app;

namespace {

TEST(CommandLineParsing, OptionsAndErrors) {
    auto ok = ParseCommandLine({"--headless", "--data-dir", "d", "--content", "c", "--seed", "7", "--size",
                                "720x1280", "--script", "-", "--save-report", "r.jsonl"});
    ASSERT_TRUE(ok.ok()) << ok.error;
    EXPECT_TRUE(ok.options.headless);
    EXPECT_EQ(ok.options.dataDir, "d");
    EXPECT_EQ(ok.options.contentDir, "c");
    EXPECT_EQ(ok.options.seed, 7u);
    EXPECT_EQ(ok.options.width, 720);
    EXPECT_EQ(ok.options.height, 1280);
    EXPECT_EQ(ok.options.script, "-");
    EXPECT_EQ(ok.options.saveReport, "r.jsonl");
    EXPECT_FALSE(ok.options.creativeHand);
    EXPECT_TRUE(ParseCommandLine({"--creative-hand"}).options.creativeHand);
    EXPECT_FALSE(ok.options.now);
    const auto now = ParseCommandLine({"--now", "2027-01-03T08:00:00Z"});
    ASSERT_TRUE(now.options.now) << now.error;
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(now.options.now->time_since_epoch()).count(),
              1798963200);

    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    } bad[] = {{{"--bogus"}, "--bogus"},
               {{"--seed", "-3"}, "-3"},
               {{"--seed", "18446744073709551616"}, "18446744073709551616"},
               {{"--size", "100"}, "100"},
               {{"--size", "8x8"}, "8x8"},
               {{"--data-dir"}, "--data-dir"},
               {{"--script", ""}, "--script"},
               {{"--now", "2027-01-03 08:00:00"}, "not a UTC time such as 2027-01-03T08:00:00Z"},
               {{"--now", "2027-02-30T08:00:00Z"}, "2027-02-30"},
               {{"--creative-hand", "--clear-only"}, "goes with the game"},
               // A forgotten value: the next option is not taken for it.
               {{"--data-dir", "--seed", "4"}, "not the option '--seed'"},
               {{"--content", "-x"}, "not the option '-x'"},
               {{"--script", "--headless"}, "not the option '--headless'"},
               // Control bytes of an argument are escaped in the message.
               {{"--\x1b[2Jboom"}, "--\\x1b[2Jboom"}};
    for (const auto& c : bad) {
        auto r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.ok()) << c.fragment;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\x1b'), std::string::npos) << r.error;
    }
}

class Environment {
public:
    Environment(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer from getenv.
        if (const char* old = std::getenv(name))
            old_ = old;
        // No value unsets the variable, whereas an empty string sets it to empty; the test needs
        // both.
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~Environment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, AnEmptyOrRelativeXdgDataHomeCountsAsUnset) {
    Environment home("HOME", "/home/player");
    struct Case {
        std::optional<std::string> xdg;
        const char* folder;
        bool keptInEnvironment;
    } cases[] = {
        {std::nullopt, "/home/player/.local/share/Tovalin/SculptureIdle", false},
        {"", "/home/player/.local/share/Tovalin/SculptureIdle", false},
        {"relative/share", "/home/player/.local/share/Tovalin/SculptureIdle", false},
        {"/srv/share", "/srv/share/Tovalin/SculptureIdle", true},
    };
    for (const auto& c : cases) {
        Environment xdg("XDG_DATA_HOME", c.xdg);
        // Asked while the bad value is still set, so DefaultDataDir has to ignore it by itself.
        // The call after it must then unset an empty or relative value and keep /srv/share.
        EXPECT_EQ(DefaultDataDir(), c.folder) << c.xdg.value_or("(unset)");
        IgnoreInvalidXdgDataHome();
        EXPECT_EQ(std::getenv("XDG_DATA_HOME") != nullptr, c.keptInEnvironment) << c.xdg.value_or("(unset)");
    }
}

} // namespace
