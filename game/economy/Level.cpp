#include "game/economy/Level.h"

#include "engine/core/GameObject.h"
#include "game/sculptures/SculptureCore.h"

void Level::Awake() {
    Sculpture = GetComponentInChildren<SculptureCore>(true);
}

void Level::Start() {}
