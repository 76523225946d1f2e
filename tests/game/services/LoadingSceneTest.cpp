#include "content/builders/Content.h"
#include "content/builders/scenes/ServicesContent.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Automation.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/files/Files.h"
#include "engine/files/ScratchFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/OrvikSDKSettings.h"
#include "game/services/PlaytimeController.h"
#include "tests/support/GameSceneTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

using OrvikSDK::OrvikSDKSettings;
using OrvikSDK::Internal::Advertisement::AdvertisementManager;
using OrvikSDK::Internal::Tools::PlaytimeController;

constexpr double kFrame = 1.0 / 60.0;

// The app from its first scene, on the shipped content or a changed copy of it.
class LoadingScene : public testing_support::GameSceneTest {
protected:
    // The base fixture tears down first, while the settings are still installed; they are removed
    // after it.
    void TearDown() override {
        GameSceneTest::TearDown();
        OrvikSDKSettings::Uninstall();
    }

    // A launch; `consented` as if the player had agreed to the consent prompt before.
    void StartApp(const std::string& content = SCULPTURE_SOURCE_CONTENT_DIR, bool consented = false) {
        LaunchApp(content, [consented] {
            if (consented)
                engine::PlayerPrefs::SetInt("GDPR", 1);
        });
    }
    // The next launch on the same data folder and content, `later` after this one began.
    void Relaunch(std::chrono::minutes later) {
        // The moment is worked out once and captured by value, so the session clock stands still
        // at that time during the second launch.
        const auto next = std::chrono::system_clock::now() + later;
        RestartGame();
        PlaytimeController::SetClock([next] { return next; });
    }
    std::string Scene() const { return engine::SceneManager::GetActiveScene().name; }
    // Frames until the game scene is active; its time, or -1.
    double UntilGame(double limit) {
        // The scene is looked at before each frame, so a game scene that is already active costs
        // no frame. A limit of 5 s allows about 300 frames.
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            if (Scene() == "Game")
                return engine::Time::Now();
            Frames(1);
        }
        return -1.0;
    }
    std::string ContentWith(double initDelay) {
        const std::string folder = CopyContent();
        EditContent(folder, "AdNetwork", [initDelay](Json& j) { j["initDelay"] = initDelay; });
        return folder;
    }
};

TEST_F(LoadingScene, ProgressStopsAtNineTenthsUntilTheAdLayerIsReadyThenTheGameFollows) {
    StartApp(ContentWith(2.0), true);
    std::vector<std::pair<double, float>> shown; // time, progress
    double readyAt = -1;
    // The ten-second bound ends the loop if loading never finishes; the scene check after it then
    // fails.
    while (Scene() == "Loading" && engine::Time::Now() < 10.0) {
        const Json dump = Dump();
        ASSERT_TRUE(dump.contains("loading"));
        EXPECT_FALSE(dump["loading"]["consent"].get<bool>());
        shown.emplace_back(engine::Time::Now(), dump["loading"]["progress"].get<float>());
        // Noted once, at the first sample that finds the layer ready, so it can be late by a
        // frame. The tolerances below allow for such whole-frame steps.
        if (readyAt < 0 && AdvertisementManager::IsInitialized)
            readyAt = engine::Time::Now();
        Frames(1);
    }
    ASSERT_EQ(Scene(), "Game");
    EXPECT_FALSE(Dump().contains("loading"));
    ASSERT_GT(readyAt, 0.0);
    // Consent was given: the SDK went on after the first delay, and the network took 2 s.
    EXPECT_NEAR(readyAt, 0.5 + 2.0, 3 * kFrame);
    float previous = 0;
    bool reachedNineTenths = false;
    double fullAt = -1;
    for (const auto& [at, progress] : shown) {
        EXPECT_GE(progress, previous) << at;
        previous = progress;
        // Before readiness the bar may reach 0.9 but not pass it. The flag records that it got
        // there, since a bar stuck at 0 would also satisfy the upper bound.
        if (at < readyAt) {
            EXPECT_LE(progress, 0.9f) << at;
            reachedNineTenths |= progress >= 0.9f - 1e-6f;
        } else if (fullAt < 0 && progress == 1.0f) {
            fullAt = at;
        }
    }
    EXPECT_TRUE(reachedNineTenths);
    EXPECT_NEAR(fullAt - readyAt, 0.0, 2 * kFrame);
    // The full bar stays for half a second before the scene changes. With the 2 s network delay
    // the game comes at about 0.5 + 2.0 + 0.5 = 3 s.
    EXPECT_NEAR(engine::Time::Now() - fullAt, 0.5, 3 * kFrame);
}

TEST_F(LoadingScene, AFirstLaunchWaitsAtTheConsentPromptWithoutTimeLimit) {
    StartApp();
    // Thirty seconds is well past the ten-second wait for the ad layer, so that timeout must not
    // be running while the prompt is open.
    Seconds(30.0f);
    Json dump = Dump();
    EXPECT_EQ(dump["scene"], "Loading");
    EXPECT_TRUE(dump["loading"]["consent"].get<bool>());
    EXPECT_NEAR(dump["loading"]["progress"].get<float>(), 0.9f, 1e-6f);
    EXPECT_FALSE(dump["ads"]["initialized"].get<bool>());
    EXPECT_EQ(dump["session"]["number"], 0); // the SDK object is still off

    const auto button = engine::Automation::LocateUi("ConsentContinue");
    ASSERT_TRUE(button);
    // One tap closes the prompt and switches the SDK object on, which takes the session number
    // from 0 to 1.
    Tap(*button);
    EXPECT_FALSE(Dump()["loading"]["consent"].get<bool>());
    EXPECT_EQ(Dump()["session"]["number"], 1);
    // Kept at once, not only when the app is paused or quits.
    EXPECT_THAT(engine::Files::ReadAllText(engine::PlayerPrefs::FilePath()).value_or(""),
                testing::HasSubstr("\"GDPR\":1"));
    EXPECT_GT(UntilGame(5.0), 0.0);
}

TEST_F(LoadingScene, WithConsentGivenOrNotAskedForThereIsNoPrompt) {
    // The same value serves as setting and as stored consent: true means the prompt is enabled but
    // was answered earlier, false means it is disabled and no answer is stored.
    for (bool askForConsent : {true, false}) {
        const std::string content = CopyContent();
        EditContent(content, "OrvikSDK/Settings", [&](Json& j) { j["WithGDRP"] = askForConsent; });
        StartApp(content, askForConsent);
        // Just past the half second after which the SDK goes on, so a session must already be
        // counted.
        Seconds(0.6f);
        EXPECT_FALSE(Dump()["loading"]["consent"].get<bool>()) << askForConsent;
        EXPECT_EQ(Dump()["session"]["number"], 1) << askForConsent;
        EXPECT_GT(UntilGame(5.0), 0.0) << askForConsent;
        // Ends this launch and wipes the preferences; otherwise the consent stored by the first
        // pass would still be there in the second, which has to manage without it.
        engine::Engine::Reset();
        engine::PlayerPrefs::Clear();
    }
}

TEST_F(LoadingScene, AnAdLayerThatNeverComesIsWaitedForOnlyUntilTheTimeout) {
    StartApp(ContentWith(1000.0), true);
    const double gameAt = UntilGame(30.0);
    // 0.5 s before the SDK goes on, 10 s of waiting, 0.5 s after.
    EXPECT_NEAR(gameAt, 11.0, 3 * kFrame);
    EXPECT_TRUE(LogContains("the game starts without ads"));
    const Json dump = Dump();
    EXPECT_FALSE(dump["ads"]["initialized"].get<bool>());
    EXPECT_EQ(dump["ads"]["onScreen"], "none");
    // Analytics waits for the ad layer no longer either: events reach the file at once.
    EXPECT_TRUE(AnalyticsEvents::IsReady());
    for (int level = 2; level <= 13; ++level)
        AnalyticsEvents::PartPurchased(level);
    EXPECT_EQ(AnalyticsEvents::EventsBuffer().CurrentSize(), 0);
    const auto events = engine::Files::ReadAllText(engine::analytics::AnalyticsClient::FilePath());
    ASSERT_TRUE(events);
    EXPECT_EQ(std::count(events->begin(), events->end(), '\n'), 12) << *events;
    EXPECT_THAT(*events, testing::HasSubstr("\"level\":13"));
}

TEST_F(LoadingScene, ASecondLaunchTenMinutesLaterIsNotSoft) {
    const std::string content = CopyContent();
    StartApp(content, true);
    ASSERT_GT(UntilGame(5.0), 0.0);
    const OrvikSDKSettings& settings = OrvikSDKSettings::Load();
    Json dump = Dump();
    EXPECT_EQ(dump["session"]["number"], 1);
    EXPECT_TRUE(dump["session"]["soft"].get<bool>());
    // The timer counts down from the moment the SDK went on, half a second after launch, so the
    // time spent is Now() - 0.5. The first session is soft and starts from SoftInterval.
    EXPECT_NEAR(dump["ads"]["interstitialTimer"].get<double>(),
                settings.SoftInterval - (engine::Time::Now() - 0.5), 0.1);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("sessionCounter"), 1.0f);

    // The data folder is kept, so the consent still holds and the session counter goes on from 1
    // to 2.
    Relaunch(std::chrono::minutes(10));
    ASSERT_GT(UntilGame(5.0), 0.0);
    dump = Dump();
    EXPECT_EQ(dump["session"]["number"], 2);
    EXPECT_FALSE(dump["session"]["soft"].get<bool>());
    // Ten minutes are too short a gap for a soft session, so the timer now starts from
    // InterstitialInterval.
    EXPECT_NEAR(dump["ads"]["interstitialTimer"].get<double>(),
                settings.InterstitialInterval - (engine::Time::Now() - 0.5), 0.1);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("sessionCounter"), 2.0f);
}

// Bad settings stop start-up with a message naming the file and the field.
TEST(ServicesContent, BadSettingsNameTheFieldAtFault) {
    struct Case {
        const char* field;
        nlohmann::ordered_json value;
        const char* message;
    };
    const Case cases[] = {
        {"AutoplayInterval", 2.0, "\"AutoplayInterval\": must be at least CountdownInterval"},
        {"YandexGames", true, "exactly one ad layer must be enabled"},
        {"MediationEnabled", false, "exactly one ad layer must be enabled"},
        {"mediationSdkKey", "", "\"mediationSdkKey\": must not be empty"},
        {"SoftInterval", -1.0, "\"SoftInterval\": must be a number of 0 or more"},
        {"PrivacyLink", 5, "\"PrivacyLink\": expected a text"},
    };
    const std::string shipped = std::string(SCULPTURE_SOURCE_CONTENT_DIR) + "/OrvikSDK/Settings.json";
    const auto original = nlohmann::ordered_json::parse(*engine::Files::ReadAllText(shipped));
    // A folder of its own: test programs run side by side and share the system's temporary folder.
    const engine::ScratchFolder folder("sculpture-settings");
    ASSERT_TRUE(folder.made());
    const std::string file = folder.path() + "/Settings.json";
    for (const Case& c : cases) {
        auto json = original;
        json[c.field] = c.value;
        ASSERT_TRUE(engine::Files::WriteAllText(file, json.dump()));
        try {
            content::scenes::ReadOrvikSDKSettings(file);
            ADD_FAILURE() << c.field << " was accepted";
        } catch (const content::ContentError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(file)) << c.field;
            EXPECT_THAT(e.what(), testing::HasSubstr(c.message)) << c.field;
        }
    }
    auto withoutTimeout = original;
    withoutTimeout.erase("AdLayerTimeout");
    ASSERT_TRUE(engine::Files::WriteAllText(file, withoutTimeout.dump()));
    EXPECT_EQ(content::scenes::ReadOrvikSDKSettings(file).AdLayerTimeout, 10.0f);
}

} // namespace
