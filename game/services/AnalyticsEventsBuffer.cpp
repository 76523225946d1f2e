/*
 * A first-in, first-out queue: both message overloads build an item and pass it to the one AddItem
 * that checks the limit, and RemoveItem takes from the front.
 */
#include "game/services/AnalyticsEventsBuffer.h"

AnalyticsEventsBuffer::AnalyticsEventsBuffer(int maxSize) : MaxSize(maxSize) {}

void AnalyticsEventsBuffer::AddItem(AnalyticsEventItem item) {
    // With MaxSize 10, the tenth item finds a size of 9 and enters; the eleventh finds 10 and is
    // dropped.
    if (CurrentSize() >= MaxSize)
        return;
    Items.push_back(std::move(item));
}

void AnalyticsEventsBuffer::AddItem(std::string message) {
    AddItem(AnalyticsEventItem{std::move(message), std::nullopt});
}

void AnalyticsEventsBuffer::AddItem(std::string message, AnalyticsProperties properties) {
    AddItem(AnalyticsEventItem{std::move(message), std::move(properties)});
}

std::optional<AnalyticsEventItem> AnalyticsEventsBuffer::RemoveItem() {
    if (Items.empty())
        return std::nullopt;
    AnalyticsEventItem item = std::move(Items.front());
    Items.pop_front();
    return item;
}
