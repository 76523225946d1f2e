// The soak: the whole game, from its loading scene, played at random for hours on the virtual
// clock (purchases, taps, merges, map changes, pauses and resumes, focus changes, rewarded
// offers, ads closed), with the game's invariants checked after every frame:
//   - coins change only by a payment of the current sculpture, a purchase whose upgrade rises
//     in the same frame, the price of a map bought in that frame, or a map's starting coins;
//     and only the current map's coins change;
//   - no sculpture holds more than its most parts;
//   - no merge runs longer than 5 s;
//   - no ad flow is stuck (trying to show, with no ad that the player could close on screen)
//     longer than an ad's length plus 10 s;
//   - every floating label goes back to its pool in time, and none is out of the window's list;
//   - after a warm-up of an hour, the live objects and the heap stay flat (a soak shorter than
//     two hours says that it could not judge them).
//
//   soak [--minutes N] [--seed N] [--content DIR] [--keep]
//
// Prints its figures and every broken invariant; exits 0 when none broke, 1 otherwise.
#include "app/StartUp.h"
#include "content/builders/Content.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/Application.h"
#include "engine/core/Automation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/detail/World.h"
#include "engine/files/ScratchFolder.h"
#include "engine/input/Input.h"
#include "engine/pool/PoolMember.h"
#include "engine/runtime/Engine.h"
#include "game/economy/LevelsManager.h"
#include "game/economy/MoneyManager.h"
#include "game/economy/UpgradesWindow.h"
#include "game/foundation/GameConfigSO.h"
#include "game/foundation/Saves.h"
#include "game/foundation/SculptureDataSO.h"
#include "game/interface/GameWindow.h"
#include "game/interface/Interface.h"
#include "game/sculptures/SculptureCore.h"
#include "game/sculptures/SculpturePart.h"
#include "game/services/AdsController.h"
#include "tests/reliability/ToolSupport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime has it; not every compiler ships its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Tovalin::Saves::Saves;
using UpgradeType = UpgradesWindow::UpgradeType;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kMergeLimit = 5.0;
constexpr double kAdSlack = 10.0;
// The random player buys maps and grows its sculptures through its first hour, and the pools and
// caches grow with them (measured on six seeds: the heap rises by a third in that hour, then by
// a few percent an hour at most). Only what comes after is judged for flatness: the peak of its
// later half against the peak of its earlier half, each at least half an hour long.
constexpr double kWarmUpMinutes = 60.0;
constexpr double kJudgedMinutes = 60.0;
constexpr double kFlatTolerance = 0.10;

// Counts bytes in use, not the size of the process, so memory the allocator keeps after a free
// does not look like growth. AddressSanitizer replaces malloc with its own allocator, which is why
// that build asks the sanitizer's runtime instead.
std::size_t HeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::size_t LiveObjects() {
    return engine::detail::World::Get().objectCount();
}

struct Options {
    // Minutes of the engine's clock, not of waiting: 30 ends the run once engine::Time::Now()
    // reaches 1800 s, loading included.
    double minutes = 30;
    std::uint64_t seed = 1;
    std::string content = SCULPTURE_SOURCE_CONTENT_DIR;
    bool keep = false;
};

std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    // The conditions try one option after another and stop at the first that takes the argument.
    // An argument that none of them takes ends in nullopt, which main() turns into the usage text.
    for (reliability::CommandLine args(argc, argv); args.Next();)
        if (!args.Value("--minutes", o.minutes) && !args.Value("--seed", o.seed) &&
            !args.Value("--content", o.content) && !args.Switch("--keep", o.keep))
            return std::nullopt;
    // Written as a negated "greater than" so that NaN is refused too. With NaN, the comparison in
    // Done() would be false for ever and the run would not end.
    if (!(o.minutes > 0))
        return std::nullopt;
    return o;
}

// Breaks of the invariants, by kind (the message with its numbers left out): each kind
// counted, its first one kept with its moment.
class Breaks {
public:
    // Masks digits and dots one for one, so the length of a number still tells kinds apart: spends
    // of 250 and 300 share "a spend of ###", while one of 1000 is another kind.
    void Add(const std::string& what) {
        ++count_;
        std::string kind = what;
        for (char& c : kind)
            if ((c >= '0' && c <= '9') || c == '.')
                c = '#';
        // try_emplace leaves an existing entry alone, so the text of the first break survives and
        // only the count rises. The moment and the player's last actions are put into words just
        // for that first one.
        auto [it, fresh] = kinds_.try_emplace(kind, 0, std::string());
        ++it->second.first;
        if (fresh)
            it->second.second = "frame " + std::to_string(engine::Time::frameCount) + " (" +
                                std::to_string(engine::Time::Now()) + " s): " + what +
                                (context ? "; just before: " + context() : std::string());
    }
    // Repeats are included, not just kinds. Run() turns any number above zero into exit code 1.
    int count() const { return count_; }
    // What the player did last, told with the first break of each kind.
    std::function<std::string()> context;
    // The first break of each kind, with how many of that kind there were.
    std::vector<std::string> kept() const {
        // Lines come out in the alphabetical order of the masked messages, not in the order the
        // breaks happened; the frame number in each line gives the time.
        std::vector<std::string> lines;
        for (const auto& [kind, first] : kinds_)
            lines.push_back(std::to_string(first.first) + "x, first at " + first.second);
        return lines;
    }

private:
    int count_ = 0;
    std::map<std::string, std::pair<int, std::string>> kinds_;
};

// Any type other than Parts and Income reads the Merge level. CoinBook passes the values 0, 1 and
// 2 cast to UpgradeType.
int UpgradeOf(const Tovalin::Saves::DataPreset& record, UpgradeType type) {
    switch (type) {
    case UpgradeType::Parts:
        return record.Upgrades.Parts;
    case UpgradeType::Income:
        return record.Upgrades.Income;
    default:
        return record.Upgrades.Merge;
    }
}

// The coins, told of every money operation as it happens (OnMoneyChange runs inside it), and
// squared with the frame's purchases and unlocks when the frame ends.
class CoinBook {
public:
    explicit CoinBook(Breaks& breaks) : breaks_(breaks) {}

    // The handler keeps this book's address, so the book must not move and must outlive the
    // manager's notifications. The snapshot is taken right away so that the coins already in the
    // store are the starting point and not a gain.
    void Attach(MoneyManager& money) {
        money.OnMoneyChange.Add([this] { OnChange(); });
        BeginFrame();
    }

    // Takes copies of the store. coins_ then follows every notification, while frameStart_ stays
    // as it is until the frame ends; the difference between the two roles is what lets EndFrame()
    // see which upgrades rose.
    void BeginFrame() {
        coins_ = Saves::CoinsList();
        frameStart_ = Saves::Datas();
        gameStarted_ = Saves::GameStarted();
        spends_.clear();
    }

    void EndFrame() {
        // OnChange() brings coins_ level with the store at each notification, so a difference left
        // here means that coins moved without one.
        if (Saves::CoinsList() != coins_)
            breaks_.Add("coins changed without a money operation");
        // Each price paid must be matched by its upgrade's rise, or by the map it bought.
        const auto& now = Saves::Datas();
        // How many of this frame's spends each rise has already explained. If Parts goes from 3 to
        // 5, the rise is 2: the first spend passes with 2 > 0, the second with 2 > 1, and a third
        // fails with 2 > 2.
        std::map<std::pair<std::size_t, int>, int> rises;
        for (const Spend& s : spends_) {
            bool matched = false;
            for (const auto& [record, kind] : s.candidates) {
                // A record missing from either snapshot has no before and after to compare, so it
                // cannot explain a spend.
                if (record >= now.size() || record >= frameStart_.size())
                    continue;
                // Indexing creates a zero entry on first use. It is a reference, so the increment
                // below is seen by the later spends of the same frame.
                int& used = rises[{record, kind}];
                const bool rose =
                    kind < 0 ? (now[record].LevelUnlocked && !frameStart_[record].LevelUnlocked && used == 0)
                             : UpgradeOf(now[record], UpgradeType(kind)) -
                                       UpgradeOf(frameStart_[record], UpgradeType(kind)) >
                                   used;
                if (rose) {
                    ++used;
                    matched = true;
                    break;
                }
            }
            if (!matched)
                breaks_.Add("a spend of " + std::to_string(s.amount) + " bought nothing");
        }
        // Starts the next frame from the store as it is now, so a break found here is not found
        // again in the next frame. Changes made between two ticks, such as while platform events
        // are flushed, are judged with the tick that follows.
        BeginFrame();
    }

    std::uint64_t payments = 0;
    // Counts each loss on the current map, also one that matched no price. The report shows it as
    // "spends".
    std::uint64_t purchases = 0;

private:
    struct Spend {
        std::uint64_t amount;
        // (record, upgrade type), or (record, -1) for the unlock of that map.
        std::vector<std::pair<std::size_t, int>> candidates;
    };

    // Compares the store with the last notification rather than with the start of the frame, so
    // operations in one frame are not netted. A payment of 50 and a purchase of 100 are seen as
    // +50 and -100, not as -50, which would match no price.
    void OnChange() {
        const std::vector<std::uint64_t>& after = Saves::CoinsList();
        const std::size_t level = static_cast<std::size_t>(Saves::Level());
        // The lists may differ in length when a map gains its entry. A missing entry counts as 0,
        // so a new one that holds 0 is no change.
        for (std::size_t i = 0; i < std::max(after.size(), coins_.size()); ++i) {
            const std::uint64_t was = i < coins_.size() ? coins_[i] : 0;
            const std::uint64_t is = i < after.size() ? after[i] : 0;
            if (was == is)
                continue;
            // A change on another map is a break by itself and goes no further: it is neither
            // matched to a payment nor kept as a spend.
            if (i != level)
                breaks_.Add("coins of map " + std::to_string(i) + " changed while map " +
                            std::to_string(level) + " is current");
            else if (is > was)
                Gain(level, is - was, is);
            else
                Loss(level, was - is);
        }
        coins_ = after;
    }

    // Accepts a gain that equals the income of one part exactly, or a balance that equals a map's
    // starting coins. Several payments rolled into one notification would match neither, so each
    // has to be notified by itself.
    void Gain(std::size_t level, std::uint64_t amount, std::uint64_t balance) {
        const SculptureCore* sculpture = SculptureCore::Instance();
        if (!sculpture) {
            breaks_.Add("coins came with no sculpture");
            return;
        }
        const float m = SculptureCore::IncomeMultiplier();
        for (const auto& part : sculpture->Parts()) {
            if (!part)
                continue;
            const std::uint64_t base = sculpture->Data().GetBasePartIncome(*part);
            // The expected payment goes through float and is then rounded, because the comparison
            // is exact. In the default rounding mode halves go to the even number: a base of 5 at
            // 1.5 gives 7.5 and so 8, a base of 3 gives 4.5 and so 4.
            const float paid = static_cast<float>(static_cast<double>(base)) * m;
            if (static_cast<std::uint64_t>(std::nearbyint(paid)) == amount) {
                ++payments;
                return;
            }
        }
        // A map's starting coins: a new player's first start, or the first visit of a bought map.
        const bool fresh = !gameStarted_ || (level < frameStart_.size() && !frameStart_[level].LevelUnlocked);
        // Compares the balance after the change, not the amount gained, with the first part's
        // cost. Whether the map is fresh is read from the snapshot of the frame's start, because
        // its unlock may be recorded in this same frame.
        if (fresh && !sculpture->Data().UpgradeCostPart.empty() &&
            balance == sculpture->Data().UpgradeCostPart[0])
            return;
        std::string levels;
        for (int l : sculpture->GetPartsLevels())
            levels += (levels.empty() ? "" : ",") + std::to_string(l);
        breaks_.Add("a gain of " + std::to_string(amount) + " on map " + std::to_string(level) +
                    " is no payment of its sculpture (parts " + levels + ")");
    }

    // Looks the prices up during the notification, while the upgrade still has the level being
    // paid for; by the end of the frame a good purchase has raised it and the lookup would give
    // the next price. Equal prices give several candidates, and EndFrame() settles which one rose.
    void Loss(std::size_t level, std::uint64_t amount) {
        Spend spend{amount, {}};
        for (int type = 0; type < 3; ++type)
            if (UpgradesWindow::GetUpgradeCost(UpgradeType(type),
                                               UpgradesWindow::UpgradeLevel(UpgradeType(type))) == amount)
                spend.candidates.push_back({level, type});
        if (const LevelsManager* levels = LevelsManager::Instance(); levels && levels->_data) {
            const auto& prices = levels->_data->LevelsUnlockCost();
            // Map 0 has no price, so the price of map k stands at k - 1. With prices of 500 and
            // 900, a loss of 900 makes map 2 a candidate.
            for (std::size_t k = 1; k <= prices.size(); ++k)
                if (prices[k - 1] == amount)
                    spend.candidates.push_back({k, -1});
        }
        if (spend.candidates.empty())
            breaks_.Add("a loss of " + std::to_string(amount) + " on map " + std::to_string(level) +
                        " is no price");
        else
            spends_.push_back(std::move(spend));
        ++purchases;
    }

    Breaks& breaks_;
    std::vector<std::uint64_t> coins_;
    std::vector<Tovalin::Saves::DataPreset> frameStart_;
    bool gameStarted_ = false;
    std::vector<Spend> spends_;
};

// Put on a floating label when the watch first sees it: its pool reuses the object, and every
// spawn enables it again (a label can go back and come out again within one frame).
class LabelProbe : public engine::Component {
public:
    // Restarts the age at each spawn, so a reused label is not charged for its earlier outings:
    // one shown at 10 s and again at 50 s is measured from 50 s. Clearing the flag lets the new
    // outing be reported as well.
    void OnEnable() override {
        since = engine::Time::Now();
        reported = false;
    }
    double since = 0;
    bool reported = false;
};

// The invariants that are a matter of state and time, checked after each frame.
class Watch {
public:
    explicit Watch(Breaks& breaks) : breaks_(breaks) {}

    void AfterFrame() {
        const double now = engine::Time::Now();
        // Holding exactly the maximum is allowed. There is no flag to silence repeats here, so an
        // overfull sculpture adds a break for every frame it stays that way.
        for (const SculptureCore* s : engine::FindObjectsOfType<SculptureCore>(true))
            if (s->PartsCount() > static_cast<int>(s->MaxPartsCount()))
                breaks_.Add("a sculpture holds " + std::to_string(s->PartsCount()) + " parts, more than " +
                            std::to_string(s->MaxPartsCount()));
        CheckMerge(now);
        CheckAds();
        CheckLabels(now);
    }

    double longestMerge = 0;
    double longestAdFlow = 0;
    std::size_t mostLabels = 0;

private:
    // Starts the clock again whenever no merge runs or the current sculpture is another one. The
    // stored pointer is only compared, never followed, so it does no harm when that sculpture is
    // gone. A merge first seen at 100 s is reported once, on the first frame past 105 s.
    void CheckMerge(double now) {
        const SculptureCore* s = SculptureCore::Instance();
        if (!s || !s->IsMerging() || s != mergingSculpture_) {
            mergingSculpture_ = s && s->IsMerging() ? s : nullptr;
            mergeSince_ = now;
            mergeReported_ = false;
            return;
        }
        longestMerge = std::max(longestMerge, now - mergeSince_);
        if (now - mergeSince_ > kMergeLimit && !mergeReported_) {
            breaks_.Add("a merge has run for more than 5 s");
            mergeReported_ = true;
        }
    }

    // Adds up the frames of one flow in which the player could not close an ad. Time with a
    // closable ad pauses the sum but does not clear it; only the end of the flow does. With an
    // adLength of 30, the limit is 40 s.
    void CheckAds() {
        const engine::ads::AdOnScreenInfo* ad = engine::ads::AdNetwork::AdOnScreen();
        if (!AdsController::TryingToShowAd()) {
            adStuck_ = 0;
            adReported_ = false;
            return;
        }
        // The player's time to press Close is the player's, not the flow's.
        if (!(ad && ad->canClose()))
            adStuck_ += engine::Time::unscaledDeltaTime;
        longestAdFlow = std::max(longestAdFlow, adStuck_);
        if (adStuck_ > engine::ads::AdNetwork::config().adLength + kAdSlack && !adReported_) {
            breaks_.Add("an ad flow has been stuck for " + std::to_string(adStuck_) + " s");
            adReported_ = true;
        }
    }

    void CheckLabels(double now) {
        const Interface* ui = Interface::Instance();
        const GameWindow* window = ui ? ui->Windows().Game.Get() : nullptr;
        if (!window)
            return;
        // Labels are looked at only once a frame, so their end is seen late by up to a few frames.
        // The slack is 2.5 frames, about 0.04 s; the half keeps the comparison away from a whole
        // number of frames.
        const double limit = window->_showLabelsDuration + 2.5 * kFrame;
        std::set<const engine::GameObject*> listed;
        for (const auto& label : window->ActiveLabels()) {
            engine::GameObject* object = label.Get();
            if (!object || !object->activeInHierarchy()) {
                breaks_.Add("a listed label is gone or inactive");
                continue;
            }
            listed.insert(object);
            // The probe stays on the object when the label goes back to its pool, so it is added
            // just once for each pooled object.
            auto* probe = object->GetComponent<LabelProbe>();
            if (!probe)
                probe = object->AddComponent<LabelProbe>();
            if (now - probe->since > limit && !probe->reported) {
                breaks_.Add("a label has stayed " + std::to_string(now - probe->since) + " s");
                probe->reported = true;
            }
        }
        mostLabels = std::max(mostLabels, listed.size());
        const engine::Template* kinds[] = {window->_incomeLabelTemplate, window->_lvlUpLabelTemplate};
        // The check in the other direction: starting from the pool members now spawned, those made
        // from the two label templates must be among the listed ones. Other pooled objects are
        // skipped.
        for (const engine::PoolMember* member : engine::FindObjectsOfType<engine::PoolMember>()) {
            if (!member->spawned() ||
                std::find(std::begin(kinds), std::end(kinds), member->source()) == std::end(kinds))
                continue;
            if (!listed.count(member->gameObject()))
                breaks_.Add("a label is out of its pool and not in the window's list");
        }
    }

    Breaks& breaks_;
    const SculptureCore* mergingSculpture_ = nullptr;
    double mergeSince_ = 0;
    bool mergeReported_ = false;
    double adStuck_ = 0;
    bool adReported_ = false;
};

// Live objects and heap, sampled every simulated minute.
struct Sample {
    double minutes;
    std::size_t objects;
    std::size_t heap;
};

class Soak {
public:
    explicit Soak(const Options& o)
        : options_(o), random_(o.seed), coins_(breaks_), watch_(breaks_), scratch_("sculpture-soak"),
          dataDir_(scratch_.path()) {
        if (o.keep)
            scratch_.Keep();
    }

    int Run() {
        const auto wallStart = std::chrono::steady_clock::now();
        if (!scratch_.made()) {
            std::cerr << "soak: no temporary folder\n";
            return 1;
        }
        breaks_.context = [this] { return Recent(); };
        engine::Debug::SetSink([this](bool warning, std::string_view text) { Logged(warning, text); });
        engine::Random::InitState(options_.seed);
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        engine::Application::isPlaying = true;
        content::RegisterAll(options_.content);
        app::StartGame(dataDir_);
        // The soak's own samples must not count in the heap they measure.
        samples_.reserve(static_cast<std::size_t>(options_.minutes) + 2);

        const bool reached = EnterGame();
        if (reached)
            Play();
        played_ = engine::Time::Now();
        engine::Engine::Quit();
        engine::Engine::Reset();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        if (!reached)
            breaks_.Add("the game scene never came");
        Report(wall);
        return breaks_.count() == 0 ? 0 : 1;
    }

private:
    void Frame() {
        engine::Engine::Tick(kFrame);
        ++frames_;
        // While the game loads, the coin book is not yet attached and has no snapshot to compare
        // with, so nothing is checked or sampled.
        if (!inGame_)
            return;
        coins_.EndFrame();
        watch_.AfterFrame();
        const double minutes = engine::Time::Now() / 60.0;
        // The number of samples says which minute is due: with none the first is taken at minute
        // 1, with three the next at minute 4. At most one is taken per frame.
        if (minutes >= static_cast<double>(samples_.size()) + 1.0)
            samples_.push_back({minutes, LiveObjects(), HeapBytes()});
    }
    // Stops early when the run's time is up, so an action may return with fewer frames played than
    // it asked for.
    void Frames(int n) {
        for (int i = 0; i < n && !Done(); ++i)
            Frame();
    }
    bool Done() const { return engine::Time::Now() >= options_.minutes * 60.0; }

    bool EnterGame() {
        // Gives up after 3600 rounds. A round is one frame, or the two frames of a click on the
        // consent prompt, so the wait is at least a simulated minute.
        for (int i = 0; i < 60 * 60; ++i) {
            if (engine::SceneManager::GetActiveScene().name == "Game" && MoneyManager::Instance()) {
                inGame_ = true;
                coins_.Attach(*MoneyManager::Instance());
                return true;
            }
            if (!Click("ConsentContinue"))
                Frame();
        }
        return false;
    }

    void Did(std::string what) {
        // Keeps nine characters of the time, which to_string writes with six decimals: 1234.5 s
        // becomes "1234.5000".
        recent_.push_back(std::to_string(engine::Time::Now()).substr(0, 9) + " " + std::move(what));
        if (recent_.size() > 8)
            recent_.pop_front();
    }
    std::string Recent() const {
        std::string text;
        for (const std::string& r : recent_)
            text += (text.empty() ? "" : ", ") + r;
        return text;
    }

    bool Click(const std::string& name) {
        const auto centre = engine::Automation::LocateUi(name);
        if (!centre)
            return false;
        // Noted before the frames run, so a break that the click causes already has it among the
        // recent actions.
        Did("click " + name);
        engine::Input::QueuePointerDown(*centre);
        engine::Input::QueuePointerUp(*centre);
        Frames(2);
        ++clicks_[name];
        return true;
    }
    // Leaves no note of its own. The caller writes "taps" once for the whole burst, which keeps
    // single taps from pushing the other actions out of the eight remembered.
    void Tap(engine::Vector2 point) {
        engine::Input::QueuePointerDown(point);
        engine::Input::QueuePointerUp(point);
        Frames(2);
    }
    // Both ends are included, unlike Real(), which leaves out the upper one.
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }

    void Play() {
        while (!Done()) {
            const Json dump = engine::Automation::Dump();
            if (const auto* ad = engine::ads::AdNetwork::AdOnScreen()) {
                // Nothing but the ad until it can be closed; then Close after a moment.
                if (ad->canClose()) {
                    // Waits up to about 180 frames before closing. If the button cannot be found,
                    // one frame is played all the same, since a wait of zero frames would
                    // otherwise leave the clock where it was.
                    Frames(static_cast<int>(Real(0.0, 3.0) / kFrame));
                    if (!Click("AdClose"))
                        Frame();
                } else {
                    Frame();
                }
                continue;
            }
            Act(dump);
        }
    }

    // The bounds on the roll are cumulative: 30 in 100 are taps, 25 purchases, 5 rewards, 17 short
    // waits and 5 long ones, so moving one bound changes the share of its neighbour too. A branch
    // that finds nothing to do may play no frame; Play() then simply rolls again.
    void Act(const Json& dump) {
        static const char* kBuy[] = {"Parts", "Income", "Merge"};
        const Json& ui = dump["ui"];
        const int roll = Uniform(0, 99);
        if (roll < 30) {
            const Json& point = dump["sculpture"]["screenPoint"];
            if (point.is_array())
                Did("taps");
            if (point.is_array())
                for (int taps = Uniform(1, 6); taps > 0; --taps)
                    Tap({point[0].get<float>(), point[1].get<float>()});
            Frames(Uniform(0, 20));
        } else if (roll < 55) {
            const std::string type = kBuy[Uniform(0, 2)];
            // Mostly what can be bought; now and then a button that cannot.
            if (ui["upgrades"][type]["buy"].get<bool>() || Uniform(0, 4) == 0)
                Click("Buy" + type);
        } else if (roll < 60) {
            // Takes the first offer in the order Parts, Income, Merge that is both shown and can
            // be pressed, and stops there, because the dump is out of date once a click has run
            // frames.
            for (const char* type : kBuy)
                if (ui["upgrades"][type]["reward"].get<bool>() &&
                    ui["upgrades"][type]["rewardInteractable"].get<bool>()) {
                    Click(std::string("Reward") + type);
                    break;
                }
        } else if (roll < 64) {
            if (ui["nextMap"]["active"].get<bool>() && ui["nextMap"]["interactable"].get<bool>())
                Click("NextMap");
        } else if (roll < 67) {
            if (ui["prevMap"]["active"].get<bool>())
                Click("PrevMap");
        } else if (roll < 70) {
            Did("pause");
            // Posting only queues the event; the flush delivers it before the frames below. Those
            // frames, up to 90, are still ticked and checked while the game is paused, and the
            // resume always follows.
            engine::Engine::PostPause(true);
            engine::Engine::FlushPlatformEvents();
            Frames(Uniform(0, 90));
            engine::Engine::PostPause(false);
            engine::Engine::FlushPlatformEvents();
            ++pauses_;
        } else if (roll < 73) {
            Did("focus 0");
            engine::Engine::PostFocus(false);
            engine::Engine::FlushPlatformEvents();
            Frames(Uniform(0, 90));
            engine::Engine::PostFocus(true);
            engine::Engine::FlushPlatformEvents();
            ++focusChanges_;
        } else if (roll < 76) {
            const Json& point = dump["sculpture"]["screenPoint"];
            if (point.is_array()) {
                engine::Vector2 at{point[0].get<float>(), point[1].get<float>()};
                Did("drag");
                engine::Input::QueuePointerDown(at);
                Frames(1);
                // One frame per step makes the game see six separate moves, each up to 40 across
                // and 20 up or down from the last. The release after them keeps the pointer from
                // staying down into the next action.
                for (int step = 0; step < 6; ++step) {
                    at.x += static_cast<float>(Uniform(-40, 40));
                    at.y += static_cast<float>(Uniform(-20, 20));
                    engine::Input::QueuePointerMove(at);
                    Frames(1);
                }
                engine::Input::QueuePointerUp(at);
                Frames(1);
            }
        } else if (roll < 78) {
            if (Click("SettingsButton")) {
                // Half of the visits touch neither switch; sound and vibration get a quarter each.
                if (Uniform(0, 1) == 0)
                    Click(Uniform(0, 1) == 0 ? "SoundButton" : "VibroButton");
                Click("SettingsButton");
            }
        } else if (roll < 95) {
            Frames(static_cast<int>(Real(0.1, 4.0) / kFrame));
        } else {
            Frames(static_cast<int>(Real(5.0, 60.0) / kFrame));
        }
    }

    void Logged(bool warning, std::string_view text) {
        if (!warning)
            return;
        // Counted by their shape: digits stand for any number.
        std::string shape(text.substr(0, 120));
        for (char& c : shape)
            if (c >= '0' && c <= '9')
                c = '#';
        // Holds at most 100 shapes, so a flood of different messages cannot swell the heap that is
        // being measured. Shapes already known go on counting. Warnings are only reported; they do
        // not make the run fail.
        if (warnings_.size() < 100 || warnings_.count(shape))
            ++warnings_[shape];
    }

    void CheckFlat() {
        std::vector<Sample> judged;
        for (const Sample& sample : samples_)
            if (sample.minutes >= kWarmUpMinutes)
                judged.push_back(sample);
        if (judged.empty() || judged.back().minutes < kWarmUpMinutes + kJudgedMinutes) {
            flatNote_ = "live objects and heap not judged: they fill their pools in the first " +
                        std::to_string(static_cast<int>(kWarmUpMinutes)) +
                        " minutes, and a judgement needs " +
                        std::to_string(static_cast<int>(kJudgedMinutes)) + " more (--minutes " +
                        std::to_string(static_cast<int>(kWarmUpMinutes + kJudgedMinutes)) + " or longer)";
            return;
        }
        const std::size_t half = judged.size() / 2;
        auto peak = [&](std::size_t from, std::size_t to, auto field) {
            std::size_t most = 0;
            for (std::size_t i = from; i < to; ++i)
                most = std::max(most, judged[i].*field);
            return most;
        };
        const std::size_t objectsEarly = peak(0, half, &Sample::objects);
        const std::size_t objectsLate = peak(half, judged.size(), &Sample::objects);
        const std::size_t heapEarly = peak(0, half, &Sample::heap);
        const std::size_t heapLate = peak(half, judged.size(), &Sample::heap);
        const auto climbed = [](std::size_t early, std::size_t late) {
            return static_cast<double>(late) > static_cast<double>(early) * (1.0 + kFlatTolerance);
        };
        const auto peaks = [](std::size_t early, std::size_t late) {
            return "a peak of " + std::to_string(early) + " to " + std::to_string(late);
        };
        const std::string span = "minutes " + std::to_string(static_cast<int>(judged.front().minutes)) + "-" +
                                 std::to_string(static_cast<int>(judged[half].minutes)) + " against " +
                                 std::to_string(static_cast<int>(judged[half].minutes)) + "-" +
                                 std::to_string(static_cast<int>(judged.back().minutes));
        flatNote_ = "after the " + std::to_string(static_cast<int>(kWarmUpMinutes)) + "-minute warm-up, " +
                    span + ": live objects " + peaks(objectsEarly, objectsLate) + ", heap " +
                    peaks(heapEarly, heapLate) + " bytes (at most +" +
                    std::to_string(static_cast<int>(kFlatTolerance * 100)) + "% allowed)";
        if (climbed(objectsEarly, objectsLate))
            breaks_.Add("live objects climbed from " + peaks(objectsEarly, objectsLate) + ", " + span);
        if (climbed(heapEarly, heapLate))
            breaks_.Add("the heap climbed from " + peaks(heapEarly, heapLate) + " bytes, " + span);
    }

    void Report(double wall) {
        CheckFlat();
        Json figures = Json::object();
        figures["minutes"] = std::round(played_ / 60.0 * 10) / 10;
        figures["frames"] = frames_;
        figures["wallSeconds"] = std::round(wall * 10) / 10;
        figures["payments"] = coins_.payments;
        figures["spends"] = coins_.purchases;
        figures["clicks"] = clicks_;
        figures["pauses"] = pauses_;
        figures["focusChanges"] = focusChanges_;
        figures["longestMerge"] = watch_.longestMerge;
        figures["longestAdFlow"] = watch_.longestAdFlow;
        figures["mostLabels"] = watch_.mostLabels;
        std::cout << "soak: " << figures.dump() << '\n';
        std::cout << "soak: minute, live objects, heap bytes:";
        const std::size_t step = std::max<std::size_t>(1, samples_.size() / 12);
        for (std::size_t i = 0; i < samples_.size(); i += step)
            std::cout << ' ' << static_cast<int>(samples_[i].minutes) << ':' << samples_[i].objects << ':'
                      << samples_[i].heap;
        if (!samples_.empty())
            std::cout << ' ' << static_cast<int>(samples_.back().minutes) << ':' << samples_.back().objects
                      << ':' << samples_.back().heap;
        std::cout << '\n';
        std::cout << "soak: " << flatNote_ << '\n';
        for (const auto& [shape, count] : warnings_)
            std::cout << "soak: warned " << count << "x: " << shape << '\n';
        for (const std::string& line : breaks_.kept())
            std::cout << "soak: BROKEN " << line << '\n';
        std::cout << "soak: " << breaks_.count() << " broken invariants\n";
    }

    Options options_;
    std::mt19937_64 random_;
    Breaks breaks_;
    CoinBook coins_;
    Watch watch_;
    engine::ScratchFolder scratch_;
    const std::string dataDir_;
    bool inGame_ = false;
    long long frames_ = 0;
    double played_ = 0;
    int pauses_ = 0;
    int focusChanges_ = 0;
    std::map<std::string, int> clicks_;
    std::map<std::string, int> warnings_;
    std::vector<Sample> samples_;
    std::string flatNote_;
    std::deque<std::string> recent_;
};

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        std::cerr << "usage: soak [--minutes N] [--seed N] [--content DIR] [--keep]\n";
        // A bad command line gives 2, so a caller can tell it from a run that broke an invariant,
        // which gives 1.
        return 2;
    }
    return Soak(*options).Run();
}
