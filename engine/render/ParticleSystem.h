#pragma once
// ParticleSystem: a small CPU simulation of particles for the renderer to draw as camera-
// facing quads. The modules follow the usual split: `main` (duration, looping, start values),
// `emission` (rate and bursts), `shape` (where particles are born), and over-lifetime colour
// and size.
//
// Timeline: Play starts a cycle of `main.duration` seconds after `main.startDelay`; emission
// runs during the cycle (and the next ones when looping). A system that stops emitting stays
// playing until its last particle dies. The simulation advances in the component's Update.
// Deactivating the object stops and clears it, so a pooled effect comes back empty; with
// playOnAwake it starts again when activated.
//
// The particles are parallel arrays of particleCount() entries. In local simulation space
// positions are in the object's space (draw them through simulationToWorld()); in world space
// they are world points and simulationToWorld() is the identity.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/detail/LiveList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A constant, or a value picked uniformly between two constants for every particle.
struct MinMaxFloat {
    float min = 0, max = 0;
    MinMaxFloat(float v = 0) : min(v), max(v) {}
    MinMaxFloat(float a, float b) : min(a), max(b) {}
    float Lerp(float t) const { return min + (max - min) * t; }
};

struct MinMaxColor {
    Color min = Color::white(), max = Color::white();
    MinMaxColor(const Color& c = Color::white()) : min(c), max(c) {}
    MinMaxColor(const Color& a, const Color& b) : min(a), max(b) {}
    bool IsConstant() const { return min == max; }
};

enum class ParticleShape { Sphere, Hemisphere, Circle, Cone };
enum class SimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        MinMaxFloat startDelay = 0.0f;
        MinMaxFloat startLifetime = 5.0f;
        MinMaxFloat startSpeed = 5.0f;
        MinMaxFloat startSize = 1.0f;
        MinMaxColor startColor = Color::white();
        // Multiplies standard gravity (9.81 down).
        float gravityModifier = 0.0f;
        int maxParticles = 1000;
        SimulationSpace simulationSpace = SimulationSpace::Local;
        bool useUnscaledTime = false;
    };
    struct Burst {
        float time = 0; // seconds into the cycle
        int count = 10;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f; // particles per second
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleShape shapeType = ParticleShape::Cone;
        float radius = 1.0f;
        // 1 emits from the whole volume (or disc), 0 from its edge only.
        float radiusThickness = 1.0f;
        // Cone only: how far the directions spread from straight up, in degrees.
        float angle = 25.0f;
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        // Multiplies the start colour, reached at the end of a particle's life (white at birth).
        Color end = Color(1, 1, 1, 0);
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float end = 0.0f; // multiplier of the start size at the end of life
    };
    struct RendererModule {
        BlendMode blend = BlendMode::Transparent;
        std::string texture;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    RendererModule renderer;
    // Fixes the random numbers of this system; 0 derives them from the object.
    std::uint32_t randomSeed = 0;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits at once, playing or not (up to maxParticles).
    void Emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && !paused_ && emitting_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    // Seconds into the current cycle.
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(positions_.size()); }

    const std::vector<Vector3>& positions() const { return positions_; }
    const std::vector<Vector3>& velocities() const { return velocities_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<float>& sizes() const { return sizes_; }
    const std::vector<float>& ages() const { return ages_; }
    const std::vector<float>& lifetimes() const { return lifetimes_; }
    Matrix4x4 simulationToWorld() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Advances the simulation by `dt` seconds as a frame would.
    void Simulate(float dt);

    // Every particle system in existence, in creation order, playing or not.
    static const std::vector<ParticleSystem*>& allParticleSystems() {
        return detail::LiveList<ParticleSystem>::Items();
    }

private:
    detail::LiveList<ParticleSystem> listed_{this};
    void PlaySelf();
    void EmitOne();
    float Random01();
    std::vector<ParticleSystem*> Family(bool withChildren);

    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float delayLeft_ = 0;
    float emitCarry_ = 0;
    std::uint64_t rng_ = 0;
    std::vector<Vector3> positions_, velocities_;
    std::vector<Color> startColors_, colors_;
    std::vector<float> startSizes_, sizes_, ages_, lifetimes_;
};

} // namespace engine
