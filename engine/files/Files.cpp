#include "engine/files/Files.h"

#include "engine/core/Debug.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cerrno>
#include <cstdint>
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
// Set by tests while no save runs; read by whichever thread writes.
std::atomic<Files::WriteHook> g_hook = nullptr;
std::atomic<Files::WriteFault> g_fault = nullptr;

constexpr std::string_view kNoteName = "writes.pending";
constexpr std::size_t kNoteLimit = 64 * 1024;

std::string ErrorText(int error = errno) {
    return std::strerror(error);
}

void Stage(Files::WriteStage stage, const std::string& path) {
    if (const Files::WriteHook hook = g_hook.load())
        hook(stage, path);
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

std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string TempOf(const std::string& path) {
    return path + ".tmp";
}

// Writes and syncs `<path>.tmp`. On failure nothing is left behind and `error` says why.
bool WriteTemp(const std::string& path, std::string_view text, std::string& error) {
    const std::string folder = FolderOf(path);
    if (!Files::EnsureDirectory(folder)) {
        error = "could not create the folder " + folder;
        return false;
    }
    const std::string temp = TempOf(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "could not write " + temp + ": " + ErrorText();
        return false;
    }
    const Files::WriteFault fault = g_fault.load();
    int failure = fault ? fault(path) : 0;
    if (failure == 0 && !(WriteFully(fd, text) && ::fsync(fd) == 0))
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure != 0) {
        error = "could not write " + temp + ": " + ErrorText(failure);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool RenameTemp(const std::string& path, std::string& error) {
    if (::rename(TempOf(path).c_str(), path.c_str()) != 0) {
        error = "could not replace " + path + ": " + ErrorText();
        return false;
    }
    return true;
}

std::string Digest(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull; // FNV-1a
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

bool Matches(const std::string& path, std::uint64_t size, const std::string& digest) {
    const Files::ReadResult file = Files::Read(path, size);
    return file.ok() && file.text.size() == size && Digest(file.text) == digest;
}

// A name the note may hold: a plain file of the note's own folder.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}
std::string KeepAside(const std::string& path, std::string_view reason, Files::Notes& notes) {
    std::string aside;
    int error = 0;
    for (int n = 0; n < 100000; ++n) {
        aside = path + ".corrupt" + (n == 0 ? std::string() : "." + std::to_string(n));
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            error = 0;
            break;
        }
        error = errno;
        if (error == EINVAL || error == ENOSYS) {
            // A file system without the no-replace rename: look first.
            if (Files::Exists(aside))
                continue;
            error = ::rename(path.c_str(), aside.c_str()) == 0 ? 0 : errno;
            break;
        }
        if (error != EEXIST)
            break;
    }
    if (error != 0) {
        notes.push_back({true, "Could not read " + path + " (" + std::string(reason) +
                                   ") and could not move it aside: " + ErrorText(error)});
        return {};
    }
    SyncFolder(FolderOf(path));
    notes.push_back({true, "Could not read " + path + " (" + std::string(reason) + "); kept it as " + aside +
                               " and went on from defaults"});
    return aside;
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

Files::ReadResult Files::Read(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
        result.error = ErrorText();
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        result.status = ReadStatus::Folder;
        result.error = "it is a folder";
        return result;
    }
    std::string text;
    char buffer[64 * 1024];
    result.status = ReadStatus::Ok;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.status = ReadStatus::Unreadable;
            result.error = ErrorText();
            break;
        }
        if (n == 0)
            break;
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
            result.status = ReadStatus::TooLarge;
            result.error = "it holds more than " + std::to_string(maxBytes) + " bytes";
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (result.ok())
        result.text = std::move(text);
    return result;
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool Files::EnsureDirectory(const std::string& path) {
    if (path.empty())
        return true;
    // One level at a time, syncing the parent of each folder made: a new folder is an entry of
    // its parent, which a power cut loses like any other entry not synced, and with it every
    // file saved inside.
    std::filesystem::path made;
    for (const auto& part : std::filesystem::path(path)) {
        made /= part;
        if (part.empty() || part == "/" || part == "." || part == "..")
            continue;
        if (::mkdir(made.c_str(), 0755) == 0)
            SyncFolder(made.parent_path().string());
        else if (errno != EEXIST)
            return false;
    }
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void Files::SyncParentOf(const std::string& path) {
    std::filesystem::path p(path);
    while (p.has_filename() == false && p.has_parent_path() && p != p.parent_path())
        p = p.parent_path(); // "dir/" names dir
    SyncFolder(p.parent_path().string());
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
    std::string error;
    if (!WriteTemp(path, text, error)) {
        Debug::LogWarning("Could not save: " + error);
        return false;
    }
    Stage(WriteStage::TempWritten, path);
    if (!RenameTemp(path, error)) {
        Debug::LogWarning("Could not save: " + error);
        ::unlink(TempOf(path).c_str());
        return false;
    }
    Stage(WriteStage::Renamed, path);
    SyncFolder(FolderOf(path));
    return true;
}

std::string Files::PendingNotePath(const std::string& folder) {
    return Join(folder, kNoteName);
}

bool Files::WriteAllTogether(const std::vector<FileText>& files, std::string& error, Notes& notes) {
    if (files.empty())
        return true;
    const std::string folder = FolderOf(files.front().path);
    for (const FileText& file : files)
        if (FolderOf(file.path) != folder)
            throw std::invalid_argument("Files::WriteAllTogether: " + file.path + " is not in " + folder);
    if (files.size() == 1) {
        if (!WriteTemp(files[0].path, files[0].text, error))
            return false;
        Stage(WriteStage::TempWritten, files[0].path);
        if (!RenameTemp(files[0].path, error)) {
            ::unlink(TempOf(files[0].path).c_str());
            return false;
        }
        Stage(WriteStage::Renamed, files[0].path);
        SyncFolder(folder);
        return true;
    }

    // An older change that a crash left unfinished goes first, so that its note cannot
    // later be mistaken for this one.
    FinishInterruptedWrites(folder, notes);
    std::size_t written = 0;
    const auto dropTemps = [&] {
        for (std::size_t i = 0; i < written; ++i)
            ::unlink(TempOf(files[i].path).c_str());
    };
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const FileText& file : files) {
        if (!WriteTemp(file.path, file.text, error)) {
            dropTemps();
            return false;
        }
        ++written;
        Stage(WriteStage::TempWritten, file.path);
        entries.push_back({{"name", std::filesystem::path(file.path).filename().string()},
                           {"size", file.text.size()},
                           {"digest", Digest(file.text)}});
    }
    const std::string note = PendingNotePath(folder);
    const nlohmann::ordered_json noteJson = {{"files", std::move(entries)}};
    if (!WriteTemp(note, noteJson.dump(), error) || !RenameTemp(note, error)) {
        ::unlink(TempOf(note).c_str());
        dropTemps();
        return false;
    }
    SyncFolder(folder);
    Stage(WriteStage::NoteWritten, note);

    // From here on the change has happened: what is not renamed now is at the next start.
    for (const FileText& file : files) {
        std::string renameError;
        if (!RenameTemp(file.path, renameError)) {
            notes.push_back({true, "Saved, but " + renameError + "; it is replaced at the next start"});
            return true;
        }
        Stage(WriteStage::Renamed, file.path);
    }
    SyncFolder(folder);
    ::unlink(note.c_str());
    SyncFolder(folder);
    return true;
}

void Files::FinishInterruptedWrites(const std::string& folder) {
    Notes notes;
    FinishInterruptedWrites(folder, notes);
    Log(notes);
}

void Files::FinishInterruptedWrites(const std::string& folder, Notes& notes) {
    const std::string notePath = PendingNotePath(folder);
    ReadResult note = Read(notePath, kNoteLimit);
    if (note.status == ReadStatus::Missing)
        return;
    struct Entry {
        std::string path;
        std::uint64_t size;
        std::string digest;
    };
    std::vector<Entry> entries;
    const auto json = nlohmann::json::parse(note.text, nullptr, false);
    bool readable = note.ok() && json.is_object() && json.contains("files") && json["files"].is_array();
    if (readable) {
        for (const auto& e : json["files"]) {
            if (!(e.is_object() && e.contains("name") && e["name"].is_string() && e.contains("size") &&
                  e["size"].is_number_unsigned() && e.contains("digest") && e["digest"].is_string() &&
                  PlainName(e["name"].get<std::string>()))) {
                readable = false;
                break;
            }
            entries.push_back({Join(folder, e["name"].get<std::string>()), e["size"].get<std::uint64_t>(),
                               e["digest"].get<std::string>()});
        }
    }
    if (!readable) {
        KeepAside(notePath, "not a note of an unfinished save", notes);
        return;
    }
    // Each file is either still waiting beside its place or already renamed into it.
    std::vector<const Entry*> toRename;
    for (const Entry& e : entries) {
        if (Matches(TempOf(e.path), e.size, e.digest))
            toRename.push_back(&e);
        else if (!Matches(e.path, e.size, e.digest))
            notes.push_back({true, "The save interrupted in " + folder + " cannot be finished: " + e.path +
                                       " is neither the old nor the new version; it is left as it is"});
    }
    for (const Entry* e : toRename) {
        std::string error;
        if (!RenameTemp(e->path, error)) {
            notes.push_back(
                {true, "The save interrupted in " + folder + " cannot be finished yet: " + error});
            return;
        }
    }
    SyncFolder(folder);
    ::unlink(notePath.c_str());
    SyncFolder(folder);
    if (!toRename.empty())
        notes.push_back({false, "Finished the save that was interrupted in " + folder});
}

std::string Files::KeepAsCorrupt(const std::string& path, std::string_view reason) {
    Notes notes;
    std::string aside = KeepAside(path, reason, notes);
    Log(notes);
    return aside;
}

void Files::Log(const Notes& notes) {
    for (const Note& note : notes) {
        if (note.warning)
            Debug::LogWarning(note.text);
        else
            Debug::Log(note.text);
    }
}

void Files::SetWriteHook(WriteHook hook) {
    g_hook = hook;
}

void Files::SetWriteFault(WriteFault fault) {
    g_fault = fault;
}

} // namespace engine
