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
#include "engine/files/ScratchFolder.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "game/economy/ChangeLevelButton.h"
#include "game/economy/LevelsManager.h"
#include "game/economy/MoneyManager.h"
#include "game/economy/UpgradesItem.h"
#include "game/economy/UpgradesWindow.h"
#include "game/foundation/Saves.h"
#include "game/interface/GameWindow.h"
#include "game/interface/RwButton.h"
#include "game/sculptures/SculptureCore.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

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

// One bot's game: the engine driven frame by frame, the game's broadcasts recorded.
class Session {
public:
    Session(const Options& options, Run& run) : options_(options), run_(run) {}

    void Play();

private:
    // --- driving ---
    void Frame();
    void Press(engine::Vector2 point);
    bool Click(std::string_view name);
    void TapSculpture();
    bool WaitForGameScene();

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
    engine::HeadlessBackend backend_;
    std::int64_t gameFrame_ = -1;
    // Set once onFrame has asked for the end.
    bool stopped_ = false;

    std::array<engine::Ref<UpgradesItem>, 3> items_;
    std::array<bool, 3> offered_{};
    engine::Ref<ChangeLevelButton> nextMap_;

    std::uint64_t lastCoins_ = 0;
    std::uint64_t pendingSpend_ = 0;
    // Money set by the game (starting coins of a level) is not income: true from a level
    // change, or the game's start, to the end of that frame.
    bool settingMoney_ = true;
    std::vector<std::uint64_t> earnedBySecond_;
};

double Session::PlayTime() const {
    return static_cast<double>(run_.frames - gameFrame_) / kFramesPerSecond;
}

void Session::Frame() {
    backend_.Frame();
    ++run_.frames;
    settingMoney_ = false;
    pendingSpend_ = 0;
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
        if (SculptureCore* sculpture = SculptureCore::Instance())
            sample.parts = sculpture->GetPartsLevels();
        run_.samples.push_back(std::move(sample));
    }
}

void Session::Press(engine::Vector2 point) {
    engine::Input::QueuePointerDown(point);
    engine::Input::QueuePointerUp(point);
    Frame();
    Frame();
}

bool Session::Click(std::string_view name) {
    const std::optional<engine::Vector2> centre = engine::Automation::LocateUi(name);
    if (!centre)
        return false;
    Press(*centre);
    return true;
}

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
    while (run_.frames < kLoadingLimit) {
        if (engine::SceneManager::GetActiveScene().name == "Game") {
            gameFrame_ = run_.frames;
            run_.gameSceneAt = static_cast<double>(run_.frames) / kFramesPerSecond;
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
        if (coins < lastCoins_) {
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
    if (!ad->canClose() || !Click("AdClose"))
        Frame();
    return true;
}

bool Session::Busy() const {
    const SculptureCore* sculpture = SculptureCore::Instance();
    return sculpture && sculpture->IsMerging();
}

bool Session::Buy() {
    const auto buyable = [&](UpgradeType type) {
        const UpgradesItem* item = items_[static_cast<std::size_t>(type)].Get();
        return item && item->_buyButton && item->_buyButton->IsInteractable();
    };
    const ChangeLevelButton* next = nextMap_.Get();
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

void Session::Play() {
    engine::Application::isPlaying = true;
    engine::Screen::width = options_.screenWidth;
    engine::Screen::height = options_.screenHeight;
    engine::PlayerPrefs::Load();
    engine::SceneManager::LoadScene(0);
    if (WaitForGameScene() && run_.error.empty()) {
        const auto endFrame =
            gameFrame_ + static_cast<std::int64_t>(std::llround(options_.playSeconds * kFramesPerSecond));
        if (options_.strategy == Strategy::Active)
            PlayActive(endFrame);
        else
            PlayIdle(endFrame);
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

} // namespace

const char* StrategyName(Strategy strategy) {
    return strategy == Strategy::Active ? "active" : "idle";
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
        Session session(options, run);
        session.Play();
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
