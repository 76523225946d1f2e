#pragma once
// The small countdown before a timed interstitial: whole seconds counting down and a fill
// growing with the elapsed share. It pops in and out with a scale tween; it knows nothing of
// ads (the ads controller drives it).
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/foundation/Singleton.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace ORVIK::Common::Interface {

class InterCountdownUI : public Singleton<InterCountdownUI> {
public:
    // Authored.
    engine::Ref<engine::Text> _timerText;
    engine::Ref<engine::Image> _fillImage;

    // True pops the display in, false pops it out; either stops a running count.
    void SetActive(bool value);
    // Restarts the count from `time` seconds of game time.
    void SetCountdown(float time);

    // Active with a scale above zero.
    bool IsVisible() const;
    // The text as drawn ("" without a label).
    std::string Text() const;

    void Start() override;

private:
    engine::Routine CountdownProcess(float time);

    engine::Vector3 _baseScale{1.0f, 1.0f, 1.0f};
    engine::RoutineHandle _countdownCoroutine;
};

} // namespace ORVIK::Common::Interface
