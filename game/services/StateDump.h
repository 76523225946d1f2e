#pragma once
// The one place where the automation `dump` line is assembled from the game's state. Each
// subsystem's fields are read here, in the contract's order: level, coins, tutorStep, datas,
// sculpture, ui, welcome, ads, session (the loading scene shows loading, session and ads).
class StateDump {
public:
    // Registers the dump fields with the engine's automation interface; call once at start-up.
    static void Register();
};
