/*
 * Hands each message to the installed sink or, when none is set, writes it to standard error with
 * a prefix for warnings.
 */
#include "engine/core/Debug.h"

#include <cstdio>

namespace engine {

namespace {
Debug::Sink& CurrentSink() {
    static Debug::Sink sink;
    return sink;
}
void Write(bool warning, std::string_view message) {
    if (auto& sink = CurrentSink()) {
        sink(warning, message);
        return;
    }
    // A string_view need not end in a null character, so its length goes in as the precision.
    std::fprintf(stderr, "%s%.*s\n", warning ? "warning: " : "", static_cast<int>(message.size()),
                 message.data());
}
} // namespace

void Debug::Log(std::string_view message) {
    Write(false, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(true, message);
}

Debug::Sink Debug::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

} // namespace engine
