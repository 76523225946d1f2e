#pragma once
// The renderer showcase (--showcase): one scene that uses every feature of the renderer, for
// looking at it until the game's scenes exist and for the on-screen tests. A sculpture of lit,
// coloured solids on a pedestal, a band ring held by two pillars, sparkles and dust, and an
// interface with a rich-text title, every icon, a radial dial, a bar and a button whose label
// counts its clicks.
#include "engine/core/Math.h"

namespace showcase {
inline constexpr const char* kButton = "ShowcaseButton";
inline constexpr const char* kLabel = "ShowcaseLabel";
inline constexpr const char* kTitle = "ShowcaseTitle";
inline constexpr const char* kDial = "ShowcaseDial";
inline constexpr const char* kRing = "ShowcaseRing";
inline constexpr const char* kLabelText = "Tap me";

inline constexpr float kRingRadius = 1.5f;
inline constexpr float kRingHeight = 1.6f;
inline constexpr float kRingWidth = 0.42f;
inline constexpr engine::Color kRingColor{1.0f, 0.55f, 0.15f};
inline constexpr engine::Color kButtonColor{0.16f, 0.5f, 0.95f};
inline constexpr engine::Color kLabelColor{1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kSky{0.55f, 0.75f, 0.95f};

// Builds the scene into the running world (a camera, the sculpture, a canvas).
void Build();

} // namespace showcase
