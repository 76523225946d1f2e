#pragma once
// Interface templates (floating labels, the creative hand) and the game scene's canvas.
#include <string>

namespace content::ui {

void Register();
// The game scene's canvas: the interface singleton with its windows, the money and income
// displays, the upgrade items, the map buttons, the settings panel and the hint overlays.
void BuildGameInterface();

// The privacy-policy page the settings panel opens.
std::string PrivacyPolicyUrl();

// Whether the game canvas launches the capture hand when the scene starts (--creative-hand).
void SetCreativeHand(bool launch);
bool CreativeHandRequested();

} // namespace content::ui
