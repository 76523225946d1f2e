#pragma once
// A marker carried by some effect templates; it does nothing.
#include "engine/core/Component.h"

class PEDestoryTimed : public engine::Component {};
