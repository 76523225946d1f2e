#pragma once
// One analytics event waiting to be sent.
#include "engine/analytics/AnalyticsClient.h"

#include <optional>
#include <string>

using AnalyticsProperties = engine::analytics::Properties;

class AnalyticsEventItem {
public:
    // The event name.
    std::string Message;
    // Absent for an event sent without a map.
    std::optional<AnalyticsProperties> Properties;
};
