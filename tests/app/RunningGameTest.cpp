// The executable while it runs, from outside: a stop signal saves before the game exits, and a
// second game on the same data folder refuses to start while the first holds it. The game's
// save report comes through a pipe, so that the test follows the run line by line, waiting
// for nothing but the game.
#include "app/DataFolder.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One run of the game, headless, on `data`, with its save report on a pipe.
class Game {
public:
    Game(const fs::path& root, const fs::path& data, const std::string& script, const std::string& name)
        : err_(root / (name + ".err")) {
        const fs::path scriptFile = root / (name + ".txt");
        std::ofstream(scriptFile) << script;
        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int out = ::open("/dev/null", O_WRONLY);
            const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(err, 2);
            ::dup2(report[1], 3); // without O_CLOEXEC: the game opens it as /dev/fd/3
            ::execl(SCULPTURE_GAME, SCULPTURE_GAME, "--headless", "--data-dir", data.c_str(), "--script",
                    scriptFile.c_str(), "--save-report", "/dev/fd/3", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(report[1]);
        report_ = report[0];
    }
    ~Game() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (report_ >= 0)
            ::close(report_);
    }

    // The next line of the save report; nothing once the game has closed it (it exited).
    std::optional<Json> NextLine() {
        for (;;) {
            if (const auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return Json::parse(line);
            }
            pollfd fd{report_, POLLIN, 0};
            if (::poll(&fd, 1, 60'000) <= 0)
                return std::nullopt; // a minute without a word: give up
            char chunk[4096];
            const ssize_t n = ::read(report_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // Reads the report up to the first line of this stage ("load", "begin", "end").
    std::optional<Json> Until(const std::string& stage) {
        while (auto line = NextLine())
            if ((*line)["stage"] == stage)
                return line;
        return std::nullopt;
    }
    void Signal(int signal) { ::kill(pid_, signal); }
    // The exit status, or 1000 + the signal that ended it.
    int Status() {
        if (!status_) {
            int raw = 0;
            ::waitpid(pid_, &raw, 0);
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + WTERMSIG(raw);
        }
        return *status_;
    }
    std::string Errors() const { return ReadFile(err_); }

private:
    fs::path err_;
    pid_t pid_ = -1;
    int report_ = -1;
    std::string buffer_;
    std::optional<int> status_;
};

class RunningGame : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("running-game-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        data_ = root_ / "data";
    }
    void TearDown() override { fs::remove_all(root_); }

    // Consent given, a part bought, then play far longer than any test waits.
    static constexpr const char* kPlay =
        "wait 1\nclick ConsentContinue\nwait 3\nclick BuyParts\nwait 100000\n";

    fs::path root_, data_;
};

TEST_F(RunningGame, AStopSignalSavesThenExitsWithItsStatus) {
    struct Case {
        int signal;
        int status;
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        fs::remove_all(data_);
        Game game(root_, data_, kPlay, "game");
        ASSERT_TRUE(game.Until("end")) << "the purchase was not saved\n" << game.Errors();
        game.Signal(c.signal);
        // What the game saves after the signal, and that it reached the disk.
        std::optional<Json> last, lastEnd;
        while (auto line = game.NextLine()) {
            if ((*line)["stage"] == "begin")
                last = (*line)["state"];
            if ((*line)["stage"] == "end")
                lastEnd = line;
        }
        EXPECT_EQ(game.Status(), c.status) << game.Errors();
        ASSERT_TRUE(last) << "no save after the signal";
        ASSERT_TRUE(lastEnd);
        EXPECT_EQ((*lastEnd)["written"], true);
        const Json prefs = Json::parse(ReadFile(data_ / "prefs.json"));
        EXPECT_EQ(prefs["Coins"], std::to_string((*last)["coins"][0].get<std::uint64_t>()))
            << "the disk holds what the last save wrote";
    }
}

TEST_F(RunningGame, OneGamePerDataFolder) {
    auto first = std::make_unique<Game>(root_, data_, kPlay, "first");
    ASSERT_TRUE(first->Until("end")) << first->Errors();

    // A second game on the folder: one line, its own status, nothing written.
    Game second(root_, data_, "wait 1\nclick BuyParts\nquit\n", "second");
    EXPECT_EQ(second.Status(), app::kStatusFolderInUse);
    EXPECT_FALSE(second.NextLine()) << "it loaded the saved game";
    const std::string errors = second.Errors();
    EXPECT_THAT(errors, ::testing::MatchesRegex("sculpture-idle: another game is running on the data folder "
                                                ".*data \\(process [0-9]+\\); close it first\n"));

    // The kernel lets go of a game that is killed: the next one starts.
    first.reset();
    Game third(root_, data_, "wait 4\nquit\n", "third");
    EXPECT_TRUE(third.Until("load")) << third.Errors();
    EXPECT_EQ(third.Status(), 0) << third.Errors();
}

} // namespace
