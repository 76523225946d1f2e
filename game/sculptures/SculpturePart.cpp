#include "game/sculptures/SculpturePart.h"
