#include "engine/ads/AdNetwork.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace {

using engine::ads::AdKind;
using engine::ads::AdNetwork;
using engine::ads::AdNetworkConfig;

// Supplies the configured network, the event log and helpers that count time in seconds.
class AdNetworkTest : public testing_support::EngineTest {
protected:
    // The base set-up runs first, then the configuration, then the subscriptions. With a single
    // failure code in the list, a load that fails for want of fill can only report 204, which
    // keeps that test predictable.
    void SetUp() override {
        EngineTest::SetUp();
        AdNetworkConfig config;
        config.initDelay = 1.0;
        config.loadDelay = 0.5;
        config.adLength = 3.0;
        config.failureCodes = {204};
        AdNetwork::Configure(config);
        // The handlers capture the kind by value because the loop variable is gone by the time
        // they run, and they hold this, so they are only valid while the fixture lives.
        for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
            auto& e = AdNetwork::Events(kind);
            e.OnAdLoadedEvent.Add([this, kind](const std::string& unit) { Record(kind, "loaded " + unit); });
            e.OnAdLoadFailedEvent.Add([this, kind](const std::string& unit, int code) {
                Record(kind, "load failed " + unit + " " + std::to_string(code));
            });
            e.OnAdDisplayedEvent.Add(
                [this, kind](const std::string& unit) { Record(kind, "displayed " + unit); });
            e.OnAdDisplayFailedEvent.Add([this, kind](const std::string& unit, int code) {
                Record(kind, "display failed " + unit + " " + std::to_string(code));
            });
            e.OnAdHiddenEvent.Add([this, kind](const std::string& unit) { Record(kind, "hidden " + unit); });
            e.OnAdReceivedRewardEvent.Add(
                [this, kind](const std::string& unit) { Record(kind, "reward " + unit); });
        }
    }

    // The prefix keeps the two kinds apart in the one list, even where they use the same unit
    // name.
    void Record(AdKind kind, std::string what) {
        events.push_back((kind == AdKind::Interstitial ? "inter " : "rewarded ") + std::move(what));
    }

    // One second matches the configured initDelay. The ASSERT ends only this helper when it fails,
    // not the test that called it, so the test would run on with the failure recorded.
    void Initialise() {
        AdNetwork::SetSdkKey("key");
        AdNetwork::InitializeSdk();
        Seconds(1.0);
        ASSERT_TRUE(AdNetwork::IsInitialized());
    }

    // Converts to frames at 60 per second. Adding 0.5 before the cast rounds to the nearest frame,
    // so a product that lands just below a whole number does not lose one: 0.9 s gives 54.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    std::vector<std::string> events;
};

TEST_F(AdNetworkTest, InitialisesAfterItsDelayOnlyWithAKey) {
    int initialised = 0;
    AdNetwork::OnSdkInitializedEvent.Add([&] { ++initialised; });

    // Without a key the request is refused with a log line, and waiting does not change that. The
    // refusal does not block the later attempt made with a key.
    AdNetwork::InitializeSdk();
    Seconds(5.0);
    EXPECT_FALSE(AdNetwork::IsInitialized());
    EXPECT_TRUE(LogContains("no SDK key"));

    AdNetwork::SetSdkKey("key");
    AdNetwork::InitializeSdk();
    AdNetwork::InitializeSdk(); // a second call does not initialise twice
    // 54 frames fall short of the 60 in the one-second delay; the 12 that follow bring the total
    // to 66 and pass it.
    Seconds(0.9);
    EXPECT_FALSE(AdNetwork::IsInitialized());
    Seconds(0.2);
    EXPECT_TRUE(AdNetwork::IsInitialized());
    EXPECT_EQ(initialised, 1);
}

TEST_F(AdNetworkTest, AnInterstitialLoadsShowsAndClosesOnceItsLengthHasPassed) {
    Initialise();
    AdNetwork::LoadInterstitial("inter");
    // Loading takes the configured half second, so the ad cannot be ready in the same call.
    EXPECT_FALSE(AdNetwork::IsInterstitialReady("inter"));
    Seconds(0.5);
    ASSERT_TRUE(AdNetwork::IsInterstitialReady("inter"));
    EXPECT_FALSE(AdNetwork::IsInterstitialReady("other"));

    AdNetwork::ShowInterstitial("inter");
    ASSERT_NE(AdNetwork::AdOnScreen(), nullptr);
    EXPECT_FALSE(AdNetwork::IsInterstitialReady("inter")); // a shown ad is used up
    Frames(1);
    EXPECT_FALSE(AdNetwork::CloseAd());
    // With the single frame before it this makes 121 of the ad's 180 frames, leaving about 0.98 s,
    // and CloseAd still refuses. Another 60 frames reach 181, just past the end.
    Seconds(2.0);
    EXPECT_GT(AdNetwork::AdOnScreen()->secondsToClose(), 0.9);
    EXPECT_FALSE(AdNetwork::CloseAd());
    Seconds(1.0);
    EXPECT_TRUE(AdNetwork::CloseAd());
    EXPECT_EQ(AdNetwork::AdOnScreen(), nullptr);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"inter loaded inter", "inter displayed inter",
                                                "inter hidden inter"}));
}

TEST_F(AdNetworkTest, ARewardedAdRewardsWhenThePlayerClosesItThenHides) {
    Initialise();
    AdNetwork::LoadRewardedAd("rw");
    Seconds(0.5);
    AdNetwork::ShowRewardedAd("rw");
    Seconds(2.9);
    EXPECT_FALSE(AdNetwork::CloseAd()) << "not before its length";
    // Watched to its end and left open: the reward waits for the close.
    Seconds(3.0);
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded loaded rw", "rewarded displayed rw"}));
    ASSERT_TRUE(AdNetwork::CloseAd());
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded loaded rw", "rewarded displayed rw",
                                                "rewarded reward rw", "rewarded hidden rw"}));
}

TEST_F(AdNetworkTest, FailuresComeFromTheScriptThenFromTheFillRate) {
    // Fails with code -1 instead of waiting for initialisation, yet it still counts as a request
    // in the total checked at the end.
    AdNetwork::LoadInterstitial("inter"); // before initialising
    Frames(1);
    Initialise();
    // Results are used up in order, one for each load: the first fails with 503, and 0 means the
    // second succeeds.
    AdNetwork::ScriptLoads(AdKind::Interstitial, {503, 0});
    AdNetwork::LoadInterstitial("inter");
    Seconds(0.5);
    AdNetwork::LoadInterstitial("inter");
    Seconds(0.5);
    ASSERT_TRUE(AdNetwork::IsInterstitialReady("inter"));

    // The scripted failure with code 7 also uses up the loaded ad, which is why the next show
    // fails with -1.
    AdNetwork::ScriptDisplays(AdKind::Interstitial, {7});
    AdNetwork::ShowInterstitial("inter");
    EXPECT_EQ(AdNetwork::AdOnScreen(), nullptr);
    AdNetwork::ShowInterstitial("inter"); // nothing loaded any more
    Frames(1);

    // A copy of the current settings keeps the delays and the failure code; only the fill rate
    // changes. Configuring again leaves the network initialised, as the load fails with 204 and
    // not with -1.
    AdNetworkConfig empty = AdNetwork::config();
    empty.fillRate = 0.0;
    AdNetwork::Configure(empty);
    AdNetwork::LoadRewardedAd("rw");
    Seconds(0.5);
    EXPECT_EQ(events,
              (std::vector<std::string>{"inter load failed inter -1", "inter load failed inter 503",
                                        "inter loaded inter", "inter display failed inter 7",
                                        "inter display failed inter -1", "rewarded load failed rw 204"}));
    EXPECT_EQ(AdNetwork::loadRequests(AdKind::Interstitial), 3);
}

TEST_F(AdNetworkTest, ASecondAdCannotOpenOverTheFirst) {
    Initialise();
    AdNetwork::LoadInterstitial("inter");
    AdNetwork::LoadRewardedAd("rw");
    Seconds(0.5);
    AdNetwork::ShowInterstitial("inter");
    // Refused with -1 although its ad is loaded; the interstitial stays on screen.
    AdNetwork::ShowRewardedAd("rw");
    Frames(1);
    EXPECT_EQ(AdNetwork::AdOnScreen()->kind, AdKind::Interstitial);
    EXPECT_EQ(events.back(), "rewarded display failed rw -1");
}

TEST_F(AdNetworkTest, TheBannerShowsOnlyOnceCreatedForItsUnit) {
    // Showing before creation has no effect, and banners here need no initialisation first.
    // Creating one does not show it either: that takes a show call with the same unit.
    AdNetwork::ShowBanner("banner");
    EXPECT_FALSE(AdNetwork::IsBannerShowing());
    AdNetwork::CreateBanner("banner", engine::ads::BannerPosition::BottomCenter, engine::Color(0, 0, 0, 1));
    AdNetwork::SetBannerExtraParameter("banner", "adaptive_banner", "true");
    AdNetwork::ShowBanner("other");
    EXPECT_FALSE(AdNetwork::IsBannerShowing());
    AdNetwork::ShowBanner("banner");
    EXPECT_TRUE(AdNetwork::IsBannerShowing());
    // Looked up by the parameter's name alone, without a unit.
    EXPECT_EQ(AdNetwork::BannerExtraParameter("adaptive_banner"), "true");
    AdNetwork::HideBanner("banner");
    EXPECT_FALSE(AdNetwork::IsBannerShowing());
}

TEST_F(AdNetworkTest, AHandlerThatReloadsAtOnceWaitsForTheNextFrame) {
    Initialise();
    // This handler asks again from inside the failure event. If the failure were raised within the
    // load call itself, the two would call each other without end.
    AdNetwork::Interstitial().OnAdLoadFailedEvent.Add(
        [](const std::string& unit, int) { AdNetwork::LoadInterstitial(unit); });
    AdNetwork::SetSdkKey("");
    AdNetwork::LoadInterstitial(""); // refused at once, every time
    Frames(3);
    // One request made directly, then one from the handler in each of the three frames.
    EXPECT_EQ(AdNetwork::loadRequests(AdKind::Interstitial), 4);
}

} // namespace
