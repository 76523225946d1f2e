#pragma once
// Animator: plays the states of an AnimatorController on its object, one layer (layer 0).
//
// Time advances in the animator's Update (scaled time unless unscaledTime), by the state's
// speed times its speed parameter times `speed`; the clip then poses the object. Normalized
// time counts cycles from the state's start: 2.25 is a quarter into the third cycle of a
// looping state, and a state that does not loop keeps counting past 1 while holding its last
// pose. Enabling the object again starts over from the default state with default parameters
// (a pooled object comes back fresh) unless keepStateOnDisable is set.
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;
    // Cycles since the state started.
    float normalizedTime = 0;
    // Seconds one cycle takes at the current speed (the clip's length when the speed is 0).
    float length = 0;
    // The state's current speed, parameters included.
    float speed = 0;
    bool loop = false;
    bool IsName(std::string_view name) const;
};

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;
    bool unscaledTime = false;
    bool keepStateOnDisable = false;

    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    // Layer 0 (or -1, "the layer that has it") is the only layer; others answer nothing.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // Plays a state from a normalized time. Without a time, a state that is already playing
    // goes on and another one starts from 0.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    bool HasState(int layer, int stateHash) const;

    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    // Plays the one-shot state of this trigger from its start.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    // Poses the current state where it stands now, without moving it on: an object just enabled
    // takes its first pose before the animator's first update.
    void Sample();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

private:
    bool Bind();
    // Bound, or a warning that there is nothing to animate with.
    bool Ready();
    int StateIndex(int hash) const;
    int FloatIndex(int hash) const;
    float StateSpeed(int state) const;
    void Enter(int state, float normalizedTime);
    void Pose();
    bool LayerOk(int layer) const;

    const AnimatorController* bound_ = nullptr;
    std::vector<int> stateHashes_;
    std::vector<int> triggerHashes_;
    std::vector<int> floatHashes_;
    std::vector<int> speedParams_; // per state: index into floats_, or -1
    std::vector<float> floats_;
    int current_ = -1;
    float normalizedTime_ = 0;
    int return_ = -1; // the state a one-shot goes back to
    float returnTime_ = 0;
};

} // namespace engine
