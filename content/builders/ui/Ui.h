#pragma once
// Interface templates (floating labels, the creative hand) and the game scene's canvas.
namespace content::ui {

void Register();
// The game scene's canvas: the interface singleton with its windows, the money and income
// displays, the upgrade items, the map buttons, the settings panel and the hint overlays.
void BuildGameInterface();

} // namespace content::ui
