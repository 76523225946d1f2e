#include "engine/ads/AdNetwork.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <random>

namespace engine::ads {

namespace {

struct Task {
    double due;
    // Breaks ties between tasks due at the same time, and tells Update which ones were queued
    // after it began delivering.
    std::uint64_t sequence;
    std::function<void()> run;
};

struct Unit {
    bool loaded = false;
    bool loading = false;
};

struct KindState {
    std::map<std::string, Unit, std::less<>> units;
    std::deque<int> scriptedLoads;
    std::deque<int> scriptedDisplays;
    int loadRequests = 0;
};

struct State {
    AdNetworkConfig config;
    // Seeded from config, so config has to stay declared above it: members are initialised in
    // order of declaration.
    std::mt19937_64 random{config.seed};
    bool consent = false;
    bool ageRestricted = false;
    bool doNotSell = false;
    std::string userId;
    std::string sdkKey;
    bool initializing = false;
    bool initialized = false;
    KindState kinds[2];
    std::optional<AdOnScreenInfo> onScreen;
    bool bannerCreated = false;
    bool bannerShowing = false;
    std::string bannerUnit;
    BannerPosition bannerPosition = BannerPosition::BottomCenter;
    Color bannerBackground{0, 0, 0, 1};
    std::map<std::string, std::string, std::less<>> bannerExtras;
    std::vector<Task> tasks;
    std::uint64_t sequence = 0;
    double now = 0;
};

State& S() {
    static State state;
    return state;
}

KindState& K(AdKind kind) {
    return S().kinds[kind == AdKind::Interstitial ? 0 : 1];
}

// Actions cannot be copied, so the subscribers live apart from the resettable state.
AdEvents& E(AdKind kind) {
    static AdEvents events[2];
    return events[kind == AdKind::Interstitial ? 0 : 1];
}

void Clear(AdEvents& events) {
    events.OnAdLoadedEvent.Clear();
    events.OnAdLoadFailedEvent.Clear();
    events.OnAdDisplayedEvent.Clear();
    events.OnAdDisplayFailedEvent.Clear();
    events.OnAdHiddenEvent.Clear();
    events.OnAdReceivedRewardEvent.Clear();
}

// Queues an answer on the network's clock, counting a negative delay as none. At now = 3.0, a
// delay of 1.0 gives a task due at 4.0.
void After(double delay, std::function<void()> run) {
    State& s = S();
    s.tasks.push_back({s.now + std::max(0.0, delay), ++s.sequence, std::move(run)});
}

double Uniform() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(S().random);
}

int FailureCode() {
    const auto& codes = S().config.failureCodes;
    if (codes.empty())
        return kErrorNotReady;
    return codes[std::uniform_int_distribution<std::size_t>(0, codes.size() - 1)(S().random)];
}

// 0 for success, otherwise the error code: the script first, then the configured rate.
int Outcome(std::deque<int>& script, double successRate) {
    // A scripted code draws no random number, so it leaves the seeded sequence where it was.
    if (!script.empty()) {
        const int code = script.front();
        script.pop_front();
        return code;
    }
    // The draw runs from 0 up to but not including 1, so a rate of 1.0 always succeeds and 0 never
    // does; at 0.75 a draw of 0.8 fails.
    return Uniform() < successRate ? 0 : FailureCode();
}

} // namespace

void AdNetwork::Configure(const AdNetworkConfig& config) {
    State& s = S();
    // Answers already queued keep their delay and result, and an ad on screen keeps its length;
    // the new values count from the next request.
    s.config = config;
    s.random.seed(config.seed);
}
const AdNetworkConfig& AdNetwork::config() {
    return S().config;
}

void AdNetwork::SetHasUserConsent(bool value) {
    S().consent = value;
}
void AdNetwork::SetIsAgeRestrictedUser(bool value) {
    S().ageRestricted = value;
}
void AdNetwork::SetDoNotSell(bool value) {
    S().doNotSell = value;
}
bool AdNetwork::HasUserConsent() {
    return S().consent;
}
bool AdNetwork::IsAgeRestrictedUser() {
    return S().ageRestricted;
}
bool AdNetwork::IsDoNotSell() {
    return S().doNotSell;
}
void AdNetwork::SetUserId(std::string userId) {
    S().userId = std::move(userId);
}
void AdNetwork::SetSdkKey(std::string sdkKey) {
    S().sdkKey = std::move(sdkKey);
}
const std::string& AdNetwork::userId() {
    return S().userId;
}
const std::string& AdNetwork::sdkKey() {
    return S().sdkKey;
}

void AdNetwork::InitializeSdk() {
    State& s = S();
    if (s.initialized || s.initializing)
        return;
    if (s.sdkKey.empty()) {
        Debug::LogWarning("Ad network: no SDK key is set; the network will not initialise");
        return;
    }
    s.initializing = true;
    After(s.config.initDelay, [] {
        // The flags change before the event, so a subscriber that loads an ad right away is not
        // refused.
        S().initializing = false;
        S().initialized = true;
        OnSdkInitializedEvent.Invoke();
    });
}

bool AdNetwork::IsInitialized() {
    return S().initialized;
}

AdEvents& AdNetwork::Interstitial() {
    return E(AdKind::Interstitial);
}
AdEvents& AdNetwork::Rewarded() {
    return E(AdKind::Rewarded);
}
AdEvents& AdNetwork::Events(AdKind kind) {
    return E(kind);
}

void AdNetwork::LoadInterstitial(std::string_view adUnitId) {
    Load(AdKind::Interstitial, adUnitId);
}
bool AdNetwork::IsInterstitialReady(std::string_view adUnitId) {
    return IsReady(AdKind::Interstitial, adUnitId);
}
void AdNetwork::ShowInterstitial(std::string_view adUnitId) {
    Show(AdKind::Interstitial, adUnitId);
}
void AdNetwork::LoadRewardedAd(std::string_view adUnitId) {
    Load(AdKind::Rewarded, adUnitId);
}
bool AdNetwork::IsRewardedAdReady(std::string_view adUnitId) {
    return IsReady(AdKind::Rewarded, adUnitId);
}
void AdNetwork::ShowRewardedAd(std::string_view adUnitId) {
    Show(AdKind::Rewarded, adUnitId);
}

void AdNetwork::Load(AdKind kind, std::string_view adUnitId) {
    State& s = S();
    KindState& k = K(kind);
    ++k.loadRequests;
    std::string unit(adUnitId);
    if (!s.initialized || unit.empty()) {
        After(0, [kind, unit] { E(kind).OnAdLoadFailedEvent.Invoke(unit, kErrorNotReady); });
        return;
    }
    Unit& u = k.units[unit];
    if (u.loaded || u.loading)
        return; // one ad per unit at a time, as mediation networks do
    u.loading = true;
    // Decided at the request, not at the answer, so scripted codes are used up in the order of the
    // calls; refused and repeated requests take none.
    const int code = Outcome(k.scriptedLoads, s.config.fillRate);
    After(s.config.loadDelay, [kind, unit, code] {
        KindState& k = K(kind);
        Unit& u = k.units[unit];
        // Both flags settle before the event, so a handler may show the ad or, after a failure,
        // load again at once.
        u.loading = false;
        u.loaded = code == 0;
        if (code == 0)
            E(kind).OnAdLoadedEvent.Invoke(unit);
        else
            E(kind).OnAdLoadFailedEvent.Invoke(unit, code);
    });
}

bool AdNetwork::IsReady(AdKind kind, std::string_view adUnitId) {
    const KindState& k = K(kind);
    // Looks up without inserting, so asking about an unknown unit leaves no entry behind.
    const auto it = k.units.find(adUnitId);
    return it != k.units.end() && it->second.loaded;
}

void AdNetwork::Show(AdKind kind, std::string_view adUnitId) {
    State& s = S();
    KindState& k = K(kind);
    std::string unit(adUnitId);
    int code = 0;
    // Refused before anything is spent: a unit loaded while another ad is on screen stays loaded,
    // and no scripted display code is taken.
    if (!IsReady(kind, unit) || s.onScreen) {
        code = kErrorNotReady;
    } else {
        // A shown ad is used up, whether it displays or not.
        k.units[unit].loaded = false;
        code = Outcome(k.scriptedDisplays, 1.0 - s.config.displayFailRate);
    }
    if (code != 0) {
        After(0, [kind, unit, code] { E(kind).OnAdDisplayFailedEvent.Invoke(unit, code); });
        return;
    }
    AdOnScreenInfo info;
    info.kind = kind;
    info.adUnitId = unit;
    info.length = s.config.adLength;
    // Counts as on screen from here, although the displayed event waits for Update; a second Show
    // before that is already refused.
    s.onScreen = info;
    After(0, [kind, unit] { E(kind).OnAdDisplayedEvent.Invoke(unit); });
}

const AdOnScreenInfo* AdNetwork::AdOnScreen() {
    const State& s = S();
    // Points into the shared state, so do not keep it past CloseAd or Reset.
    return s.onScreen ? &*s.onScreen : nullptr;
}

bool AdNetwork::CloseAd() {
    State& s = S();
    if (!s.onScreen || !s.onScreen->canClose())
        return false;
    const AdOnScreenInfo closed = *s.onScreen;
    s.onScreen.reset();
    // The reward comes with the close, before the hidden event, as mediation networks report
    // it: what it grants then plays in front of the player, and the flow that asked for the ad
    // is still open when it does.
    After(0, [closed] {
        AdEvents& events = E(closed.kind);
        if (closed.kind == AdKind::Rewarded)
            events.OnAdReceivedRewardEvent.Invoke(closed.adUnitId);
        events.OnAdHiddenEvent.Invoke(closed.adUnitId);
    });
    return true;
}

void AdNetwork::CreateBanner(std::string_view adUnitId, BannerPosition position, const Color& background) {
    State& s = S();
    s.bannerCreated = !adUnitId.empty();
    s.bannerUnit = std::string(adUnitId);
    s.bannerPosition = position;
    s.bannerBackground = background;
}
void AdNetwork::SetBannerExtraParameter(std::string_view adUnitId, std::string_view key,
                                        std::string_view value) {
    // Ignored unless the id matches the latest CreateBanner, so create the banner first.
    if (adUnitId == S().bannerUnit)
        S().bannerExtras[std::string(key)] = std::string(value);
}
void AdNetwork::ShowBanner(std::string_view adUnitId) {
    State& s = S();
    if (s.bannerCreated && adUnitId == s.bannerUnit)
        s.bannerShowing = true;
}
void AdNetwork::HideBanner(std::string_view adUnitId) {
    State& s = S();
    if (adUnitId == s.bannerUnit)
        s.bannerShowing = false;
}
bool AdNetwork::IsBannerCreated() {
    return S().bannerCreated;
}
bool AdNetwork::IsBannerShowing() {
    return S().bannerShowing;
}
BannerPosition AdNetwork::bannerPosition() {
    return S().bannerPosition;
}
Color AdNetwork::bannerBackground() {
    return S().bannerBackground;
}
std::string AdNetwork::BannerExtraParameter(std::string_view key) {
    const auto& extras = S().bannerExtras;
    const auto it = extras.find(key);
    return it == extras.end() ? std::string() : it->second;
}

void AdNetwork::ScriptLoads(AdKind kind, std::vector<int> codes) {
    auto& script = K(kind).scriptedLoads;
    // Appends to what is left: {0} and then {204} fills one load and fails the next with 204.
    script.insert(script.end(), codes.begin(), codes.end());
}
void AdNetwork::ScriptDisplays(AdKind kind, std::vector<int> codes) {
    auto& script = K(kind).scriptedDisplays;
    script.insert(script.end(), codes.begin(), codes.end());
}
int AdNetwork::loadRequests(AdKind kind) {
    return K(kind).loadRequests;
}

void AdNetwork::Update(double unscaledDeltaSeconds) {
    State& s = S();
    s.now += std::max(0.0, unscaledDeltaSeconds);
    if (s.onScreen)
        s.onScreen->elapsed += std::max(0.0, unscaledDeltaSeconds);
    // Tasks that handlers schedule now wait for the next update, so a handler that reloads at
    // once cannot spin here.
    const std::uint64_t last = s.sequence;
    while (true) {
        auto next = s.tasks.end();
        for (auto it = s.tasks.begin(); it != s.tasks.end(); ++it)
            if (it->sequence <= last && it->due <= s.now &&
                (next == s.tasks.end() || it->due < next->due ||
                 (it->due == next->due && it->sequence < next->sequence)))
                next = it;
        if (next == s.tasks.end())
            break;
        std::function<void()> run = std::move(next->run);
        s.tasks.erase(next);
        run();
    }
}

double AdNetwork::now() {
    return S().now;
}

void AdNetwork::Reset() {
    State& s = S();
    // Copied because the next line replaces the whole state, queued tasks included; Configure then
    // puts the settings and their seed back.
    const AdNetworkConfig config = s.config;
    s = State();
    Configure(config);
    // Subscribers live outside State, so replacing it does not remove them and they are cleared
    // here.
    OnSdkInitializedEvent.Clear();
    Clear(E(AdKind::Interstitial));
    Clear(E(AdKind::Rewarded));
}

} // namespace engine::ads
