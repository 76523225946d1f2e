#include "app/StartUp.h"

#include "app/DataFolder.h"
#include "app/SaveReport.h"
#include "content/builders/Content.h"
#include "engine/backend/ScriptFile.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/files/SaveJournal.h"
#include "engine/files/TextExcerpt.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "game/GameReset.h"
#include "game/foundation/Saves.h"
#include "game/services/StateDump.h"

#include <filesystem>
#include <iostream>

#include <unistd.h>

namespace app {

namespace {

// A requested folder is returned as it is, since CheckRequest has already tested it. Otherwise the
// first existing candidate wins, and the path fixed at build time is the last resort, returned
// untested.
std::string FindContentFolder(const std::string& requested) {
    if (!requested.empty())
        return requested;
    // Next to an installed executable first, then the source tree it was built from.
    std::error_code ec;
    const auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec) {
        for (const auto& candidate :
             {exe.parent_path() / "content",
              exe.parent_path().parent_path() / "share" / "sculpture-idle" / "content"})
            if (std::filesystem::is_directory(candidate, ec))
                return candidate.string();
    }
    return SCULPTURE_SOURCE_CONTENT_DIR;
}

std::optional<int> ReadScript(const CommandLine& options, Request& request) {
    const bool fromInput = options.script.empty() || options.script == "-";
    if (options.script.empty() && ::isatty(STDIN_FILENO))
        std::cerr << kProgram << ": reading the automation script from standard input"
                  << " (end it with Ctrl-D; --help lists the commands)\n";
    engine::ScriptLoad load = engine::LoadScript(fromInput ? "-" : options.script, std::cin);
    if (!load.ok())
        return Fail(2, load.error);
    if (options.headless)
        for (const auto& c : load.commands)
            if (c.kind == engine::ScriptCommand::Kind::Screenshot)
                return Fail(2, "line " + std::to_string(c.line) +
                                   ": screenshot needs the on-screen backend; run without --headless");
    if (const std::string problem = engine::ScreenshotProblem(load.commands); !problem.empty())
        return Fail(2, problem);
    request.script = std::move(load.commands);
    return std::nullopt;
}

} // namespace

int Fail(int status, std::string_view message) {
    std::cerr << kProgram << ": " << message << '\n';
    return status;
}

std::optional<int> CheckDataFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string shown = engine::TextExcerpt(folder, 200);
    if (fs::exists(folder, ec)) {
        if (!fs::is_directory(folder, ec))
            return Fail(2, "the data folder " + shown + " is a file, not a folder");
        // Creating a file in a folder takes both write and search permission.
        if (::access(folder.c_str(), W_OK | X_OK) != 0)
            std::cerr << kProgram << ": warning: the data folder " << shown
                      << " cannot be written; the game runs, but saves fail until it can\n";
        return std::nullopt;
    }
    // It is made at the first save: the nearest folder that exists must be a folder.
    for (fs::path up = fs::absolute(folder, ec).parent_path(); !up.empty(); up = up.parent_path()) {
        // Climbs to the nearest ancestor that exists. For /home/a/x/y with only /home/a present,
        // it passes /home/a/x and stops at /home/a, which must be a folder.
        if (fs::exists(up, ec)) {
            if (!fs::is_directory(up, ec))
                return Fail(2, "the data folder " + shown + " cannot be made: " +
                                   engine::TextExcerpt(up.string(), 200) + " is a file");
            break;
        }
        // The root is its own parent, so without this test the climb would never end.
        if (up == up.parent_path())
            break;
    }
    return std::nullopt;
}

std::optional<int> CheckRequest(const CommandLine& options, Request& request) {
    if (options.headless && (options.clearOnly || options.creativeHand))
        return Fail(2, std::string(options.clearOnly ? "--clear-only" : "--creative-hand") +
                           " draws on screen; it cannot run with --headless");
    if (!options.contentDir.empty() && !std::filesystem::is_directory(options.contentDir))
        return Fail(2, "the content folder " + engine::TextExcerpt(options.contentDir, 200) +
                           " is not a folder");
    if (!options.dataDir.empty())
        if (auto refused = CheckDataFolder(options.dataDir))
            return refused;
    if (options.headless || !options.script.empty())
        if (auto refused = ReadScript(options, request))
            return refused;
    if (!options.saveReport.empty()) {
        std::string error;
        if (!SaveReport::Open(options.saveReport, error))
            return Fail(2, error);
    }
    return std::nullopt;
}

std::optional<int> LoadContent(const CommandLine& options) {
    try {
        content::RegisterAll(FindContentFolder(options.contentDir));
    } catch (const content::ContentError& e) {
        return Fail(1, e.what());
    }
    return std::nullopt;
}

std::optional<int> CheckStoredFiles(const std::string& dataFolder) {
    using engine::Files;
    const std::string files[] = {engine::PlayerPrefs::FilePath(), Tovalin::Saves::Saves::FILE_PATH(),
                                 Files::PendingNotePath(dataFolder), engine::SaveJournal::PathIn(dataFolder)};
    for (const std::string& path : files) {
        // The limit only has to tell a readable file from one that is not.
        const Files::ReadResult file = Files::ReadOwn(path, 4 * 1024 * 1024);
        if (file.readWhole() || file.status == Files::ReadStatus::Missing)
            continue;
        const std::string shown = engine::TextExcerpt(path, 200);
        switch (file.status) {
        case Files::ReadStatus::Link:
            return Fail(kStatusUnusableFile,
                        shown + " is a link; the game follows no links inside its data folder: "
                                "put the file itself there, or move the link away, and start "
                                "again");
        case Files::ReadStatus::Folder:
        case Files::ReadStatus::NotRegular:
            return Fail(kStatusUnusableFile,
                        shown + " is not a file (" + file.error + "): move it away and start again");
        default:
            return Fail(kStatusUnusableFile, "cannot read " + shown + " (" + file.error +
                                                 "); it is left as it is: make it readable, or move it away, "
                                                 "and start again");
        }
    }
    return std::nullopt;
}

std::optional<int> StartGame(const std::string& dataFolder) {
    engine::Engine::SetGameReset(&game::Reset);
    engine::Application::persistentDataPath = dataFolder;
    if (auto refused = CheckStoredFiles(dataFolder))
        return refused;
    SaveReport::Attach();
    StateDump::Register();
    engine::PlayerPrefs::Load();
    engine::SceneManager::LoadScene(0);
    return std::nullopt;
}

// The class sets up no put area, so each character written to the stream arrives here. The prefix
// waits for the first character of a line: "a\nb" gets two prefixes, while a final newline leaves
// no stray one behind.
int PrefixedLines::overflow(int c) {
    // End-of-file carries no character to write; not_eof reports success, as returning eof would
    // mean failure.
    if (c == traits_type::eof())
        return traits_type::not_eof(c);
    if (atLineStart_)
        to_ << kProgram << ": ";
    to_.put(static_cast<char>(c));
    atLineStart_ = c == '\n';
    if (atLineStart_)
        to_.flush();
    return c;
}

} // namespace app
