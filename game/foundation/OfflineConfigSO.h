#pragma once
// What a player earns while the game is closed, authored in content (Configs/Offline). The
// sculpture the player left on the current map goes on paying at `rate` of its resting income
// for the time away, counted from `minAway` seconds up to `capHours` hours.
class OfflineConfigSO {
public:
    // Off: no earnings and no welcome-back window, the game as it is without them.
    bool enabled = true;
    // Seconds away below which nothing is paid (a quick switch of apps is not an absence).
    float minAway = 300.0f;
    // The most hours of one absence that pay.
    float capHours = 8.0f;
    // The share of the resting income per second paid for each second away, 0 to 1.
    float rate = 0.25f;
    // Whether the welcome-back window offers to double the earnings for a rewarded video.
    bool doubleWithVideo = true;
};
