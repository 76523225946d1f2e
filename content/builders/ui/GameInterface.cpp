// The game scene's canvas, top to bottom: the coin display with the income counter under it,
// the settings gear and panel, the map arrows, the three upgrade cards along the bottom (clear
// of the ad banner), the hint overlays, and the complete and fail windows over everything.
#include "content/builders/ui/Animations.h"
#include "content/builders/ui/InterfaceContent.h"
#include "content/builders/ui/Ui.h"
#include "content/builders/ui/UiBuild.h"
#include "content/builders/ui/WelcomeBackUi.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/ChangeLevelButton.h"
#include "game/economy/UpgradesItem.h"
#include "game/economy/UpgradesWindow.h"
#include "game/interface/ButtonLook.h"
#include "game/interface/CompleteWindow.h"
#include "game/interface/FailWindow.h"
#include "game/interface/FitToText.h"
#include "game/interface/GameWindow.h"
#include "game/interface/IncomeCounter.h"
#include "game/interface/Interface.h"
#include "game/interface/MenuWindow.h"
#include "game/interface/MoneyHolder.h"
#include "game/interface/RwButton.h"
#include "game/interface/SculptureMarker.h"
#include "game/interface/Settings.h"
#include "game/interface/WelcomeBack.h"
#include "game/presentation/CreativeHand.h"

#include <cmath>

namespace content::ui {

namespace {

using engine::Vector2;
using Type = UpgradesWindow::UpgradeType;

// Takes any component, so images, labels and buttons can all be handed to Place and Fill.
engine::RectTransform* Rect(engine::Component* c) {
    return RectOf(c->gameObject());
}

// --- the top of the screen ---

IncomeCounter* BuildMoney(engine::Transform* parent, const InterfaceContent& c) {
    const Theme& t = GetTheme();
    auto bounce = BounceController(c.bounceLength, c.bounceScale);
    engine::Image* pill = Panel("Money", parent, t.panel, c.hud.moneySize.y * 0.5f);
    pill->raycastTarget = false;
    Place(Rect(pill), Anchor::Top, {0, c.hud.top}, c.hud.moneySize);
    engine::RectTransform* coin = Place(Node("Coin", Rect(pill)), Anchor::Left, {t.gap, 0}, c.hud.coinSize);
    engine::Image* coinImage = ImageOn(coin, c.moneySprites.front(), engine::Color::white(), false);
    coinImage->preserveAspect = true;
    engine::Text* amount =
        Label("Amount", Rect(pill), "0", t.moneySize, t.ink, engine::TextAlignment::Center);
    Fill(Rect(amount), {t.gap + c.hud.coinSize.x, 0, t.gap, 0});
    auto* holder = pill->gameObject()->AddComponent<MoneyHolder>();
    holder->_label = amount;
    holder->_image = coinImage;
    holder->_moneySprites = c.moneySprites;
    auto* animator = pill->gameObject()->AddComponent<engine::Animator>();
    animator->controller = bounce;
    holder->_myAnimator = animator;

    engine::Image* income = Panel("Income", parent, t.panelShade, c.hud.incomeSize.y * 0.5f);
    income->raycastTarget = false;
    Place(Rect(income), Anchor::Top, {0, c.hud.top + c.hud.moneySize.y + t.gap * 0.6f}, c.hud.incomeSize);
    engine::Text* value = Label("Value", Rect(income), "$0/<size=25>sec</font>", c.hud.incomeFontSize, t.ink,
                                engine::TextAlignment::Center);
    auto* counter = income->gameObject()->AddComponent<IncomeCounter>();
    counter->_valueLabel = value;
    auto* incomeAnimator = income->gameObject()->AddComponent<engine::Animator>();
    incomeAnimator->controller = bounce;
    counter->_myAnimator = incomeAnimator;
    return counter;
}

// A panel row that toggles a setting: the button's icon and the word at its right end show
// the state.
struct SettingRowParts {
    engine::Image* icon = nullptr;
    engine::Text* state = nullptr;
};
SettingRowParts SettingRow(std::string_view name, engine::Transform* panel, float y, std::string_view caption,
                           std::string_view icon, Settings* settings, void (Settings::*action)()) {
    const Theme& t = GetTheme();
    ButtonParts row = MakeButton(name, panel, ButtonStyle::Plain, caption, icon);
    Place(Rect(row.button), Anchor::Top, {0, y}, Content().hud.settingsRowSize);
    row.label->alignment = engine::TextAlignment::Left;
    const float stateWidth = t.bodySize * 2.6f;
    Fill(Rect(row.label), {t.gap * 2.5f + t.bodySize * 1.4f, 0, t.gap * 2 + stateWidth, 0});
    engine::Text* state =
        Label("State", Rect(row.button), "", t.bodySize, t.ink, engine::TextAlignment::Right);
    Place(Rect(state), Anchor::Right, {-t.gap * 1.5f, 0}, {stateWidth, Content().hud.settingsRowSize.y});
    row.button->onClick.Add(settings, action);
    return {row.icon, state};
}

void BuildSettings(engine::Transform* parent, const InterfaceContent& c) {
    const Theme& t = GetTheme();
    engine::RectTransform* root = Fill(Node("Settings", parent));
    auto* settings = root->gameObject()->AddComponent<Settings>();

    ButtonParts gear = MakeButton("SettingsButton", root, ButtonStyle::Secondary, {}, "gear");
    Place(Rect(gear.button), Anchor::TopRight, {-t.margin, c.hud.top}, c.hud.settingsButtonSize);
    gear.button->onClick.Add(settings, &Settings::Switch);

    engine::Image* panel = Panel("SettingsPanel", root, t.panel, t.panelRadius);
    // Under the coin display and the income counter, so that both stay in sight.
    const float below = c.hud.top + c.hud.moneySize.y + t.gap * 0.6f + c.hud.incomeSize.y + t.gap;
    Place(Rect(panel), Anchor::TopRight, {-t.margin, below}, c.hud.settingsPanelSize);
    engine::Text* title = Label("Title", Rect(panel), c.texts.settingsTitle, t.headingSize, t.ink,
                                engine::TextAlignment::Center);
    Place(Rect(title), Anchor::Top, {0, t.gap}, {c.hud.settingsPanelSize.x, t.headingSize * 1.6f});
    const float rowStep = c.hud.settingsRowSize.y + t.gap;
    const float first = t.gap * 2 + t.headingSize * 1.6f;
    const SettingRowParts sound = SettingRow("SoundButton", Rect(panel), first, c.texts.sound, "sound_on",
                                             settings, &Settings::SwitchSound);
    const SettingRowParts vibro = SettingRow("VibroButton", Rect(panel), first + rowStep, c.texts.vibration,
                                             "vibration_on", settings, &Settings::SwitchVibro);
    settings->_soundsButton = sound.icon;
    settings->_soundState = sound.state;
    settings->_vibroButton = vibro.icon;
    settings->_vibroState = vibro.state;
    settings->_stateTexts = {c.texts.switchOff, c.texts.switchOn};
    ButtonParts privacy = MakeButton("PrivacyButton", Rect(panel), ButtonStyle::Secondary, c.texts.privacy);
    Place(Rect(privacy.button), Anchor::Top, {0, first + 2 * rowStep}, c.hud.settingsRowSize);
    privacy.button->onClick.Add(settings, &Settings::OpenPrivacy);
    settings->_soundIcons = {IconSprite("sound_off"), IconSprite("sound_on")};
    settings->_vibroIcons = {IconSprite("vibration_off"), IconSprite("vibration_on")};
    settings->_content = panel->gameObject();
    settings->_privacyUrl = PrivacyPolicyUrl();
    panel->gameObject()->SetActive(false);
}

// --- the bottom of the screen ---

float CardsTop(const InterfaceContent& c) {
    // Height of the cards' upper edge above the bottom of the screen: banner 100, gap 20 and card
    // 300 give 420. Callers negate it, because y grows downwards.
    return GetTheme().bannerHeight + c.upgrades.bottomGap + c.upgrades.cardSize.y;
}

struct CardLook {
    Type type;
    const char* suffix;
    const std::string* name;
    const std::string* badge;
    engine::Color badgeColor;
    engine::Color badgeInk;
};

void BuildCard(engine::Transform* parent, const CardLook& look, float x, const InterfaceContent& c) {
    const Theme& t = GetTheme();
    const auto& u = c.upgrades;
    const std::string suffix = look.suffix;
    engine::Image* card = Panel("Upgrade" + suffix, parent, t.panel, t.panelRadius);
    Place(Rect(card), Anchor::Bottom, {x, -(t.bannerHeight + u.bottomGap)}, u.cardSize);
    engine::RectTransform* rect = Rect(card);

    engine::RectTransform* badge = Place(Node("Badge", rect), Anchor::Top, {0, t.gap}, u.badgeSize);
    ImageOn(badge, CircleSprite(), look.badgeColor, false);
    Label("Glyph", badge, *look.badge, u.badgeSize.y * 0.55f, look.badgeInk, engine::TextAlignment::Center);

    engine::Text* name = Label("Name", rect, *look.name, t.bodySize, t.ink, engine::TextAlignment::Center);
    Place(Rect(name), Anchor::Top, {0, t.gap * 1.5f + u.badgeSize.y}, {u.cardSize.x, t.bodySize * 1.3f});
    engine::Text* level =
        Label("Level", rect, "Lvl 1", t.captionSize, t.inkMuted, engine::TextAlignment::Center);
    Place(Rect(level), Anchor::Top, {0, t.gap * 1.5f + u.badgeSize.y + t.bodySize * 1.3f},
          {u.cardSize.x, t.captionSize * 1.3f});

    ButtonParts buy = MakeButton("Buy" + suffix, rect, ButtonStyle::Accent, "$0");
    Place(Rect(buy.button), Anchor::Bottom, {0, -t.gap}, u.buyButtonSize);
    buy.label->fontSize = t.headingSize;

    // The reward button pops in over the card's top corner; it is made before the item so
    // that it has started (hidden, at scale 0) before the item first asks it to show.
    ButtonParts reward = MakeButton("Reward" + suffix, rect, ButtonStyle::Reward, {}, "video");
    // On the card's top edge at its right corner, clear of the badge and the neighbouring card;
    // it grows from its centre.
    engine::RectTransform* corner = Rect(reward.button);
    corner->SetAnchors(Anchor::TopRight, Anchor::TopRight);
    corner->SetPivot(Anchor::Center);
    corner->SetSizeDelta(c.rewardSize);
    corner->SetAnchoredPosition({-(t.gap * 0.5f + c.rewardSize.x * 0.5f), t.gap * 0.5f});
    // Its size shows whether it is offered: it keeps its colour while it pops in and out.
    reward.button->GetComponent<ButtonLook>()->SetEnabled(false);
    auto* rw = reward.button->gameObject()->AddComponent<RwButton>();
    rw->_button = reward.button;
    rw->_duration = c.rewardDuration;
    rw->_hideDelay = c.rewardHideDelay;
    rw->_showDelay = c.rewardShowDelay;

    auto* animator = card->gameObject()->AddComponent<engine::Animator>();
    animator->controller = BounceController(c.bounceLength, c.bounceScale);
    auto* item = card->gameObject()->AddComponent<UpgradesItem>();
    item->_type = look.type;
    item->_costLabel = buy.label;
    item->_levelLabel = level;
    item->_buyButton = buy.button;
    item->_rwButton = rw;
    buy.button->onClick.Add(item, &UpgradesItem::Buy);
}

UpgradesWindow* BuildUpgrades(engine::Transform* parent, const InterfaceContent& c) {
    const Theme& t = GetTheme();
    engine::RectTransform* root = Fill(Node("UpgradesWindow", parent));
    auto* window = root->gameObject()->AddComponent<UpgradesWindow>();
    const float step = c.upgrades.cardSize.x + t.gap;
    const auto& x = c.texts;
    const auto& u = c.upgrades;
    BuildCard(root, {Type::Parts, "Parts", &x.upgradeParts, &x.badgeParts, u.badgeParts, u.badgeInkParts},
              -step, c);
    BuildCard(root,
              {Type::Income, "Income", &x.upgradeIncome, &x.badgeIncome, u.badgeIncome, u.badgeInkIncome}, 0,
              c);
    BuildCard(root, {Type::Merge, "Merge", &x.upgradeMerge, &x.badgeMerge, u.badgeMerge, u.badgeInkMerge},
              step, c);
    return window;
}

ChangeLevelButton* BuildMapButton(engine::Transform* parent, bool next, const InterfaceContent& c) {
    const Theme& t = GetTheme();
    const auto& m = c.mapButtons;
    ButtonParts arrow = MakeButton(next ? "NextMap" : "PrevMap", parent, ButtonStyle::Secondary, {},
                                   next ? "arrow_right" : "arrow_left");
    // The next arrow stands higher by the price tag and half a gap, which leaves room for the tag.
    // With the cards' top at 420, 30 above them, a tag of 50 and a gap of 20, the previous arrow
    // is at -450 and the next at -510.
    const float y = -(CardsTop(c) + m.aboveCards + (next ? m.priceSize.y + t.gap * 0.5f : 0.0f));
    Place(Rect(arrow.button), next ? Anchor::BottomRight : Anchor::BottomLeft,
          {next ? -t.margin : t.margin, y}, m.size);
    auto* button = arrow.button->gameObject()->AddComponent<ChangeLevelButton>();
    button->nextMapButton = next;
    // The previous arrow gets no tag, and its priceText stays unset.
    if (next) {
        // The price tag hangs under the arrow.
        engine::RectTransform* tag = Place(Node("Price", Rect(arrow.button)), Anchor::Bottom,
                                           {0, m.priceSize.y + t.gap * 0.5f}, m.priceSize);
        ImageOn(tag, RoundedSprite(m.priceSize.y * 0.5f), t.outline, false);
        engine::Text* price = Label("Value", tag, "", t.bodySize, t.gold, engine::TextAlignment::Center);
        auto* fit = tag->gameObject()->AddComponent<FitToText>();
        fit->_text = price;
        fit->_shape = tag;
        fit->_padding = {t.gap, 0};
        // The least size is half the authored width at full height, so a short price can have a
        // narrower tag with the same rounded ends.
        fit->_minSize = {m.priceSize.x * 0.5f, m.priceSize.y};
        button->priceText = price;
    }
    arrow.button->gameObject()->SetActive(false);
    return button;
}

// --- hints ---

// A bubble with the hint's text, and the pointing hand tapping its target: down onto a button
// from above it, or up at the sculpture.
engine::GameObject* BuildHint(std::string_view name, engine::Transform* parent, const std::string& text,
                              Vector2 bubbleAnchor, float bubbleY, Vector2 handAnchor, Vector2 fingertip,
                              bool pointDown, bool followSculpture, const InterfaceContent& c) {
    const Theme& t = GetTheme();
    engine::RectTransform* root = Fill(Node(name, parent));
    engine::Image* bubble = Panel("Bubble", root, c.hints.bubbleColor, t.panelRadius);
    bubble->raycastTarget = false;
    Place(Rect(bubble), bubbleAnchor, {0, bubbleY}, c.hints.bubbleSize);
    engine::Text* label =
        Label("Text", Rect(bubble), text, t.bodySize, t.inkOnScreen, engine::TextAlignment::Center);
    label->wordWrap = true;
    Fill(Rect(label), {t.gap * 1.5f, t.gap, t.gap * 1.5f, t.gap});
    // The target is the point tapped; the hand inside it bobs towards it.
    engine::RectTransform* target = Place(Node("Target", root), handAnchor, fingertip, {0, 0});
    engine::RectTransform* hand = PointingHand("Hand", target, c.hints.handSize);
    // The target has no size, so its centre is the tapped point itself, and position 0 puts the
    // hand's pivot on it.
    hand->SetAnchors(Anchor::Center, Anchor::Center);
    hand->SetAnchoredPosition({0, 0});
    // The unturned hand points up, so pointing down takes half a turn more: a hand angle of 20
    // becomes 200.
    const float angle = pointDown ? 180.0f + c.hints.handAngle : c.hints.handAngle;
    hand->SetLocalRotation(engine::EulerToQuaternion({0.0f, 0.0f, angle}));
    auto* animator = target->gameObject()->AddComponent<engine::Animator>();
    // The bob moves child 0 of the target, so the hand must stay its first child. The direction
    // leads away from the target, up for a hand that points down, and the hand then returns to
    // touch it. Each hint makes its own controller because the bob remembers a rest position.
    animator->controller = BobController(0, {0, pointDown ? -1.0f : 1.0f}, c.hints.bob, c.hints.bobLength);
    // The marker goes on the target while the bob moves only the hand inside it, so the two do not
    // overwrite each other's position.
    if (followSculpture)
        target->gameObject()->AddComponent<SculptureMarker>();
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

void BuildHints(engine::Transform* parent, GameWindow* window, const InterfaceContent& c) {
    const Theme& t = GetTheme();
    const auto& u = c.upgrades;
    const float step = u.cardSize.x + t.gap;
    // The fingertip touches the top of the card's buy button; the hand lies over the card.
    const float buyTop = t.bannerHeight + u.bottomGap + t.gap + u.buyButtonSize.y * 0.65f;
    // Puts the bubble one gap above the previous-map arrow: 420 for the cards, 30 above them, an
    // arrow of 100 and a gap of 20 give -570.
    const float overCards = -(CardsTop(c) + c.mapButtons.aboveCards + c.mapButtons.size.y + t.gap);
    // The fingertip lands 65 percent of the way up the buy button: banner 100, bottom gap 20, gap
    // 20 and a button 80 high give 192, negated to go up from the bottom edge.
    window->_upgradePartTutorial = BuildHint("HintParts", parent, c.texts.hintParts, Anchor::Bottom,
                                             overCards, Anchor::Bottom, {-step, -buyTop}, true, false, c);
    window->_upgradeMergeTutorial = BuildHint("HintMerge", parent, c.texts.hintMerge, Anchor::Bottom,
                                              overCards, Anchor::Bottom, {step, -buyTop}, true, false, c);
    // The hand follows the sculpture; the bubble sits under the counters.
    const float underCounters = c.hud.top + c.hud.moneySize.y + c.hud.incomeSize.y + t.gap * 3;
    // The centre of the screen is only the starting point here, since this hint asks for the
    // marker that follows the sculpture.
    window->_accelerationTutorial =
        BuildHint("HintAcceleration", parent, c.texts.hintAcceleration, Anchor::Top, underCounters,
                  Anchor::Center, {0, 0}, false, true, c);
}

// --- the tap ripple ---

// A disc and a ring of dots round the point tapped; hidden until the first tap.
engine::GameObject* BuildTapRipple(engine::Transform* parent, const InterfaceContent& c) {
    const auto& r = c.tapRipple;
    engine::RectTransform* root = Place(Node("TapRipple", parent), Anchor::TopLeft, {0, 0}, {0, 0});
    engine::RectTransform* disc = Place(Node("Disc", root), Anchor::Center, {0, 0}, {r.size, r.size});
    ImageOn(disc, CircleSprite(), engine::Color(r.color.r, r.color.g, r.color.b, 0.0f), false);
    engine::RectTransform* ring = Place(Node("Dots", root), Anchor::Center, {0, 0}, {0, 0});
    for (int i = 0; i < r.dots; ++i) {
        const float angle = 2.0f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(r.dots);
        engine::RectTransform* dot =
            Place(Node("Dot", ring), Anchor::Center,
                  {std::cos(angle) * r.size * 0.5f, std::sin(angle) * r.size * 0.5f}, {r.dotSize, r.dotSize});
        ImageOn(dot, CircleSprite(), engine::Color(r.color.r, r.color.g, r.color.b, 0.0f), false);
    }
    root->gameObject()->AddComponent<engine::Animator>()->controller = RippleController(r);
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

// --- windows over the play ---

template <class TWindow>
TWindow* BuildModal(std::string_view name, engine::Transform* parent, const std::string& title,
                    std::string_view buttonName, const std::string& caption, void (TWindow::*action)()) {
    // The window type and its button's method are the caller's choice, and the layout is the same
    // for each. TWindow must be a component, and the action a method without arguments.
    const Theme& t = GetTheme();
    engine::RectTransform* root = Fill(Node(name, parent));
    // Made before the panel, so that it is drawn behind it and covers the play.
    Backdrop("Backdrop", root);
    engine::Image* panel = Panel("Panel", root, t.panel, t.panelRadius);
    const InterfaceContent& c = Content();
    Place(Rect(panel), Anchor::Center, {0, 0}, c.modalSize);
    engine::Text* heading =
        Label("Title", Rect(panel), title, t.titleSize, t.ink, engine::TextAlignment::Center);
    Place(Rect(heading), Anchor::Top, {0, t.gap * 2}, {c.modalSize.x, t.titleSize * 1.5f});
    ButtonParts button = MakeButton(buttonName, Rect(panel), ButtonStyle::Accent, caption);
    Place(Rect(button.button), Anchor::Bottom, {0, -t.gap * 2}, c.modalButtonSize);
    // On the root, so that switching the root on or off takes the backdrop, the panel and the
    // window together.
    auto* window = root->gameObject()->AddComponent<TWindow>();
    button.button->onClick.Add(window, action);
    root->gameObject()->SetActive(false);
    return window;
}

// The confetti effect, in front of the camera wherever it orbits: every system of it.
std::vector<engine::Ref<engine::ParticleSystem>> BuildConfetti(const InterfaceContent& c) {
    // Keeps the first camera found unless a later one carries the MainCamera tag, so a scene
    // without that tag still gets a camera. With no camera at all it stays null.
    engine::Camera* camera = nullptr;
    for (engine::Camera* found : engine::FindObjectsOfType<engine::Camera>(true))
        if (!camera || found->gameObject()->CompareTag("MainCamera"))
            camera = found;
    std::vector<engine::Ref<engine::ParticleSystem>> systems;
    const engine::Template* effect = engine::Templates::Find(c.confetti.effect);
    // The confetti is optional: without its template the list is empty and the rest of the
    // interface is still built.
    if (!effect)
        return systems;
    // Under the camera, the effect moves and turns with it. Without one it has no parent, and the
    // distance counts from the world's origin.
    engine::GameObject* root = engine::Instantiate(*effect, camera ? camera->transform() : nullptr);
    root->transform()->SetLocalPosition({0.0f, 0.0f, c.confetti.distance});
    for (engine::ParticleSystem* system : root->GetComponentsInChildren<engine::ParticleSystem>(true))
        systems.emplace_back(system);
    return systems;
}

} // namespace

void BuildGameInterface() {
    const InterfaceContent& c = Content();
    engine::Canvas* canvas = MakeCanvas("GameCanvas");
    engine::Transform* screen = canvas->transform();
    auto* ui = canvas->gameObject()->AddComponent<Interface>();

    // Made before the game window, so that it has decided whether it opens before the game
    // window's start shows a hint; drawn over everything (moved last below).
    WelcomeBack* welcome = BuildWelcomeBack(screen, c);
    // The game window holds the in-play layer; floating labels join it as they are shown.
    engine::RectTransform* play = Fill(Node("GameWindow", screen));
    IncomeCounter* counter = BuildMoney(play, c);
    ChangeLevelButton* prev = BuildMapButton(play, false, c);
    ChangeLevelButton* next = BuildMapButton(play, true, c);
    UpgradesWindow* upgrades = BuildUpgrades(screen, c);
    // Over the cards, so that the hints' hands are seen on them.
    engine::RectTransform* hints = Fill(Node("Hints", screen));
    auto* game = play->gameObject()->AddComponent<GameWindow>();
    game->_showLabelsDuration = c.showLabelsDuration;
    game->_labelsFullSizeBand = c.labelsFullSizeBand;
    game->_labelsLeastScale = c.labelsLeastScale;
    game->_incomeLabelTemplate = engine::Templates::Find(kIncomeLabelPath);
    game->_lvlUpLabelTemplate = engine::Templates::Find(kLevelUpLabelPath);
    game->_nextMapButton = next;
    game->_prevMapButton = prev;
    game->_confettiEffects = BuildConfetti(c);
    game->_tapRipple = BuildTapRipple(play, c);
    // The labels keep to the band the camera frames the sculpture in.
    game->_labelsBandTop = Rect(counter);
    for (UpgradesItem* card : upgrades->GetComponentsInChildren<UpgradesItem>(true))
        game->_labelsBandBottom.emplace_back(Rect(card));
    BuildHints(hints, game, c);
    // The settings panel opens over the cards and hints.
    BuildSettings(screen, c);

    auto* menu = Fill(Node("MenuWindow", screen))->gameObject()->AddComponent<MenuWindow>();
    menu->gameObject()->SetActive(false);
    auto* complete = BuildModal<CompleteWindow>("CompleteWindow", screen, c.texts.completeTitle,
                                                "CompleteNext", c.texts.completeNext, &CompleteWindow::Next);
    auto* fail = BuildModal<FailWindow>("FailWindow", screen, c.texts.failTitle, "FailRestart",
                                        c.texts.failRestart, &FailWindow::Restart);
    ui->_windows = {complete, fail, menu, upgrades, game};
    welcome->transform()->SetAsLastSibling();

    if (CreativeHandRequested())
        canvas->gameObject()->AddComponent<CreativeHandLauncher>();
}

} // namespace content::ui
