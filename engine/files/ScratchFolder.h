#pragma once
// A fresh folder of its own in the system's temporary folder, for a test, a benchmark or one run
// of a tool. Its name is a prefix and a random part, so that programs running side by side never
// share one.
//
//   ScratchFolder scratch("sculpture-test");   // removed with everything in it when it goes
//   if (!scratch.made()) { report; return; }
//   Use(scratch.path());
#include <string>
#include <string_view>

namespace engine {

// Makes such a folder and leaves it to the caller; empty when none can be made.
std::string MakeScratchFolder(std::string_view prefix);

class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view prefix) : path_(MakeScratchFolder(prefix)) {}
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool made() const { return !path_.empty(); }
    // Empty when the folder could not be made.
    const std::string& path() const { return path_; }
    // The folder stays when this object goes (to look at after a failure).
    void Keep() { keep_ = true; }
    bool kept() const { return keep_; }

private:
    std::string path_;
    bool keep_ = false;
};

} // namespace engine
