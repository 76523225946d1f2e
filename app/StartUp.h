#pragma once
// The one start-up path of the executable, headless and on screen alike:
//   CheckRequest -> (window opens, on screen) -> LoadContent -> StartGame -> the backend runs
// Every error line starts with the program's name. Exit statuses: 0 done, 1 bad content or no
// display, 2 a bad option or script line (also one found mid-run, such as a failed
// screenshot), 3 a click on an unknown or inactive UI object, 4 another game runs on the data
// folder and 5 a file in it cannot be used (DataFolder.h), 6 the display lost under the window
// (after the game has saved), 128 + the signal's number after a stop signal (StopSignals.h).
#include "app/CommandLine.h"
#include "engine/backend/Script.h"

#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr const char* kProgram = "sculpture-idle";
inline constexpr const char* kTitle = "Sculpture Idle";
inline constexpr int kDisplayLostStatus = 6;

// Writes "sculpture-idle: <message>" to standard error and returns `status`.
int Fail(int status, std::string_view message);

// What a run needs once its request has been found sound.
struct Request {
    std::vector<engine::ScriptCommand> script;
};

// Everything that can be wrong with the request is found here, before anything runs, so that
// a refused run leaves the data folder as it was: the script (read and parsed whole), the
// folders named, the save report. Returns the exit status of a refusal.
std::optional<int> CheckRequest(const CommandLine& options, Request& request);
// Checks a data folder: refused (status 2) when it is a file or cannot be made; a folder that
// cannot be written is only warned about (the game runs, saves fail and say so).
std::optional<int> CheckDataFolder(const std::string& folder);

// Reads and checks the content; status 1 with one line naming file and field when it is bad.
std::optional<int> LoadContent(const CommandLine& options);
// The files the game keeps in the data folder are readable, or not there: a file that cannot
// be read (an I/O or permission error), a link or anything but a regular file where one should
// be is not damage, and the game does not start on it (status 5, one line naming it; nothing
// is changed).
std::optional<int> CheckStoredFiles(const std::string& dataFolder);
// Hands the game's reset to the engine, points the game at its data folder, checks its files
// (CheckStoredFiles), finishes a save a crash interrupted, loads the preferences, registers the
// automation dump and loads the first scene. The exit status of a refusal.
std::optional<int> StartGame(const std::string& dataFolder);

// A stream that starts every line it passes on with "sculpture-idle: ".
class PrefixedLines : public std::streambuf {
public:
    explicit PrefixedLines(std::ostream& to) : to_(to) {}

protected:
    int overflow(int c) override;

private:
    std::ostream& to_;
    bool atLineStart_ = true;
};

} // namespace app
