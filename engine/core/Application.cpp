#include "engine/core/Application.h"

#include "engine/core/Debug.h"

#include <atomic>
#include <cctype>

namespace engine {

namespace {
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}
std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
}
// Lock-free, so that a signal handler may ask too.
std::atomic<bool> g_quitRequested = false;
static_assert(std::atomic<bool>::is_always_lock_free);

// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}
} // namespace

std::string Application::version() {
#ifdef SCULPTURE_VERSION
    return SCULPTURE_VERSION;
#else
    return "0.0.0";
#endif
}

bool Application::IsWebAddress(std::string_view url) {
    std::size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest)
        return false;
    // Refuses spaces and control characters. The cast keeps bytes from 0x80 up from comparing as
    // negative where char is signed.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    return true;
}

bool Application::OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        Debug::LogWarning("OpenURL refused an address that is not http or https");
        return false;
    }
    std::string address(url);
    // Recorded before the opener runs, so an address it fails to open is listed too.
    Opened().push_back(address);
    if (auto& opener = Opener())
        return opener(address);
    return true;
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    Opener() = std::move(opener);
}
const std::vector<std::string>& Application::openedUrls() {
    return Opened();
}
void Application::ClearOpenedUrls() {
    Opened().clear();
}

void Application::Quit() {
    g_quitRequested = true;
}
bool Application::quitRequested() {
    return g_quitRequested;
}
void Application::ClearQuitRequest() {
    g_quitRequested = false;
}

} // namespace engine
