#include "content/builders/scenes/AdScreen.h"

#include "content/builders/scenes/ServicesContent.h"
#include "content/builders/ui/UiBuild.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace content::scenes {

using engine::ads::AdKind;
using engine::ads::AdNetwork;
namespace ui = content::ui;

namespace {
// Above the game's interface and the consent prompt.
constexpr int kAdSortingOrder = 1000;
} // namespace

// BuildAdScreen assigns the button after adding the component, so the click is bound here and not
// earlier.
void AdScreen::Start() {
    if (_closeButton)
        _closeButton->onClick.Add(this, &AdScreen::Close);
}

void AdScreen::Close() {
    AdNetwork::CloseAd();
}

// Each part is tested before use, so the component also works with some of them unassigned.
void AdScreen::LateUpdate() {
    const engine::ads::AdOnScreenInfo* ad = AdNetwork::AdOnScreen();
    // SetActive is called only when the state differs, so an unchanged frame does no activation
    // work. The same pattern guards the banner and the close button.
    if (_adPanel && _adPanel->activeSelf() != (ad != nullptr))
        _adPanel->SetActive(ad != nullptr);
    if (_banner) {
        // A full-screen ad hides the banner even while the network still reports it as showing; it
        // returns once that ad is gone.
        const bool banner = AdNetwork::IsBannerShowing() && !ad;
        if (_banner->activeSelf() != banner)
            _banner->SetActive(banner);
    }
    // What follows reads the ad, so it must stay below this return.
    if (!ad)
        return;
    if (_adTitle)
        _adTitle->text = ad->kind == AdKind::Rewarded ? _rewardedTitle : _interstitialTitle;
    const bool closable = ad->canClose();
    if (_closeButton && _closeButton->gameObject()->activeSelf() != closable)
        _closeButton->gameObject()->SetActive(closable);
    if (_closeCountdown) {
        // Rounded up, so 2.3 seconds left reads 3 and the count does not reach 0 while time
        // remains. Once the ad can be closed the text is emptied and the button takes over.
        _closeCountdown->text =
            closable ? std::string()
                     : _closePrefix + std::to_string(static_cast<int>(std::ceil(ad->secondsToClose()))) +
                           _closeSuffix;
    }
}

AdScreen* BuildAdScreen(engine::Transform* parent) {
    const ui::Theme& t = ui::GetTheme();
    const LoadingScreenContent& c = LoadingScreen();

    engine::Canvas* canvas = ui::MakeCanvas("AdCanvas", kAdSortingOrder);
    canvas->transform()->SetParent(parent, false);
    engine::Transform* root = canvas->transform();
    auto* screen = canvas->gameObject()->AddComponent<AdScreen>();
    screen->_interstitialTitle = c.adTitle;
    screen->_rewardedTitle = c.adRewardedTitle;
    screen->_closePrefix = c.adClosePrefix;
    screen->_closeSuffix = c.adCloseSuffix;

    // The full-screen ad: it takes every tap while it shows.
    engine::Image* panel = ui::Panel("AdPanel", root, engine::Color(0.06f, 0.06f, 0.08f, 1.0f), 0.0f);
    ui::Fill(ui::RectOf(panel->gameObject()));
    engine::Transform* p = panel->transform();
    engine::Text* title =
        ui::Label("AdTitle", p, c.adTitle, t.titleSize, t.inkOnScreen, engine::TextAlignment::Center);
    ui::Place(ui::RectOf(title->gameObject()), ui::Anchor::Center, {0, -t.titleSize * 2.0f},
              {1000, t.titleSize * 1.6f});
    engine::Text* countdown =
        ui::Label("AdCloseCountdown", p, "", t.bodySize, t.inkMutedOnDark, engine::TextAlignment::Center);
    ui::Place(ui::RectOf(countdown->gameObject()), ui::Anchor::Center, {0, t.titleSize},
              {1000, t.bodySize * 1.6f});
    ui::ButtonParts close = ui::MakeButton("AdClose", p, ui::ButtonStyle::Secondary, c.adClose);
    ui::Place(ui::RectOf(close.button->gameObject()), ui::Anchor::TopRight, {-t.margin, t.margin * 2.0f},
              {t.bodySize * 6.0f, t.bodySize * 2.4f});
    close.button->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(false);

    // The banner strip along the bottom edge.
    engine::Image* banner = ui::Panel("Banner", root, engine::Color(0.0f, 0.0f, 0.0f, 1.0f), 0.0f);
    ui::Place(ui::RectOf(banner->gameObject()), ui::Anchor::Bottom, {0, 0}, {1080, t.bannerHeight});
    engine::RectTransform* bannerRect = ui::RectOf(banner->gameObject());
    bannerRect->SetAnchors({0, 1}, {1, 1});
    bannerRect->SetSizeDelta({0, t.bannerHeight});
    ui::Label("BannerText", banner->transform(), c.bannerText, t.captionSize, t.inkMutedOnDark,
              engine::TextAlignment::Center);
    banner->gameObject()->SetActive(false);

    screen->_adPanel = panel->gameObject();
    screen->_adTitle = title;
    screen->_closeCountdown = countdown;
    screen->_closeButton = close.button;
    screen->_banner = banner->gameObject();
    return screen;
}

} // namespace content::scenes
