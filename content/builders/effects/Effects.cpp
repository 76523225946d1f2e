/*
 * Turns effect JSON files into particle-system templates, and the effect list into the data that
 * pairs effect names with those templates. RegisterEffect parses a file once into specs and
 * registers a builder that copies them into components whenever the template is built. Register
 * must run effects first and the list second, because the list looks its templates up by path. The
 * list lives in one module-wide object that ParticlesList hands out by reference. Bad content is
 * reported while registering, with the file and field, not when an effect is first played.
 */
#include "content/builders/effects/Effects.h"

#include "content/builders/ConfigAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/ParticleSystem.h"
#include "game/presentation/ParticlesDataSO.h"

#include <memory>

namespace content::effects {

namespace {

// Filled by ReadParticlesList. The game scene keeps a pointer to this object, so a repeated
// Register replaces its contents but leaves its address valid.
ParticlesDataSO g_particles;

// One parsed entry of "systems". The position is applied to child systems only; the first system
// sits on the root, which is placed by whoever plays the effect.
struct SystemSpec {
    engine::Vector3 position{0.0f, 0.0f, 0.0f};
    engine::ParticleSystem::MainModule main;
    engine::ParticleSystem::EmissionModule emission;
    engine::ParticleSystem::ShapeModule shape;
    engine::ParticleSystem::ColorOverLifetimeModule colorOverLifetime;
    engine::ParticleSystem::SizeOverLifetimeModule sizeOverLifetime;
    engine::ParticleSystem::RendererModule renderer;
};

// Reads a value that may be fixed or a range: 4 gives MinMaxFloat(4), and {"min": 0.6, "max": 1.1}
// gives MinMaxFloat(0.6, 1.1). When the name is absent, out keeps the default it came with.
void Range(const JsonFields& f, std::string_view name, engine::MinMaxFloat& out) {
    if (f.IsObject(name)) {
        const JsonFields range = f.Object(name);
        out = engine::MinMaxFloat(range.Float("min"), range.Float("max"));
    } else if (f.Has(name)) {
        out = engine::MinMaxFloat(f.Float(name));
    }
}

// Maps a text field to an enum value by exact, case-sensitive match. Nothing is returned after the
// loop, so FailAt has to throw. Callers test Has first where the field is optional.
template <class E>
E Choice(const JsonFields& f, std::string_view name,
         std::initializer_list<std::pair<const char*, E>> options) {
    const std::string value = f.String(name);
    std::string known;
    for (const auto& [text, e] : options) {
        if (value == text)
            return e;
        // Builds the quoted list for the error message: the first name gets only an opening quote,
        // later ones a comma before it, as in "Opaque", "Transparent", "Additive".
        known += known.empty() ? "\"" : ", \"";
        known += std::string(text) + "\"";
    }
    f.FailAt(name, "expected one of " + known + ", found \"" + value + "\"");
}

SystemSpec ReadSystem(const JsonFields& f) {
    SystemSpec s;
    // No field of the file can change playOnAwake, whereas loop below is just a default that
    // "main" may override.
    s.main.playOnAwake = false;
    s.main.loop = false;
    if (f.Has("position"))
        s.position = f.Vec3("position");
    if (f.Has("main")) {
        const JsonFields m = f.Object("main");
        s.main.duration = m.Float("duration", s.main.duration);
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // durations.
        if (!(s.main.duration > 0.0f))
            m.FailAt("duration", "must be above 0");
        s.main.loop = m.Bool("loop", s.main.loop);
        Range(m, "startDelay", s.main.startDelay);
        Range(m, "startLifetime", s.main.startLifetime);
        Range(m, "startSpeed", s.main.startSpeed);
        Range(m, "startSize", s.main.startSize);
        // The object form is tested first, since Has would also be true for it. Any other form,
        // such as "#ffd75e" or [1, 1, 1, 0], is read as a single colour.
        if (m.IsObject("startColor")) {
            const JsonFields c = m.Object("startColor");
            s.main.startColor = engine::MinMaxColor(c.Rgba("min"), c.Rgba("max"));
        } else if (m.Has("startColor")) {
            s.main.startColor = engine::MinMaxColor(m.Rgba("startColor"));
        }
        s.main.gravityModifier = m.Float("gravityModifier", s.main.gravityModifier);
        s.main.maxParticles = m.Int("maxParticles", s.main.maxParticles);
        if (m.Has("simulationSpace"))
            s.main.simulationSpace = Choice(m, "simulationSpace",
                                            {std::pair{"Local", engine::SimulationSpace::Local},
                                             std::pair{"World", engine::SimulationSpace::World}});
    }
    if (f.Has("emission")) {
        const JsonFields e = f.Object("emission");
        s.emission.rateOverTime = e.Float("rateOverTime", s.emission.rateOverTime);
        // Bursts present in the file replace the whole default list; they are not appended to it.
        if (e.Has("bursts"))
            s.emission.bursts = e.ObjectList("bursts", 0, [](const JsonFields& b) {
                return engine::ParticleSystem::Burst{b.Float("time"), b.Int("count")};
            });
    }
    if (f.Has("shape")) {
        const JsonFields sh = f.Object("shape");
        if (sh.Has("shapeType"))
            s.shape.shapeType = Choice(sh, "shapeType",
                                       {std::pair{"Sphere", engine::ParticleShape::Sphere},
                                        std::pair{"Hemisphere", engine::ParticleShape::Hemisphere},
                                        std::pair{"Circle", engine::ParticleShape::Circle},
                                        std::pair{"Cone", engine::ParticleShape::Cone}});
        s.shape.radius = sh.Float("radius", s.shape.radius);
        s.shape.radiusThickness = sh.Float("radiusThickness", s.shape.radiusThickness);
        s.shape.angle = sh.Float("angle", s.shape.angle);
    }
    if (f.Has("colorOverLifetime")) {
        // The mere presence of the object switches the module on, so "end" is read without a
        // fallback. sizeOverLifetime works the same way.
        s.colorOverLifetime.enabled = true;
        s.colorOverLifetime.end = f.Object("colorOverLifetime").Rgba("end");
    }
    if (f.Has("sizeOverLifetime")) {
        s.sizeOverLifetime.enabled = true;
        s.sizeOverLifetime.end = f.Object("sizeOverLifetime").Float("end");
    }
    if (f.Has("renderer")) {
        const JsonFields r = f.Object("renderer");
        if (r.Has("blend"))
            s.renderer.blend = Choice(r, "blend",
                                      {std::pair{"Opaque", engine::BlendMode::Opaque},
                                       std::pair{"Transparent", engine::BlendMode::Transparent},
                                       std::pair{"Additive", engine::BlendMode::Additive}});
        if (r.Has("texture"))
            s.renderer.texture = r.String("texture");
    }
    return s;
}

// Copies the modules, so each built instance can change its own without touching the shared spec.
// The position is left to the caller.
void AddSystem(engine::GameObject& object, const SystemSpec& spec) {
    auto* system = object.AddComponent<engine::ParticleSystem>();
    system->main = spec.main;
    system->emission = spec.emission;
    system->shape = spec.shape;
    system->colorOverLifetime = spec.colorOverLifetime;
    system->sizeOverLifetime = spec.sizeOverLifetime;
    system->renderer = spec.renderer;
}

// The new list is assigned only after each entry has been read; if one fails, the exception leaves
// the previous list in place.
void ReadParticlesList(const std::string& file) {
    const Json json = ReadJsonFile(file);
    const JsonFields fields(json, file);
    g_particles.particlesData = fields.ObjectList("particlesData", 0, [](const JsonFields& f) {
        ParticleData data;
        const std::string name = f.String("particleName");
        const auto parsed = ParticlesFromName(name);
        if (!parsed)
            f.FailAt("particleName", "no effect is named \"" + name + "\"");
        data.particleName = *parsed;
        const std::string path = f.String("particleObj");
        // The entry stores the template found at this moment. A template registered later under
        // the same path is not picked up until the list is read again.
        data.particleObj = engine::Templates::Find(path);
        if (!data.particleObj)
            f.FailAt("particleObj", "no effect template is registered at \"" + path + "\"");
        data.scale = f.Float("scale");
        data.offset = f.Vec3("offset");
        return data;
    });
}

} // namespace

// The optional extra is kept with the template and runs at each build, not once at registration.
const engine::Template* RegisterEffect(const std::string& path, EffectExtra extra) {
    const std::string file = ConfigAssets::FileOf(path);
    const Json json = ReadJsonFile(file);
    const JsonFields fields(json, file);
    // The specs are shared through a pointer because the builder outlives this call and may be
    // copied. The builder calls front() unchecked, so the list must hold at least one system.
    auto systems =
        std::make_shared<const std::vector<SystemSpec>>(fields.ObjectList("systems", 1, ReadSystem));
    return engine::Templates::Register(path, [systems, extra](engine::GameObject& root) {
        AddSystem(root, systems->front());
        // Starts at 1 because system 0 is already on the root; a file with three systems yields
        // the children System_1 and System_2.
        for (std::size_t i = 1; i < systems->size(); ++i) {
            const SystemSpec& spec = (*systems)[i];
            engine::GameObject* child =
                engine::GameObject::Create("System_" + std::to_string(i), root.transform());
            child->transform()->SetLocalPosition(spec.position);
            AddSystem(*child, spec);
        }
        // An empty function tests false and is skipped. Running last lets the extra find the
        // finished systems and children.
        if (extra)
            extra(root);
    });
}

// Any further effect named in the list has to be registered before the list is read, or its path
// will not resolve.
void Register() {
    RegisterEffect("Effects/RingsBaseUpgrade");
    ReadParticlesList(ConfigAssets::FileOf(kParticlesListPath));
}

const ParticlesDataSO& ParticlesList() {
    return g_particles;
}

} // namespace content::effects
