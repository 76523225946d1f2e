#pragma once
// A small scene for the services: the SDK object with the mediation adapter on the simulated
// network, the interface singleton with an upgrades window, the countdown display and the ads
// controller, under settings and a network configuration each test can change first.
#include "engine/ads/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/UpgradesWindow.h"
#include "game/interface/Interface.h"
#include "game/services/AdsController.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/InterCountdownUI.h"
#include "game/services/MediationAdManager.h"
#include "game/services/OrvikSDKSettings.h"
#include "game/services/YandexManager.h"
#include "tests/support/EngineTest.h"

#include <functional>

namespace services_test {

using engine::ads::AdKind;
using engine::ads::AdNetwork;
using ORVIK::Common::Interface::InterCountdownUI;
using OrvikSDK::OrvikSDKSettings;
using OrvikSDK::Internal::Advertisement::AdvertisementManager;

class ServicesScene : public testing_support::EngineTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        EngineTest::SetUp();
        settings.InterstitialInterval = 10.0f;
        settings.RewardedInterval = 20.0f;
        settings.SoftInterval = 4.0f;
        settings.CountdownInterval = 3.0f;
        settings.AutoplayInterval = 5.0f;
        settings.mediationSdkKey = "secret-sdk-key-1234";
        settings.interstitialAdUnit = "inter";
        settings.rewardedAdUnit = "rewarded";
        settings.bannerAdUnit = "banner";
        settings.YandexSDKKey = "secret-yandex-key-5678";
        network.initDelay = 0.5;
        network.loadDelay = 0.5;
        network.adLength = 2.0;
        network.fillRate = 1.0;
        network.displayFailRate = 0.0;
        network.failureCodes = {204};
    }

    void TearDown() override {
        EngineTest::TearDown();
        OrvikSDKSettings::Uninstall();
    }

    // Installs the settings and the network, then builds the SDK object and the game scene's
    // objects; runs until the ad layer is ready.
    void Build() {
        OrvikSDKSettings::Install(settings);
        AdNetwork::Configure(network);
        sdk = engine::GameObject::Create("OrvikSDK");
        sdk->AddComponent<OrvikSDK::Internal::Advertisement::MediationAdManager>();
        sdk->AddComponent<OrvikSDK::Internal::Advertisement::YandexManager>();

        engine::GameObject* windows = engine::GameObject::Create("Interface");
        upgrades =
            engine::GameObject::Create("Upgrades", windows->transform())->AddComponent<UpgradesWindow>();
        windows->AddComponent<Interface>()->_windows.Upgrades = upgrades;

        engine::GameObject* display = engine::GameObject::Create("InterCountdown");
        countdown = display->AddComponent<InterCountdownUI>();
        countdown->_timerText =
            engine::GameObject::Create("Timer", display->transform())->AddComponent<engine::Text>();
        countdown->_fillImage =
            engine::GameObject::Create("Fill", display->transform())->AddComponent<engine::Image>();

        controller = engine::GameObject::Create("AdsController")->AddComponent<AdsController>();
        Frames(1);
        startedAt = engine::Time::Now();
        if (settings.MediationEnabled)
            RunUntil([] { return AdvertisementManager::IsInitialized; }, 5.0);
    }

    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    // Frames until `done` holds; the game time then, or -1 after `limit` seconds.
    double RunUntil(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < static_cast<int>(limit / kFrame) + 1; ++i) {
            if (done())
                return engine::Time::Now();
            Frames(1);
        }
        return done() ? engine::Time::Now() : -1.0;
    }
    static bool AdOnScreen() { return AdNetwork::AdOnScreen() != nullptr; }
    bool CountdownVisible() const { return countdown->IsVisible(); }
    // The close button, once the ad's length has passed.
    void CloseAdWhenAllowed() {
        ASSERT_GE(RunUntil([] { return AdOnScreen() && AdNetwork::AdOnScreen()->canClose(); }, 10.0), 0.0);
        ASSERT_TRUE(AdNetwork::CloseAd());
        Frames(1); // the network reports the close
    }
    void Buy() { upgrades->OnUpgrade.Invoke(UpgradesWindow::UpgradeType::Parts); }

    OrvikSDKSettings settings;
    engine::ads::AdNetworkConfig network;
    engine::GameObject* sdk = nullptr;
    UpgradesWindow* upgrades = nullptr;
    InterCountdownUI* countdown = nullptr;
    AdsController* controller = nullptr;
    double startedAt = 0;
};

} // namespace services_test
