#pragma once
// A bounded queue of analytics events, oldest first. Adding to a full buffer drops the new item
// and keeps the held ones.
#include "game/services/AnalyticsEventItem.h"

#include <deque>
#include <optional>
#include <string>

class AnalyticsEventsBuffer {
public:
    explicit AnalyticsEventsBuffer(int maxSize);

    std::deque<AnalyticsEventItem> Items;
    int MaxSize = 0;
    int CurrentSize() const { return static_cast<int>(Items.size()); }

    void AddItem(AnalyticsEventItem item);
    void AddItem(std::string message);
    void AddItem(std::string message, AnalyticsProperties properties);
    // The oldest item, removed; nothing when empty.
    std::optional<AnalyticsEventItem> RemoveItem();
};
