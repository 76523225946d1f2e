/*
 * Appends the save store's progress to a file as JSON lines. Open puts the descriptor in g_fd, and
 * Attach then registers an observer that writes through it. Open has to succeed first, because
 * Attach does nothing without a descriptor.
 */
#include "app/SaveReport.h"

#include "game/foundation/Saves.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace app {

namespace {
int g_fd = -1;
long long g_saves = 0;

// write() may take only part of the line, so the loop goes on from where it stopped. An
// interrupted call is repeated; any other failure drops the rest of the line without a word.
void WriteLine(const std::string& line) {
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(g_fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}
} // namespace

bool SaveReport::Open(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open the save report " + path + ": " + std::strerror(errno);
        return false;
    }
    // The old file is closed only after the new one has opened, so a failed Open leaves the
    // earlier report working.
    if (g_fd >= 0)
        ::close(g_fd);
    g_fd = fd;
    return true;
}

void SaveReport::Attach() {
    using Tovalin::Saves::Saves;
    if (g_fd < 0)
        return;
    Saves::SetSaveObserver([](Saves::SaveStage stage, bool written, std::string_view state) {
        switch (stage) {
        case Saves::SaveStage::Loaded:
            WriteLine("{\"stage\":\"load\",\"state\":" + std::string(state) + "}\n");
            break;
        case Saves::SaveStage::Begin:
            // Begin takes the next number and End repeats it, which pairs the two lines as long as
            // saves don't overlap. The state goes in unquoted, so it must already be JSON.
            WriteLine("{\"save\":" + std::to_string(++g_saves) +
                      ",\"stage\":\"begin\",\"state\":" + std::string(state) + "}\n");
            break;
        case Saves::SaveStage::End:
            WriteLine("{\"save\":" + std::to_string(g_saves) +
                      ",\"stage\":\"end\",\"written\":" + (written ? "true" : "false") + "}\n");
            break;
        }
    });
}

} // namespace app
