#include "game/economy/LevelsManager.h"
