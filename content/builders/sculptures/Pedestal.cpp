#include "content/builders/sculptures/Pedestal.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <map>
#include <memory>

namespace content::sculptures {

namespace {

// The bases registered since the content was last registered, by path.
std::map<std::string, const engine::Template*>& Registered() {
    static std::map<std::string, const engine::Template*> registered;
    return registered;
}

enum class Shape { Cylinder, Sphere, Cube };

struct Piece {
    Shape shape = Shape::Cylinder;
    engine::Vector3 size{1.0f, 1.0f, 1.0f}; // cylinder: radius, height, -; sphere: radius; cube: size
    engine::Vector3 position{0.0f, 0.0f, 0.0f};
    engine::Color color = engine::Color::white();
    engine::Color emission = engine::Color::black();
};

struct Collider {
    bool present = false;
    int layer = 0;
    bool trigger = false;
    Piece shape;
};

struct Spec {
    std::vector<Piece> pieces;
    Collider collider;
    float upgradeBounce = 0.15f;
};

constexpr float kUpgradeLength = 0.45f;

Shape ReadShape(const JsonFields& f) {
    const std::string name = f.String("shape");
    if (name == "cylinder")
        return Shape::Cylinder;
    if (name == "sphere")
        return Shape::Sphere;
    if (name == "cube")
        return Shape::Cube;
    f.FailAt("shape", "expected \"cylinder\", \"sphere\" or \"cube\", found \"" + name + "\"");
}

float Positive(const JsonFields& f, std::string_view name) {
    const float value = f.Float(name);
    if (!(value > 0.0f))
        f.FailAt(name, "must be above 0, found " + std::to_string(value));
    return value;
}

void ReadSize(const JsonFields& f, Piece& piece) {
    switch (piece.shape) {
    case Shape::Cylinder:
        piece.size = {Positive(f, "radius"), Positive(f, "height"), 0.0f};
        break;
    case Shape::Sphere:
        piece.size = {Positive(f, "radius"), 0.0f, 0.0f};
        break;
    case Shape::Cube:
        piece.size = f.Vec3("size");
        if (!(piece.size.x > 0 && piece.size.y > 0 && piece.size.z > 0))
            f.FailAt("size", "every side must be above 0");
        break;
    }
}

Piece ReadPiece(const JsonFields& f) {
    Piece piece;
    piece.shape = ReadShape(f);
    ReadSize(f, piece);
    if (f.Has("position"))
        piece.position = f.Vec3("position");
    piece.color = f.Rgba("color");
    if (f.Has("emission"))
        piece.emission = f.Rgba("emission");
    return piece;
}

Spec ReadSpec(const JsonFields& f) {
    Spec spec;
    spec.pieces = f.ObjectList("pieces", 1, ReadPiece);
    if (f.Has("collider")) {
        const JsonFields c = f.Object("collider");
        spec.collider.present = true;
        const std::string layer = c.String("layer");
        spec.collider.layer = engine::Layers::NameToLayer(layer);
        if (spec.collider.layer < 0)
            c.FailAt("layer", "no physics layer is named \"" + layer + "\"");
        spec.collider.trigger = c.Has("trigger") && c.Bool("trigger");
        spec.collider.shape = spec.pieces.front();
        if (c.Has("shape")) {
            spec.collider.shape.shape = ReadShape(c);
            ReadSize(c, spec.collider.shape);
        }
    }
    spec.upgradeBounce = f.Float("upgradeBounce", spec.upgradeBounce);
    return spec;
}

std::shared_ptr<engine::Mesh> MeshOf(const Piece& piece) {
    switch (piece.shape) {
    case Shape::Cylinder:
        return engine::Primitives::Cylinder(piece.size.x, piece.size.y, 48);
    case Shape::Sphere:
        return engine::Primitives::Sphere(piece.size.x, 32, 20);
    case Shape::Cube:
        break;
    }
    return engine::Primitives::Cube(piece.size);
}

void AddModel(engine::GameObject& object, const Piece& piece, const std::string& name) {
    object.AddComponent<engine::MeshFilter>(MeshOf(piece));
    auto material = engine::Material::Create(name, piece.color);
    material->emission = piece.emission;
    object.AddComponent<engine::MeshRenderer>(std::vector<std::shared_ptr<engine::Material>>{material});
}

void AddCollider(engine::GameObject& root, const Collider& collider) {
    root.layer = collider.layer;
    const Piece& s = collider.shape;
    engine::Collider* added = nullptr;
    if (s.shape == Shape::Sphere) {
        auto* sphere = root.AddComponent<engine::SphereCollider>();
        sphere->SetRadius(s.size.x);
        added = sphere;
    } else {
        auto* box = root.AddComponent<engine::BoxCollider>();
        box->SetSize(s.shape == Shape::Cube ? s.size : engine::Vector3(2 * s.size.x, s.size.y, 2 * s.size.x));
        added = box;
    }
    added->SetCenter(s.position);
    added->SetIsTrigger(collider.trigger);
}

void Build(engine::GameObject& root, const Spec& spec, const std::string& path) {
    const Piece& top = spec.pieces.front();
    AddModel(root, top, path);
    for (std::size_t i = 1; i < spec.pieces.size(); ++i) {
        const Piece& piece = spec.pieces[i];
        engine::GameObject* child =
            engine::GameObject::Create("Piece_" + std::to_string(i), root.transform());
        child->transform()->SetLocalPosition(piece.position - top.position);
        AddModel(*child, piece, path + "/Piece_" + std::to_string(i));
    }
    root.transform()->SetLocalPosition(top.position);
    if (spec.collider.present) {
        Collider collider = spec.collider;
        collider.shape.position -= top.position;
        AddCollider(root, collider);
    }

    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle", 1.0f, true);
    const float bounce = spec.upgradeBounce;
    controller
        ->AddState("Upgrade", kUpgradeLength, false,
                   [bounce](engine::Transform& t, float time) {
                       const float s =
                           1.0f + bounce * std::sin(engine::Mathf::PI * engine::Mathf::Clamp01(time));
                       t.SetLocalScale({s, s, s});
                   })
        .trigger = "Upgrade";
    root.AddComponent<engine::Animator>()->controller = std::move(controller);
}

} // namespace

std::vector<const engine::Template*> RegisterPedestals(const std::string& sculpturePath,
                                                       const JsonFields& sculpture) {
    const std::vector<Spec> tiers = sculpture.ObjectList("_baseTemplates", 1, ReadSpec);
    std::vector<const engine::Template*> templates;
    for (std::size_t tier = 0; tier < tiers.size(); ++tier) {
        const std::string path = sculpturePath + "/Base_" + std::to_string(tier);
        // A level is built at every visit of its map: a template registered again would retire
        // the last one, which the registry keeps for as long as the game runs.
        const engine::Template*& known = Registered()[path];
        if (!known || engine::Templates::Find(path) != known)
            known = engine::Templates::Register(
                path, [spec = tiers[tier], path](engine::GameObject& root) { Build(root, spec, path); });
        templates.push_back(known);
    }
    return templates;
}

void ForgetPedestals() {
    Registered().clear();
}

} // namespace content::sculptures
