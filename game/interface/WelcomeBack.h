#pragma once
// The welcome-back window. When the game scene starts and the time away earned something
// (OfflineEarnings), a panel over the sculpture tells how long the player was away and what the
// sculpture earned, with the map's coin icon; "Collect" pays it. When the content allows it and
// a rewarded video is ready, a second button plays one first: watched to its end it pays twice,
// failed or refused it pays once; never nothing, never twice. Until the panel closes, the
// interstitial timer waits and the tutorial's hints hold back.
//
// The component sits on an object that stays active; the panel is its child.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/foundation/Singleton.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
} // namespace engine
class OfflineConfigSO;

class WelcomeBack : public Singleton<WelcomeBack> {
public:
    const OfflineConfigSO* _config = nullptr;
    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Text> _awayLabel;
    engine::Ref<engine::Text> _amountLabel;
    engine::Ref<engine::Image> _coinImage;
    // One coin icon per level index, as the money display has.
    std::vector<const engine::Sprite*> _moneySprites;
    engine::Ref<engine::Button> _collectButton;
    engine::Ref<engine::Button> _doubleButton;
    // The time away is written after this text.
    std::string _awayPrefix;
    // With both buttons shown, each stands this far from the panel's middle; Collect alone
    // stands in the middle.
    float _buttonsApart = 0.0f;

    // Decides at the scene's start whether the panel shows.
    void Start() override;
    // Offers the video while one is ready (a video can finish loading after the panel opened).
    void Update() override;
    void OnDestroy() override;

    // The buttons.
    void Collect();
    void Double();

    bool IsOpen() const { return _open; }
    // Whether the video button is offered now.
    bool DoubleOffered() const;
    // True while the welcome-back window is open, or may open as soon as the sculpture is
    // there: the hints wait meanwhile.
    static bool HoldsHints();

private:
    engine::Routine DecideWhenTheSculptureIsThere();
    // Opens the window when the time away earned something at this rate (none: no sculpture).
    void Decide(std::optional<std::uint64_t> incomePerSecond);
    void Open();
    void Close();
    void VideoEnded();
    void Pay(bool doubled);
    void SetButtons();

    bool _open = false;
    // Waiting for the sculpture's scene start to know what the time away earned.
    bool _deciding = false;
    // A video asked for and not yet over: its outcome pays.
    bool _waitingForVideo = false;
    bool _videoWatched = false;
    // What the buttons show (offer and wait), to lay them out only when it changes; -1 unset.
    int _buttonsLook = -1;
};
