#include "tools/balance/Simulator.h"

#include "content/builders/Content.h"
#include "engine/ads/AdNetwork.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Automation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/WallClock.h"
#include "engine/files/ScratchFolder.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "game/GameReset.h"
#include "game/economy/ChangeLevelButton.h"
#include "game/economy/LevelsManager.h"
#include "game/economy/MoneyManager.h"
#include "game/economy/OfflineEarnings.h"
#include "game/economy/UpgradesItem.h"
#include "game/economy/UpgradesWindow.h"
#include "game/foundation/Saves.h"
#include "game/interface/GameWindow.h"
#include "game/interface/RwButton.h"
#include "game/interface/WelcomeBack.h"
#include "game/sculptures/SculptureCore.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

namespace balance {

namespace {

using Tovalin::Saves::Saves;
using UpgradeType = UpgradesWindow::UpgradeType;

constexpr int kFramesPerSecond = 60;
// The active bot's rhythm: a tap every 20 frames (3 a second), a purchase between two taps.
constexpr int kTapPeriod = 20;
constexpr int kBuyOffset = 10;
// The idle bot's check-in period, and the most a check-in lasts.
constexpr int kCheckInPeriod = 60 * kFramesPerSecond;
constexpr int kCheckInLimit = 20 * kFramesPerSecond;
// Launch to the game scene: consent, the ad layer and the scene load take a few seconds.
constexpr int kLoadingLimit = 120 * kFramesPerSecond;
// The income rate is the coins paid over this many samples (seconds).
constexpr std::size_t kRateWindow = 10;
// How long a bot waits for the welcome-back window to make up its mind, for a video to be
// ready for its x2, and for that video's flow to end.
constexpr int kWelcomeDecision = kFramesPerSecond;
constexpr int kWelcomeVideoWait = 2 * kFramesPerSecond;
constexpr int kWelcomeVideoLimit = 60 * kFramesPerSecond;
// Day 1 of a new player, at midnight (UTC); the casual bot's waking day.
constexpr const char* kDayOne = "2027-01-04T00:00:00Z";
constexpr double kFirstSessionHour = 8.0;
constexpr double kLastSessionHour = 22.0;

// One bot's game: the engine driven frame by frame, the game's broadcasts recorded.
class Session {
public:
    // `visit` is this launch's record; its `start` is the play time so far.
    Session(const Options& options, Run& run, Visit& visit) : options_(options), run_(run), visit_(visit) {}

    // Launches the game, plays `seconds` from the game scene's first frame and quits.
    void Play(double seconds);

private:
    // --- driving ---
    void Frame();
    void Press(engine::Vector2 point);
    bool Click(std::string_view name);
    void TapSculpture();
    bool WaitForGameScene();
    // Collects the welcome-back window if it shows: with the video when one is ready.
    void CollectWelcome();

    // --- the bots ---
    void PlayActive(std::int64_t endFrame);
    void PlayIdle(std::int64_t endFrame);
    // Closes the ad on screen once it can be closed; true while one is on screen.
    bool HandleAd();
    // One purchase, if any is possible: next map, else merge, else the cheaper of part and
    // income. True when a button was clicked.
    bool Buy();
    bool Busy() const;

    // --- recording ---
    void Subscribe();
    void Watch();
    void Record(Event::Kind kind, int upgrade);
    double PlayTime() const;

    const Options& options_;
    Run& run_;
    Visit& visit_;
    engine::HeadlessBackend backend_;
    std::int64_t launchFrame_ = 0;
    std::int64_t gameFrame_ = -1;
    // What the welcome-back window owed before this frame: the rise of the balance once it is
    // 0 is the collect, not income.
    std::uint64_t owedSeen_ = 0;
    // Set once onFrame has asked for the end.
    bool stopped_ = false;

    // Indexed by UpgradeType, as is offered_, which holds whether each reward button was showing
    // after the previous frame.
    std::array<engine::Ref<UpgradesItem>, 3> items_;
    std::array<bool, 3> offered_{};
    engine::Ref<ChangeLevelButton> nextMap_;

    // The balance at the last money broadcast; the next one is compared with it to tell spending
    // from income.
    std::uint64_t lastCoins_ = 0;
    // Coins spent in the current frame that no purchase event has claimed yet.
    std::uint64_t pendingSpend_ = 0;
    // Money set by the game (starting coins of a level) is not income: true from a level
    // change, or the game's start, to the end of that frame.
    bool settingMoney_ = true;
    // The running total of run_.earned, one entry for each second of play.
    std::vector<std::uint64_t> earnedBySecond_;
};

double Session::PlayTime() const {
    return visit_.start + static_cast<double>(run_.frames - gameFrame_) / kFramesPerSecond;
}

void Session::Frame() {
    backend_.Frame();
    ++run_.frames;
    settingMoney_ = false;
    pendingSpend_ = 0;
    owedSeen_ = OfflineEarnings::Current().amount;
    if (gameFrame_ < 0)
        return;
    Watch();
    if (options_.onFrame && !stopped_ && !options_.onFrame(PlayTime()))
        stopped_ = true;
    if ((run_.frames - gameFrame_) % kFramesPerSecond == 0) {
        Sample sample;
        sample.time = PlayTime();
        sample.level = Saves::Level();
        sample.coins = Saves::CoinsOnLevel();
        earnedBySecond_.push_back(run_.earned);
        const std::size_t n = earnedBySecond_.size();
        const std::size_t back = std::min(n - 1, kRateWindow);
        if (back > 0)
            sample.incomePerSecond =
                static_cast<double>(earnedBySecond_[n - 1] - earnedBySecond_[n - 1 - back]) / back;
        else if (!run_.samples.empty())
            sample.incomePerSecond = run_.samples.back().incomePerSecond; // a session's first second
        if (SculptureCore* sculpture = SculptureCore::Instance())
            sample.parts = sculpture->GetPartsLevels();
        run_.samples.push_back(std::move(sample));
    }
}

// Queues the press and its release together, then runs two frames, so each click or tap costs two
// frames of play.
void Session::Press(engine::Vector2 point) {
    engine::Input::QueuePointerDown(point);
    engine::Input::QueuePointerUp(point);
    Frame();
    Frame();
}

// Returns false without running a frame when the element is not found, so the caller has to
// advance time itself. True means only that the point was pressed, not that the game acted on it.
bool Session::Click(std::string_view name) {
    const std::optional<engine::Vector2> centre = engine::Automation::LocateUi(name);
    if (!centre)
        return false;
    Press(*centre);
    return true;
}

// The point is worked out anew for each tap. Without a sculpture or a camera a single frame runs
// instead, so that the active loop still moves on.
void Session::TapSculpture() {
    SculptureCore* sculpture = SculptureCore::Instance();
    const engine::Camera* camera = engine::Camera::main();
    if (!sculpture || !camera) {
        Frame();
        return;
    }
    const engine::Vector3 screen = camera->WorldToScreenPoint(sculpture->CentrePoint());
    Press({screen.x, screen.y});
}

bool Session::WaitForGameScene() {
    while (run_.frames - launchFrame_ < kLoadingLimit) {
        if (engine::SceneManager::GetActiveScene().name == "Game") {
            gameFrame_ = run_.frames;
            if (run_.gameSceneAt < 0)
                run_.gameSceneAt = static_cast<double>(run_.frames - launchFrame_) / kFramesPerSecond;
            Subscribe();
            return true;
        }
        // A new player is asked for consent once; the bot agrees, as the game needs it to go on.
        if (!Click("ConsentContinue"))
            Frame();
    }
    run_.error = "the game scene did not appear within " + std::to_string(kLoadingLimit / kFramesPerSecond) +
                 " s of launch";
    return false;
}

void Session::Subscribe() {
    UpgradesWindow* upgrades = UpgradesWindow::Current();
    const GameWindow* window = GameWindow::Current();
    MoneyManager* money = MoneyManager::Instance();
    LevelsManager* levels = LevelsManager::Instance();
    if (!upgrades || !window || !money || !levels) {
        run_.error = "the game scene has no interface, money manager or levels manager";
        return;
    }
    for (UpgradesItem* item : engine::FindObjectsOfType<UpgradesItem>(true)) {
        const auto index = static_cast<std::size_t>(item->Type());
        if (index < items_.size())
            items_[index] = engine::Ref<UpgradesItem>(item);
    }
    nextMap_ = window->_nextMapButton;
    run_.mapCount = static_cast<int>(levels->Levels().size());
    lastCoins_ = Saves::CoinsOnLevel();
    // The game gives a new player the first part's price in the scene's first frame.
    settingMoney_ = true;

    upgrades->OnUpgrade.Add(upgrades, [this](UpgradeType type) {
        const Event::Kind kind = type == UpgradeType::Parts    ? Event::Kind::Part
                                 : type == UpgradeType::Income ? Event::Kind::Income
                                                               : Event::Kind::Merge;
        Record(kind, UpgradesWindow::UpgradeLevel(type));
    });
    money->OnMoneyChange.Add(money, [this] {
        const std::uint64_t coins = Saves::CoinsOnLevel();
        if (owedSeen_ > 0 && OfflineEarnings::Current().amount == 0 && coins > lastCoins_) {
            visit_.collected = coins - lastCoins_;
            visit_.doubled = visit_.collected > owedSeen_;
            owedSeen_ = 0;
        } else if (coins < lastCoins_) {
            pendingSpend_ += lastCoins_ - coins;
        } else if (coins > lastCoins_ && !settingMoney_) {
            run_.earned += coins - lastCoins_;
            if (run_.firstIncome < 0) {
                run_.firstIncome = PlayTime();
                run_.firstIncomeAmount = coins - lastCoins_;
            }
        }
        lastCoins_ = coins;
    });
    levels->OnLevelChanged.Add(levels, [this] {
        lastCoins_ = Saves::CoinsOnLevel();
        settingMoney_ = true;
    });
    levels->OnNewLevelUnlocked.Add(levels, [this] { Record(Event::Kind::Map, 0); });
    engine::ads::AdNetwork::Interstitial().OnAdDisplayedEvent.Add(
        [this](const std::string&) { Record(Event::Kind::Interstitial, 0); });
}

// Stamps the event with the current play time and level. A purchase takes the whole pending spend
// and clears it, so a second purchase in the same frame is not charged for it again; an upgrade
// with no spending before its broadcast costs 0.
void Session::Record(Event::Kind kind, int upgrade) {
    Event event;
    event.kind = kind;
    event.time = PlayTime();
    event.level = Saves::Level();
    event.upgrade = upgrade;
    if (kind == Event::Kind::Part || kind == Event::Kind::Income || kind == Event::Kind::Merge ||
        kind == Event::Kind::Map) {
        event.cost = pendingSpend_;
        pendingSpend_ = 0;
    }
    run_.events.push_back(event);
}

// Records an offer only on the frame its button appears: one that stays up for ten seconds is one
// event, and one that hides and returns is two. A slot without an item counts as not shown.
void Session::Watch() {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const UpgradesItem* item = items_[i].Get();
        const bool shown = item && item->_rwButton && item->_rwButton->IsShown();
        if (shown && !offered_[i])
            Record(Event::Kind::RewardedOffer, static_cast<int>(i));
        offered_[i] = shown;
    }
}

bool Session::HandleAd() {
    const engine::ads::AdOnScreenInfo* ad = engine::ads::AdNetwork::AdOnScreen();
    if (!ad)
        return false;
    // AdClose is clicked only once canClose() allows it; if it may not be closed or cannot be
    // found, one frame passes. Either way time has moved when true is returned, so callers can
    // simply loop.
    if (!ad->canClose() || !Click("AdClose"))
        Frame();
    return true;
}

bool Session::Busy() const {
    const SculptureCore* sculpture = SculptureCore::Instance();
    return sculpture && sculpture->IsMerging();
}

// Tries the choices in order and returns the result of the first click that applies; a button that
// cannot be located does not fall through to the next choice. On false no frame has run.
bool Session::Buy() {
    const auto buyable = [&](UpgradeType type) {
        const UpgradesItem* item = items_[static_cast<std::size_t>(type)].Get();
        return item && item->_buyButton && item->_buyButton->IsInteractable();
    };
    const ChangeLevelButton* next = nextMap_.Get();
    // A next map that is already unlocked is left alone, as pressing its button would not be a
    // purchase.
    if (next && next->gameObject()->activeInHierarchy() && next->Interactable() && !next->Unlocked())
        return Click("NextMap");
    if (buyable(UpgradeType::Merge))
        return Click("BuyMerge");
    const bool part = buyable(UpgradeType::Parts);
    const bool income = buyable(UpgradeType::Income);
    if (part && income) {
        const auto cost = [](UpgradeType type) {
            return UpgradesWindow::GetUpgradeCost(type, UpgradesWindow::UpgradeLevel(type));
        };
        // The comparison is strict, so at equal prices the part is bought.
        return Click(cost(UpgradeType::Income) < cost(UpgradeType::Parts) ? "BuyIncome" : "BuyParts");
    }
    if (part)
        return Click("BuyParts");
    if (income)
        return Click("BuyIncome");
    return false;
}

void Session::PlayActive(std::int64_t endFrame) {
    while (run_.frames < endFrame && !stopped_) {
        if (HandleAd())
            continue;
        const std::int64_t phase = (run_.frames - gameFrame_) % kTapPeriod;
        if (phase == 0) {
            TapSculpture();
        } else if (phase == kBuyOffset && options_.buy) {
            if (!Buy())
                Frame();
        } else {
            Frame();
        }
    }
}

void Session::PlayIdle(std::int64_t endFrame) {
    std::int64_t nextCheckIn = gameFrame_;
    while (run_.frames < endFrame && !stopped_) {
        if (run_.frames < nextCheckIn) {
            Frame();
            continue;
        }
        // At the phone: close the ad, then buy until nothing more can be bought (a merge in
        // progress is waited for).
        const std::int64_t until = std::min(endFrame, run_.frames + kCheckInLimit);
        while (run_.frames < until && !stopped_) {
            if (HandleAd())
                continue;
            if (!options_.buy)
                break;
            if (Busy()) {
                Frame();
                continue;
            }
            if (!Buy())
                break;
        }
        nextCheckIn += kCheckInPeriod;
    }
}

void Session::CollectWelcome() {
    // The scene-start steps run in the first frame; the window may wait for the sculpture's.
    Frame();
    for (int i = 0; i < kWelcomeDecision && WelcomeBack::HoldsHints() && !WelcomeBack::Instance()->IsOpen();
         ++i)
        Frame();
    const WelcomeBack* window = WelcomeBack::Instance();
    if (!window || !window->IsOpen())
        return;
    visit_.away = OfflineEarnings::Current().awaySeconds;
    // The video button is there once the window has laid it out, a frame after a video is ready.
    const auto offered = [window] {
        const engine::Button* button = window->_doubleButton.Get();
        return window->DoubleOffered() && button && button->gameObject()->activeInHierarchy();
    };
    for (int i = 0; i < kWelcomeVideoWait && !offered(); ++i)
        Frame();
    if (offered() && Click("WelcomeDouble"))
        for (int i = 0; i < kWelcomeVideoLimit && window->IsOpen(); ++i)
            if (!HandleAd())
                Frame();
    if (window->IsOpen())
        Click("WelcomeCollect");
}

void Session::Play(double seconds) {
    engine::Application::isPlaying = true;
    engine::Screen::width = options_.screenWidth;
    engine::Screen::height = options_.screenHeight;
    engine::PlayerPrefs::Load();
    engine::SceneManager::LoadScene(0);
    launchFrame_ = run_.frames;
    if (WaitForGameScene() && run_.error.empty()) {
        CollectWelcome();
        const auto endFrame =
            gameFrame_ + static_cast<std::int64_t>(std::llround(seconds * kFramesPerSecond));
        if (options_.strategy == Strategy::Idle)
            PlayIdle(endFrame);
        else
            PlayActive(endFrame);
        visit_.end = PlayTime();
    }
    engine::Engine::Quit();
    // After the quit, which saves the sculpture's parts into the current level's record.
    if (gameFrame_ >= 0)
        run_.finalState = Saves::StateJson();
    engine::Application::isPlaying = false;
}

// A folder for a new player: the one asked for (absent or empty), or a fresh temporary one.
std::string PrepareDataDir(const Options& options, bool& temporary, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (options.dataDir.empty()) {
        std::string folder = engine::MakeScratchFolder("sculpture-balance");
        if (folder.empty()) {
            error = "cannot make a temporary data folder";
            return {};
        }
        temporary = true;
        return folder;
    }
    if (fs::exists(options.dataDir, ec) && !fs::is_empty(options.dataDir, ec)) {
        error = "the data folder " + options.dataDir + " is not empty (a run plays a new player)";
        return {};
    }
    fs::create_directories(options.dataDir, ec);
    if (ec) {
        error = "cannot make the data folder " + options.dataDir + ": " + ec.message();
        return {};
    }
    return options.dataDir;
}

// The save to start from, copied into the run's (empty) data folder.
bool CopyStartingSave(const Options& options, const std::string& dataDir, std::string& error) {
    namespace fs = std::filesystem;
    if (options.startFrom.empty())
        return true;
    std::error_code ec;
    if (!fs::is_directory(options.startFrom, ec)) {
        error = "the save to start from, " + options.startFrom + ", is not a folder";
        return false;
    }
    fs::copy(options.startFrom, dataDir, fs::copy_options::recursive, ec);
    if (ec) {
        error = "cannot copy the save " + options.startFrom + " to " + dataDir + ": " + ec.message();
        return false;
    }
    return true;
}

using engine::WallClock;

// The moment the save in `dataDir` was made, if it says.
std::optional<WallClock::TimePoint> SavedAt(const std::string& dataDir) {
    std::ifstream in(dataDir + "/prefs.json");
    const nlohmann::json prefs = nlohmann::json::parse(in, nullptr, false);
    const auto stamp = prefs.is_object() ? prefs.find(std::string(OfflineEarnings::StampKey)) : prefs.end();
    if (stamp == prefs.end() || !stamp->is_string())
        return std::nullopt;
    return WallClock::ParseUtc(stamp->get<std::string>());
}

// When each launch happens, in seconds since midnight of day 1: one for the active and idle
// bots, the casual bot's sessions spread evenly over its waking day.
std::vector<Visit> Schedule(const Options& options, double firstClock) {
    if (options.strategy != Strategy::Casual)
        return {Visit{static_cast<int>(std::floor(firstClock / 86400.0)) + 1, firstClock}};
    std::vector<Visit> visits;
    const int n = options.sessionsPerDay;
    for (int day = 1; day <= options.days; ++day)
        for (int k = 0; k < n; ++k) {
            const double hour =
                kFirstSessionHour + (n > 1 ? (kLastSessionHour - kFirstSessionHour) * k / (n - 1) : 0.0);
            visits.push_back({day, (day - 1) * 86400.0 + hour * 3600.0});
        }
    return visits;
}

// Each launch after the first: the game as a fresh process finds it, from what is on disk.
void Relaunch(const Options& options, const std::string& dataDir, std::size_t launch) {
    engine::Engine::Reset();
    engine::PlayerPrefs::Clear();
    engine::Application::ClearQuitRequest();
    engine::Application::persistentDataPath = dataDir;
    content::RegisterAll(options.contentDir.empty() ? std::string(SCULPTURE_SOURCE_CONTENT_DIR)
                                                    : options.contentDir);
    engine::ads::AdNetworkConfig network = engine::ads::AdNetwork::config();
    network.seed += launch;
    engine::ads::AdNetwork::Configure(network);
}

} // namespace

const char* StrategyName(Strategy strategy) {
    switch (strategy) {
    case Strategy::Active:
        return "active";
    case Strategy::Idle:
        return "idle";
    default:
        return "casual";
    }
}

Run Simulate(const Options& options) {
    Run run;
    run.options = options;
    bool temporary = false;
    const std::string dataDir = PrepareDataDir(options, temporary, run.error);
    if (!run.error.empty())
        return run;
    if (!CopyStartingSave(options, dataDir, run.error)) {
        if (temporary) {
            std::error_code ec;
            std::filesystem::remove_all(dataDir, ec);
        }
        return run;
    }

    engine::Debug::Sink previousSink;
    if (!options.log)
        previousSink = engine::Debug::SetSink([](bool, std::string_view) {});
    // A run starts and ends with the game as a fresh process has it, its statics included.
    engine::Engine::SetGameReset(&game::Reset);
    engine::Engine::Reset();
    engine::PlayerPrefs::Clear();
    engine::Application::ClearQuitRequest();
    engine::Application::persistentDataPath = dataDir;
    engine::Random::InitState(options.seed);
    try {
        content::RegisterAll(options.contentDir.empty() ? std::string(SCULPTURE_SOURCE_CONTENT_DIR)
                                                        : options.contentDir);
        // The network's fills and failures follow the run's seed too.
        engine::ads::AdNetworkConfig network = engine::ads::AdNetwork::config();
        network.seed ^= options.seed * 0x9E3779B97F4A7C15ull;
        engine::ads::AdNetwork::Configure(network);
        const WallClock::TimePoint dayOne = *WallClock::ParseUtc(kDayOne);
        const std::optional<WallClock::TimePoint> saved =
            options.startFrom.empty() ? std::nullopt : SavedAt(dataDir);
        const WallClock::TimePoint launch =
            options.launchAt
                ? *options.launchAt
                : saved.value_or(dayOne + std::chrono::hours(static_cast<int>(kFirstSessionHour)));
        const double firstClock = std::chrono::duration<double>(launch - dayOne).count();
        if (options.strategy == Strategy::Casual)
            run.options.playSeconds = options.days * options.sessionsPerDay * options.sessionSeconds;
        std::vector<Visit> visits = Schedule(options, firstClock);
        for (std::size_t i = 0; i < visits.size() && run.error.empty(); ++i) {
            if (i > 0)
                Relaunch(options, dataDir, i);
            Visit& visit = run.visits.emplace_back(visits[i]);
            visit.start = i > 0 ? run.visits[i - 1].end : 0.0;
            WallClock::StartAt(dayOne + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                            std::chrono::duration<double>(visit.clock)));
            Session session(options, run, visit);
            session.Play(options.strategy == Strategy::Casual ? options.sessionSeconds : options.playSeconds);
        }
    } catch (const content::ContentError& e) {
        run.error = e.what();
    }
    engine::Engine::Reset();
    engine::PlayerPrefs::Clear();
    engine::Application::ClearQuitRequest();
    engine::Application::persistentDataPath.clear();
    if (!options.log)
        engine::Debug::SetSink(std::move(previousSink));
    if (temporary) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    return run;
}

} // namespace balance
