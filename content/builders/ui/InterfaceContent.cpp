#include "content/builders/ui/InterfaceContent.h"

#include "content/builders/Content.h"
#include "content/builders/ui/UiFields.h"
#include "engine/ui/Sprite.h"

#include <memory>

namespace content::ui {

namespace {

// The pointer is a function-local static, so it exists from the first call on. It is returned by
// reference so that SetContent can replace it; null means that no content has been stored yet.
std::unique_ptr<InterfaceContent>& Loaded() {
    static std::unique_ptr<InterfaceContent> content;
    return content;
}

FloatingLabelContent ReadLabel(const UiFields& f) {
    FloatingLabelContent l;
    l.length = f.Duration("length");
    l.start = f.Float("start");
    l.rise = f.Float("rise");
    const std::string climb = f.Text("climb");
    if (const auto ease = engine::Eases::FromName(climb))
        l.climb = *ease;
    else
        f.Fail("climb", "expected the name of an ease (Linear, OutCubic, …), found \"" + climb + "\"");
    l.fadeFrom = f.Size("fadeFrom");
    if (l.fadeFrom > 1.0f)
        f.Fail("fadeFrom", "expected a fraction from 0 to 1 of the animation");
    l.gap = f.Vec2("gap");
    l.clearance = f.Size("clearance");
    l.fadeRoom = f.Size("fadeRoom");
    if (l.fadeRoom > l.clearance)
        f.Fail("fadeRoom", "expected at most the clearance: a chip would start faded");
    l.fontSize = f.Size("fontSize");
    l.color = f.Color("color");
    l.chip = f.Color("chip");
    l.padding = f.Vec2("padding");
    return l;
}

} // namespace

InterfaceContent ReadInterfaceContent(const std::string& folder) {
    InterfaceContent c;
    c.file = folder + "/" + kGameInterfacePath + ".json";
    const Json json = ReadJsonFile(c.file);
    const UiFields f(json, c.file);

    c.moneySpritePaths = f.Texts("moneySprites", 1);
    for (std::size_t i = 0; i < c.moneySpritePaths.size(); ++i) {
        const std::string& path = c.moneySpritePaths[i];
        const engine::Sprite* sprite = engine::Sprites::RegisterFile(path, folder + "/" + path);
        if (!sprite)
            f.Fail("moneySprites[" + std::to_string(i) + "]", "cannot read the picture " + path);
        c.moneySprites.push_back(sprite);
    }

    const UiFields t = f.Object("texts");
    auto& x = c.texts;
    x.upgradeParts = t.Text("upgradeParts");
    x.upgradeIncome = t.Text("upgradeIncome");
    x.upgradeMerge = t.Text("upgradeMerge");
    x.badgeParts = t.Text("badgeParts");
    x.badgeIncome = t.Text("badgeIncome");
    x.badgeMerge = t.Text("badgeMerge");
    x.hintParts = t.Text("hintParts");
    x.hintAcceleration = t.Text("hintAcceleration");
    x.hintMerge = t.Text("hintMerge");
    x.levelUp = t.Text("levelUp");
    x.settingsTitle = t.Text("settingsTitle");
    x.sound = t.Text("sound");
    x.vibration = t.Text("vibration");
    x.switchOn = t.Text("switchOn");
    x.switchOff = t.Text("switchOff");
    x.privacy = t.Text("privacy");
    x.completeTitle = t.Text("completeTitle");
    x.completeNext = t.Text("completeNext");
    x.failTitle = t.Text("failTitle");
    x.failRestart = t.Text("failRestart");

    const UiFields window = f.Object("gameWindow");
    c.showLabelsDuration = window.Size("_showLabelsDuration");
    c.labelsFullSizeBand = window.Size("labelsFullSizeBand");
    c.labelsLeastScale = window.Size("labelsLeastScale");
    if (c.labelsLeastScale <= 0.0f || c.labelsLeastScale > 1.0f)
        window.Fail("labelsLeastScale", "expected a scale above 0 and at most 1");
    const UiFields rw = f.Object("rewardButton");
    c.rewardDuration = rw.Size("_duration");
    c.rewardHideDelay = rw.Size("_hideDelay");
    c.rewardShowDelay = rw.Size("_showDelay");
    c.rewardSize = rw.Vec2("size");
    const UiFields bounce = f.Object("bounce");
    c.bounceLength = bounce.Duration("length");
    c.bounceScale = bounce.Float("scale");

    const UiFields income = f.Object("incomeLabel");
    c.xPositionCurve = income.Curve("_xPositionCurve");
    c.incomeLabel = ReadLabel(income);
    c.levelUpLabel = ReadLabel(f.Object("levelUpLabel"));
    c.handSize = f.Object("creativeHand").Vec2("size");

    const UiFields hud = f.Object("hud");
    c.hud.top = hud.Size("top");
    c.hud.moneySize = hud.Vec2("moneySize");
    c.hud.coinSize = hud.Vec2("coinSize");
    c.hud.incomeSize = hud.Vec2("incomeSize");
    c.hud.incomeFontSize = hud.Size("incomeFontSize");
    c.hud.settingsButtonSize = hud.Vec2("settingsButtonSize");
    c.hud.settingsPanelSize = hud.Vec2("settingsPanelSize");
    c.hud.settingsRowSize = hud.Vec2("settingsRowSize");
    const UiFields modal = f.Object("windows");
    c.modalSize = modal.Vec2("panelSize");
    c.modalButtonSize = modal.Vec2("buttonSize");

    const UiFields up = f.Object("upgrades");
    c.upgrades.cardSize = up.Vec2("cardSize");
    c.upgrades.badgeSize = up.Vec2("badgeSize");
    c.upgrades.buyButtonSize = up.Vec2("buyButtonSize");
    c.upgrades.bottomGap = up.Size("bottomGap");
    c.upgrades.badgeParts = up.Color("badgeParts");
    c.upgrades.badgeIncome = up.Color("badgeIncome");
    c.upgrades.badgeMerge = up.Color("badgeMerge");
    c.upgrades.badgeInkParts = up.Color("badgeInkParts");
    c.upgrades.badgeInkIncome = up.Color("badgeInkIncome");
    c.upgrades.badgeInkMerge = up.Color("badgeInkMerge");

    const UiFields map = f.Object("mapButtons");
    c.mapButtons.size = map.Vec2("size");
    c.mapButtons.priceSize = map.Vec2("priceSize");
    c.mapButtons.aboveCards = map.Size("aboveCards");

    const UiFields hints = f.Object("hints");
    c.hints.bubbleSize = hints.Vec2("bubbleSize");
    c.hints.handSize = hints.Vec2("handSize");
    c.hints.bob = hints.Float("bob");
    c.hints.bobLength = hints.Duration("bobLength");
    c.hints.bubbleColor = hints.Color("bubbleColor");
    c.hints.handAngle = hints.Float("handAngle");

    const UiFields welcome = f.Object("welcome");
    c.welcome.title = welcome.Text("title");
    c.welcome.away = welcome.Text("away");
    c.welcome.earned = welcome.Text("earned");
    c.welcome.collect = welcome.Text("collect");
    c.welcome.twice = welcome.Text("twice");
    c.welcome.panelSize = welcome.Vec2("panelSize");
    c.welcome.buttonSize = welcome.Vec2("buttonSize");
    c.welcome.coinSize = welcome.Vec2("coinSize");

    const UiFields ripple = f.Object("tapRipple");
    c.tapRipple.size = ripple.Size("size");
    c.tapRipple.length = ripple.Duration("length");
    c.tapRipple.discOpacity = ripple.Size("discOpacity");
    if (c.tapRipple.discOpacity > 1.0f)
        ripple.Fail("discOpacity", "expected an opacity from 0 to 1");
    c.tapRipple.dots = ripple.Int("dots");
    if (c.tapRipple.dots < 0 || c.tapRipple.dots > 64)
        ripple.Fail("dots", "expected 0 to 64 dots");
    c.tapRipple.dotSize = ripple.Size("dotSize");
    c.tapRipple.grow = ripple.Vec2("grow");
    c.tapRipple.color = ripple.Color("color");

    const UiFields confetti = f.Object("confetti");
    c.confetti.effect = confetti.Text("effect");
    c.confetti.distance = confetti.Size("distance");
    return c;
}

// Spare icons are allowed: 5 icons pass for 4 levels, 3 icons throw. A count of 0 passes.
void CheckCoversLevels(const InterfaceContent& content, std::size_t levelCount) {
    if (content.moneySprites.size() < levelCount)
        throw ContentError(content.file + ": field \"moneySprites\": needs a coin icon for each of the " +
                           std::to_string(levelCount) + " levels, has " +
                           std::to_string(content.moneySprites.size()));
}

// The reference is good until the next SetContent, which destroys the object behind it, so do not
// hold it across a reload.
const InterfaceContent& Content() {
    if (!Loaded())
        throw ContentError("the interface content is used before it was read");
    return *Loaded();
}

void SetContent(InterfaceContent content) {
    // The new object is complete before the assignment frees the old one.
    Loaded() = std::make_unique<InterfaceContent>(std::move(content));
}

} // namespace content::ui
