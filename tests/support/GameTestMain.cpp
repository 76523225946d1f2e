// The main() of the test programs that run game code: the game's reset goes to the engine once,
// before the first test, so that every engine reset between tests ends with the game's.
#include "engine/runtime/Engine.h"
#include "game/GameReset.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    engine::Engine::SetGameReset(&game::Reset);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
