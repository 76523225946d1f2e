#pragma once
// The on-screen backend: one SDL window with an OpenGL ES 3.0 context, running Engine::Tick on
// the real clock (or on a script's clock), drawing every frame in the engine's render step.
//
//   ScreenBackend screen;
//   if (!screen.Open(options, error)) { report error; exit 1 }
//   return screen.RunInteractive();        // or RunScript(commands, out, err)
//
// Life cycle: minimising the window (or the app going to the background) pauses the game,
// restoring resumes it, focus changes are passed on, and closing the window quits: the quit
// notifications run and the run ends with status 0. Losing the display quits the same way, but
// at once and for good (see ScreenOptions::displayLost).
#include "engine/backend/ScriptRunner.h"
#include "engine/backend/gles3/Screenshot.h"
#include "engine/backend/sdl/EventTranslator.h"
#include "engine/runtime/Engine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine::gles3 {
class Renderer;
}

namespace engine::sdl {

class AudioMixer;
class HapticRumble;

struct ScreenOptions {
    // Window size in window coordinates; the game's screen is the drawable size in pixels.
    int width = 540;
    int height = 960;
    // A window that only clears and presents: no renderer, no sound (a measurement baseline).
    bool clearOnly = false;
    bool sound = true;
    std::string title; // set by the application
    // The display lost under the window (the X server ended): the game is told to quit at once
    // (it saves), `displayLost` reports it, and the process ends with `displayLostStatus`.
    int displayLostStatus = 1;
    std::function<void()> displayLost;
};

class ScreenBackend : public ScriptFrontend, private FrameRenderer {
public:
    ScreenBackend();
    ~ScreenBackend() override;
    ScreenBackend(const ScreenBackend&) = delete;
    ScreenBackend& operator=(const ScreenBackend&) = delete;

    // Opens the window and its GL context. False with a one-line reason when there is no
    // display or no OpenGL ES 3 (nothing is left open then).
    bool Open(const ScreenOptions& options, std::string& error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Runs on the real clock until the window closes or the game quits; returns the exit code.
    // In a browser it hands the loop to the page and does not return: the stack is unwound, so
    // the backend must not live on it there.
    int RunInteractive();
    // The same run in steps, for a host that owns the loop (a browser calls one frame per
    // display refresh): BeginInteractive, InteractiveFrame until it returns false, then
    // EndInteractive for the exit code.
    void BeginInteractive();
    bool InteractiveFrame();
    int EndInteractive();
    // A life-cycle signal that comes from outside the window's events, as a page going hidden.
    void Notify(Lifecycle signal) { Handle(signal); }
    // Runs a script: its frames last 1/60 s of game time and are shown as fast as they draw.
    // Input from the window is ignored meanwhile; closing the window ends the run.
    int RunScript(const std::vector<ScriptCommand>& commands, std::ostream& out, std::ostream& err);

    // ScriptFrontend
    void Frame() override;
    bool Screenshot(const std::string& path, std::ostream& err) override;
    bool CanScreenshot() const override { return true; }

    // One frame of `dt` seconds: window events, the engine's frame (which draws), present.
    void Step(float dt, bool acceptInput);
    // True once the window was asked to close.
    bool closeRequested() const { return closeRequested_; }

    SDL_Window* window() const { return window_; }
    gles3::Renderer* renderer() const { return renderer_.get(); }
    // Null when sound was not asked for; closed when there is no device.
    AudioMixer* audio() const { return audio_.get(); }
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    int msaaSamples() const { return msaaSamples_; }
    // Draws the scene as it stands into the back buffer, without presenting it.
    void Draw() { DrawFrame(); }
    // The back buffer's pixels, top row first, RGBA; what Screenshot writes.
    bool ReadPixels(std::vector<unsigned char>& rgba, std::string& error);

private:
    void PumpEvents(bool acceptInput);
    void Handle(Lifecycle signal);
    void UpdateSizes();
    void ApplySwapInterval(int interval);
    // The engine's render step, while this window is open.
    void DrawFrame() override;
    void Present();
    void OpenDevices();
    void LoseDisplay();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    ScreenOptions options_;
    EventTranslator events_;
    std::unique_ptr<gles3::Renderer> renderer_;
    std::unique_ptr<AudioMixer> audio_;
    std::unique_ptr<HapticRumble> haptics_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    int msaaSamples_ = 0;
    int swapInterval_ = -1000;      // none applied yet
    std::uint64_t lastCounter_ = 0; // the performance counter at the last interactive frame
    bool closeRequested_ = false;
    bool devicesPending_ = false;
    bool presented_ = false; // a frame has gone to the screen since Open
    bool scripted_ = false;
    gles3::FrameReader frameReader_;
};

#ifdef __EMSCRIPTEN__
// engine/backend/sdl/BrowserHost.cpp: runs the interactive loop as the page's frame callback.
int RunInBrowser(ScreenBackend& screen);
#endif

} // namespace engine::sdl
