#include "game/interface/WelcomeBack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/LevelsManager.h"
#include "game/economy/OfflineEarnings.h"
#include "game/foundation/OfflineConfigSO.h"
#include "game/foundation/Saves.h"
#include "game/foundation/UITools.h"
#include "game/sculptures/SculptureCore.h"
#include "game/services/AdsController.h"
#include "game/services/AdvertisementManager.h"

using OrvikSDK::Internal::Advertisement::AdvertisementManager;
using Tovalin::Saves::Saves;

void WelcomeBack::Start() {
    if (engine::GameObject* panel = _panel.Get())
        panel->SetActive(false);
    if (!_config || !_config->enabled)
        return;
    if (!OfflineEarnings::MayPay(*_config)) {
        OfflineEarnings::Arrive(*_config, 0);
        return;
    }
    // Held from the first frame on: the window may well open once the sculpture is there.
    _deciding = true;
    AdvertisementManager::HoldInterstitialTimer(true);
    if (const SculptureCore* sculpture = LevelsManager::CurrentSculpture();
        sculpture && sculpture->HasStarted())
        Decide(sculpture->IncomePerSecAtRest());
    else
        StartRoutine(DecideWhenTheSculptureIsThere());
}

engine::Routine WelcomeBack::DecideWhenTheSculptureIsThere() {
    // The sculpture rebuilds its saved parts in its own scene-start step, which can come after
    // this one.
    for (;;) {
        co_await engine::NextFrame();
        const SculptureCore* sculpture = LevelsManager::CurrentSculpture();
        if (!sculpture) {
            Decide(std::nullopt);
            co_return;
        }
        if (sculpture->HasStarted()) {
            Decide(sculpture->IncomePerSecAtRest());
            co_return;
        }
    }
}

void WelcomeBack::Decide(std::optional<std::uint64_t> incomePerSecond) {
    _deciding = false;
    if (incomePerSecond && OfflineEarnings::Arrive(*_config, *incomePerSecond).amount > 0)
        Open();
    else
        AdvertisementManager::HoldInterstitialTimer(false);
}

void WelcomeBack::Open() {
    const OfflineEarnings::Owed& owed = OfflineEarnings::Current();
    if (engine::Text* away = _awayLabel.Get())
        away->text = _awayPrefix + OfflineEarnings::AwayText(owed.awaySeconds);
    if (engine::Text* amount = _amountLabel.Get())
        amount->text = Tovalin::UI::Tools::UITools::ShrinkWorker(owed.amount);
    const auto level = static_cast<std::size_t>(Saves::Level());
    if (engine::Image* coin = _coinImage.Get(); coin && level < _moneySprites.size())
        coin->sprite = _moneySprites[level];
    _open = true;
    _buttonsLook = -1;
    AdvertisementManager::HoldInterstitialTimer(true);
    if (engine::GameObject* panel = _panel.Get())
        panel->SetActive(true);
    SetButtons();
}

void WelcomeBack::Close() {
    _open = false;
    AdvertisementManager::HoldInterstitialTimer(false);
    if (engine::GameObject* panel = _panel.Get())
        panel->SetActive(false);
}

void WelcomeBack::Update() {
    if (_open)
        SetButtons();
}

void WelcomeBack::OnDestroy() {
    if (_open || _deciding)
        AdvertisementManager::HoldInterstitialTimer(false);
}

bool WelcomeBack::DoubleOffered() const {
    return _open && _config && _config->doubleWithVideo &&
           (_waitingForVideo || AdvertisementManager::IsRewardedAdReady());
}

bool WelcomeBack::HoldsHints() {
    const WelcomeBack* window = Instance();
    return window && (window->_open || window->_deciding);
}

void WelcomeBack::SetButtons() {
    const bool offered = DoubleOffered();
    const int look = (offered ? 1 : 0) | (_waitingForVideo ? 2 : 0);
    if (look == _buttonsLook)
        return;
    _buttonsLook = look;
    if (engine::Button* collect = _collectButton.Get()) {
        collect->interactable = !_waitingForVideo;
        if (engine::RectTransform* rect = collect->gameObject()->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({offered ? -_buttonsApart : 0.0f, rect->anchoredPosition().y});
    }
    if (engine::Button* twice = _doubleButton.Get()) {
        twice->gameObject()->SetActive(offered);
        twice->interactable = !_waitingForVideo;
    }
}

void WelcomeBack::Collect() {
    if (_open && !_waitingForVideo)
        Pay(false);
}

void WelcomeBack::Double() {
    if (!_open || _waitingForVideo || !_config || !_config->doubleWithVideo)
        return;
    _waitingForVideo = true;
    _videoWatched = false;
    SetButtons();
    // The ad's actions can come after this window is gone.
    const engine::Ref<WelcomeBack> self(this);
    AdsController* ads = AdsController::Instance();
    const bool shown = ads && ads->ShowRewardedOffer(
                                  [self] {
                                      if (WelcomeBack* window = self.Get())
                                          window->VideoEnded();
                                  },
                                  [self] {
                                      if (WelcomeBack* window = self.Get())
                                          window->VideoEnded();
                                  },
                                  [self] {
                                      if (WelcomeBack* window = self.Get())
                                          window->_videoWatched = true;
                                  });
    // Refused (no video is ready after all): the player still gets the coins, once.
    if (!shown)
        VideoEnded();
}

void WelcomeBack::VideoEnded() {
    if (!_waitingForVideo)
        return;
    _waitingForVideo = false;
    Pay(_videoWatched);
}

void WelcomeBack::Pay(bool doubled) {
    Close();
    OfflineEarnings::Collect(doubled);
}
