#pragma once
// The engine log: plain messages and warnings, nothing else. Tests capture it with a sink.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);

    using Sink = std::function<void(bool warning, std::string_view message)>;
    // Replaces the standard-error writer; an empty sink restores it. Returns the previous one.
    static Sink SetSink(Sink sink);
};

} // namespace engine
