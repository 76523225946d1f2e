#include "game/services/StateDump.h"

#include "engine/ads/AdNetwork.h"
#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/ChangeLevelButton.h"
#include "game/economy/OfflineEarnings.h"
#include "game/economy/UpgradesItem.h"
#include "game/foundation/Saves.h"
#include "game/interface/GameWindow.h"
#include "game/interface/IncomeCounter.h"
#include "game/interface/Interface.h"
#include "game/interface/MoneyHolder.h"
#include "game/interface/RwButton.h"
#include "game/interface/WelcomeBack.h"
#include "game/sculptures/SculptureCore.h"
#include "game/services/AdsController.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/GDPR.h"
#include "game/services/InterCountdownUI.h"
#include "game/services/OrvikSDK.h"
#include "game/services/OrvikSDKLoader.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;
using Tovalin::Saves::Saves;

// The value of a field that does not apply now: the dump leaves it out.
Json Omitted() {
    // Null would not do here, because it is itself a dumped value, for example when there is no
    // sculpture.
    return Json(Json::value_t::discarded);
}

bool InGame() {
    return engine::SceneManager::GetActiveScene().name == "Game";
}

// A field shown only while the game scene is active.
engine::Automation::Field GameField(Json (*read)()) {
    // The scene is tested on each call and not at registration, so fields registered once at
    // start-up come and go with the scene.
    return [read] { return InGame() ? read() : Omitted(); };
}

// --- the economy and the sculpture ---

Json LevelField() {
    return Saves::Level();
}

Json CoinsField() {
    // Created as an array so that an empty list is dumped as [] and not as null.
    Json coins = Json::array();
    for (std::uint64_t amount : Saves::CoinsList())
        coins.push_back(amount);
    return coins;
}

Json TutorStepField() {
    return Saves::TutorStep();
}

Json DatasField() {
    Json datas = Json::array();
    for (const auto& record : Saves::Datas()) {
        // ordered_json keeps keys in the order they are first assigned, so moving these lines
        // changes the text of the dump.
        Json upgrades = Json::object();
        upgrades["Parts"] = record.Upgrades.Parts;
        upgrades["Income"] = record.Upgrades.Income;
        upgrades["Merge"] = record.Upgrades.Merge;
        Json entry = Json::object();
        entry["SculptureParts"] = record.SculptureParts;
        entry["Upgrades"] = std::move(upgrades);
        entry["LevelUnlocked"] = record.LevelUnlocked;
        datas.push_back(std::move(entry));
    }
    return datas;
}

Json SculptureField() {
    const SculptureCore* sculpture = SculptureCore::Instance();
    if (!sculpture)
        return nullptr;
    Json out = Json::object();
    out["type"] = Utils::ToString(sculpture->Kind);
    out["parts"] = sculpture->GetPartsLevels();
    out["acceleration"] = sculpture->AccelerationValue;
    out["canMerge"] = sculpture->CanMerge();
    out["canAddPart"] = sculpture->CanAddPart();
    out["merging"] = sculpture->IsMerging();
    out["rescuing"] = sculpture->IsRescuing();
    Json point = nullptr;
    if (const engine::Camera* camera = engine::Camera::main()) {
        const engine::Vector3 screen = camera->WorldToScreenPoint(sculpture->CentrePoint());
        if (screen.z > 0.0f)
            point = Json::array({std::lround(screen.x), std::lround(screen.y)});
    }
    out["screenPoint"] = std::move(point);
    return out;
}

// --- ui: the interface as the player sees it ---

std::string TextOf(const engine::Ref<engine::Text>& label) {
    return label ? label->text : std::string();
}

// Null counts as hidden, so callers can pass the result of Get() without a check of their own.
bool Shown(const engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

Json UpgradeSection(const UpgradesItem& item) {
    // Either link may be missing, the reward component or the button inside it. Each missing link
    // turns its own fields to false, so the section keeps the same keys.
    const RwButton* reward = item._rwButton.Get();
    const engine::Button* rewardButton = reward ? reward->_button.Get() : nullptr;
    Json out = Json::object();
    out["cost"] = TextOf(item._costLabel);
    out["level"] = TextOf(item._levelLabel);
    out["buy"] = item._buyButton && item._buyButton->interactable;
    out["reward"] = reward && reward->IsShown();
    out["rewardInteractable"] = rewardButton && rewardButton->interactable;
    return out;
}

// A null button is dumped as inactive and not interactable, with an empty price if one is asked
// for.
Json MapButtonSection(const ChangeLevelButton* button, bool withPrice) {
    Json out = Json::object();
    out["active"] = button && Shown(button->gameObject());
    out["interactable"] = button && button->Interactable();
    if (withPrice) {
        const engine::Text* price = button ? button->priceText.Get() : nullptr;
        // The price is given only while both the button and its label are shown, so text left in a
        // hidden label is not reported. A non-null price implies a non-null button, which makes
        // the call on button valid.
        out["price"] = price && Shown(button->gameObject()) && Shown(price->gameObject()) ? price->text : "";
    }
    return out;
}

Json CountdownSection() {
    const auto* countdown = ORVIK::Common::Interface::InterCountdownUI::Instance();
    const bool visible = countdown && countdown->IsVisible();
    // Each inner pair starts with a string, so nlohmann's initialiser list becomes an object and
    // not an array.
    return Json{{"visible", visible}, {"text", visible ? countdown->Text() : std::string()}};
}

Json UiSection() {
    const Interface* ui = Interface::Instance();
    if (!ui)
        return nullptr;
    const WindowsPreset& windows = ui->Windows();
    const GameWindow* game = windows.Game.Get();
    Json out = Json::object();
    const MoneyHolder* money = MoneyHolder::Instance();
    out["money"] = money ? TextOf(money->_label) : "";
    const IncomeCounter* income = IncomeCounter::Instance();
    out["income"] = income ? TextOf(income->_valueLabel) : "";
    Json upgrades = Json::object();
    static constexpr const char* kNames[] = {"Parts", "Income", "Merge"};
    for (const char* name : kNames)
        upgrades[name] = nullptr;
    for (const UpgradesItem* item : engine::FindObjectsOfType<UpgradesItem>(true)) {
        const int type = static_cast<int>(item->Type());
        if (type >= 0 && type < 3)
            upgrades[kNames[type]] = UpgradeSection(*item);
    }
    out["upgrades"] = std::move(upgrades);
    out["nextMap"] = MapButtonSection(game ? game->_nextMapButton.Get() : nullptr, true);
    out["prevMap"] = MapButtonSection(game ? game->_prevMapButton.Get() : nullptr, false);
    Json hints = Json::array();
    if (game) {
        if (Shown(game->_upgradePartTutorial.Get()))
            hints.push_back("Parts");
        if (Shown(game->_accelerationTutorial.Get()))
            hints.push_back("Acceleration");
        if (Shown(game->_upgradeMergeTutorial.Get()))
            hints.push_back("Merge");
    }
    out["hints"] = std::move(hints);
    out["countdown"] = CountdownSection();
    out["labels"] = game ? game->ActiveLabels().size() : 0;
    return out;
}

// The welcome-back window: whether it is up, and the seconds away and coins it is for (what a
// collect pays, before a video doubles it).
Json WelcomeSection() {
    const WelcomeBack* window = WelcomeBack::Instance();
    const bool open = window && window->IsOpen();
    const OfflineEarnings::Owed& owed = OfflineEarnings::Current();
    Json out = Json::object();
    out["visible"] = open;
    out["away"] = open ? owed.awaySeconds : 0;
    out["amount"] = open ? owed.amount : 0;
    out["double"] = open && window->DoubleOffered();
    return out;
}

// --- loading, ads, session: the SDK ---

// Only while the loading scene is the active one.
Json LoadingSection() {
    if (engine::SceneManager::GetActiveScene().name != "Loading")
        return Omitted();
    const auto* loader = engine::FindObjectOfType<OrvikSDK::OrvikSDKLoader>(true);
    const auto* prompt = engine::FindObjectOfType<OrvikSDK::Internal::GDPR::GDPR>(true);
    Json out = Json::object();
    // A missing loader gives 0 and a missing prompt gives false, so both keys are present
    // throughout the loading scene.
    out["progress"] = loader ? loader->ShownProgress() : 0.0f;
    out["consent"] = prompt && Shown(prompt->gameObject());
    return out;
}

Json AdsSection() {
    using OrvikSDK::Internal::Advertisement::AdvertisementManager;
    const engine::ads::AdOnScreenInfo* ad = engine::ads::AdNetwork::AdOnScreen();
    Json out = Json::object();
    out["initialized"] = AdvertisementManager::IsInitialized;
    out["interstitialTimer"] = AdvertisementManager::InterstitialTimer;
    out["canShowInterstitial"] = AdvertisementManager::IsCanShowInterstital;
    out["trying"] = AdsController::TryingToShowAd();
    out["firstInterShown"] = AdsController::FirstInterShown();
    // Any kind other than Interstitial is reported as rewarded, so a new AdKind needs a branch of
    // its own here.
    out["onScreen"] = !ad                                             ? "none"
                      : ad->kind == engine::ads::AdKind::Interstitial ? "interstitial"
                                                                      : "rewarded";
    out["banner"] = AdvertisementManager::IsBannerActive;
    return out;
}

Json SessionSection() {
    Json out = Json::object();
    out["number"] = OrvikSDK::SessionNumber();
    out["soft"] = OrvikSDK::IsSoftSession();
    out["playTime"] = OrvikSDK::CurrentPlayTime();
    return out;
}

} // namespace

// Fields in the contract's order: level, coins, tutorStep, datas, sculpture, ui, welcome, ads,
// session.
void StateDump::Register() {
    using engine::Automation;
    Automation::SetDumpField("loading", LoadingSection);
    Automation::SetDumpField("level", GameField(&LevelField));
    Automation::SetDumpField("coins", GameField(&CoinsField));
    Automation::SetDumpField("tutorStep", GameField(&TutorStepField));
    Automation::SetDumpField("datas", GameField(&DatasField));
    Automation::SetDumpField("sculpture", GameField(&SculptureField));
    Automation::SetDumpField("ui", GameField(&UiSection));
    Automation::SetDumpField("welcome", GameField(&WelcomeSection));
    engine::Automation::SetDumpField("ads", AdsSection);
    engine::Automation::SetDumpField("session", SessionSection);
}
