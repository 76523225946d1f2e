#pragma once
// Whole-file reads and atomic whole-file writes. A write goes to `<file>.tmp`, is flushed and
// synced, renamed over the file, and the folder is synced: a crash at any moment leaves either
// the old file or the new one, never a mix.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Files {
public:
    // nullopt when the file does not exist or cannot be read.
    static std::optional<std::string> ReadAllText(const std::string& path);
    // Creates the folder if needed. False (with a warning) on any failure; the old file is
    // then untouched.
    static bool WriteAllText(const std::string& path, std::string_view text);
    static bool Exists(const std::string& path);
    static bool EnsureDirectory(const std::string& path);
    static bool Delete(const std::string& path);
    // Moves an unreadable file aside as `<file>.corrupt` (replacing an older one) with a
    // warning that names it, so that nothing is overwritten silently. Returns the new path,
    // empty when the move failed.
    static std::string KeepAsCorrupt(const std::string& path, std::string_view reason);
    static std::string Join(std::string_view folder, std::string_view name);

    // Test hook: called at each stage of a write, to simulate a crash there.
    enum class WriteStage { TempWritten, Renamed };
    using WriteHook = void (*)(WriteStage stage, const std::string& path);
    static void SetWriteHook(WriteHook hook);
};

} // namespace engine
