#include "game/economy/Map.h"

#include "game/economy/Level.h"

void Map::Awake() {
    Singleton::Awake();
    LoadLevel();
}

void Map::LoadLevel() {}
