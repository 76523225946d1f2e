#pragma once
// Where a platform that asks for tracking permission would ask. This one neither asks nor
// reads a permission.
#include "engine/core/Component.h"

namespace OrvikSDK::Internal::Tools {

class AppTrackingTransparencyHandler : public engine::Component {};

} // namespace OrvikSDK::Internal::Tools
