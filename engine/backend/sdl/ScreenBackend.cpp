#include "engine/backend/sdl/ScreenBackend.h"

#include "engine/backend/gles3/Renderer.h"
#include "engine/backend/gles3/WindowFrame.h"
#include "engine/backend/sdl/AudioMixer.h"
#include "engine/backend/sdl/DisplayLoss.h"
#include "engine/backend/sdl/HapticRumble.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/haptics/Haptics.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Sprite.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <ostream>
#include <string_view>

namespace engine::sdl {

namespace {
bool DrawsNowhere(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

bool StartVideoDriver(std::string& error);

// Starts SDL's video on a driver that shows a window. SDL would otherwise fall back to drivers
// that draw nowhere when there is no display, and a run with no screen must say so. Someone
// who names a driver in SDL_VIDEODRIVER gets exactly that one.
//
// Video stays up for the rest of the process once started: shutting it down unloads the GL
// driver, which leaves what the driver allocated for the process orphaned, and a window
// opened again later would pay the driver's start-up once more.
bool StartVideo(std::string& error) {
    static bool started = false;
    if (started)
        return true;
    started = StartVideoDriver(error);
    return started;
}

bool StartVideoDriver(std::string& error) {
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (requested && *requested) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0)
            return true;
        error = std::string("cannot open a display (") + SDL_GetError() + "); run with --headless";
        return false;
    }
    std::string reasons;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view name = SDL_GetVideoDriver(i);
        if (DrawsNowhere(name))
            continue;
        // Without a runtime folder no compositor can be reached, and its client library
        // would print its own complaint.
        if (name == "wayland" && !std::getenv("XDG_RUNTIME_DIR"))
            continue;
        if (name == "x11" && !std::getenv("DISPLAY"))
            continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, std::string(name).c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0)
            return true;
        reasons += (reasons.empty() ? "" : "; ") + std::string(name) + ": " + SDL_GetError();
    }
    error = "cannot open a display (" +
            (reasons.empty() ? std::string("no window system is running") : reasons) +
            "); run with --headless";
    return false;
}

SDL_Window* CreateWindow(const ScreenOptions& o, bool multisample) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    return SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                            o.height, flags);
}
} // namespace

ScreenBackend::ScreenBackend() = default;
ScreenBackend::~ScreenBackend() {
    Close();
}

bool ScreenBackend::Open(const ScreenOptions& options, std::string& error) {
    Close();
    options_ = options;
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (!StartVideo(error))
        return false;

    // Four samples where the driver offers them; a plain window otherwise.
    window_ = CreateWindow(options_, true);
    SDL_GLContext context = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    if (!context) {
        if (window_)
            SDL_DestroyWindow(window_);
        window_ = CreateWindow(options_, false);
        context = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    }
    if (!window_ || !context) {
        error =
            std::string("cannot open an OpenGL ES 3.0 window (") + SDL_GetError() + "); run with --headless";
        Close();
        return false;
    }
    context_ = context;
    SDL_GL_MakeCurrent(window_, context);
    msaaSamples_ = gles3::WindowSamples();

    UpdateSizes();
    if (!options_.clearOnly) {
        renderer_ = std::make_unique<gles3::Renderer>();
        if (!renderer_->Init(error)) {
            error = "cannot start the renderer: " + error;
            Close();
            return false;
        }
        // Sound and rumble devices open once the first frame is on screen: looking for them
        // can take a good part of start-up where there are none.
        devicesPending_ = true;
    }

    Engine::SetRenderer(this);
    closeRequested_ = false;
    presented_ = false;
    swapInterval_ = -1000;
    Application::SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    WatchForDisplayLoss(options_.displayLostStatus, [this] { LoseDisplay(); });
    return true;
}

void ScreenBackend::LoseDisplay() {
    // Nothing may draw or present any more: the window and its context are gone with the
    // display, and the process ends when this returns.
    Engine::SetRenderer(nullptr);
    Engine::Quit();
    if (options_.displayLost)
        options_.displayLost();
}

void ScreenBackend::Close() {
    StopWatchingForDisplayLoss();
    if (Engine::renderer() == this) {
        Engine::SetRenderer(nullptr);
        Application::SetUrlOpener({});
    }
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        frameReader_.Release();
    }
    if (renderer_)
        renderer_->Shutdown();
    renderer_.reset();
    devicesPending_ = false;
    audio_.reset();
    if (haptics_ && haptics_->isOpen())
        Haptics::SetBackend({});
    haptics_.reset();
    if (context_)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_)
        SDL_DestroyWindow(window_);
    window_ = nullptr;
}

void ScreenBackend::UpdateSizes() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    events_.SetSizes(ww, wh, drawableWidth_, drawableHeight_);
    if (drawableWidth_ > 0 && drawableHeight_ > 0) {
        Screen::width = drawableWidth_;
        Screen::height = drawableHeight_;
    }
    if (ww > 0 && drawableWidth_ > 0) {
        float ddpi = 0;
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
            Screen::dpi = ddpi * static_cast<float>(drawableWidth_) / static_cast<float>(ww);
    }
}

void ScreenBackend::ApplySwapInterval(int interval) {
    if (interval == swapInterval_)
        return;
    swapInterval_ = interval;
    // Drivers without swap control simply present at once.
    SDL_GL_SetSwapInterval(interval);
}

void ScreenBackend::Handle(Lifecycle signal) {
    switch (signal) {
    case Lifecycle::None:
        break;
    case Lifecycle::Pause:
        // No frame runs while the window is away, so the game hears of it now.
        Engine::PostPause(true);
        Engine::FlushPlatformEvents();
        if (audio_)
            audio_->SetPaused(true);
        break;
    case Lifecycle::Resume:
        // The time away is no frame's time.
        lastCounter_ = SDL_GetPerformanceCounter();
        Engine::PostPause(false);
        if (audio_)
            audio_->SetPaused(false);
        break;
    case Lifecycle::FocusGained:
        Engine::PostFocus(true);
        break;
    case Lifecycle::FocusLost:
        Engine::PostFocus(false);
        break;
    case Lifecycle::Close:
        closeRequested_ = true;
        if (scripted_)
            Application::Quit();
        break;
    case Lifecycle::Resized:
        UpdateSizes();
        break;
    }
}

void ScreenBackend::PumpEvents(bool acceptInput) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Handle(events_.Translate(e, acceptInput));
}

void ScreenBackend::DrawFrame() {
    gles3::BeginWindowFrame(drawableWidth_, drawableHeight_);
    if (renderer_)
        renderer_->Draw(drawableWidth_, drawableHeight_);
    else
        gles3::ClearWindowFrame();
}

void ScreenBackend::Present() {
    SDL_GL_SwapWindow(window_);
}

void ScreenBackend::OpenDevices() {
    devicesPending_ = false;
    if (options_.sound) {
        audio_ = std::make_unique<AudioMixer>();
        audio_->Open(); // no device means silence
    }
    haptics_ = std::make_unique<HapticRumble>();
    if (haptics_->Open()) {
        HapticRumble* rumble = haptics_.get();
        Haptics::SetBackend([rumble](HapticImpact impact) {
            rumble->Pulse(impact == HapticImpact::Light ? 0.35f : 0.6f, Haptics::Milliseconds(impact));
        });
    }
}

void ScreenBackend::Step(float dt, bool acceptInput) {
    if (devicesPending_ && presented_)
        OpenDevices();
    PumpEvents(acceptInput);
    if (closeRequested_)
        return;
    if (options_.clearOnly) {
        DrawFrame();
    } else {
        Engine::Tick(dt);
        if (audio_)
            audio_->Sync();
    }
    Present();
    presented_ = true;
}

void ScreenBackend::Frame() {
    Step(ScriptRunner::kFrameSeconds, false);
}

int ScreenBackend::RunInteractive() {
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: it calls one frame per display refresh and never returns here.
    return RunInBrowser(*this);
#else
    BeginInteractive();
    while (InteractiveFrame()) {
    }
    return EndInteractive();
#endif
}

void ScreenBackend::BeginInteractive() {
    Application::isPlaying = true;
    lastCounter_ = SDL_GetPerformanceCounter();
}

bool ScreenBackend::InteractiveFrame() {
    if (closeRequested_ || Application::quitRequested())
        return false;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    ApplySwapInterval(Application::vSyncCount > 0 ? Application::vSyncCount : 0);
    if (events_.minimised()) {
        // Like a phone app in the background: no frames, and no leap in time on return.
        SDL_WaitEventTimeout(nullptr, 250);
        PumpEvents(true);
        lastCounter_ = SDL_GetPerformanceCounter();
        return true;
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    const float dt = static_cast<float>(static_cast<double>(start - lastCounter_) / frequency);
    lastCounter_ = start;
    Step(dt, true);
#ifndef __EMSCRIPTEN__
    // A browser paces frames itself, and waiting in a frame would only stall the page.
    if (Application::targetFrameRate > 0) {
        const double budget = 1.0 / Application::targetFrameRate;
        for (;;) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
            const double left = budget - spent;
            if (left <= 0)
                break;
            // Sleep most of the wait, spin the last millisecond: SDL_Delay is coarse.
            if (left > 0.002)
                SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        }
    }
#endif
    return true;
}

int ScreenBackend::EndInteractive() {
    Engine::Quit();
    Application::isPlaying = false;
    return 0;
}

int ScreenBackend::RunScript(const std::vector<ScriptCommand>& commands, std::ostream& out,
                             std::ostream& err) {
    scripted_ = true;
    ApplySwapInterval(0);
    Application::isPlaying = true;
    const ScriptOutcome outcome = ScriptRunner::Run(commands, *this, out, err);
    Application::isPlaying = false;
    scripted_ = false;
    return outcome.exitCode;
}

bool ScreenBackend::ReadPixels(std::vector<unsigned char>& rgba, std::string& error) {
    return frameReader_.Read(drawableWidth_, drawableHeight_, msaaSamples_, rgba, error);
}

bool ScreenBackend::Screenshot(const std::string& path, std::ostream& err) {
    // The presented frame's buffer is gone after the swap; the scene has not moved since, so
    // drawing it again gives the same picture.
    DrawFrame();
    std::vector<unsigned char> rgba;
    std::string error;
    if (!ReadPixels(rgba, error) || !engine::WritePng(path, drawableWidth_, drawableHeight_, rgba, error)) {
        err << "screenshot " << path << ": " << error << '\n';
        return false;
    }
    return true;
}

} // namespace engine::sdl
