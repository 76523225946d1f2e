#pragma once
// The services' process-wide state (ad layer, ads controller flags, analytics buffer, session
// facts) goes back to that of a fresh process
// on every engine reset. Each service hooks this in on first use.
namespace services {

void HookResetOfSharedState();
// What the hook runs.
void ResetSharedState();

} // namespace services
