#pragma once
// What the long-running reliability tools (the kill harness, the soak) share: reading their
// command lines and the scratch folder a run plays in.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <stdlib.h>

namespace reliability {

// The options of a command line, one at a time: "--name value" pairs and "--name" switches.
//
//   for (CommandLine args(argc, argv); args.Next();)
//       if (!args.Value("--seed", o.seed) && !args.Switch("--keep", o.keep))
//           return std::nullopt; // an option the tool does not know, or one without its value
class CommandLine {
public:
    CommandLine(int argc, char** argv) : argc_(argc), argv_(argv) {}

    // Moves on to the next option; false when none is left.
    bool Next() {
        i_ = next_;
        next_ = i_ + 1;
        return i_ < argc_;
    }
    // Whether this option is the switch `name`; if so, `on` is set.
    bool Switch(std::string_view name, bool& on) {
        if (argv_[i_] != name)
            return false;
        on = true;
        return true;
    }
    // Whether this option is `name` followed by a value; if so, the value is read into `out`.
    // Numbers are read as far as they go (a value that is no number reads as 0).
    bool Value(std::string_view name, std::string& out) {
        const char* value = ValueOf(name);
        if (value)
            out = value;
        return value;
    }
    bool Value(std::string_view name, int& out) {
        const char* value = ValueOf(name);
        if (value)
            out = std::atoi(value);
        return value;
    }
    bool Value(std::string_view name, double& out) {
        const char* value = ValueOf(name);
        if (value)
            out = std::atof(value);
        return value;
    }
    bool Value(std::string_view name, std::uint64_t& out) {
        const char* value = ValueOf(name);
        if (value)
            out = std::strtoull(value, nullptr, 10);
        return value;
    }

private:
    // The value after this option when the option is `name` and a value follows; it is then
    // taken, so that the next option comes after it.
    const char* ValueOf(std::string_view name) {
        if (argv_[i_] != name || i_ + 1 >= argc_)
            return nullptr;
        next_ = i_ + 2;
        return argv_[i_ + 1];
    }

    int argc_;
    char** argv_;
    int i_ = 0, next_ = 1;
};

// A fresh folder of its own in the system's temporary folder for one run, removed with
// everything in it at the end unless it is to be kept (to look at after a failure).
class ScratchFolder {
public:
    // `prefix` starts the folder's name; a random part follows.
    explicit ScratchFolder(const std::string& prefix) {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
        if (!ec && ::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~ScratchFolder() {
        if (!path_.empty() && !keep_) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Whether the folder could be made; its path is empty when not.
    bool made() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }
    void Keep() { keep_ = true; }
    bool kept() const { return keep_; }

private:
    std::filesystem::path path_;
    bool keep_ = false;
};

} // namespace reliability
