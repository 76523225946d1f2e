#include "tests/game/services/ServicesScene.h"

#include "engine/core/Time.h"

#include <gmock/gmock.h>

#include <string>

namespace services_test {
namespace {

// Seconds are measured from the first frame; a frame either way is tolerated.
constexpr double kSlack = 2.5 / 60.0;

class AdsCadence : public ServicesScene {
protected:
    // Shares its zero with the two helpers below, so their results can be subtracted from one
    // another.
    double Since() const { return engine::Time::Now() - startedAt; }
    double WhenCountdownShows(double limit = 60.0) {
        // A negative result means the limit passed first; it is handed on unshifted, so a caller's
        // ASSERT_GT(..., 0) fails on it.
        const double at = RunUntil([this] { return CountdownVisible(); }, limit);
        return at < 0 ? at : at - startedAt;
    }
    double WhenAdShows(double limit = 60.0) {
        const double at = RunUntil([] { return AdOnScreen(); }, limit);
        return at < 0 ? at : at - startedAt;
    }
};

TEST_F(AdsCadence, TheTimerThenTheWaitThenTheCountdownThenTheInterstitial) {
    Build();
    EXPECT_TRUE(AdvertisementManager::IsBannerActive);
    EXPECT_TRUE(AdNetwork::IsBannerShowing());
    EXPECT_EQ(AdNetwork::BannerExtraParameter("adaptive_banner"), "true");

    // Timer 10 s, then AutoplayInterval - CountdownInterval = 2 s.
    EXPECT_NEAR(WhenCountdownShows(), 12.0, kSlack);
    // The flag is already set during the countdown, 3.5 s before the ad is on screen.
    EXPECT_TRUE(AdsController::TryingToShowAd());
    EXPECT_EQ(countdown->Text(), "3");
    // CountdownInterval + 0.5 s later.
    EXPECT_NEAR(WhenAdShows(), 15.5, kSlack);
    Frames(2); // the pop-out tween
    EXPECT_FALSE(CountdownVisible());
    EXPECT_TRUE(LogContains("Time for inter"));
    // Having the ad on screen is not enough: this flag turns true only once the ad has been
    // closed.
    EXPECT_FALSE(AdsController::FirstInterShown());

    CloseAdWhenAllowed();
    const double closedAt = Since();
    EXPECT_TRUE(AdsController::FirstInterShown());
    EXPECT_FALSE(AdsController::TryingToShowAd());
    // The restarted routine waits for the re-armed timer, not for the stale flag.
    EXPECT_NEAR(WhenCountdownShows() - closedAt, 10.0 + 2.0, 3 * kSlack);
}

TEST_F(AdsCadence, AnAutoplayAsLongAsTheCountdownStartsItWhenTheTimerRunsOut) {
    // The wait becomes AutoplayInterval - CountdownInterval = 0, so the countdown moves from 12 s
    // to 10 s.
    settings.AutoplayInterval = settings.CountdownInterval;
    Build();
    EXPECT_NEAR(WhenCountdownShows(), 10.0, kSlack);
}

TEST_F(AdsCadence, AnUpgradeInTheWaitBeforeTheCountdownBringsTheAdTwoSecondsLaterWithout) {
    Build();
    // Lands at 11 s, inside the wait between the timer's end at 10 s and the countdown at 12 s.
    // The ad then comes at about 13 s instead of 15.5 s.
    Seconds(11.0 - Since());
    ASSERT_TRUE(AdvertisementManager::IsCanShowInterstital);
    Buy();
    const double boughtAt = Since();
    EXPECT_NEAR(WhenAdShows() - boughtAt, 2.0, kSlack);
    EXPECT_FALSE(CountdownVisible());
    EXPECT_FALSE(controller->CheckRoutineRunning());
}

TEST_F(AdsCadence, AnUpgradeWhileTheTimerRunsOrTheCountdownShowsChangesNothing) {
    Build();
    Seconds(5.0);
    Buy();
    ASSERT_NEAR(WhenCountdownShows(), 12.0, kSlack);
    // The second purchase falls about 13 s in, one second into the countdown, and the ad still
    // keeps to 15.5 s.
    Seconds(1.0);
    Buy();
    EXPECT_NEAR(WhenAdShows(), 15.5, kSlack);
}

TEST_F(AdsCadence, ARewardedVideoNeedsTheFirstInterstitialAndALoadedAd) {
    Build();
    int rewards = 0;
    // No interstitial has been closed yet, so this request is refused. The count of 1 checked
    // further down covers both requests, which shows that the refused one paid nothing.
    controller->ShowRewarded({}, {}, {}, [&] { ++rewards; });
    EXPECT_TRUE(LogContains("Trying to show unprepared rewarded"));
    EXPECT_FALSE(AdOnScreen());
    EXPECT_FALSE(AdsController::TryingToShowAd());

    ASSERT_GT(WhenAdShows(), 0);
    CloseAdWhenAllowed();
    controller->ShowRewarded({}, {}, {}, [&] { ++rewards; });
    ASSERT_TRUE(AdOnScreen());
    EXPECT_EQ(AdNetwork::AdOnScreen()->kind, AdKind::Rewarded);
    CloseAdWhenAllowed();
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(AdsController::TryingToShowAd());
    EXPECT_TRUE(controller->CheckRoutineRunning());
    // The timer is read one frame after the routine restarts; the 0.1 tolerance covers that frame.
    Frames(1);
    EXPECT_NEAR(AdvertisementManager::InterstitialTimer, settings.RewardedInterval, 0.1);
}

// The reward comes when the player closes the video, while its flow is still open: an upgrade
// it grants plays in front of the player and brings no interstitial, even with the timer run
// out.
TEST_F(AdsCadence, TheRewardComesWithTheCloseAndItsUpgradeBringsNoInterstitial) {
    Build();
    ASSERT_GT(WhenAdShows(), 0);
    CloseAdWhenAllowed();
    Seconds(11.0);
    ASSERT_TRUE(AdvertisementManager::IsCanShowInterstital);
    int rewards = 0;
    bool flowOpenAtReward = false;
    controller->ShowRewarded({}, {}, {}, [&] {
        ++rewards;
        flowOpenAtReward = AdsController::TryingToShowAd();
        Buy();
    });
    ASSERT_TRUE(AdOnScreen());
    Seconds(network.adLength + 1.0);
    ASSERT_TRUE(AdNetwork::AdOnScreen()->canClose());
    EXPECT_EQ(rewards, 0) << "watched to its end, but not closed yet";

    ASSERT_TRUE(AdNetwork::CloseAd());
    const double closedAt = Since();
    Frames(1);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(flowOpenAtReward);
    EXPECT_FALSE(controller->InterstitialPending());
    EXPECT_FALSE(AdsController::TryingToShowAd());
    EXPECT_NEAR(WhenCountdownShows() - closedAt, settings.RewardedInterval + 2.0, 3 * kSlack);
}

TEST_F(AdsCadence, ARewardedVideoDuringTheCountdownCancelsTheInterstitialAndLeavesTheDisplay) {
    Build();
    // A first interstitial has to be shown and closed, or the rewarded request below would be
    // refused. The countdown that gets interrupted is therefore the second one.
    ASSERT_GT(WhenAdShows(), 0);
    CloseAdWhenAllowed();
    ASSERT_GT(WhenCountdownShows(), 0);
    ASSERT_TRUE(controller->InterstitialPending());

    controller->ShowRewarded();
    EXPECT_FALSE(controller->InterstitialPending());
    EXPECT_FALSE(controller->CheckRoutineRunning());
    ASSERT_TRUE(AdOnScreen());
    EXPECT_EQ(AdNetwork::AdOnScreen()->kind, AdKind::Rewarded);
    // Four seconds outlast the 3.5 s from countdown to ad, so an interstitial that was still
    // pending would have come due by now.
    Seconds(4.0);
    EXPECT_TRUE(CountdownVisible());
    EXPECT_EQ(AdNetwork::AdOnScreen()->kind, AdKind::Rewarded);
}

// However the video ends, and in whichever order the network reports its reward and its close,
// a countdown it interrupted goes with it instead of standing at "0" until the next one.
enum class RewardedEnd { ClosedAfterItsLength, RewardThenClose, CloseThenReward, FailedToDisplay };

class RewardedVideoEnd : public AdsCadence, public ::testing::WithParamInterface<RewardedEnd> {};

TEST_P(RewardedVideoEnd, TakesDownTheCountdownItInterrupted) {
    Build();
    ASSERT_GT(WhenAdShows(), 0);
    CloseAdWhenAllowed();
    ASSERT_GT(WhenCountdownShows(), 0);
    const RewardedEnd end = GetParam();
    if (end == RewardedEnd::FailedToDisplay)
        AdNetwork::ScriptDisplays(AdKind::Rewarded, {9});
    int rewards = 0;
    controller->ShowRewarded({}, {}, {}, [&] { ++rewards; });
    Frames(1);
    auto& events = AdNetwork::Rewarded();
    const std::string unit = settings.rewardedAdUnit;
    switch (end) {
    case RewardedEnd::ClosedAfterItsLength:
        CloseAdWhenAllowed();
        break;
    case RewardedEnd::RewardThenClose:
        events.OnAdReceivedRewardEvent.Invoke(unit);
        events.OnAdHiddenEvent.Invoke(unit);
        break;
    case RewardedEnd::CloseThenReward:
        events.OnAdHiddenEvent.Invoke(unit);
        events.OnAdReceivedRewardEvent.Invoke(unit);
        break;
    case RewardedEnd::FailedToDisplay:
        break;
    }
    Frames(10); // the pop-out
    EXPECT_FALSE(CountdownVisible());
    EXPECT_EQ(rewards, end == RewardedEnd::FailedToDisplay ? 0 : 1);
    EXPECT_FALSE(AdsController::TryingToShowAd());
}

std::string EndName(const ::testing::TestParamInfo<RewardedEnd>& info) {
    constexpr const char* names[] = {"ClosedAfterItsLength", "RewardThenClose", "CloseThenReward",
                                     "FailedToDisplay"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Services, RewardedVideoEnd,
                         ::testing::Values(RewardedEnd::ClosedAfterItsLength, RewardedEnd::RewardThenClose,
                                           RewardedEnd::CloseThenReward, RewardedEnd::FailedToDisplay),
                         EndName);

// A flow that comes to nothing ends: the countdown goes, the trying flag clears, and the next
// try waits a whole interval.
struct FailedFlow {
    const char* name;
    // Before the scene is built, and once the countdown shows.
    std::function<void(OrvikSDKSettings&)> before;
    // Either hook may be left empty; the test checks before calling, because calling an empty
    // std::function throws.
    std::function<void()> beforeTheRequest;
};

class FailedInterstitial : public AdsCadence, public ::testing::WithParamInterface<FailedFlow> {};

TEST_P(FailedInterstitial, EndsTheFlowAndWaitsAWholeInterval) {
    if (GetParam().before)
        GetParam().before(settings);
    Build();
    ASSERT_NEAR(WhenCountdownShows(), 12.0, kSlack);
    if (GetParam().beforeTheRequest)
        GetParam().beforeTheRequest();
    // Stops at 15.625 s, just after the ad was due. The flags must be clear by then, while the
    // countdown gets ten more frames to go away.
    Seconds(15.5 - Since() + 3 * kSlack);
    EXPECT_FALSE(AdOnScreen());
    EXPECT_FALSE(AdsController::TryingToShowAd());
    EXPECT_FALSE(AdsController::FirstInterShown());
    Frames(10);
    EXPECT_FALSE(CountdownVisible());
    EXPECT_TRUE(controller->CheckRoutineRunning());
    // The new interval counts from the failure at 15.5 s, so the next countdown is expected at
    // about 27.5 s.
    EXPECT_NEAR(WhenCountdownShows() - 15.5, 10.0 + 2.0, 3 * kSlack);
}

// The cases break the flow at different points. With refused loads, retries after 2, 4, 8 and 16 s
// put the fifth load no earlier than 30 s, so nothing is loaded at 15.5 s. In the second case the
// ad fails only when it is displayed.
INSTANTIATE_TEST_SUITE_P(
    Services, FailedInterstitial,
    ::testing::Values(
        FailedFlow{
            "Refused",
            [](OrvikSDKSettings&) { AdNetwork::ScriptLoads(AdKind::Interstitial, std::vector<int>(6, 204)); },
            {}},
        FailedFlow{"FailedToDisplay", {}, [] { AdNetwork::ScriptDisplays(AdKind::Interstitial, {7}); }},
        FailedFlow{"NoAdapter",
                   [](OrvikSDKSettings& s) {
                       s.MediationEnabled = false;
                       s.YandexGames = true;
                   },
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsCadence, ARewardedVideoThatFailsToDisplayEndsItsFlow) {
    Build();
    ASSERT_GT(WhenAdShows(), 0);
    CloseAdWhenAllowed();
    int failures = 0, rewards = 0;
    AdNetwork::ScriptDisplays(AdKind::Rewarded, {9});
    controller->ShowRewarded(
        {}, {}, [&] { ++failures; }, [&] { ++rewards; });
    Frames(1);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(AdsController::TryingToShowAd());
    EXPECT_TRUE(controller->CheckRoutineRunning());
    EXPECT_TRUE(LogContains("Rewarded ad failed to display with error code: 9"));
}

TEST_F(AdsCadence, DisabledAdsShowNoBannerAndNothingIsReady) {
    settings.AdsDisabled = true;
    Build();
    Seconds(1.0);
    EXPECT_FALSE(AdvertisementManager::IsBannerActive);
    EXPECT_FALSE(AdNetwork::IsBannerShowing());
    // The network itself has a rewarded ad ready, so the false below comes from the disabled
    // setting and not from a missing ad.
    EXPECT_TRUE(AdNetwork::IsRewardedAdReady("rewarded"));
    EXPECT_FALSE(AdvertisementManager::IsRewardedAdReady());
    EXPECT_FALSE(AdvertisementManager::IsInterstitialdAdReady());
}

TEST_F(AdsCadence, FailedLoadsAreRetriedAfterDoublingDelaysUpToAMinute) {
    AdNetwork::ScriptLoads(AdKind::Interstitial, std::vector<int>(6, 204));
    Build();
    // The first load is requested during Build(), so its time is taken here and the loop only
    // watches for the six retries. Their delays add up to 126 s, which fits under the 200 s cap.
    std::vector<double> loads{Since()};
    int seen = AdNetwork::loadRequests(AdKind::Interstitial);
    while (loads.size() < 7 && Since() < 200.0) {
        Frames(1);
        if (AdNetwork::loadRequests(AdKind::Interstitial) != seen) {
            seen = AdNetwork::loadRequests(AdKind::Interstitial);
            loads.push_back(Since());
        }
    }
    ASSERT_EQ(loads.size(), 7u);
    // Each failure comes loadDelay after its load; the retry waits 2, 4, 8, 16, 32, then 64 s.
    const double delays[] = {2, 4, 8, 16, 32, 64};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(loads[i + 1] - loads[i], network.loadDelay + delays[i], kSlack) << i;
    EXPECT_TRUE(LogContains("Load failed: 204\nRetrying in 64s..."));
    EXPECT_TRUE(LogContains("Interstitial failed to load with error code: 204"));
    // Only six failures were scripted, so the seventh load succeeds once its load delay has
    // passed.
    Seconds(1.0);
    EXPECT_TRUE(LogContains("Interstitial loaded"));
}

TEST(RetryDelay, DoublesFromTwoSecondsAndStopsAtSixtyFour) {
    using OrvikSDK::Internal::Advertisement::MediationAdManager;
    // Attempts count from 1: attempt 3 gives 8 s, attempt 6 reaches 64 s, and 7 and 8 stay there.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (int attempt = 1; attempt <= 8; ++attempt)
        EXPECT_EQ(MediationAdManager::RetryDelay(attempt), expected[attempt - 1]) << attempt;
}

TEST_F(AdsCadence, KeysAndTheUserIdNeverReachTheLog) {
    Build();
    // Confirms that the network really received the key, so its absence from the log means
    // something. The ad cycle below fills the log before it is searched.
    ASSERT_EQ(AdNetwork::sdkKey(), settings.mediationSdkKey);
    const std::string userId = AdNetwork::userId();
    ASSERT_EQ(userId.size(), 64u);
    EXPECT_EQ(userId.find_first_not_of("0123456789"), std::string::npos);
    ASSERT_GT(WhenAdShows(), 0);
    CloseAdWhenAllowed();
    for (const auto& line : log) {
        EXPECT_EQ(line.text.find(settings.mediationSdkKey), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(userId), std::string::npos) << line.text;
    }
}

TEST_F(AdsCadence, TheYandexLayerIsReadyAtOnceAndKeepsItsKeyOutOfTheLog) {
    settings.MediationEnabled = false;
    settings.YandexGames = true;
    Build();
    Frames(1);
    EXPECT_TRUE(AdvertisementManager::IsInitialized);
    EXPECT_TRUE(LogContains("YandexGame Initialized"));
    // With mediation off, the mediation component is not added to the SDK object at all.
    EXPECT_EQ(sdk->GetComponent<OrvikSDK::Internal::Advertisement::MediationAdManager>(), nullptr);
    for (const auto& line : log)
        EXPECT_EQ(line.text.find(settings.YandexSDKKey), std::string::npos) << line.text;
}

} // namespace
} // namespace services_test
