/*
 * Splits each frame's elapsed time into scaled and unscaled clocks and pays out fixed steps from
 * an accumulator: Advance runs once per frame, then TakeFixedStep until it returns false, with
 * EndFixedStep after each success.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times summed in single precision fall a hair short of a whole fixed step; within this
// much the step is due.
constexpr double kFixedStepSlack = 1e-7;
} // namespace

void Time::Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = 0.0f;
    fixedDeltaTime = 0.02f;
    timeScale = 1.0f;
    maximumDeltaTime = 1.0f / 3.0f;
    frameCount = 0;
    inFixedTimeStep = false;
    insideFrame_ = false;
    frameDelta_ = 0.0f;
    timeD_ = unscaledTimeD_ = fixedTimeD_ = fixedAccumulator_ = 0.0;
}

void Time::Advance(float dt) {
    const float unscaled = std::max(0.0f, dt);
    frameCount += 1;
    unscaledDeltaTime = unscaled;
    unscaledTimeD_ += unscaled;
    unscaledTime = static_cast<float>(unscaledTimeD_);
    // At scale 1 and the default cap, a dt of 0.5 adds 0.5 to the unscaled clock but only about
    // 0.333 here.
    const float scaled = std::min(unscaled, maximumDeltaTime) * std::max(0.0f, timeScale);
    deltaTime = frameDelta_ = scaled;
    timeD_ += scaled;
    time = static_cast<float>(timeD_);
    fixedAccumulator_ += scaled;
}

bool Time::TakeFixedStep() {
    const double step = fixedDeltaTime;
    // With 0.05 accumulated and a step of 0.02, two calls succeed and about 0.01 waits for the
    // next frame.
    if (step <= 0 || fixedAccumulator_ + kFixedStepSlack < step) {
        // The slack can let a step overdraw the accumulator slightly; that debt is dropped, not
        // carried over.
        if (fixedAccumulator_ < 0)
            fixedAccumulator_ = 0;
        return false;
    }
    fixedAccumulator_ -= step;
    fixedTimeD_ += step;
    fixedTime = static_cast<float>(fixedTimeD_);
    inFixedTimeStep = true;
    deltaTime = fixedDeltaTime;
    return true;
}

void Time::EndFixedStep() {
    deltaTime = frameDelta_;
    inFixedTimeStep = false;
}

} // namespace engine
