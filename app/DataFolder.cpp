/*
 * Works out the per-user data folder from the environment, falling back from XDG_DATA_HOME to
 * HOME, then the password database, then the current folder. It only builds the path and creates
 * nothing.
 */
#include "app/DataFolder.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace app {

namespace {
const char* ValidXdgDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty value fails the same test, as its first character is the terminating zero.
    return xdg && xdg[0] == '/' ? xdg : nullptr;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return ".";
}
} // namespace

std::string DefaultDataDir() {
    const char* xdg = ValidXdgDataHome();
    const std::string base = xdg ? std::string(xdg) : HomeFolder() + "/.local/share";
    return base + "/" + kOrganisation + "/" + kProduct;
}

void IgnoreInvalidXdgDataHome() {
    if (std::getenv("XDG_DATA_HOME") && !ValidXdgDataHome())
        ::unsetenv("XDG_DATA_HOME");
}

} // namespace app
