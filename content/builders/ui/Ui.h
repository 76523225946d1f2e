#pragma once
// Interface templates (floating labels, the creative hand) and the game scene's canvas.
namespace content::ui {

void Register();

} // namespace content::ui
