#pragma once
// The game's economy events for the analytics service. Events raised before the ad layer has
// reported ready (or the loader has given up waiting for it) wait in a buffer of ten and are
// sent, oldest first, the moment it does. The state is process-wide, so it outlives scene
// changes.
#include "engine/core/Component.h"
#include "game/services/AnalyticsEventItem.h"
#include "game/services/AnalyticsEventsBuffer.h"

#include <cstdint>
#include <string>
#include <string_view>

class AnalyticsEvents : public engine::Component {
public:
    static constexpr std::string_view SCULPTURE_PURCHASED = "sculpture_purchased";
    static constexpr std::string_view PART_PURCHASED = "part_purchased";
    static constexpr std::string_view INCOME_UPGRADED = "income_upgraded";
    static constexpr std::string_view PARTS_MERGED = "parts_merged";
    static constexpr std::string_view OFFLINE_COLLECTED = "offline_collected";

    // A locked map was bought and entered.
    static void SculpturePurchased();
    // The upgrade bought with coins, with its level after the purchase.
    static void PartPurchased(std::int32_t num);
    static void IncomeUpgarded(std::int32_t num);
    static void PartsMerged(std::int32_t level);
    // The coins earned away were collected: the coins paid ("amount", decimal text, as they can
    // pass a 32-bit integer), the seconds away ("away") and whether a video doubled them
    // ("doubled", 1 or 0).
    static void OfflineEarningsCollected(std::uint64_t amount, std::int64_t awaySeconds, bool doubled);

    static bool IsReady() { return _isReady; }
    // The ad layer is not coming (the loader stopped waiting for it): the events go out now
    // instead of waiting for it for ever, ten at most kept.
    static void StopWaitingForAdLayer();
    static void SendReportEvent(std::string_view message);
    static void SendReportEvent(std::string_view message, const AnalyticsProperties& properties);

    // The buffer of events waiting for readiness.
    static AnalyticsEventsBuffer& EventsBuffer();
    // Back to the state of a fresh process (engine reset).
    static void ResetSharedState();

    void Start() override;
    void OnDisable() override;

private:
    static void OnReady();
    static void SendUpgradeEvent(std::string_view message, std::int32_t level);
    void OnReadyHandler();
    // The current level's sculpture, as the events name it.
    static std::string SculptureName();

    bool _subscribed = false;
    static inline bool _isReady = false;
};
