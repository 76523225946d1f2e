#include "engine/backend/sdl/DisplayLoss.h"

#ifndef __EMSCRIPTEN__

#include <SDL2/SDL.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <iostream>
#include <string_view>
#include <utility>

#include <unistd.h>

namespace engine::sdl {

namespace {

struct Watch {
    bool installed = false;
    XIOErrorHandler previous = nullptr;
    int status = 1;
    std::function<void()> lost;
};

// Never destroyed: Xlib may call the handler while the process's statics are going.
Watch& TheWatch() {
    static Watch& watch = *new Watch();
    return watch;
}

[[noreturn]] void End(int status) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::_exit(status);
}

int OnDisplayLost(Display*) {
    Watch& watch = TheWatch();
    // The quit itself may reach Xlib again (a sound device, the window's title); that second
    // error ends the process at once.
    static bool handling = false;
    if (handling)
        End(watch.status);
    handling = true;
    if (watch.lost)
        watch.lost();
    End(watch.status);
}

} // namespace

void WatchForDisplayLoss(int status, std::function<void()> lost) {
    Watch& watch = TheWatch();
    watch.status = status;
    watch.lost = std::move(lost);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (watch.installed || !driver || std::string_view(driver) != "x11")
        return;
    watch.previous = XSetIOErrorHandler(OnDisplayLost);
    watch.installed = true;
}

void StopWatchingForDisplayLoss() {
    Watch& watch = TheWatch();
    if (!watch.installed)
        return;
    XSetIOErrorHandler(watch.previous);
    watch = Watch();
}

} // namespace engine::sdl

#else

namespace engine::sdl {
void WatchForDisplayLoss(int, std::function<void()>) {}
void StopWatchingForDisplayLoss() {}
} // namespace engine::sdl

#endif
