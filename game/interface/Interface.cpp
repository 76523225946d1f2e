/*
 * Adds a target of 60 frames per second to the singleton's start-up.
 */
#include "game/interface/Interface.h"

#include "engine/core/Application.h"

void Interface::Awake() {
    Singleton<Interface>::Awake();
    engine::Application::targetFrameRate = 60;
}
