// The kill harness: plays the headless game with random scripts (purchases, taps, merges, map
// changes, pauses, resumes) and kills it with SIGKILL at random moments, a share of them aimed
// at the middle of a save. After each kill the next start must load exactly the state of the
// last save that reached the disk, or of the one the kill hit; the game's save report
// (--save-report) says what each save wrote and what each start loaded.
//
//   kill_harness --game EXE --content DIR [--kills N] [--seed N] [--keep]
//
// Prints one line of figures and exits 0 when every start held what it must, 1 otherwise.
#include "engine/files/ScratchFolder.h"
#include "tests/reliability/ToolSupport.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    std::string game;
    std::string content;
    int kills = 100;
    std::uint64_t seed = 1;
    bool keep = false;
};

std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (reliability::CommandLine args(argc, argv); args.Next();)
        if (!args.Value("--game", o.game) && !args.Value("--content", o.content) &&
            !args.Value("--kills", o.kills) && !args.Value("--seed", o.seed) &&
            !args.Switch("--keep", o.keep))
            return std::nullopt;
    if (o.game.empty() || o.content.empty() || o.kills < 1)
        return std::nullopt;
    return o;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What one run's save report says.
struct Report {
    std::optional<Json> loaded;  // the state the start loaded
    std::optional<Json> written; // the state of the last save that reached the disk
    std::optional<Json> pending; // a save that began after it and did not end (the kill hit it)
    int saves = 0;
};

Report ReadReport(const fs::path& path) {
    Report report;
    std::optional<Json> begun;
    std::istringstream lines(ReadFile(path));
    for (std::string line; std::getline(lines, line);) {
        // A line the kill cut short is not JSON: it is the last, and tells nothing.
        const Json entry = Json::parse(line, nullptr, false);
        if (entry.is_discarded() || !entry.contains("stage"))
            continue;
        const std::string stage = entry["stage"];
        if (stage == "load") {
            report.loaded = entry["state"];
        } else if (stage == "begin") {
            begun = entry["state"];
            ++report.saves;
        } else if (stage == "end") {
            if (entry["written"] == true && begun)
                report.written = begun;
            begun.reset();
        }
    }
    report.pending = begun;
    return report;
}

class Harness {
public:
    explicit Harness(const Options& options)
        : o_(options), rng_(options.seed), scratch_("kill-harness"), root_(scratch_.path()),
          data_(root_ / "data") {
        if (o_.keep)
            scratch_.Keep();
    }
    ~Harness() {
        if (scratch_.made() && scratch_.kept())
            std::cout << "kept " << root_ << '\n';
    }

    int Run() {
        std::error_code ec;
        if (!scratch_.made() || !fs::create_directories(data_, ec)) {
            std::cerr << "kill harness: no temporary folder\n";
            return 1;
        }
        Seed();
        // The first start agrees to the consent prompt and quits: from then on every start
        // goes straight to the game.
        if (!Start("wait 1\nclick ConsentContinue\nwait 3\nquit\n", false))
            return Fail("the first start did not reach the game and quit");
        int kills = 0, midSave = 0, runs = 0;
        while (kills < o_.kills) {
            ++runs;
            const bool aimed = std::uniform_int_distribution<int>(0, 9)(rng_) < 4;
            const auto outcome = Start(Script(), true, aimed);
            if (!outcome)
                return 1;
            if (*outcome == Ended::Killed) {
                ++kills;
                midSave += lastWasMidSave_;
            }
        }
        if (!Start("wait 3.25\nquit\n", false))
            return Fail("the last start did not load what was saved");
        std::cout << "kill harness: " << kills << " kills (" << midSave << " in the middle of a save), "
                  << runs << " runs, " << saves_ << " saves, " << checked_
                  << " starts checked against the last save, " << levelChanges_
                  << " on another level than the one before; every start held what it must\n";
        return 0;
    }

private:
    enum class Ended { Exited, Killed };

    int Fail(const std::string& why) {
        std::cerr << "kill harness: " << why << " (run " << run_ << ", files in " << root_ << ")\n";
        scratch_.Keep();
        return 1;
    }

    // A game well into level 0: money for everything, the income past the next-map threshold,
    // the tutorial done; level 1 still to buy.
    void Seed() {
        const Json prefs = {{"Level", 0},
                            {"GameStarted", 1},
                            {"TutorStep", 3},
                            {"SoundEnabled", 1},
                            {"VibroEnabled", 1},
                            {"QuenbyEventsLevelCounter", 1},
                            {"Coins", "5000000000"},
                            {"Coins1", "0"}};
        std::ofstream(data_ / "prefs.json") << prefs.dump();
        std::ofstream(data_ / "data")
            << R"({"SculptureParts":[1,1],"Upgrades":{"Parts":3,"Income":12,"Merge":1},"LevelUnlocked":true})"
            << '\n'
            << R"({"SculptureParts":[],"Upgrades":{"Parts":1,"Income":1,"Merge":1},"LevelUnlocked":false})"
            << '\n';
    }

    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // A random stretch of play. Map buttons are clicked only where the state the run starts
    // from says they are there (a click on a hidden one would end the run).
    std::string Script() {
        std::ostringstream s;
        s << "wait 3.25\n";
        if (expected_.size() == 1 && Pick(2) == 0) {
            const Json& state = expected_.front();
            const int level = state["level"];
            if (level == 0 && state["datas"][0]["Upgrades"]["Income"] > 10)
                s << "click NextMap\nwait 0.5\n";
            else if (level == 1)
                s << "click PrevMap\nwait 0.5\n";
        }
        static const char* kBuys[] = {"BuyParts", "BuyIncome", "BuyMerge"};
        const int actions = 10 + Pick(50);
        for (int i = 0; i < actions; ++i) {
            switch (Pick(10)) {
            case 0:
            case 1:
            case 2:
                s << "click " << kBuys[Pick(3)] << '\n';
                break;
            case 3:
            case 4:
                s << "tap " << 440 + Pick(200) << ' ' << 860 + Pick(200) << '\n';
                break;
            case 5:
                s << "wait " << Uniform(0.05, 2.0) << '\n';
                break;
            case 6:
                s << "frames " << 1 + Pick(30) << '\n';
                break;
            case 7:
            case 8:
                s << "pause\nframes 1\nresume\n";
                break;
            default:
                s << "focus 0\nfocus 1\n";
                break;
            }
        }
        if (Pick(2) == 0)
            s << "quit\n";
        return s.str();
    }

    // Starts the game on `script`; when `kill` is set, kills it at a random moment (or, when
    // `aimed`, just after a save begins). Checks what the start loaded and learns what the next
    // start must load. Nothing when a check failed.
    std::optional<Ended> Start(const std::string& script, bool kill, bool aimed = false) {
        ++run_;
        const fs::path scriptFile = root_ / "script.txt", report = root_ / "report.jsonl",
                       out = root_ / "out.txt", err = root_ / "err.txt";
        std::ofstream(scriptFile) << script;
        std::ofstream(report).close();
        const pid_t child = ::fork();
        if (child == 0) {
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int in = ::open("/dev/null", O_RDONLY);
            ::dup2(o, 1);
            ::dup2(e, 2);
            ::dup2(in, 0);
            const std::string seed = std::to_string(run_);
            ::execl(o_.game.c_str(), o_.game.c_str(), "--headless", "--data-dir", data_.c_str(), "--content",
                    o_.content.c_str(), "--seed", seed.c_str(), "--script", scriptFile.c_str(),
                    "--save-report", report.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto started = Clock::now();
        bool killed = false;
        if (kill)
            killed =
                aimed ? KillAtASave(child, report) : KillAfter(child, Uniform(0.0, 1.2 * typicalSeconds_));
        int status = 0;
        ::waitpid(child, &status, 0);
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        if (!killed) {
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                Fail("the game ended with status " +
                     std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ":\n" +
                     ReadFile(err).substr(0, 2000));
                return std::nullopt;
            }
            typicalSeconds_ = 0.8 * typicalSeconds_ + 0.2 * seconds;
        }

        const Report r = ReadReport(report);
        saves_ += r.saves;
        lastWasMidSave_ = killed && r.pending.has_value();
        if (r.loaded) {
            if (!expected_.empty()) {
                bool match = false;
                for (const Json& state : expected_)
                    match = match || state == *r.loaded;
                if (!match) {
                    std::string wanted;
                    for (const Json& state : expected_)
                        wanted += "\n  " + state.dump();
                    Fail("the start loaded\n  " + r.loaded->dump() + "\nbut the last save wrote" + wanted);
                    return std::nullopt;
                }
                ++checked_;
                levelChanges_ += lastLevel_ && *lastLevel_ != (*r.loaded)["level"];
            }
            lastLevel_ = (*r.loaded)["level"].get<int>();
            if (const std::string damage = Damage(err); !damage.empty()) {
                Fail("the start did not load cleanly: " + damage);
                return std::nullopt;
            }
            expected_ = {r.written ? *r.written : *r.loaded};
            if (r.pending)
                expected_.push_back(*r.pending);
        }
        return killed ? Ended::Killed : Ended::Exited;
    }

    // Warnings that say a start found damage, and copies kept of damaged files.
    std::string Damage(const fs::path& err) {
        std::istringstream lines(ReadFile(err));
        for (std::string line; std::getline(lines, line);)
            if (line.find("Could not read") != std::string::npos ||
                line.find("damaged") != std::string::npos ||
                line.find("cannot be finished") != std::string::npos)
                return line;
        for (const auto& entry : fs::directory_iterator(data_))
            if (entry.path().filename().string().find(".corrupt") != std::string::npos)
                return "a copy of a damaged file: " + entry.path().string();
        return {};
    }

    static int WaitFd(pid_t child) { return static_cast<int>(::syscall(SYS_pidfd_open, child, 0)); }

    // Kills the child after `seconds`, unless it ends first. True when it was killed.
    bool KillAfter(pid_t child, double seconds) {
        const int pidfd = WaitFd(child);
        pollfd fd{pidfd, POLLIN, 0};
        const bool ended = pidfd >= 0 && ::poll(&fd, 1, static_cast<int>(seconds * 1000)) > 0;
        if (pidfd >= 0)
            ::close(pidfd);
        if (ended)
            return false;
        return ::kill(child, SIGKILL) == 0;
    }

    // Kills the child a moment after its n-th save begins (the report grows by that line).
    bool KillAtASave(pid_t child, const fs::path& report) {
        const int wanted = 1 + Pick(3);
        const int pidfd = WaitFd(child);
        const int notify = ::inotify_init1(IN_CLOEXEC);
        ::inotify_add_watch(notify, report.c_str(), IN_MODIFY);
        bool killed = false;
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!killed && Clock::now() < deadline) {
            pollfd fds[2] = {{pidfd, POLLIN, 0}, {notify, POLLIN, 0}};
            if (::poll(fds, 2, 1000) <= 0)
                continue;
            if (fds[0].revents)
                break; // ended by itself
            char events[4096];
            (void)!::read(notify, events, sizeof events);
            const std::string text = ReadFile(report);
            int begun = 0;
            for (std::size_t at = text.find("\"begin\""); at != std::string::npos;
                 at = text.find("\"begin\"", at + 1))
                ++begun;
            if (begun >= wanted) {
                // Anywhere from at once to a few milliseconds on: the temporary files, the note,
                // the renames.
                const int micros = Pick(3000);
                pollfd fd{pidfd, POLLIN, 0};
                if (micros == 0 || ::poll(&fd, 1, micros / 1000) == 0)
                    killed = ::kill(child, SIGKILL) == 0;
                break;
            }
        }
        if (!killed && Clock::now() >= deadline)
            killed = ::kill(child, SIGKILL) == 0;
        ::close(notify);
        ::close(pidfd);
        return killed;
    }

    Options o_;
    std::mt19937_64 rng_;
    engine::ScratchFolder scratch_;
    const fs::path root_, data_;
    std::vector<Json> expected_; // what the next start may load; empty before the first start
    std::optional<int> lastLevel_;
    double typicalSeconds_ = 0.5;
    int run_ = 0, saves_ = 0, checked_ = 0, levelChanges_ = 0;
    bool lastWasMidSave_ = false;
};

} // namespace

int main(int argc, char** argv) {
    const auto options = Parse(argc, argv);
    if (!options) {
        std::cerr << "usage: kill_harness --game EXE --content DIR [--kills N] [--seed N] [--keep]\n";
        return 2;
    }
    ::signal(SIGPIPE, SIG_IGN);
    Harness harness(*options);
    return harness.Run();
}
