#pragma once
// A small window for on-screen tests. These tests need a display: scripts/test runs them under
// a virtual X server when there is none.
#include "engine/backend/gles3/Renderer.h"
#include "engine/backend/sdl/ScreenBackend.h"
#include "tests/support/EngineTest.h"

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace testing_support {

class ScreenTest : public EngineTest {
protected:
    void SetUp() override { OpenWith({}); }
    void TearDown() override {
        screen.Close();
        EngineTest::TearDown();
    }
    // The default 540x960 window is shrunk to 180x320 to keep software rendering quick.
    void OpenWith(engine::sdl::ScreenOptions options) {
        EngineTest::SetUp();
        options.width = options.width == 540 ? 180 : options.width;
        options.height = options.height == 960 ? 320 : options.height;
        options.sound = false;
        std::string error;
        ASSERT_TRUE(screen.Open(options, error))
            << error << " (on-screen tests need a display: run them under xvfb-run, as scripts/test does)";
        // Let the window system's own start-up events (mapping, focus) pass before a test
        // pushes events of its own.
        for (int i = 0; i < 3; ++i)
            screen.Step(1.0f / 60.0f, false);
    }

    // A window of this many pixels; false (the test has failed) when none opens.
    bool OpenSized(int width, int height) {
        engine::sdl::ScreenOptions options;
        options.width = width;
        options.height = height;
        OpenWith(options);
        return !HasFatalFailure();
    }

    // Pushes a window event as the window system would.
    void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = SDL_GetWindowID(screen.window());
        SDL_PushEvent(&e);
    }

    std::vector<unsigned char> Pixels() {
        std::vector<unsigned char> rgba;
        std::string error;
        EXPECT_TRUE(screen.ReadPixels(rgba, error)) << error;
        return rgba;
    }
    std::array<int, 3> PixelAt(const std::vector<unsigned char>& rgba, int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.drawableWidth()) +
             static_cast<std::size_t>(x)) *
            4u;
        if (i + 3 >= rgba.size())
            return {-1, -1, -1};
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    static std::array<int, 3> Bytes(engine::Color c) {
        return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
                static_cast<int>(c.b * 255.0f + 0.5f)};
    }
    static bool Near(std::array<int, 3> a, std::array<int, 3> b, int tolerance) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > tolerance)
                return false;
        return true;
    }

    engine::sdl::ScreenBackend screen;
};

} // namespace testing_support
