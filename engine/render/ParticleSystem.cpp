/*
 * Emits, ages and moves particles held in eight parallel arrays, which must grow, shrink and swap
 * together. PlaySelf starts a cycle, Update passes the frame time to Simulate, and Simulate first
 * emits through EmitOne, then steps the particles, including those just born. Three flags carry
 * the state: emitting_ covers the cycle, playing_ lasts until the particles are gone, and paused_
 * freezes both. Awake has to seed the generator before random numbers are drawn, because the
 * xorshift state stays at zero once it is zero.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kGravity = 9.81f;

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
} // namespace

float ParticleSystem::Random01() {
    // xorshift64*: each system draws its own numbers, so effects never disturb the game's.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 bits divided by 2^24 give a value from 0 up to but not including 1, which a float
    // holds exactly.
    return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / 16777216.0f;
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren)
        return {this};
    return GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Awake() {
    std::uint64_t seed = randomSeed ? randomSeed : GetInstanceID();
    seed = (seed + 0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
    // Zero is the one state the generator can never leave.
    rng_ = seed ? seed : 1;
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake)
        PlaySelf();
}

void ParticleSystem::OnDisable() {
    Clear(false);
    // Clear leaves playing_ set while the system is emitting, so the flags are dropped here
    // explicitly.
    playing_ = paused_ = emitting_ = false;
    time_ = 0;
}

void ParticleSystem::PlaySelf() {
    // Playing a paused system only resumes it: the cycle time, the remaining delay and the
    // particles stay as they were.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_ && emitting_)
        return;
    // Reached also by a stopped system whose last particles are still alive; they are kept while a
    // new cycle begins.
    playing_ = emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
    delayLeft_ = main.startDelay.Lerp(Random01());
    // Reserving for the full limit up front keeps emission from reallocating. The capacity of
    // positions_ stands for all eight arrays.
    const auto capacity = static_cast<std::size_t>(std::max(0, main.maxParticles));
    if (positions_.capacity() < capacity) {
        positions_.reserve(capacity);
        velocities_.reserve(capacity);
        startColors_.reserve(capacity);
        colors_.reserve(capacity);
        startSizes_.reserve(capacity);
        sizes_.reserve(capacity);
        ages_.reserve(capacity);
        lifetimes_.reserve(capacity);
    }
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren))
        if (ps->isActiveAndEnabled() || ps == this)
            ps->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* ps : Family(withChildren)) {
        ps->emitting_ = false;
        ps->paused_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear)
            ps->Clear(false);
        // With particles left, playing_ stays true so that Simulate can age them out; it clears
        // the flag after the last one dies.
        if (ps->positions_.empty())
            ps->playing_ = false;
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren))
        if (ps->playing_)
            ps->paused_ = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) {
        ps->positions_.clear();
        ps->velocities_.clear();
        ps->startColors_.clear();
        ps->colors_.clear();
        ps->startSizes_.clear();
        ps->sizes_.clear();
        ps->ages_.clear();
        ps->lifetimes_.clear();
        if (!ps->emitting_)
            ps->playing_ = false;
    }
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
    // Makes Simulate advance these particles even if no cycle was started. emitting_ is left
    // alone, so no timed emission begins.
    if (!positions_.empty())
        playing_ = true;
}

void ParticleSystem::EmitOne() {
    // Random numbers are drawn in a fixed order below, with the colour's draw last and only for a
    // range. Reordering them changes what a given randomSeed produces.
    if (static_cast<int>(positions_.size()) >= main.maxParticles)
        return;
    Vector3 p(0), d(0, 1, 0);
    if (shape.enabled) {
        // With radius 2 and thickness 0.25, r falls between 1.5 and 2. The draw is uniform in
        // distance, not in volume, so a full sphere is denser near its centre.
        const float r = shape.radius * (1.0f - Mathf::Clamp01(shape.radiusThickness) * Random01());
        const float u = Random01(), v = Random01();
        switch (shape.shapeType) {
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            // A uniform height z and a uniform turn phi spread directions evenly over the sphere:
            // u = 0.75 gives z = 0.5 and a ring of radius 0.866. The max guards the square root
            // against rounding below zero.
            const float z = 2.0f * u - 1.0f, phi = 2.0f * Mathf::PI * v,
                        s = std::sqrt(std::max(0.0f, 1.0f - z * z));
            d = Vector3(s * std::cos(phi), z, s * std::sin(phi));
            if (shape.shapeType == ParticleShape::Hemisphere)
                d.y = std::fabs(d.y);
            p = d * r;
            break;
        }
        case ParticleShape::Circle: {
            const float theta = 2.0f * Mathf::PI * u;
            d = Vector3(std::cos(theta), 0, std::sin(theta));
            p = d * r;
            break;
        }
        case ParticleShape::Cone: {
            const float theta = 2.0f * Mathf::PI * u;
            const Vector3 radial(std::cos(theta), 0, std::sin(theta));
            p = radial * r;
            // Particles born at the rim lean by the full angle and those at the centre go straight
            // up: at 45 degrees, a share of 0.5 tilts by about 27. With no radius, v supplies the
            // share so that a point source still spreads.
            const float share = shape.radius > 0.0f ? r / shape.radius : v;
            d = glm::normalize(Vector3(0, 1, 0) + radial * (std::tan(shape.angle * Mathf::Deg2Rad) * share));
            break;
        }
        }
    }
    const float speed = main.startSpeed.Lerp(Random01());
    // The lower limit keeps the division of age by lifetime in Simulate defined.
    const float life = std::max(1e-4f, main.startLifetime.Lerp(Random01()));
    float size = main.startSize.Lerp(Random01());
    const Color color = main.startColor.IsConstant()
                            ? main.startColor.min
                            : Color::Lerp(main.startColor.min, main.startColor.max, Random01());
    Vector3 velocity = d * speed;
    // World particles are not drawn through the object's matrix, so its placement and scale are
    // applied once, at birth. Size is a single number and takes the largest axis scale.
    if (main.simulationSpace == SimulationSpace::World) {
        Transform* t = transform();
        const Vector3 scale = glm::abs(t->lossyScale());
        p = t->TransformPoint(p);
        velocity = t->TransformDirection(velocity);
        size *= std::max(scale.x, std::max(scale.y, scale.z));
    }
    positions_.push_back(p);
    velocities_.push_back(velocity);
    startColors_.push_back(color);
    colors_.push_back(color);
    startSizes_.push_back(size);
    sizes_.push_back(size);
    ages_.push_back(0.0f);
    lifetimes_.push_back(life);
}

void ParticleSystem::Update() {
    Simulate(main.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void ParticleSystem::Simulate(float dt) {
    if (!playing_ || paused_ || dt < 0.0f)
        return;
    if (emitting_) {
        float step = dt;
        if (delayLeft_ > 0.0f) {
            // The part of the frame left after the delay still emits: a delay of 0.3 and a step of
            // 0.5 leave 0.2.
            delayLeft_ -= step;
            step = delayLeft_ > 0.0f ? 0.0f : -delayLeft_;
            delayLeft_ = std::max(0.0f, delayLeft_);
        }
        // Without this exit a looping system would never use up its step, since each cycle would
        // advance by nothing.
        if (main.duration <= 0.0f) {
            emitting_ = false;
            step = 0;
        }
        // A long frame may cross the end of a cycle: run each cycle's share of it in turn.
        while (step > 0.0f && emitting_) {
            const float advance = std::min(step, main.duration - time_);
            const float end = time_ + advance;
            if (emission.enabled) {
                // Fractions carry over between frames: a rate of 10 over 0.016 s adds 0.16, so the
                // first particle comes on the seventh frame, with 0.12 left.
                emitCarry_ += emission.rateOverTime * advance;
                const int n = static_cast<int>(emitCarry_);
                emitCarry_ -= static_cast<float>(n);
                for (int i = 0; i < n; ++i)
                    EmitOne();
                for (const Burst& b : emission.bursts)
                    if (b.time >= time_ && b.time < end)
                        for (int i = 0; i < b.count; ++i)
                            EmitOne();
            }
            time_ = end;
            step -= advance;
            // The tolerance absorbs rounding that could leave the time just short of the cycle's
            // end.
            if (time_ >= main.duration - 1e-6f) {
                if (main.loop) {
                    time_ = 0;
                } else {
                    time_ = main.duration;
                    emitting_ = false;
                }
            }
        }
    }

    Vector3 gravity(0, -kGravity * main.gravityModifier, 0);
    // Local velocities are in the object's axes, so world-down is converted again on each call to
    // follow its rotation.
    if (main.simulationSpace == SimulationSpace::Local && main.gravityModifier != 0.0f)
        gravity = transform()->InverseTransformDirection(gravity);
    for (std::size_t i = 0; i < positions_.size();) {
        ages_[i] += dt;
        if (ages_[i] >= lifetimes_[i]) {
            // Order does not matter to the renderer: swap the last one in.
            const std::size_t last = positions_.size() - 1;
            positions_[i] = positions_[last];
            velocities_[i] = velocities_[last];
            startColors_[i] = startColors_[last];
            colors_[i] = colors_[last];
            startSizes_[i] = startSizes_[last];
            sizes_[i] = sizes_[last];
            ages_[i] = ages_[last];
            lifetimes_[i] = lifetimes_[last];
            positions_.pop_back();
            velocities_.pop_back();
            startColors_.pop_back();
            colors_.pop_back();
            startSizes_.pop_back();
            sizes_.pop_back();
            ages_.pop_back();
            lifetimes_.pop_back();
            // i is not advanced, because the particle swapped into this slot has not been stepped
            // yet.
            continue;
        }
        velocities_[i] += gravity * dt;
        positions_[i] += velocities_[i] * dt;
        // Colour and size are computed from the start values, so nothing accumulates: with a size
        // end of 0, a particle a quarter through its life has 0.75 of its start size.
        const float f = ages_[i] / lifetimes_[i];
        colors_[i] = colorOverLifetime.enabled
                         ? Multiply(startColors_[i], Color::Lerp(Color::white(), colorOverLifetime.end, f))
                         : startColors_[i];
        sizes_[i] = sizeOverLifetime.enabled ? startSizes_[i] * (1.0f + (sizeOverLifetime.end - 1.0f) * f)
                                             : startSizes_[i];
        ++i;
    }
    if (!emitting_ && positions_.empty())
        playing_ = false;
}

Matrix4x4 ParticleSystem::simulationToWorld() const {
    return main.simulationSpace == SimulationSpace::World ? Matrix4x4(1.0f)
                                                          : transform()->localToWorldMatrix();
}

} // namespace engine
