/*
 * Builds a fixed demonstration scene in two independent halves: BuildSculpture makes the camera,
 * solids, ring and particles, and BuildInterface makes the canvas with its texts, images and
 * button. Small helpers create an object, place it under a parent and return it, so the caller can
 * add behaviour or change defaults. After Build returns, the scene lives through its components:
 * Spin and Breathe animate on each Update, and CountClicks rewrites the button's label from the
 * click event.
 */
#include "tools/showcase/Showcase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/path/PathCreator.h"
#include "engine/path/PathMeshGenerator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <array>
#include <string>

namespace showcase {

namespace {
using namespace engine;

// The step is multiplied on the right of the local rotation, so the object turns about its own up
// axis. Scaling by deltaTime makes the speed independent of the frame rate: at 40 degrees per
// second a turn takes 9 s.
struct Spin : Component {
    float degreesPerSecond = 40.0f;
    void Update() override {
        transform()->SetLocalRotation(transform()->localRotation() *
                                      AngleAxis(degreesPerSecond * Time::deltaTime, kUp));
    }
};

// The dial breathes between a third and nine tenths, so that its cut is seen moving.
struct Breathe : Component {
    // Not owned and not checked, so it has to be set before the first Update.
    Image* image = nullptr;
    // One full breath takes 2 * pi / 0.8, about 7.9 s. The amount depends on the time alone, so a
    // fill set elsewhere lasts only until the next Update.
    void Update() override { image->SetFillAmount(0.62f + 0.28f * std::sin(Time::time * 0.8f)); }
};

// The first click replaces the label's starting text. After three clicks it holds
// "<size=80%>Tapped</size> 3". The label has to be set before a click can arrive.
struct CountClicks : Component {
    Text* label = nullptr;
    int clicks = 0;
    void Clicked() {
        ++clicks;
        label->text = "<size=80%>Tapped</size> " + std::to_string(clicks);
    }
};

// The name serves both the object and its material, and the position is relative to the parent.
GameObject* Solid(const char* name, std::shared_ptr<Mesh> mesh, const Color& color, const Vector3& position,
                  Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(position);
    o->AddComponent<MeshFilter>(std::move(mesh));
    o->AddComponent<MeshRenderer>(std::vector<std::shared_ptr<Material>>{Material::Create(name, color)});
    return o;
}

// Both anchors sit on one point, so the box keeps its size whatever the parent's size. With a
// centred pivot, `position` is the offset from that point to the middle of the box. In this layout
// y grows downward: anchor y 0 is the top edge and 1 the bottom, so a box at the bottom needs a
// negative offset.
RectTransform* Box(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* o = GameObject::CreateWith<RectTransform>(name, parent);
    auto* r = o->transformAs<RectTransform>();
    r->SetAnchors(anchor, anchor);
    r->SetPivot({0.5f, 0.5f});
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return r;
}

Image* Picture(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
               const Sprite* sprite, const Color& color) {
    auto* image = Box(name, parent, anchor, position, size)->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    // Pictures are decoration by default and must not take taps meant for what lies under them.
    // The button turns this back on for itself.
    image->raycastTarget = false;
    return image;
}

void BuildSculpture() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    const Vector3 eye{0.0f, 3.2f, -7.5f}, target{0.0f, 1.05f, 0.0f};
    cameraObject->transform()->SetLocalPosition(eye);
    // The view direction is (0, -2.15, 7.5) before it is normalized, so the camera looks slightly
    // down at the sculpture. The left-handed variant fits a camera that looks along +z.
    cameraObject->transform()->SetLocalRotation(glm::quatLookAtLH(glm::normalize(target - eye), kUp));
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 50.0f;
    camera->backgroundColor = kSky;

    GameObject* root = GameObject::Create("Sculpture");
    // Centred at half its height, so it stands on y = 0 and its top is at 0.3. The pillars and the
    // dust take their heights from that top.
    Solid("Pedestal", Primitives::Cylinder(1.95f, 0.3f, 48), {0.93f, 0.91f, 0.87f}, {0, 0.15f, 0},
          root->transform());
    Solid("Core", Primitives::Sphere(0.55f, 32, 20), {0.95f, 0.36f, 0.56f}, {0, 0.86f, 0}, root->transform());
    GameObject* crown = Solid("Crown", Primitives::Cube({0.5f, 0.5f, 0.5f}), {0.55f, 0.4f, 0.95f},
                              {0, 1.62f, 0}, root->transform());
    crown->AddComponent<Spin>();
    // The pillars stop under the band, so that their caps never fight its top for a pixel.
    const float pillar = kRingHeight - 0.2f - 0.3f;
    for (float side : {-1.0f, 1.0f})
        Solid("Pillar", Primitives::Cylinder(0.12f, pillar, 24), {0.2f, 0.72f, 0.76f},
              {side * kRingRadius, 0.3f + pillar * 0.5f, 0}, root->transform());

    // The band ring: a closed path through twelve anchors on a circle, flat in the XZ plane.
    GameObject* ring = GameObject::Create(kRing, root->transform());
    ring->transform()->SetLocalPosition({0, kRingHeight, 0});
    std::array<Vector3, 12> anchors;
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        // Divides by the count, not the count less one, so the last anchor doesn't repeat the
        // first; the closed path joins them. Anchors 0 and 6 fall at x = 1.5 and -1.5, right above
        // the pillars, and anchor 3 at z = 1.5.
        const float a = static_cast<float>(i) / static_cast<float>(anchors.size()) * 2.0f * Mathf::PI;
        anchors[i] = {kRingRadius * std::cos(a), 0.0f, kRingRadius * std::sin(a)};
    }
    ring->AddComponent<PathCreator>()->SetBezierPath(BezierPath(anchors, true, PathSpace::XZ));
    auto* band = ring->AddComponent<PathMeshGenerator>();
    band->width = kRingWidth;
    band->thickness = 0.14f;
    band->topMaterial = Material::Create("Ring top", kRingColor);
    band->undersideMaterial = Material::Create("Ring underside", {0.86f, 0.42f, 0.1f});
    // Comes after the path, the sizes and the materials are set, so that the update sees all of
    // them.
    band->TriggerUpdate();

    GameObject* sparkles = GameObject::Create("Sparkles", root->transform());
    sparkles->transform()->SetLocalPosition({0, 2.55f, 0});
    auto* sparks = sparkles->AddComponent<ParticleSystem>();
    // A fixed seed keeps the random choices of the particles repeatable from run to run. The other
    // two systems have their own seeds.
    sparks->randomSeed = 7;
    sparks->main.startLifetime = {1.2f, 2.0f};
    sparks->main.startSpeed = {0.3f, 0.8f};
    sparks->main.startSize = {0.07f, 0.14f};
    sparks->main.startColor = {Color(1.0f, 0.82f, 0.25f, 0.95f), Color(1.0f, 0.55f, 0.75f, 0.95f)};
    sparks->main.simulationSpace = SimulationSpace::World;
    sparks->emission.rateOverTime = 40.0f;
    sparks->shape.shapeType = ParticleShape::Cone;
    sparks->shape.radius = 0.6f;
    sparks->shape.angle = 30.0f;
    sparks->colorOverLifetime.enabled = true;
    sparks->renderer.blend = BlendMode::Transparent;

    // A warm glow around the crown: additive, so it brightens whatever lies behind it.
    GameObject* glowObject = GameObject::Create("Glow", crown->transform());
    auto* glow = glowObject->AddComponent<ParticleSystem>();
    glow->randomSeed = 5;
    glow->main.startLifetime = {1.0f, 1.5f};
    glow->main.startSpeed = {0.05f, 0.15f};
    glow->main.startSize = {0.5f, 0.8f};
    // Kept dark because additive particles sum where they overlap: three at full strength already
    // reach 1.05 in red.
    glow->main.startColor = Color(0.35f, 0.22f, 0.06f, 1.0f);
    glow->emission.rateOverTime = 12.0f;
    glow->shape.shapeType = ParticleShape::Sphere;
    glow->shape.radius = 0.25f;
    glow->colorOverLifetime.enabled = true;
    glow->renderer.blend = BlendMode::Additive;

    GameObject* dust = GameObject::Create("Dust", root->transform());
    // Just above the pedestal's top at 0.3, and the radius of 1.9 stays within the pedestal's
    // 1.95.
    dust->transform()->SetLocalPosition({0, 0.32f, 0});
    auto* puffs = dust->AddComponent<ParticleSystem>();
    puffs->randomSeed = 11;
    puffs->main.startLifetime = {2.0f, 3.0f};
    puffs->main.startSpeed = {0.05f, 0.2f};
    puffs->main.startSize = {0.25f, 0.45f};
    puffs->main.startColor = Color(1.0f, 1.0f, 1.0f, 0.35f);
    puffs->emission.rateOverTime = 8.0f;
    puffs->shape.shapeType = ParticleShape::Circle;
    puffs->shape.radius = 1.9f;
    puffs->shape.radiusThickness = 0.0f;
    puffs->colorOverLifetime.enabled = true;
    puffs->sizeOverLifetime.enabled = true;
    puffs->sizeOverLifetime.end = 1.6f;
    puffs->renderer.blend = BlendMode::Transparent;
}

void BuildInterface() {
    // Registration has to come before the lookups by name further down. Each corner radius is half
    // the side, so the ends of panels, bars and buttons are fully round.
    const Sprite* panelSprite = Sprites::RegisterRounded("rounded_panel", {72, 72}, 36);
    const Sprite* buttonSprite = Sprites::RegisterRounded("rounded_button", {120, 120}, 60);
    const Sprite* circle = Sprites::RegisterCircle("circle", {64, 64});
    // Count closes the enumeration, so a new icon before it is registered here and shown in the
    // row below without further changes.
    for (int i = 0; i < static_cast<int>(SpriteIcon::Count); ++i)
        Sprites::RegisterIcon(SpriteIconName(static_cast<SpriteIcon>(i)), static_cast<SpriteIcon>(i),
                              {64, 64});

    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->transform();
    const Color ink{0.14f, 0.18f, 0.3f};

    auto* titleBox = Box(kTitle, canvas, {0.5f, 0.0f}, {0, 130}, {1000, 200});
    auto* title = titleBox->gameObject()->AddComponent<Text>();
    // The mspace tag gives each digit the same width, so a changing number wouldn't shift.
    title->text = "Sculpture <size=120%>Idle</size>\n<size=55%>coins <mspace=0.62em>1234567</mspace></size>";
    title->fontSize = 84;
    title->alignment = TextAlignment::Top;
    title->color = ink;

    // Every icon in a row, under the title.
    const float step = 78.0f, first = -step * (static_cast<float>(SpriteIcon::Count) - 1) * 0.5f;
    for (int i = 0; i < static_cast<int>(SpriteIcon::Count); ++i) {
        const Sprite* s = Sprites::Find(SpriteIconName(static_cast<SpriteIcon>(i)));
        Picture("Icon", canvas, {0.5f, 0.0f}, {first + step * static_cast<float>(i), 300}, {64, 64}, s, ink);
    }

    // A radial dial to the right of the sculpture, over its track.
    Picture("DialTrack", canvas, {1.0f, 0.0f}, {-150, 480}, {190, 190}, circle, {1, 1, 1, 0.45f});
    Image* dial = Picture(kDial, canvas, {1.0f, 0.0f}, {-150, 480}, {170, 170}, circle, {0.25f, 0.8f, 0.45f});
    dial->type = ImageType::Filled;
    dial->fillMethod = FillMethod::Radial360;
    dial->fillOrigin = FillOrigin::Top360;
    dial->SetFillAmount(0.7f);
    // From the first Update, Breathe takes over the fill set above.
    dial->gameObject()->AddComponent<Breathe>()->image = dial;
    Picture("DialCoin", canvas, {1.0f, 0.0f}, {-150, 480}, {92, 92}, Sprites::Find("coin"),
            {1.0f, 0.8f, 0.2f});

    // The panel at the bottom, with a bar and the button.
    Image* panel =
        Picture("ShowcasePanel", canvas, {0.5f, 1.0f}, {0, -250}, {980, 400}, panelSprite, {1, 1, 1, 0.86f});
    Transform* p = panel->transform();
    Picture("BarTrack", p, {0.5f, 0.0f}, {0, 70}, {820, 44}, buttonSprite, {0.85f, 0.87f, 0.92f});
    // Lies exactly over its track. A fill of 0.6 covers 492 of the 820 units.
    Image* bar = Picture("Bar", p, {0.5f, 0.0f}, {0, 70}, {820, 44}, buttonSprite, {0.98f, 0.62f, 0.2f});
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.6f);

    Image* buttonImage = Picture(kButton, p, {0.5f, 0.0f}, {0, 250}, {640, 170}, buttonSprite, kButtonColor);
    // Undoes the default from Picture; without it the button would get no taps.
    buttonImage->raycastTarget = true;
    auto* button = buttonImage->gameObject()->AddComponent<Button>();
    Transform* b = buttonImage->transform();
    Picture("ButtonIcon", b, {0.0f, 0.5f}, {95, 0}, {96, 96}, Sprites::Find("hand"), kLabelColor);
    // Anchored to the button's right edge: the centre is 165 inside and half the width is 145, so
    // the text box ends 20 short of the edge.
    auto* labelBox = Box(kLabel, b, {1.0f, 0.5f}, {-165, 0}, {290, 130});
    auto* label = labelBox->gameObject()->AddComponent<Text>();
    label->text = kLabelText;
    label->fontSize = 60;
    label->alignment = TextAlignment::Left;
    label->color = kLabelColor;
    auto* counter = buttonImage->gameObject()->AddComponent<CountClicks>();
    counter->label = label;
    // The event calls this counter through its address, so the counter has to live as long as the
    // button. Both sit on the same object.
    button->onClick.Add(counter, &CountClicks::Clicked);
}
} // namespace

// Meant to run once per world, since a second call would add another camera, sculpture and canvas
// beside the first.
void Build() {
    BuildSculpture();
    BuildInterface();
}

} // namespace showcase
