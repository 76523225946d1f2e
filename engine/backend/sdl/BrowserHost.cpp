// The on-screen backend inside a web page. A page cannot loop: the browser calls one frame per
// display refresh, and paints, delivers input and plays sound only between those calls. The
// page going hidden is the app going to the background (a pause, in which the game saves) and
// its return is the resume. The page's script (web/) reaches the running game through the
// functions exported at the end of this file.
#ifdef __EMSCRIPTEN__

#include "engine/backend/sdl/ScreenBackend.h"
#include "engine/core/Automation.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/render/Camera.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <string>

// What the page hears of the game (web/index.html sets these up).
EM_JS(void, sculpture_notify_running, (), { Module.gameRunning = true; });
EM_JS(void, sculpture_notify_first_frame, (), {
    if (Module.onFirstFrame)
        Module.onFirstFrame();
});
EM_JS(void, sculpture_notify_scene, (const char* name), {
    if (Module.onScene)
        Module.onScene(UTF8ToString(name));
});
EM_JS(void, sculpture_notify_ended, (), {
    if (Module.onGameEnded)
        Module.onGameEnded();
});
EM_JS(void, sculpture_vibrate, (unsigned milliseconds), {
    if (Module.vibrate)
        Module.vibrate(milliseconds);
});

namespace engine::sdl {

namespace {

// The page's calls come without a context, so the open screen is kept here while it runs.
ScreenBackend* g_screen = nullptr;
bool g_hidden = false;
bool g_firstFrameShown = false;
int g_shownScene = -1;

void BrowserFrame(void* context) {
    auto& screen = *static_cast<ScreenBackend*>(context);
    if (!screen.InteractiveFrame()) {
        emscripten_cancel_main_loop();
        screen.EndInteractive();
        Haptics::SetBackend({});
        g_screen = nullptr;
        sculpture_notify_ended();
        return;
    }
    if (!g_firstFrameShown) {
        g_firstFrameShown = true;
        sculpture_notify_first_frame();
    }
    // The page hears of each scene once its first frame has been drawn.
    const Scene scene = SceneManager::GetActiveScene();
    if (scene.buildIndex != g_shownScene) {
        g_shownScene = scene.buildIndex;
        sculpture_notify_scene(scene.name.c_str());
    }
}

} // namespace

int RunInBrowser(ScreenBackend& screen) {
    g_screen = &screen;
    // SDL finds no vibrator in a page; the browser's own (a phone's) is the page's to reach.
    Haptics::SetBackend([](HapticImpact impact) { sculpture_vibrate(Haptics::Milliseconds(impact)); });
    screen.BeginInteractive();
    sculpture_notify_running();
    // Frames at the display's refresh. The call never returns: it unwinds the stack up to the
    // page, destroying main()'s locals on the way, so `screen` and whatever the running game
    // reads must live elsewhere (main() keeps the screen in a static in a page).
    emscripten_set_main_loop_arg(BrowserFrame, &screen, 0, true);
    return 0; // not reached
}

} // namespace engine::sdl

extern "C" {

// The page is hidden (1) or shown again (0): the app goes to the background or comes back.
EMSCRIPTEN_KEEPALIVE void sculpture_page_hidden(int hidden) {
    using engine::sdl::Lifecycle;
    if (!engine::sdl::g_screen || (hidden != 0) == engine::sdl::g_hidden)
        return;
    engine::sdl::g_hidden = hidden != 0;
    engine::sdl::g_screen->Notify(hidden ? Lifecycle::Pause : Lifecycle::Resume);
}

// The automation interface's state dump, one JSON line, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* sculpture_dump() {
    static std::string line;
    line = engine::Automation::Dump().dump();
    return line.c_str();
}

// The main camera's world position and Euler angles (degrees),
// {"position":[x,y,z],"euler":[x,y,z]}, or "null"; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* sculpture_camera() {
    static std::string text;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        text = "null";
        return text.c_str();
    }
    const engine::Transform* t = camera->transform();
    const engine::Vector3 p = t->position(), e = t->eulerAngles();
    text = nlohmann::json{{"position", {p.x, p.y, p.z}}, {"euler", {e.x, e.y, e.z}}}.dump();
    return text.c_str();
}

// Where the first active interface object of this name is, "[x,y]" in the canvas's pixels from
// the top left, or "null"; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* sculpture_locate(const char* name) {
    static std::string text;
    const auto point = engine::Automation::LocateUi(name ? name : "");
    text = point ? nlohmann::json::array({point->x, point->y}).dump() : "null";
    return text.c_str();
}
}

#endif
