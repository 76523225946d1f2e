#include "engine/files/Files.h"

#include "engine/core/Debug.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {
Files::WriteHook g_hook = nullptr;

std::string ErrorText() {
    return std::strerror(errno);
}

bool WriteFully(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

std::optional<std::string> Files::ReadAllText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return buffer.str();
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool Files::EnsureDirectory(const std::string& path) {
    if (path.empty())
        return true;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

bool Files::Delete(const std::string& path) {
    std::error_code ec;
    return std::filesystem::remove(path, ec);
}

std::string Files::Join(std::string_view folder, std::string_view name) {
    if (folder.empty())
        return std::string(name);
    std::string out(folder);
    if (out.back() != '/')
        out += '/';
    out += name;
    return out;
}

bool Files::WriteAllText(const std::string& path, std::string_view text) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!EnsureDirectory(folder)) {
        Debug::LogWarning("Could not create the folder " + folder);
        return false;
    }
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Debug::LogWarning("Could not write " + temp + ": " + ErrorText());
        return false;
    }
    const bool written = WriteFully(fd, text) && ::fsync(fd) == 0;
    const std::string writeError = written ? std::string() : ErrorText();
    ::close(fd);
    if (!written) {
        Debug::LogWarning("Could not write " + temp + ": " + writeError);
        ::unlink(temp.c_str());
        return false;
    }
    if (g_hook)
        g_hook(WriteStage::TempWritten, path);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Debug::LogWarning("Could not replace " + path + ": " + ErrorText());
        ::unlink(temp.c_str());
        return false;
    }
    if (g_hook)
        g_hook(WriteStage::Renamed, path);
    SyncFolder(folder);
    return true;
}

std::string Files::KeepAsCorrupt(const std::string& path, std::string_view reason) {
    const std::string aside = path + ".corrupt";
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        Debug::LogWarning("Could not read " + path + " (" + std::string(reason) +
                          ") and could not move it aside: " + ErrorText());
        return {};
    }
    SyncFolder(std::filesystem::path(path).parent_path().string());
    Debug::LogWarning("Could not read " + path + " (" + std::string(reason) + "); kept it as " + aside +
                      " and went on from defaults");
    return aside;
}

void Files::SetWriteHook(WriteHook hook) {
    g_hook = hook;
}

} // namespace engine
