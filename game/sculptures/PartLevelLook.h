#pragma once
// How a part of a given level looks beyond its colour: the higher the level, the grander the
// part. Authored per part template, one entry per level (entry L - 1 for level L); the
// sculpture shows a part's entry whenever it colours the part for its level.
struct PartLevelLook {
    // Thickness, times the template's own: a ring's band, a tentacle's girth.
    float girth = 1.0f;
    // A ring's band width, and the size of its posts, times the template's own.
    float width = 1.0f;
    float posts = 1.0f;
    // The surface's finish (Material::metallic) and the glow of its own colour (Material::glow).
    float metallic = 0.0f;
    float glow = 0.0f;
    // A tentacle: darker bands along it, one every this many segments (0: none), and the glow of
    // its tip, the last segment.
    int bands = 0;
    float tipGlow = 0.0f;
};
