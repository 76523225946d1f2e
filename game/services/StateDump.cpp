#include "game/services/StateDump.h"

#include "engine/core/Automation.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

} // namespace

void StateDump::Register() {}
