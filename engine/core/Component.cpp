/*
 * Passes a component's requests to the shared services that hold the state: enabling goes to the
 * World, routines to the scheduler and named timers to DelayedCalls. Starting a routine or timer
 * is refused once the component is being destroyed, while stopping and cancelling carry no such
 * test.
 */
#include "engine/core/Component.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/detail/DelayedCalls.h"
#include "engine/core/detail/RoutineScheduler.h"
#include "engine/core/detail/World.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return owner_ ? owner_->transform() : nullptr;
}

void Component::SetEnabled(bool value) {
    // A Transform ignores this switch.
    if (isTransform_)
        return;
    detail::World::Get().SetComponentEnabled(*this, value);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_ || !owner_->activeInHierarchy() || destroying_) {
        Debug::LogWarning("Routine couldn't be started because the object '" +
                          (owner_ ? owner_->name : std::string()) + "' is inactive");
        return {};
    }
    return detail::RoutineScheduler::Get().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    detail::RoutineScheduler::Get().Stop(handle);
}

void Component::StopAllRoutines() {
    detail::RoutineScheduler::Get().StopAll(*this);
}

void Component::Invoke(std::string_view key, float delaySeconds, SmallFunction<void()> fn) {
    if (destroying_ || !fn)
        return;
    // The due time is absolute: called at 10 s, a delay of 2 gives 12, and a delay of -1 counts as
    // 0 and gives 10.
    detail::DelayedCalls::Get().Invoke(*this, key, Time::Now() + std::max(0.0f, delaySeconds), std::move(fn));
}

void Component::CancelInvoke(std::string_view key) {
    detail::DelayedCalls::Get().Cancel(*this, key);
}

void Component::CancelInvoke() {
    detail::DelayedCalls::Get().CancelAll(*this);
}

bool Component::IsInvoking(std::string_view key) const {
    return detail::DelayedCalls::Get().IsPending(*this, key);
}

} // namespace engine
