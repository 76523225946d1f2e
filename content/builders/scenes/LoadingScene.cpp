#include "content/builders/scenes/AdScreen.h"
#include "content/builders/scenes/Scenes.h"
#include "content/builders/scenes/ServicesContent.h"
#include "content/builders/ui/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/foundation/TextSetter.h"
#include "game/services/AdsController.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/AppTrackingTransparencyHandler.h"
#include "game/services/GDPR.h"
#include "game/services/InterCountdownUI.h"
#include "game/services/MediationAdManager.h"
#include "game/services/OrvikSDKLoader.h"
#include "game/services/Pelo_Analytics.h"
#include "game/services/PlaytimeController.h"
#include "game/services/YandexManager.h"

namespace content::scenes {

namespace ui = content::ui;
using engine::TextAlignment;

namespace {

// Sorting orders: the loading screen, the consent prompt over it.
constexpr int kLoadingSortingOrder = 0;
// The orders only matter relative to each other: 0 for loading, 10 for consent, 50 for the
// countdown, all below the ad screen's 1000.
constexpr int kConsentSortingOrder = 10;
// The countdown sits over the game's interface.
constexpr int kCountdownSortingOrder = 50;

// Plain pointers into the scene, used to carry the parts to the loader; they own nothing.
struct LoadingScreenParts {
    engine::GameObject* canvas = nullptr;
    engine::Slider* progress = nullptr;
    OrvikSDK::Internal::Tools::TextSetter* percent = nullptr;
};

// Lays the screen out from the back to the front: background, gradient strips, titles, then the
// progress bar and its label.
LoadingScreenParts BuildLoadingScreen(const LoadingScreenContent& c) {
    const ui::Theme& t = ui::GetTheme();
    LoadingScreenParts parts;
    engine::Canvas* canvas = ui::MakeCanvas("LoadingCanvas", kLoadingSortingOrder);
    engine::Transform* root = canvas->transform();

    // The background darkens softly from the lower colour at the bottom to the upper one at
    // the top: thin strips, each a step of colour, from the middle of the screen down.
    engine::Image* upper = ui::Panel("Background", root, c.background, 0.0f);
    ui::Fill(ui::RectOf(upper->gameObject()));
    constexpr int kStrips = 24;
    constexpr float kGradientTop = 0.4f; // from the top of the screen, as a fraction of its height
    for (int i = 0; i < kStrips; ++i) {
        // Positions are fractions of the screen's height, counted from the top. Strip 0 covers 0.4
        // to 0.425 and strip 23 covers 0.975 to 1. Each strip ends where the next begins, so there
        // is no gap.
        const float from = kGradientTop + (1.0f - kGradientTop) * static_cast<float>(i) / kStrips;
        const float to = kGradientTop + (1.0f - kGradientTop) * static_cast<float>(i + 1) / kStrips;
        // Counting from 1 makes the first strip differ slightly from the background, 1/24 of the
        // way, and lets the last one reach backgroundLower exactly.
        const float mix = (static_cast<float>(i) + 1.0f) / kStrips;
        const engine::Color colour = engine::Color::Lerp(c.background, c.backgroundLower, mix);
        engine::Image* strip = ui::Panel("BackgroundLower", root, colour, 0.0f);
        engine::RectTransform* rect = ui::RectOf(strip->gameObject());
        // With anchors at the strip's own fractions and no extra size, the strip follows the
        // screen at any resolution.
        rect->SetAnchors({0, from}, {1, to});
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition({0, 0});
    }

    engine::Text* title =
        ui::Label("Title", root, c.title, t.titleSize * 1.4f, t.inkOnScreen, TextAlignment::Center);
    // Negative offsets go up from the centre: the title at three title sizes, the subtitle below
    // it at 1.6.
    ui::Place(ui::RectOf(title->gameObject()), ui::Anchor::Center, {0, -t.titleSize * 3.0f},
              {1000, t.titleSize * 2.0f});
    engine::Text* subtitle =
        ui::Label("Subtitle", root, c.subtitle, t.bodySize, t.inkOnScreen, TextAlignment::Center);
    ui::Place(ui::RectOf(subtitle->gameObject()), ui::Anchor::Center, {0, -t.titleSize * 1.6f},
              {1000, t.bodySize * 1.6f});

    ui::SliderParts bar = ui::MakeSlider("Progress", root, t.gold, false);
    // Raised by the banner's height plus two title sizes, so the bar stays clear of the banner
    // strip: with 100 and 60 it is 220 above the bottom edge.
    ui::Place(ui::RectOf(bar.slider->gameObject()), ui::Anchor::Bottom,
              {0, -t.bannerHeight - t.titleSize * 2.0f}, {760, 48});
    engine::Text* percent = ui::Label("Percent", root, "", t.bodySize, t.inkOnScreen, TextAlignment::Center);
    // Sits above the bar: the same offset plus the bar's height of 48 and a gap. If the bar's
    // height changes, this 48 has to change with it.
    ui::Place(ui::RectOf(percent->gameObject()), ui::Anchor::Bottom,
              {0, -t.bannerHeight - t.titleSize * 2.0f - 48 - t.gap}, {760, t.bodySize * 1.5f});
    // The label starts empty and the loader gets this setter instead of the text, so the prefix
    // and suffix come from the content and not from the loader.
    auto* setter = percent->gameObject()->AddComponent<OrvikSDK::Internal::Tools::TextSetter>();
    setter->_prefix = c.progressPrefix;
    setter->_suffix = c.progressSuffix;
    setter->_textHolder = percent;

    // The loader shows it when it starts.
    canvas->gameObject()->SetActive(false);
    // The canvas object is returned, and not just its contents, because the loader switches the
    // whole screen at once.
    parts.canvas = canvas->gameObject();
    parts.progress = bar.slider;
    parts.percent = setter;
    return parts;
}

// Returns the component that runs the prompt; the loader keeps it and asks for consent through it.
OrvikSDK::Internal::GDPR::GDPR* BuildConsentPrompt(const LoadingScreenContent& c) {
    const ui::Theme& t = ui::GetTheme();
    engine::Canvas* canvas = ui::MakeCanvas("ConsentCanvas", kConsentSortingOrder);
    // The prompt is a node of its own under the canvas. It alone is switched off at the end, while
    // the canvas stays active.
    engine::RectTransform* prompt = ui::Fill(ui::Node("GDPR", canvas->transform()));
    // Created before the panel, so that it lies behind it and covers the screen around it.
    ui::Backdrop("Backdrop", prompt);

    const float width = 920.0f;
    const float height = 760.0f;
    engine::Image* panel = ui::Panel("Panel", prompt, t.panel, t.panelRadius);
    ui::Place(ui::RectOf(panel->gameObject()), ui::Anchor::Center, {0, 0}, {width, height});
    engine::Transform* p = panel->transform();
    engine::Text* title = ui::Label("Title", p, c.consentTitle, t.headingSize, t.ink, TextAlignment::Center);
    ui::Place(ui::RectOf(title->gameObject()), ui::Anchor::Top, {0, t.gap * 3.0f},
              {width, t.headingSize * 1.6f});
    engine::Text* body =
        ui::Label("Body", p, c.consentBody, t.bodySize * 0.9f, t.inkMuted, TextAlignment::Top);
    // The text is longer than a line, so it has to wrap inside the width set below.
    body->wordWrap = true;
    // Starts one gap under the title: with a gap of 20 and a headingSize of 50, the title takes 60
    // to 140 and the body begins at 160. Its height is 0.4 of 760, or 304.
    ui::Place(ui::RectOf(body->gameObject()), ui::Anchor::Top, {0, t.gap * 4.0f + t.headingSize * 1.6f},
              {width - t.margin * 3.0f, height * 0.4f});

    ui::ButtonParts agree = ui::MakeButton("ConsentContinue", p, ui::ButtonStyle::Accent, c.consentContinue);
    // Stacked above the privacy button: with a gap of 20 and a bodySize of 40, that button spans
    // 40 to 128 from the panel's bottom and this one starts at 168.
    ui::Place(ui::RectOf(agree.button->gameObject()), ui::Anchor::Bottom,
              {0, -t.gap * 3.0f - t.bodySize * 2.2f - t.gap}, {width - t.margin * 4.0f, t.bodySize * 2.6f});
    ui::ButtonParts privacy = ui::MakeButton("ConsentPrivacy", p, ui::ButtonStyle::Plain, c.consentPrivacy);
    ui::Place(ui::RectOf(privacy.button->gameObject()), ui::Anchor::Bottom, {0, -t.gap * 2.0f},
              {width - t.margin * 4.0f, t.bodySize * 2.2f});

    // Placed on the prompt node, so switching that node off also stops the component's own
    // updates.
    auto* gdpr = prompt->gameObject()->AddComponent<OrvikSDK::Internal::GDPR::GDPR>();
    gdpr->_continueButton = agree.button;
    gdpr->_privacyPolicyButton = privacy.button;
    // Shown by Ask when consent is still to be given.
    prompt->gameObject()->SetActive(false);
    return gdpr;
}

// The SDK object: the ad layer (both variants; the settings keep one), the session tracker and
// the ad network's screen. Off until the loader switches it on.
engine::GameObject* BuildSdkObject() {
    engine::GameObject* sdk = engine::GameObject::Create("OrvikSDK");
    // Comes before the components are added, so none of them wakes until the loader activates the
    // object.
    sdk->SetActive(false);
    sdk->AddComponent<OrvikSDK::Internal::Advertisement::MediationAdManager>();
    sdk->AddComponent<OrvikSDK::Internal::Advertisement::YandexManager>();
    sdk->AddComponent<OrvikSDK::Internal::Tools::PlaytimeController>();
    sdk->AddComponent<OrvikSDK::Internal::Tools::AppTrackingTransparencyHandler>();
    // As a child of the inactive object the ad screen is off too, and starts following the network
    // when the SDK object is switched on.
    BuildAdScreen(sdk->transform());
    return sdk;
}

} // namespace

// The loader is made last because it needs pointers to the other three.
void BuildLoadingScene() {
    const LoadingScreenContent& c = LoadingScreen();
    const LoadingScreenParts screen = BuildLoadingScreen(c);
    OrvikSDK::Internal::GDPR::GDPR* gdpr = BuildConsentPrompt(c);
    engine::GameObject* sdk = BuildSdkObject();

    // Unlike the objects it controls, this one is left active, so it can run and switch them on.
    auto* loader = engine::GameObject::Create("OrvikSDKLoader")->AddComponent<OrvikSDK::OrvikSDKLoader>();
    loader->_gdpr = gdpr;
    loader->_orvikSDK = sdk;
    loader->_loadingCanvas = screen.canvas;
    loader->_delayBeforeLoad = c._delayBeforeLoad;
    // Both delays come from the content file, so the pacing can be tuned without touching code.
    loader->_delayAfterLoad = c._delayAfterLoad;
    loader->_progressBarSlider = screen.progress;
    loader->_progressTextPlace = screen.percent;
}

void BuildGameSceneServices() {
    const ui::Theme& t = ui::GetTheme();
    engine::GameObject* services = engine::GameObject::Create("Services");
    services->AddComponent<AdsController>();
    services->AddComponent<AnalyticsEvents>();
    services->AddComponent<Pelo_Analytics>();

    // The countdown before a timed interstitial: a ring filling round a whole-second number,
    // in the top-left corner that the game's interface leaves free.
    engine::Canvas* canvas = ui::MakeCanvas("CountdownCanvas", kCountdownSortingOrder);
    const float size = t.bodySize * 4.0f;
    engine::Image* disc = ui::Panel("InterCountdown", canvas->transform(), t.panel, size * 0.5f);
    disc->raycastTarget = false;
    ui::Place(ui::RectOf(disc->gameObject()), ui::Anchor::TopLeft, {t.margin, t.margin + t.titleSize * 2.4f},
              {size, size});
    engine::Image* ring = ui::Panel("Fill", disc->transform(), t.reward, size * 0.5f);
    ring->raycastTarget = false;
    ring->type = engine::ImageType::Filled;
    ring->fillMethod = engine::FillMethod::Radial360;
    ring->fillOrigin = engine::FillOrigin::Top360;
    ring->SetFillAmount(0.0f);
    ui::Fill(ui::RectOf(ring->gameObject()));
    engine::Image* hole = ui::Panel("Hole", disc->transform(), t.panel, size * 0.4f);
    hole->raycastTarget = false;
    ui::Fill(ui::RectOf(hole->gameObject()), {size * 0.1f, size * 0.1f, size * 0.1f, size * 0.1f});
    engine::Text* number =
        ui::Label("Timer", disc->transform(), "", t.headingSize, t.ink, TextAlignment::Center);
    // The caption stands over the disc, beside the coin display and clear of the hints under the
    // counters, on a dark tag, so that it reads over any sculpture.
    engine::Image* tag = ui::Panel("CaptionTag", disc->transform(), t.outline, t.captionSize * 0.75f);
    tag->raycastTarget = false;
    ui::Place(ui::RectOf(tag->gameObject()), ui::Anchor::Top, {0, -(t.captionSize * 1.5f + t.gap * 0.4f)},
              {size * 1.25f, t.captionSize * 1.5f});
    ui::Label("Caption", tag->transform(), LoadingScreen().countdownCaption, t.captionSize, t.inkOnScreen,
              TextAlignment::Center);

    auto* countdown = disc->gameObject()->AddComponent<ORVIK::Common::Interface::InterCountdownUI>();
    countdown->_timerText = number;
    countdown->_fillImage = ring;
}

} // namespace content::scenes
