#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application {
public:
    static inline bool isPlaying = false;
    static inline bool isPaused = false;
    static inline bool isFocused = true;
    // The data folder: saved game, preferences, analytics. Set by the executable.
    static inline std::string persistentDataPath;
    // -1: as fast as the display allows.
    static inline int targetFrameRate = -1;
    // Vertical sync: 0 off, 1 every refresh.
    static inline int vSyncCount = 1;
    static std::string version();

    // Opens a web page in the system browser. Only http and https addresses are accepted; the
    // address is handed to the platform as it is, never to a shell. False when refused.
    static bool OpenURL(std::string_view url);
    static bool IsWebAddress(std::string_view url);
    // The backend's way of opening a page; without one, addresses are only recorded.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    static const std::vector<std::string>& openedUrls();
    static void ClearOpenedUrls();

    // Asks the backend to end the run after this frame (quit notifications first). Safe to call
    // from a signal handler.
    static void Quit();
    static bool quitRequested();
    static void ClearQuitRequest();
};

} // namespace engine
