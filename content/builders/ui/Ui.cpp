#include "content/builders/ui/Ui.h"

#include "content/builders/Content.h"
#include "content/builders/effects/Effects.h"
#include "content/builders/ui/Animations.h"
#include "content/builders/ui/InterfaceContent.h"
#include "content/builders/ui/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/interface/FitToText.h"
#include "game/interface/IncomeLabel.h"
#include "game/interface/KeepOnScreen.h"
#include "game/interface/LabelPlacement.h"
#include "game/presentation/CreativeHand.h"
#include "game/services/OrvikSDKSettings.h"

namespace content::ui {

namespace {

bool g_creativeHand = false;

// A floating label: the root (placed by the pool at the screen point) holds the slot that
// places the chip among the other labels, the chip rises and fades under it, and holds the text.
engine::Text* BuildFloatingLabel(engine::GameObject& root, const FloatingLabelContent& look,
                                 std::string_view text) {
    engine::GameObject* o = &root;
    // The template root and the slot have plain transforms; the chip hangs on their point.
    engine::Transform* slot = engine::GameObject::Create("Slot", o->transform())->transform();
    engine::RectTransform* chip = Place(Node("Chip", slot), Anchor::Center, {0, 0}, {10, 10});
    auto* image = chip->gameObject()->AddComponent<engine::Image>();
    image->sprite = RoundedSprite((look.fontSize + 2 * look.padding.y) * 0.5f);
    image->color = look.chip;
    image->raycastTarget = false;
    engine::Text* label =
        Label("Value", chip, text, look.fontSize, look.color, engine::TextAlignment::Center);
    auto* fit = o->AddComponent<FitToText>();
    fit->_text = label;
    fit->_shape = chip;
    fit->_padding = look.padding;
    auto* animator = o->AddComponent<engine::Animator>();
    animator->controller = RiseController(look);
    // After the fit, so that they measure the chip as wide as this frame's text.
    auto* placement = o->AddComponent<LabelPlacement>();
    placement->_slot = slot;
    placement->_chip = chip;
    placement->_chipImage = image;
    placement->_text = label;
    placement->_gap = look.gap;
    placement->_clearance = look.clearance;
    placement->_fadeRoom = look.fadeRoom;
    auto* keep = o->AddComponent<KeepOnScreen>();
    keep->_shape = chip;
    placement->_screenMargin = keep->_margin;
    return label;
}

void BuildIncomeLabel(engine::GameObject& root) {
    const InterfaceContent& c = Content();
    BuildFloatingLabel(root, c.incomeLabel, "+$0");
    auto* label = root.AddComponent<IncomeLabel>();
    label->_xPositionCurve = c.xPositionCurve;
    root.GetComponent<LabelPlacement>()->_drift = label;
}

void BuildLevelUpLabel(engine::GameObject& root) {
    BuildFloatingLabel(root, Content().levelUpLabel, Content().texts.levelUp);
}

// The hand object follows the pointer with its fingertip: the picture, its first child, hangs
// below that point, tilted.
void BuildCreativeHand(engine::GameObject& root) {
    const InterfaceContent& c = Content();
    engine::RectTransform* hand = Place(Node("Hand", root.transform()), Anchor::Center, {0, 0}, c.handSize);
    engine::RectTransform* picture = PointingHand("Picture", hand, c.handSize);
    picture->SetAnchors(Anchor::Center, Anchor::Center);
    picture->SetAnchoredPosition({0, 0});
    picture->SetLocalRotation(engine::EulerToQuaternion({0.0f, 0.0f, 35.0f}));
    hand->gameObject()->AddComponent<CreativeHand>();
}

} // namespace

void Register() {
    ResetTheme();
    GetTheme();
    SetContent(ReadInterfaceContent(Folder()));
    effects::RegisterEffect(Content().confetti.effect);
    engine::Templates::Register(kIncomeLabelPath, [](engine::GameObject& root) { BuildIncomeLabel(root); });
    engine::Templates::Register(kLevelUpLabelPath, [](engine::GameObject& root) { BuildLevelUpLabel(root); });
    engine::Templates::Register(CreativeHand::TEMPLATE_PATH,
                                [](engine::GameObject& root) { BuildCreativeHand(root); });
}

std::string PrivacyPolicyUrl() {
    return OrvikSDK::OrvikSDKSettings::Load().PrivacyLink;
}

void SetCreativeHand(bool launch) {
    g_creativeHand = launch;
}

bool CreativeHandRequested() {
    return g_creativeHand;
}

} // namespace content::ui
