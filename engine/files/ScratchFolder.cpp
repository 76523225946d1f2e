#include "engine/files/ScratchFolder.h"

#include <filesystem>

#include <stdlib.h>

namespace engine {

std::string MakeScratchFolder(std::string_view prefix) {
    std::error_code ec;
    const std::filesystem::path system = std::filesystem::temp_directory_path(ec);
    if (ec)
        return {};
    std::string pattern = (system / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

ScratchFolder::~ScratchFolder() {
    if (!path_.empty() && !keep_) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
}

} // namespace engine
