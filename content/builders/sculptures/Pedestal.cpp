#include "content/builders/sculptures/Pedestal.h"

#include "content/builders/sculptures/PedestalMeshes.h"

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

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace content::sculptures {

namespace {

// The bases registered since the content was last registered, by path.
std::map<std::string, const engine::Template*>& Registered() {
    // Holds plain pointers and owns no template, so RegisterPedestals compares an entry with
    // engine::Templates before using it again.
    static std::map<std::string, const engine::Template*> registered;
    return registered;
}

enum class Shape { Cylinder, Sphere, Cube, Torus, Lathe };

struct Repeat {
    int count = 1;
    float radius = 0.0f;
    float angle = 0.0f; // degrees about the vertical axis of the first copy
};

// Position ends up on the object's transform, while rotation, scale and repeat are baked into the
// mesh by MeshOf. A lathe leaves size alone and uses profile instead.
struct Piece {
    Shape shape = Shape::Cylinder;
    // cylinder: radius, height, bevel; sphere: radius; cube: size; torus: radius, tube, -
    engine::Vector3 size{1.0f, 1.0f, 1.0f};
    std::vector<engine::Vector2> profile; // lathe: (radius, height) from the bottom up
    int segments = 0;                     // around the axis; 0 for the shape's own
    engine::Vector3 position{0.0f, 0.0f, 0.0f};
    engine::Vector3 rotation{0.0f, 0.0f, 0.0f}; // Euler degrees
    engine::Vector3 scale{1.0f, 1.0f, 1.0f};
    Repeat repeat;
    engine::Color color = engine::Color::white();
    engine::Color emission = engine::Color::black();
};

// The shape is a whole Piece so that MeshOf can measure it like a visible one; its colours play no
// part.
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
    if (name == "torus")
        return Shape::Torus;
    if (name == "lathe")
        return Shape::Lathe;
    // No return follows, so this function relies on FailAt throwing and not coming back.
    f.FailAt("shape",
             "expected \"cylinder\", \"sphere\", \"cube\", \"torus\" or \"lathe\", found \"" + name + "\"");
}

std::vector<engine::Vector2> ReadProfile(const JsonFields& f) {
    // Numbers are read two by two: [0, 0, 1, 0.5] gives the points (0, 0) and (1, 0.5). Heights
    // may be negative, radii may not.
    const std::vector<float> numbers = f.FloatList("profile", 4);
    if (numbers.size() % 2 != 0)
        f.FailAt("profile", "expected pairs of radius and height, found an odd count of numbers");
    std::vector<engine::Vector2> profile;
    for (std::size_t i = 0; i < numbers.size(); i += 2) {
        if (numbers[i] < 0.0f)
            f.FailAt("profile", "radius " + std::to_string(numbers[i]) + " is below 0");
        profile.push_back({numbers[i], numbers[i + 1]});
    }
    return profile;
}

void ReadSize(const JsonFields& f, Piece& piece) {
    switch (piece.shape) {
    case Shape::Cylinder:
        // The bevel travels in size.z, where 0 means sharp edges and makes SolidOf choose the
        // engine's cylinder over a lathe.
        piece.size = {f.Positive("radius"), f.Positive("height"), f.Float("bevel", 0.0f)};
        if (piece.size.z < 0.0f)
            f.FailAt("bevel", "must not be below 0");
        break;
    case Shape::Torus:
        piece.size = {f.Positive("radius"), f.Positive("tube"), 0.0f};
        break;
    case Shape::Lathe:
        piece.profile = ReadProfile(f);
        break;
    case Shape::Sphere:
        piece.size = {f.Positive("radius"), 0.0f, 0.0f};
        break;
    case Shape::Cube:
        piece.size = f.Vec3("size");
        // Testing for "not above 0" also rejects NaN, which a plain "<= 0" test would let through.
        if (!(piece.size.x > 0 && piece.size.y > 0 && piece.size.z > 0))
            f.FailAt("size", "every side must be above 0");
        break;
    }
}

Repeat ReadRepeat(const JsonFields& f) {
    Repeat repeat;
    repeat.count = f.Int("count");
    if (repeat.count < 1 || repeat.count > 64)
        f.FailAt("count", "must be 1 to 64, found " + std::to_string(repeat.count));
    repeat.radius = f.Float("radius");
    if (repeat.radius < 0.0f)
        f.FailAt("radius", "must not be below 0");
    repeat.angle = f.Float("angle", 0.0f);
    return repeat;
}

Piece ReadPiece(const JsonFields& f) {
    Piece piece;
    piece.shape = ReadShape(f);
    ReadSize(f, piece);
    piece.segments = f.Int("segments", 0);
    // An absent field leaves 0, which SolidOf replaces with the shape's own count. A written 0 is
    // refused, since the range is checked whenever the field is there.
    if (f.Has("segments") && (piece.segments < 3 || piece.segments > 128))
        f.FailAt("segments", "must be 3 to 128, found " + std::to_string(piece.segments));
    if (f.Has("position"))
        piece.position = f.Vec3("position");
    if (f.Has("rotation"))
        piece.rotation = f.Vec3("rotation");
    if (f.Has("scale")) {
        piece.scale = f.Vec3("scale");
        if (!(piece.scale.x > 0 && piece.scale.y > 0 && piece.scale.z > 0))
            f.FailAt("scale", "every component must be above 0");
    }
    if (f.Has("repeat"))
        piece.repeat = ReadRepeat(f.Object("repeat"));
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
        // Starts from the whole first piece, so a collider with its own shape replaces only the
        // solid and its sizes. The first piece's position, rotation, scale, repeat and segments
        // still apply to it.
        spec.collider.shape = spec.pieces.front();
        if (c.Has("shape")) {
            spec.collider.shape.shape = ReadShape(c);
            ReadSize(c, spec.collider.shape);
        }
    }
    spec.upgradeBounce = f.Float("upgradeBounce", spec.upgradeBounce);
    return spec;
}

// The steps a piece turns in about its axis: its own count, or its shape's.
int SegmentsOf(const Piece& piece) {
    if (piece.segments > 0)
        return piece.segments;
    switch (piece.shape) {
    case Shape::Cylinder:
    case Shape::Torus:
        return 48;
    case Shape::Sphere:
        return 32;
    case Shape::Lathe:
        return 40;
    case Shape::Cube:
        break;
    }
    return 0;
}

int SphereRings(int segments) {
    return std::max(2, segments * 5 / 8);
}

// The piece's own solid, about its own origin.
std::shared_ptr<engine::Mesh> SolidOf(const Piece& piece) {
    const int segments = SegmentsOf(piece);
    switch (piece.shape) {
    case Shape::Cylinder:
        if (piece.size.z > 0.0f)
            return Lathe(DrumProfile(piece.size.x, piece.size.y, piece.size.z), segments);
        return engine::Primitives::Cylinder(piece.size.x, piece.size.y, segments);
    case Shape::Sphere:
        return engine::Primitives::Sphere(piece.size.x, segments, SphereRings(segments));
    case Shape::Torus:
        return Lathe(TorusProfile(piece.size.x, piece.size.y), segments);
    case Shape::Lathe:
        return Lathe(piece.profile, segments);
    case Shape::Cube:
        break;
    }
    return engine::Primitives::Cube(piece.size);
}

// Tells whether the bare solid can be used as it is. Position is left out because the transform or
// the collider's centre carries it. A single copy with a radius still counts, as it stands away
// from the axis.
bool Transformed(const Piece& piece) {
    return piece.repeat.count > 1 || piece.repeat.radius != 0.0f || piece.rotation != engine::Vector3(0.0f) ||
           piece.scale != engine::Vector3(1.0f);
}

// The solid as the piece shows it about its position: turned, scaled and copied around the
// axis, every copy in one mesh.
std::shared_ptr<engine::Mesh> MeshOf(const Piece& piece) {
    std::shared_ptr<engine::Mesh> solid = SolidOf(piece);
    if (!Transformed(piece))
        return solid;
    // The matrix on the right acts first, so the solid is scaled along its own axes and then
    // turned. Swapped, an uneven scale would shear a turned piece.
    const engine::Matrix4x4 own = glm::mat4_cast(engine::EulerToQuaternion(piece.rotation)) *
                                  glm::scale(engine::Matrix4x4(1.0f), piece.scale);
    std::vector<engine::Matrix4x4> copies;
    // Copies are spread evenly from the starting angle: a count of 4 with angle 45 gives 45, 135,
    // 225 and 315 degrees. Each is first pushed out along +z and then swung around the axis, which
    // also turns it to face outwards; at 90 degrees it stands on +x.
    for (int k = 0; k < piece.repeat.count; ++k) {
        const float degrees =
            piece.repeat.angle + 360.0f * static_cast<float>(k) / static_cast<float>(piece.repeat.count);
        const engine::Matrix4x4 around =
            glm::rotate(engine::Matrix4x4(1.0f), degrees * engine::Mathf::Deg2Rad, engine::Vector3(0, 1, 0));
        copies.push_back(around * glm::translate(engine::Matrix4x4(1.0f), {0.0f, 0.0f, piece.repeat.radius}) *
                         own);
    }
    return Placed(*solid, copies);
}

// Versions of a piece in fewer steps about its axis, for when it is small on screen, each with
// how far it strays from the piece: the step's chord cuts inside the round by up to
// r (cos(pi / n) - cos(pi / fewer)) more. Never fewer than 24 steps, where the light worked out
// at the vertices still turns as smoothly across a face; and none for a piece that gives its
// own count, which is its look (the facets of a gem).
std::vector<engine::MeshFilter::Coarser> CoarserOf(const Piece& piece) {
    std::vector<engine::MeshFilter::Coarser> versions;
    if (piece.segments > 0 || piece.shape == Shape::Cube)
        return versions;
    float radius = piece.size.x;
    if (piece.shape == Shape::Torus)
        radius = piece.size.x + piece.size.y;
    else if (piece.shape == Shape::Lathe)
        for (const engine::Vector2& point : piece.profile)
            radius = std::max(radius, std::abs(point.x));
    radius *= std::max({std::abs(piece.scale.x), std::abs(piece.scale.y), std::abs(piece.scale.z)});
    const int segments = SegmentsOf(piece);
    const auto stray = [radius](int steps, int fewer, float turn) {
        return radius *
               (std::cos(turn / static_cast<float>(steps)) - std::cos(turn / static_cast<float>(fewer)));
    };
    for (const int fewer : {32, 24}) {
        if (fewer >= segments)
            continue;
        Piece coarse = piece;
        coarse.segments = fewer;
        float deviation = stray(segments, fewer, engine::Mathf::PI);
        if (piece.shape == Shape::Sphere)
            deviation = std::max(deviation,
                                 stray(SphereRings(segments), SphereRings(fewer), 0.5f * engine::Mathf::PI));
        versions.push_back({MeshOf(coarse), deviation});
    }
    return versions;
}

void AddModel(engine::GameObject& object, const Piece& piece, const std::string& name) {
    object.AddComponent<engine::MeshFilter>(MeshOf(piece))->SetCoarser(CoarserOf(piece));
    auto material = engine::Material::Create(name, piece.color);
    material->emission = piece.emission;
    object.AddComponent<engine::MeshRenderer>(std::vector<std::shared_ptr<engine::Material>>{material});
}

void AddCollider(engine::GameObject& root, const Collider& collider) {
    // The layer belongs to the root object and not to the collider, so the children keep their
    // own.
    root.layer = collider.layer;
    const Piece& s = collider.shape;
    engine::Collider* added = nullptr;
    engine::Vector3 centre = s.position;
    // Only a plain sphere keeps a sphere collider. Scaling can make it an ellipsoid and repeating
    // makes several, neither of which one radius describes.
    if (s.shape == Shape::Sphere && !Transformed(s)) {
        auto* sphere = root.AddComponent<engine::SphereCollider>();
        sphere->SetRadius(s.size.x);
        added = sphere;
    } else {
        // Any other solid stands in its box.
        const engine::Bounds bounds = MeshOf(s)->bounds;
        // The bounds were copied out above because the measuring mesh is temporary and is released
        // at the end of that statement.
        auto* box = root.AddComponent<engine::BoxCollider>();
        box->SetSize(bounds.size());
        // A lathe need not be centred on its origin: a profile running from height 0 to 2 has its
        // box centre at y = 1, and the collider must move up with it.
        centre += bounds.center;
        added = box;
    }
    added->SetCenter(centre);
    added->SetIsTrigger(collider.trigger);
}

// Rotation and scale stay out of the transforms on purpose of the hierarchy: the children would
// inherit those of the root, and the bounce below overwrites the root's local scale.
void Build(engine::GameObject& root, const Spec& spec, const std::string& path) {
    const Piece& top = spec.pieces.front();
    AddModel(root, top, path);
    for (std::size_t i = 1; i < spec.pieces.size(); ++i) {
        const Piece& piece = spec.pieces[i];
        engine::GameObject* child =
            engine::GameObject::Create("Piece_" + std::to_string(i), root.transform());
        // Authored positions share one space, but a child's is relative to the root, which stands
        // at the first piece. With the first at y = 0.5 and this one at y = 0.2, the child gets
        // -0.3.
        child->transform()->SetLocalPosition(piece.position - top.position);
        AddModel(*child, piece, path + "/Piece_" + std::to_string(i));
    }
    root.transform()->SetLocalPosition(top.position);
    if (spec.collider.present) {
        Collider collider = spec.collider;
        // Moves the collider into the root's space, as was done for the children. Without it the
        // first piece's offset would count twice.
        collider.shape.position -= top.position;
        AddCollider(root, collider);
    }

    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle", 1.0f, true);
    // Copied into a local so that the clip can hold it by value; the animator keeps the clip after
    // this call has ended.
    const float bounce = spec.upgradeBounce;
    controller
        ->AddState("Upgrade", kUpgradeLength, false,
                   [bounce](engine::Transform& t, float time) {
                       // Half a sine wave: the scale starts at 1, peaks at time 0.5 and is back at
                       // 1 at time 1. With a bounce of 0.15 the peak is 1.15. The clamp keeps
                       // later times from dipping below 1, and the children grow with the root.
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
    // Every tier is read before the first is registered, so an error in a later tier leaves no
    // half-registered sculpture. This reading happens on each call, even when the templates are
    // already known.
    const std::vector<Spec> tiers = sculpture.ObjectList("_baseTemplates", 1, ReadSpec);
    std::vector<const engine::Template*> templates;
    for (std::size_t tier = 0; tier < tiers.size(); ++tier) {
        const std::string path = sculpturePath + "/Base_" + std::to_string(tier);
        // A level is built at every visit of its map: a template registered again would retire
        // the last one, which the registry keeps for as long as the game runs.
        const engine::Template*& known = Registered()[path];
        // A new path has a null entry here. An entry also goes stale when the registry holds a
        // different template at that path, or none. Since known is a reference, the assignment
        // updates the map itself, and the callback copies the tier because the list dies with this
        // call.
        if (!known || engine::Templates::Find(path) != known)
            known = engine::Templates::Register(
                path, [spec = tiers[tier], path](engine::GameObject& root) { Build(root, spec, path); });
        templates.push_back(known);
    }
    return templates;
}

// Drops the remembered pointers only and leaves the registry alone; the next RegisterPedestals
// call then registers each path anew.
void ForgetPedestals() {
    Registered().clear();
}

} // namespace content::sculptures
