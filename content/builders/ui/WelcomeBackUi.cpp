#include "content/builders/ui/WelcomeBackUi.h"

#include "content/builders/ConfigAssets.h"
#include "content/builders/ui/InterfaceContent.h"
#include "content/builders/ui/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/interface/WelcomeBack.h"

namespace content::ui {

WelcomeBack* BuildWelcomeBack(engine::Transform* parent, const InterfaceContent& c) {
    const Theme& t = GetTheme();
    const auto& w = c.welcome;
    engine::RectTransform* root = Fill(Node("WelcomeBack", parent));
    auto* window = root->gameObject()->AddComponent<WelcomeBack>();
    window->_config = &ConfigAssets::Offline();
    window->_moneySprites = c.moneySprites;
    window->_awayPrefix = w.away;

    engine::RectTransform* layer = Fill(Node("Layer", root));
    Backdrop("Backdrop", layer);
    engine::Image* panel = Panel("Panel", layer, t.panel, t.panelRadius);
    engine::RectTransform* box = Place(RectOf(panel->gameObject()), Anchor::Center, {0, 0}, w.panelSize);

    float y = t.gap * 2;
    const auto row = [&](std::string_view name, const std::string& text, float size,
                         const engine::Color& color) {
        engine::Text* label = Label(name, box, text, size, color, engine::TextAlignment::Center);
        Place(RectOf(label->gameObject()), Anchor::Top, {0, y}, {w.panelSize.x - t.gap * 2, size * 1.5f});
        y += size * 1.5f;
        return label;
    };
    row("Title", w.title, t.titleSize, t.ink);
    y += t.gap * 0.5f;
    window->_awayLabel = row("Away", w.away, t.bodySize, t.inkMuted);
    y += t.gap * 1.5f;
    row("Earned", w.earned, t.bodySize, t.ink);
    y += t.gap * 0.5f;

    // The coins in a well, behind the map's coin.
    const engine::Vector2 wellSize{w.panelSize.x - t.gap * 8, w.coinSize.y + t.gap * 2};
    engine::Image* well = Panel("Earnings", box, t.panelShade, wellSize.y * 0.5f);
    well->raycastTarget = false;
    Place(RectOf(well->gameObject()), Anchor::Top, {0, y}, wellSize);
    engine::RectTransform* coin =
        Place(Node("Coin", RectOf(well->gameObject())), Anchor::Left, {t.gap * 1.5f, 0}, w.coinSize);
    engine::Image* coinImage = ImageOn(coin, c.moneySprites.front(), engine::Color::white(), false);
    coinImage->preserveAspect = true;
    window->_coinImage = coinImage;
    engine::Text* amount =
        Label("Amount", RectOf(well->gameObject()), "0", t.moneySize, t.ink, engine::TextAlignment::Center);
    Fill(RectOf(amount->gameObject()),
         {t.gap * 2.5f + w.coinSize.x, 0, t.gap * 2.5f + w.coinSize.x * 0.5f, 0});
    window->_amountLabel = amount;

    ButtonParts collect = MakeButton("WelcomeCollect", box, ButtonStyle::Accent, w.collect);
    Place(RectOf(collect.button->gameObject()), Anchor::Bottom, {0, -t.gap * 2}, w.buttonSize);
    collect.button->onClick.Add(window, &WelcomeBack::Collect);
    window->_collectButton = collect.button;
    ButtonParts twice = MakeButton("WelcomeDouble", box, ButtonStyle::Reward, w.twice, "video");
    window->_buttonsApart = (w.buttonSize.x + t.gap * 1.5f) * 0.5f;
    Place(RectOf(twice.button->gameObject()), Anchor::Bottom, {window->_buttonsApart, -t.gap * 2},
          w.buttonSize);
    twice.button->onClick.Add(window, &WelcomeBack::Double);
    twice.button->gameObject()->SetActive(false);
    window->_doubleButton = twice.button;

    window->_panel = layer->gameObject();
    layer->gameObject()->SetActive(false);
    return window;
}

} // namespace content::ui
