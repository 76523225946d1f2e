#pragma once
// AnimatorController: the states an Animator can be in, shared by every copy of a template.
//
// A state plays a clip: a function of the normalized time in one cycle (0..1) that poses the
// animated object's transforms (the swing of a tentacle, the bounce of a button). A looping
// state repeats; a state with a trigger is a one-shot: the trigger plays it from the start
// and, once it has run one cycle, the animator goes back to the state it left, where it left.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

// Poses `root` (the animator's object) and its children for the time t in 0..1.
using AnimationClip = std::function<void(Transform& root, float t)>;

struct AnimatorState {
    std::string name;
    // Seconds one cycle of the clip takes at speed 1.
    float length = 1.0f;
    bool loop = true;
    float speed = 1.0f;
    // A float parameter that multiplies the speed; empty for none.
    std::string speedParameter;
    // The trigger that plays this state once; empty for none.
    std::string trigger;
    AnimationClip clip;
};

struct AnimatorParameter {
    std::string name;
    float defaultValue = 0.0f;
};

struct AnimatorController {
    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> floats;
    // The state an animator starts in (and returns to when it is enabled again).
    int defaultState = 0;

    // The new state, for setting its speed parameter or trigger before the next one is added.
    AnimatorState& AddState(std::string name, float length, bool loop, AnimationClip clip = {}) {
        AnimatorState& s = states.emplace_back();
        s.name = std::move(name);
        s.length = length;
        s.loop = loop;
        s.clip = std::move(clip);
        return s;
    }
    AnimatorController& AddFloat(std::string name, float defaultValue) {
        floats.push_back({std::move(name), defaultValue});
        return *this;
    }
};

} // namespace engine
