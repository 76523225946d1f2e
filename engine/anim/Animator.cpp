#include "engine/anim/Animator.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cmath>
#include <string>

namespace engine {

// Compares hashes only, so a default info, whose hash is 0, matches no ordinary name.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    return Animator::StringToHash(name) == shortNameHash;
}

// Cheap when nothing changed: only the raw pointer is compared, so edits inside a controller that
// is already bound do not rebuild the tables. Swapping the controller drops the playing state, the
// pending return and all parameter values. Returns false without a controller.
bool Animator::Bind() {
    const AnimatorController* c = controller.get();
    if (c == bound_)
        return c != nullptr;
    bound_ = c;
    stateHashes_.clear();
    triggerHashes_.clear();
    floatHashes_.clear();
    speedParams_.clear();
    floats_.clear();
    current_ = -1;
    return_ = -1;
    if (!c)
        return false;
    // Floats come before states because FloatIndex below searches floatHashes_; the other order
    // would leave every speed parameter at -1.
    for (const auto& p : c->floats) {
        floatHashes_.push_back(StringToHash(p.name));
        floats_.push_back(p.defaultValue);
    }
    for (const auto& s : c->states) {
        stateHashes_.push_back(StringToHash(s.name));
        // 0 marks a state without a trigger, and SetTrigger(int) refuses that id so it cannot
        // select such a state.
        triggerHashes_.push_back(s.trigger.empty() ? 0 : StringToHash(s.trigger));
        speedParams_.push_back(s.speedParameter.empty() ? -1 : FloatIndex(StringToHash(s.speedParameter)));
    }
    // A default index out of range falls back to state 0. With no states at all, current_ stays
    // -1, which Update and the state query check for.
    if (!c->states.empty())
        Enter(c->defaultState >= 0 && c->defaultState < static_cast<int>(c->states.size()) ? c->defaultState
                                                                                           : 0,
              0);
    return true;
}

int Animator::StateIndex(int hash) const {
    for (std::size_t i = 0; i < stateHashes_.size(); ++i)
        if (stateHashes_[i] == hash)
            return static_cast<int>(i);
    return -1;
}

int Animator::FloatIndex(int hash) const {
    for (std::size_t i = 0; i < floatHashes_.size(); ++i)
        if (floatHashes_[i] == hash)
            return static_cast<int>(i);
    return -1;
}

// Multiplies three factors: a state speed of 2, a parameter at 0.5 and an animator speed of 3 give
// 3. The state must be a valid index.
float Animator::StateSpeed(int state) const {
    const AnimatorState& s = bound_->states[static_cast<std::size_t>(state)];
    const int p = speedParams_[static_cast<std::size_t>(state)];
    return s.speed * (p >= 0 ? floats_[static_cast<std::size_t>(p)] : 1.0f) * speed;
}

void Animator::Enter(int state, float normalizedTime) {
    current_ = state;
    normalizedTime_ = normalizedTime;
}

bool Animator::LayerOk(int layer) const {
    if (layer == 0 || layer == -1)
        return true;
    Debug::LogWarning("Animator on '" + gameObject()->name + "' has only layer 0, not layer " +
                      std::to_string(layer));
    return false;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    // Binding is lazy, so even a const query may have to build the tables first.
    auto* self = const_cast<Animator*>(this);
    if (!self->Bind() || current_ < 0 || !LayerOk(layer))
        return {};
    const AnimatorState& s = bound_->states[static_cast<std::size_t>(current_)];
    AnimatorStateInfo info;
    info.shortNameHash = stateHashes_[static_cast<std::size_t>(current_)];
    info.normalizedTime = normalizedTime_;
    info.speed = StateSpeed(current_);
    // A clip of 2 seconds at speed -4 reports 0.5; the zero check avoids a division by zero.
    info.length = info.speed != 0.0f ? s.length / std::fabs(info.speed) : s.length;
    info.loop = s.loop;
    return info;
}

bool Animator::HasState(int layer, int stateHash) const {
    return (layer == 0 || layer == -1) && const_cast<Animator*>(this)->Bind() && StateIndex(stateHash) >= 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!Ready() || !LayerOk(layer))
        return;
    const int index = StateIndex(StringToHash(stateName));
    if (index < 0) {
        Debug::LogWarning("Animator on '" + gameObject()->name + "' has no state '" + std::string(stateName) +
                          "'");
        return;
    }
    // The name is resolved here only so that the warning can show it; the hash overload does the
    // actual switch.
    Play(stateHashes_[static_cast<std::size_t>(index)], layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!Ready() || !LayerOk(layer))
        return;
    const int index = StateIndex(stateHash);
    if (index < 0) {
        Debug::LogWarning("Animator on '" + gameObject()->name + "' has no state with hash " +
                          std::to_string(stateHash));
        return;
    }
    // An explicit Play cancels a one-shot's pending return, otherwise Update would leave the new
    // state after its first cycle.
    return_ = -1;
    // kKeepTime is negative infinity, so the exact comparison is reliable and ordinary negative
    // times still pass through.
    if (normalizedTime == kKeepTime)
        normalizedTime = index == current_ ? normalizedTime_ : 0.0f;
    Enter(index, normalizedTime);
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!Ready())
        return;
    const int i = FloatIndex(StringToHash(name));
    if (i < 0) {
        Debug::LogWarning("Animator on '" + gameObject()->name + "' has no float parameter '" +
                          std::string(name) + "'");
        return;
    }
    floats_[static_cast<std::size_t>(i)] = value;
}

void Animator::SetFloat(int id, float value) {
    if (!Ready())
        return;
    const int i = FloatIndex(id);
    if (i < 0) {
        Debug::LogWarning("Animator on '" + gameObject()->name + "' has no float parameter with id " +
                          std::to_string(id));
        return;
    }
    floats_[static_cast<std::size_t>(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    return GetFloat(StringToHash(name));
}

// Unlike SetFloat, an unknown parameter or a missing controller gives 0 without a warning.
float Animator::GetFloat(int id) const {
    if (!const_cast<Animator*>(this)->Bind())
        return 0.0f;
    const int i = FloatIndex(id);
    return i >= 0 ? floats_[static_cast<std::size_t>(i)] : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    if (!Ready())
        return;
    const int hash = StringToHash(name);
    // Looks the trigger up first because the id overload ignores unknown ids silently.
    for (std::size_t i = 0; i < triggerHashes_.size(); ++i)
        if (triggerHashes_[i] == hash) {
            SetTrigger(hash);
            return;
        }
    Debug::LogWarning("Animator on '" + gameObject()->name + "' has no trigger '" + std::string(name) + "'");
}

void Animator::SetTrigger(int id) {
    if (!Ready() || id == 0)
        return;
    for (std::size_t i = 0; i < triggerHashes_.size(); ++i) {
        if (triggerHashes_[i] != id)
            continue;
        const int state = static_cast<int>(i);
        // A trigger fired during its own one-shot restarts it and still returns to where the
        // animator was before the first one.
        if (return_ < 0 && current_ != state) {
            // Idle at 2.25 is remembered as that state and time. A second trigger, even for a
            // different one-shot, finds return_ set and leaves both alone, so the animator still
            // ends up in idle at 2.25.
            return_ = current_;
            returnTime_ = normalizedTime_;
        }
        Enter(state, 0.0f);
        return;
    }
}

void Animator::Awake() {
    Bind();
}

bool Animator::Ready() {
    if (Bind())
        return true;
    Debug::LogWarning("Animator on '" + gameObject()->name + "' has no controller");
    return false;
}

void Animator::OnEnable() {
    if (keepStateOnDisable || !Bind())
        return;
    // Parameters are restored as well as the state, since they feed the playing speed.
    for (std::size_t i = 0; i < floats_.size(); ++i)
        floats_[i] = bound_->floats[i].defaultValue;
    return_ = -1;
    if (!bound_->states.empty())
        Enter(bound_->defaultState >= 0 && bound_->defaultState < static_cast<int>(bound_->states.size())
                  ? bound_->defaultState
                  : 0,
              0.0f);
}

void Animator::Update() {
    if (!Bind() || current_ < 0)
        return;
    const AnimatorState& s = bound_->states[static_cast<std::size_t>(current_)];
    const float dt = unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    // A frame of 0.5 s at speed 1 in a 2 s state adds 0.25. A state of zero length never advances,
    // so a one-shot of that kind would not reach its end.
    if (s.length > 0.0f)
        normalizedTime_ += dt * StateSpeed(current_) / s.length;
    if (return_ >= 0 && normalizedTime_ >= 1.0f) {
        // The one-shot ends on its last pose, then hands back.
        normalizedTime_ = 1.0f;
        Pose();
        // The overshoot past 1 is dropped and the old state resumes exactly at its saved time.
        // return_ is cleared only after it has been used here.
        Enter(return_, returnTime_);
        return_ = -1;
    }
    Pose();
}

void Animator::Sample() {
    if (Bind() && current_ >= 0)
        Pose();
}

void Animator::Pose() {
    const AnimatorState& s = bound_->states[static_cast<std::size_t>(current_)];
    if (!s.clip)
        return;
    float t = normalizedTime_;
    // Looping keeps the fraction, so 2.25 becomes 0.25 and -0.25 becomes 0.75 when playing
    // backwards. Other states are held within 0..1.
    t = s.loop ? t - std::floor(t) : (t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    s.clip(*transform(), t);
}

} // namespace engine
