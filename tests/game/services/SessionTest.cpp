/*
 * Checks how a session is counted, when it is soft, how play time accrues and which privacy links
 * open. StartSession creates the SDK object, whose tracker reads the stored counter and date,
 * compares the date with a fixed clock and writes both back. Settings, clock and stored keys must
 * therefore be in place before it is called. Tests that start several sessions reset the engine
 * between them and install the clock again.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/GDPR.h"
#include "game/services/OrvikSDK.h"
#include "game/services/OrvikSDKSettings.h"
#include "game/services/PlaytimeController.h"
#include "tests/support/EngineTest.h"

#include <chrono>
#include <limits>

namespace {

using namespace std::chrono;
using engine::PlayerPrefs;
using OrvikSDK::OrvikSDKSettings;
using OrvikSDK::Internal::Advertisement::AdvertisementManager;
using OrvikSDK::Internal::Tools::PlaytimeController;

// 5 March 2024 14:07:09 UTC.
const sys_seconds kNow = sys_days{year{2024} / March / 5} + hours{14} + minutes{7} + seconds{9};

class Session : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        settings.InterstitialInterval = 40.0f;
        settings.SoftInterval = 15.0f;
        settings.SoftResetTime = 24.0f;
        OrvikSDKSettings::Install(settings);
        // A clock that stands still makes the gaps and the stored dates exact.
        PlaytimeController::SetClock([] { return system_clock::time_point(kNow); });
    }
    void TearDown() override {
        EngineTest::TearDown();
        OrvikSDKSettings::Uninstall();
    }
    // The SDK object: the ad layer sets its timer when created, the tracker starts a frame later.
    void StartSession() {
        engine::GameObject* sdk = engine::GameObject::Create("OrvikSDK");
        sdk->AddComponent<AdvertisementManager>();
        tracker = sdk->AddComponent<PlaytimeController>();
        Frames(1);
    }

    OrvikSDKSettings settings;
    PlaytimeController* tracker = nullptr;
};

TEST_F(Session, DatesUseTheInvariantFormatAndParseOnlyIt) {
    EXPECT_EQ(PlaytimeController::FormatInvariant(kNow), "03/05/2024 14:07:09");
    EXPECT_EQ(PlaytimeController::FormatDayFirst(kNow), "05/03/2024 14:07:09");
    // The earliest date still gets a four-digit year, padded with zeros.
    EXPECT_EQ(PlaytimeController::FormatInvariant(PlaytimeController::EarliestDate()), "01/01/0001 00:00:00");
    EXPECT_EQ(PlaytimeController::ParseInvariant("03/05/2024 14:07:09"), kNow);
    // Among the refused texts are a day-first date, whose 13 cannot be a month, a day that
    // February lacks, hour 24, year 0, digits without padding and a trailing space. The parser
    // takes the exact format or nothing.
    for (const char* bad :
         {"", "garbage", "2024-03-05T14:07:09Z", "13/05/2024 14:07:09", "02/30/2024 10:00:00",
          "03/05/2024 24:00:00", "03/05/0000 10:00:00", "3/5/2024 14:07:09", "03/05/2024 14:07:09 "})
        EXPECT_FALSE(PlaytimeController::ParseInvariant(bad)) << bad;
}

TEST_F(Session, TheGapSinceTheLastStartDecidesASoftSession) {
    struct Case {
        hours since;
        bool soft;
    };
    // With a reset time of 24 hours the limit itself counts: 23 is not soft, 24 is. A gap of -2
    // means the stored date lies two hours ahead, as after the device clock was set back, and that
    // is not soft either.
    for (const Case& c : {Case{hours{23}, false}, Case{hours{24}, true}, Case{hours{-2}, false}}) {
        PlayerPrefs::SetFloat("sessionCounter", 4.0f);
        PlayerPrefs::SetString("lastSessionDate", PlaytimeController::FormatInvariant(kNow - c.since));
        StartSession();
        EXPECT_EQ(OrvikSDK::SessionNumber(), 5);
        EXPECT_EQ(OrvikSDK::IsSoftSession(), c.soft) << c.since.count();
        // The kind of session picks the starting value of the interstitial timer: 15 s when soft,
        // 40 s otherwise.
        EXPECT_NEAR(AdvertisementManager::InterstitialTimer, c.soft ? 15.0 : 40.0, 0.1) << c.since.count();
        EXPECT_EQ(PlayerPrefs::GetFloat("sessionCounter"), 5.0f);
        EXPECT_EQ(PlayerPrefs::GetString("lastSessionDate"), "03/05/2024 14:07:09");
        engine::Engine::Reset();
        PlaytimeController::SetClock([] { return system_clock::time_point(kNow); });
    }
    // These lines come from the first case: 23 hours before 14:07:09 on 5 March is 15:07:09 on 4
    // March. The log puts the day first, unlike the stored date.
    EXPECT_TRUE(LogContains("Last session 04/03/2024 15:07:09"));
    EXPECT_TRUE(LogContains("Current session 05/03/2024 14:07:09"));
    EXPECT_TRUE(LogContains("Time passed since last session 23"));
    EXPECT_TRUE(LogContains("OrvikSDK.SessionNumber 5"));
}

TEST_F(Session, DamagedSessionKeysCountAsAFirstSession) {
    struct Case {
        float counter;
        const char* date; // nullptr: the key is absent
        bool warns;
    };
    // Counter and date are judged apart. A negative, NaN or infinite counter restarts at session
    // 1, while the valid date beside it, about four hours old, still makes the session not soft.
    // An absent or unreadable date makes it soft, and just the unreadable one warns.
    const Case cases[] = {
        {0.0f, nullptr, false},
        {-3.0f, "03/05/2024 10:00:00", false},
        {std::numeric_limits<float>::quiet_NaN(), "03/05/2024 10:00:00", false},
        {std::numeric_limits<float>::infinity(), "03/05/2024 10:00:00", false},
        {0.0f, "not a date", true},
        {0.0f, "05/03/2024 14:07:09 extra", true},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetFloat("sessionCounter", c.counter);
        if (c.date)
            PlayerPrefs::SetString("lastSessionDate", c.date);
        const int warningsBefore = WarningCount();
        StartSession();
        EXPECT_EQ(OrvikSDK::SessionNumber(), 1) << c.counter;
        EXPECT_EQ(OrvikSDK::IsSoftSession(), !c.date || c.warns) << (c.date ? c.date : "absent");
        EXPECT_EQ(WarningCount() - warningsBefore, c.warns ? 1 : 0) << (c.date ? c.date : "absent");
        // Whatever was stored, the date is replaced with a valid one, so damage does not last into
        // the next start.
        EXPECT_EQ(PlayerPrefs::GetString("lastSessionDate"), "03/05/2024 14:07:09");
        engine::Engine::Reset();
        // Without this, the date of one case would still be stored for a later case that needs the
        // key absent.
        PlayerPrefs::Clear();
        PlaytimeController::SetClock([] { return system_clock::time_point(kNow); });
    }
}

TEST_F(Session, PlayTimeGrowsOnlyWhileFocusedAndNotPaused) {
    StartSession();
    Frames(60);
    const float played = OrvikSDK::CurrentPlayTime();
    EXPECT_NEAR(played, 1.0f, 0.05f);
    // The two conditions are tried one at a time: first paused with focus kept, then resumed
    // without focus. Either alone must stop the count, here for 60 s and then for 10 s of frames.
    engine::Engine::PostPause(true);
    Frames(3600);
    EXPECT_FLOAT_EQ(OrvikSDK::CurrentPlayTime(), played);
    engine::Engine::PostPause(false);
    engine::Engine::PostFocus(false);
    Frames(600);
    EXPECT_FLOAT_EQ(OrvikSDK::CurrentPlayTime(), played);
    engine::Engine::PostFocus(true);
    Frames(60);
    EXPECT_NEAR(OrvikSDK::CurrentPlayTime(), played + 1.0f, 0.05f);
}

TEST_F(Session, ThePrivacyLinkOpensOnlyWebAddresses) {
    struct Case {
        const char* link;
        bool opens;
    };
    for (const Case& c :
         {Case{"https://www.example.com/privacy", true}, Case{"http://example.com/p", true},
          Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false}, Case{"", false}}) {
        // The link is changed in the fixture's copy, so the settings have to be installed again
        // before the prompt can see it.
        settings.PrivacyLink = c.link;
        OrvikSDKSettings::Install(settings);
        // Emptied for each case, so the size below counts this link alone.
        engine::Application::ClearOpenedUrls();
        auto* prompt = engine::GameObject::Create("GDPR")->AddComponent<OrvikSDK::Internal::GDPR::GDPR>();
        // Taken after the prompt exists, so just the warnings from opening the link are counted.
        const int warningsBefore = WarningCount();
        prompt->OpenPrivacyLink();
        EXPECT_EQ(engine::Application::openedUrls().size(), c.opens ? 1u : 0u) << c.link;
        EXPECT_EQ(WarningCount() - warningsBefore, c.opens ? 0 : 1) << c.link;
    }
}

} // namespace
