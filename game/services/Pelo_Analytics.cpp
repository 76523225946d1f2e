/*
 * Subscribes two handlers to the Analytics events in Awake and removes the same object and method
 * pairs in OnDestroy, so that the hub does not go on calling a destroyed component.
 */
#include "game/services/Pelo_Analytics.h"

#include "game/foundation/Saves.h"
#include "game/services/Analytics.h"

void Pelo_Analytics::Awake() {
    Analytics::OnLevelStart.Add(this, &Pelo_Analytics::LevelStart);
    Analytics::OnUpgrade.Add(this, &Pelo_Analytics::Upgrade);
}

void Pelo_Analytics::OnDestroy() {
    Analytics::OnLevelStart.Remove(this, &Pelo_Analytics::LevelStart);
    Analytics::OnUpgrade.Remove(this, &Pelo_Analytics::Upgrade);
}

void Pelo_Analytics::LevelStart(int) {}

void Pelo_Analytics::Upgrade(UpgradesWindow::UpgradeType) {
    // Reads the record an adapter would report from; nothing is sent.
    (void)Tovalin::Saves::Saves::Data();
}
