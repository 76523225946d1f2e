#include "game/services/AnalyticsEvents.h"

#include "engine/analytics/AnalyticsClient.h"
#include "game/foundation/Saves.h"
#include "game/foundation/SculptureType.h"
#include "game/services/AdvertisementManager.h"

#include <algorithm>
#include <cstdint>

using OrvikSDK::Internal::Advertisement::AdvertisementManager;

namespace {
constexpr int kBufferSize = 10;
}

AnalyticsEventsBuffer& AnalyticsEvents::EventsBuffer() {
    static AnalyticsEventsBuffer buffer(kBufferSize);
    return buffer;
}

void AnalyticsEvents::ResetSharedState() {
    _isReady = false;
    EventsBuffer().Items.clear();
}

std::string AnalyticsEvents::SculptureName() {
    // The level index is cast straight to the enum, so the names are right only while the
    // enumerators keep the order of the levels.
    return Utils::ToString(static_cast<Utils::SculptureType>(Tovalin::Saves::Saves::Level()));
}

void AnalyticsEvents::SculpturePurchased() {
    AnalyticsProperties properties;
    properties.Set("sculpture", SculptureName());
    SendReportEvent(SCULPTURE_PURCHASED, properties);
}

void AnalyticsEvents::PartPurchased(std::int32_t num) {
    SendUpgradeEvent(PART_PURCHASED, num);
}

void AnalyticsEvents::IncomeUpgarded(std::int32_t num) {
    SendUpgradeEvent(INCOME_UPGRADED, num);
}

void AnalyticsEvents::PartsMerged(std::int32_t level) {
    SendUpgradeEvent(PARTS_MERGED, level);
}

void AnalyticsEvents::OfflineEarningsCollected(std::uint64_t amount, std::int64_t awaySeconds, bool doubled) {
    AnalyticsProperties properties;
    properties.Set("sculpture", SculptureName());
    properties.Set("amount", std::to_string(amount));
    properties.Set("away", static_cast<std::int32_t>(std::clamp<std::int64_t>(awaySeconds, 0, INT32_MAX)));
    properties.Set("doubled", doubled ? 1 : 0);
    SendReportEvent(OFFLINE_COLLECTED, properties);
}

void AnalyticsEvents::SendUpgradeEvent(std::string_view message, std::int32_t level) {
    AnalyticsProperties properties;
    properties.Set("sculpture", SculptureName());
    properties.Set("level", level);
    SendReportEvent(message, properties);
}

void AnalyticsEvents::SendReportEvent(std::string_view message) {
    if (_isReady)
        engine::analytics::AnalyticsClient::Instance().ReportEvent(message);
    else
        EventsBuffer().AddItem(std::string(message));
}

void AnalyticsEvents::SendReportEvent(std::string_view message, const AnalyticsProperties& properties) {
    if (_isReady)
        engine::analytics::AnalyticsClient::Instance().ReportEvent(message, properties);
    else
        EventsBuffer().AddItem(std::string(message), properties);
}

void AnalyticsEvents::StopWaitingForAdLayer() {
    OnReady();
}

void AnalyticsEvents::Start() {
    if (AdvertisementManager::IsInitialized || _isReady) {
        OnReady();
    } else {
        AdvertisementManager::OnInitialized.Add(this, &AnalyticsEvents::OnReadyHandler);
        _subscribed = true;
    }
}

void AnalyticsEvents::OnDisable() {
    // When Start found the ad layer ready it never subscribed, so there is nothing to remove.
    if (_subscribed)
        AdvertisementManager::OnInitialized.Remove(this, &AnalyticsEvents::OnReadyHandler);
    _subscribed = false;
}

void AnalyticsEvents::OnReadyHandler() {
    OnReady();
}

void AnalyticsEvents::OnReady() {
    // The flag must go up before the drain. Otherwise SendReportEvent would put each removed item
    // back into the buffer and the loop would never end.
    _isReady = true;
    AnalyticsEventsBuffer& buffer = EventsBuffer();
    while (auto item = buffer.RemoveItem()) {
        if (item->Properties)
            SendReportEvent(item->Message, *item->Properties);
        else
            SendReportEvent(item->Message);
    }
}
