#pragma once
// What the long-running reliability tools (the kill harness, the soak) share: reading their
// reading their command lines (their scratch folder is engine/files/ScratchFolder.h).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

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

} // namespace reliability
