#pragma once
// What the simulated ad network shows on screen: a full-screen ad panel with a countdown to its
// close button ("AdClose"), and the banner strip ("Banner") along the bottom, as tall as the
// theme's bannerHeight so that the interface, which keeps that strip free, is never covered.
// It follows the network in LateUpdate, so a change shows in the frame it happens.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace content::scenes {

class AdScreen : public engine::Component {
public:
    engine::Ref<engine::GameObject> _adPanel;
    engine::Ref<engine::Text> _adTitle;
    engine::Ref<engine::Text> _closeCountdown;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::GameObject> _banner;
    std::string _interstitialTitle, _rewardedTitle, _closePrefix, _closeSuffix;

    void Start() override;
    void LateUpdate() override;

private:
    void Close();
};

// Builds the ad panel and the banner strip on a canvas of their own under `parent`, above
// every other canvas.
AdScreen* BuildAdScreen(engine::Transform* parent);

} // namespace content::scenes
