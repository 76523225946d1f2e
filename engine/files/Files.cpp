#include "engine/files/Files.h"

#include "engine/core/Debug.h"
#include "engine/files/FileCalls.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {
// Set by tests while no save runs; read by whichever thread writes.
std::atomic<Files::WriteHook> g_hook = nullptr;

constexpr std::string_view kNoteName = "writes.pending";
constexpr std::size_t kNoteLimit = 64 * 1024;
// A temporary file is `<file>.tmp.` and this many letters and digits.
constexpr std::string_view kTempMark = ".tmp.";
constexpr std::size_t kTempLetters = 12;

const FileCalls& Sys() {
    return FileCalls::Current();
}

// The default argument is evaluated at each call, so ErrorText() describes errno at that moment.
// Pass a saved code when other calls came in between.
std::string ErrorText(int error = errno) {
    return std::strerror(error);
}

void Stage(Files::WriteStage stage, const std::string& path) {
    if (const Files::WriteHook hook = g_hook.load())
        hook(stage, path);
}

int Open(const std::string& path, int flags, mode_t mode = 0) {
    for (;;) {
        const int fd = Sys().open(path.c_str(), flags | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

std::string Name(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Empty for a bare file name; EnsureDirectory accepts that and SyncFolder opens "." for it.
std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

void SyncFolder(const std::string& folder) {
    const int fd = Open(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        Sys().fsync(fd);
        Sys().close(fd);
    }
}

// Letters and digits no other temporary file of the folder is likely to have; O_EXCL makes
// sure of it.
std::string RandomLetters() {
    static std::atomic<std::uint64_t> counter = 0;
    std::uint64_t x =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 40) ^ (++counter * 0x9E3779B97F4A7C15ull);
    constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string letters;
    for (std::size_t i = 0; i < kTempLetters; ++i) {
        x ^= x >> 30;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 27;
        x *= 0x94D049BB133111EBull;
        x ^= x >> 31;
        letters += kAlphabet[x % kAlphabet.size()];
    }
    return letters;
}

bool IsTempName(std::string_view name) {
    if (name.size() <= kTempMark.size() + kTempLetters)
        return false;
    const std::size_t mark = name.size() - kTempLetters - kTempMark.size();
    if (name.substr(mark, kTempMark.size()) != kTempMark)
        return false;
    for (const char c : name.substr(mark + kTempMark.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Makes a new temporary file beside `path` and opens it for writing: never a file or a link
// that is there already. -1 with `error` when none can be made.
int MakeTemp(const std::string& path, std::string& temp, std::string& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + std::string(kTempMark) + RandomLetters();
        const int fd = Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            error = "could not write " + temp + ": " + ErrorText();
            return -1;
        }
    }
    error = "could not find a free temporary name beside " + path;
    return -1;
}

// Writes and syncs a new temporary file beside `path`, named in `temp`. On failure nothing is
// left behind and `error` says why.
bool WriteTemp(const std::string& path, std::string_view text, std::string& temp, std::string& error) {
    const std::string folder = FolderOf(path);
    if (!Files::EnsureDirectory(folder)) {
        error = "could not create the folder " + folder;
        return false;
    }
    const int fd = MakeTemp(path, temp, error);
    if (fd < 0)
        return false;
    std::string why;
    bool ok = Files::WriteFully(fd, text, why);
    if (ok && Sys().fsync(fd) != 0) {
        why = ErrorText();
        ok = false;
    }
    if (Sys().close(fd) != 0 && ok) {
        why = ErrorText();
        ok = false;
    }
    if (!ok) {
        error = "could not write " + temp + ": " + why;
        Sys().unlink(temp.c_str());
        return false;
    }
    return true;
}

bool RenameInto(const std::string& temp, const std::string& path, std::string& error) {
    if (Sys().rename(temp.c_str(), path.c_str()) != 0) {
        error = "could not replace " + path + ": " + ErrorText();
        return false;
    }
    return true;
}

// Always 16 lowercase hex digits, since Matches compares strings: a hash of 0xab becomes
// 00000000000000ab. Changing the format or the hash makes notes already on disk fail to match.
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
    const Files::ReadResult file = Files::ReadOwn(path, size);
    return file.ok() && file.text.size() == size && Digest(file.text) == digest;
}

// A name the note may hold: a plain file of the note's own folder.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

// Temporary files of writes that a crash cut short before their note: nothing refers to them.
// Only while no note is pending (a pending change still needs its own).
void RemoveLeftovers(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir))
        if (IsTempName(entry->d_name))
            leftovers.push_back(Files::Join(folder, entry->d_name));
    ::closedir(dir);
    for (const std::string& path : leftovers)
        Sys().unlink(path.c_str());
}

// Copies the bytes of `path` to a new file `aside` that must not be there yet.
bool CopyAside(const std::string& path, const std::string& aside, std::string& error, bool& taken) {
    taken = false;
    const int from = Open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (from < 0) {
        error = ErrorText();
        return false;
    }
    std::string temp;
    const int to = MakeTemp(aside, temp, error);
    bool ok = to >= 0;
    char buffer[64 * 1024];
    while (ok) {
        const ssize_t n = Sys().read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0)
                error = ErrorText();
            ok = n == 0;
            break;
        }
        ok = Files::WriteFully(to, std::string_view(buffer, static_cast<std::size_t>(n)), error);
    }
    Sys().close(from);
    if (to >= 0) {
        if (ok && Sys().fsync(to) != 0) {
            error = ErrorText();
            ok = false;
        }
        Sys().close(to);
    }
    // Put in place without replacing a copy that is there.
    if (ok && ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0) {
        ok = false;
        taken = errno == EEXIST;
        error = ErrorText();
    }
    if (!ok && to >= 0)
        Sys().unlink(temp.c_str());
    return ok;
}

std::string KeepCopyNoted(const std::string& path, std::string_view problem, std::string_view consequence,
                          Files::Notes& notes) {
    std::string aside, error;
    bool kept = false;
    for (int n = 0; n < 100000 && !kept; ++n) {
        aside = path + ".corrupt" + (n == 0 ? std::string() : "." + std::to_string(n));
        if (Sys().link(path.c_str(), aside.c_str()) == 0) {
            kept = true;
            break;
        }
        const int linkError = errno;
        if (linkError == EEXIST)
            continue;
        if (linkError != EPERM && linkError != ENOTSUP && linkError != EOPNOTSUPP && linkError != EMLINK &&
            linkError != EXDEV) {
            error = ErrorText(linkError);
            break;
        }
        // A file system without second names: a copy of the bytes.
        bool taken = false;
        if (CopyAside(path, aside, error, taken)) {
            kept = true;
            break;
        }
        if (!taken)
            break;
    }
    if (!kept) {
        notes.push_back({true, "Could not read " + path + " (" + std::string(problem) +
                                   ") and could not keep a copy of it: " + error + "; it is left as it is"});
        return {};
    }
    SyncFolder(FolderOf(path));
    notes.push_back({true, "Could not read " + path + " (" + std::string(problem) + "); kept it as " + aside +
                               " and " + std::string(consequence)});
    return aside;
}

// One file of a noted change.
struct NoteEntry {
    std::string path, temp;
    std::uint64_t size = 0;
    std::string digest;
    std::optional<std::uint64_t> oldSize;
    std::string oldDigest;
};

std::optional<std::vector<NoteEntry>> ParseNote(const std::string& folder, const std::string& text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!(json.is_object() && json.contains("files") && json["files"].is_array()))
        return std::nullopt;
    std::vector<NoteEntry> entries;
    for (const auto& e : json["files"]) {
        if (!(e.is_object() && e.contains("name") && e["name"].is_string() && e.contains("size") &&
              e["size"].is_number_unsigned() && e.contains("digest") && e["digest"].is_string()))
            return std::nullopt;
        const std::string name = e["name"].get<std::string>();
        // Notes of earlier versions name no temporary file: theirs was `<file>.tmp`.
        const std::string temp =
            e.contains("temp") && e["temp"].is_string() ? e["temp"].get<std::string>() : name + ".tmp";
        if (!PlainName(name) || !PlainName(temp))
            return std::nullopt;
        NoteEntry entry{Files::Join(folder, name),
                        Files::Join(folder, temp),
                        e["size"].get<std::uint64_t>(),
                        e["digest"].get<std::string>(),
                        std::nullopt,
                        {}};
        if (e.contains("old") && e["old"].is_object() && e["old"].contains("size") &&
            e["old"]["size"].is_number_unsigned() && e["old"].contains("digest") &&
            e["old"]["digest"].is_string()) {
            entry.oldSize = e["old"]["size"].get<std::uint64_t>();
            entry.oldDigest = e["old"]["digest"].get<std::string>();
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Completes or drops a noted change. False while it cannot be completed yet, with `pending`
// saying why.
bool Finish(const std::string& folder, Files::Notes& notes, std::string& pending) {
    const std::string notePath = Files::PendingNotePath(folder);
    const Files::ReadResult note = Files::ReadOwn(notePath, kNoteLimit);
    if (note.status == Files::ReadStatus::Missing) {
        RemoveLeftovers(folder);
        return true;
    }
    if (!note.readWhole()) {
        // Nothing can be judged of a note that cannot be read, and nothing may be written
        // over the change it may stand for.
        pending = "the note of an unfinished save, " + notePath + ", cannot be read: " + note.error;
        return false;
    }
    const auto entries = note.ok() ? ParseNote(folder, note.text) : std::nullopt;
    if (!entries) {
        if (!KeepCopyNoted(notePath, note.ok() ? "not a note of an unfinished save" : note.error,
                           "left the files it names as they are", notes)
                 .empty())
            Files::Remove(notePath);
        RemoveLeftovers(folder);
        return true;
    }
    // Each file is either still waiting beside its place or already renamed into it.
    std::vector<const NoteEntry*> toRename;
    std::vector<std::string> lost, lostOld, lostNeither, done;
    for (const NoteEntry& e : *entries) {
        if (Matches(e.temp, e.size, e.digest)) {
            toRename.push_back(&e);
        } else if (Matches(e.path, e.size, e.digest)) {
            done.push_back(Name(e.path));
        } else {
            lost.push_back(Name(e.path));
            (e.oldSize && Matches(e.path, *e.oldSize, e.oldDigest) ? lostOld : lostNeither)
                .push_back(Name(e.path));
        }
    }
    if (!lost.empty()) {
        // What is on disk, file by file, in words.
        std::vector<std::string> onDisk;
        const auto say = [&](const std::vector<std::string>& names, const char* what) {
            if (!names.empty())
                onDisk.push_back(JoinNames(names) + (names.size() == 1 ? " is " : " are ") + what);
        };
        std::vector<std::string> fresh = done;
        for (const NoteEntry* e : toRename)
            fresh.push_back(Name(e->path));
        say(lostOld, "still from the save before");
        say(lostNeither, "neither from the save before nor from the interrupted one");
        say(fresh, "from the interrupted save");
        std::string text;
        for (const std::string& part : onDisk)
            text += (text.empty() ? "" : "; ") + part;
        notes.push_back({true, "The save interrupted in " + folder + " cannot be finished, as its new " +
                                   JoinNames(lost) + " is gone: " + text +
                                   ". The files are left as they are"});
    }
    for (const NoteEntry* e : toRename) {
        std::string error;
        if (!RenameInto(e->temp, e->path, error)) {
            pending = "the save interrupted in " + folder + " cannot be finished yet (" + error + "); " +
                      Name(e->path) + " waits beside it as " + Name(e->temp);
            return false;
        }
    }
    SyncFolder(folder);
    Sys().unlink(notePath.c_str());
    SyncFolder(folder);
    RemoveLeftovers(folder);
    if (!toRename.empty())
        notes.push_back({false, "Finished the save that was interrupted in " + folder});
    return true;
}

} // namespace

std::optional<std::string> Files::ReadAllText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream buffer;
    // An empty file sets the fail bit on `buffer`, not on `in`, so it comes back as an empty
    // string and not as nullopt.
    buffer << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return buffer.str();
}

namespace {
Files::ReadResult ReadFrom(const std::string& path, int flags, bool regularOnly, std::size_t maxBytes) {
    Files::ReadResult result;
    const int fd = Open(path, O_RDONLY | flags);
    if (fd < 0) {
        const int error = errno;
        result.status = error == ENOENT                          ? Files::ReadStatus::Missing
                        : error == ELOOP && (flags & O_NOFOLLOW) ? Files::ReadStatus::Link
                                                                 : Files::ReadStatus::Unreadable;
        result.error = result.status == Files::ReadStatus::Link ? "it is a link" : ErrorText(error);
        return result;
    }
    struct stat info {};
    if (Sys().fstat(fd, &info) != 0) {
        result.status = Files::ReadStatus::Unreadable;
        result.error = ErrorText();
        Sys().close(fd);
        return result;
    }
    if (S_ISDIR(info.st_mode) || (regularOnly && !S_ISREG(info.st_mode))) {
        Sys().close(fd);
        result.status = S_ISDIR(info.st_mode) ? Files::ReadStatus::Folder : Files::ReadStatus::NotRegular;
        result.error = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
        return result;
    }
    std::string text;
    char buffer[64 * 1024];
    result.status = Files::ReadStatus::Ok;
    for (;;) {
        const ssize_t n = Sys().read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.status = Files::ReadStatus::Unreadable;
            result.error = ErrorText();
            break;
        }
        if (n == 0)
            break;
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
            result.status = Files::ReadStatus::TooLarge;
            result.error = "it holds more than " + std::to_string(maxBytes) + " bytes";
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    Sys().close(fd);
    if (result.ok())
        result.text = std::move(text);
    return result;
}
} // namespace

Files::ReadResult Files::Read(const std::string& path, std::size_t maxBytes) {
    return ReadFrom(path, 0, false, maxBytes);
}

Files::ReadResult Files::ReadOwn(const std::string& path, std::size_t maxBytes) {
    return ReadFrom(path, O_NOFOLLOW | O_NONBLOCK, true, maxBytes);
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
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
        if (Sys().mkdir(made.c_str(), 0755) == 0)
            SyncFolder(made.parent_path().string());
        else if (errno != EEXIST)
            return false;
    }
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void Files::SyncParentOf(const std::string& path) {
    std::filesystem::path p(path);
    while (!p.has_filename() && p.has_parent_path() && p != p.parent_path())
        p = p.parent_path(); // "dir/" names dir
    SyncFolder(p.parent_path().string());
}

// False also when there was nothing to delete. A folder goes only if it is empty.
bool Files::Delete(const std::string& path) {
    std::error_code ec;
    return std::filesystem::remove(path, ec);
}

bool Files::Remove(const std::string& path) {
    if (Sys().unlink(path.c_str()) != 0)
        return false;
    SyncFolder(FolderOf(path));
    return true;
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
    std::string error, temp;
    if (!WriteTemp(path, text, temp, error)) {
        Debug::LogWarning("Could not save: " + error);
        return false;
    }
    Stage(WriteStage::TempWritten, path);
    if (!RenameInto(temp, path, error)) {
        Debug::LogWarning("Could not save: " + error);
        Sys().unlink(temp.c_str());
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

    // A change noted earlier (cut short by a crash, or whose renames failed) goes first: this
    // one must neither land under it nor touch its files.
    if (!Finish(folder, notes, error))
        return false;

    std::vector<std::string> temps;
    const auto dropTemps = [&] {
        for (const std::string& temp : temps)
            Sys().unlink(temp.c_str());
    };
    if (files.size() == 1) {
        std::string temp;
        if (!WriteTemp(files[0].path, files[0].text, temp, error))
            return false;
        Stage(WriteStage::TempWritten, files[0].path);
        if (!RenameInto(temp, files[0].path, error)) {
            Sys().unlink(temp.c_str());
            return false;
        }
        Stage(WriteStage::Renamed, files[0].path);
        SyncFolder(folder);
        return true;
    }

    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const FileText& file : files) {
        // The file being replaced, so that a change that cannot be finished can say what is
        // on disk.
        const ReadResult old = ReadOwn(file.path, 4 * 1024 * 1024);
        std::string temp;
        if (!WriteTemp(file.path, file.text, temp, error)) {
            dropTemps();
            return false;
        }
        temps.push_back(temp);
        Stage(WriteStage::TempWritten, file.path);
        nlohmann::ordered_json entry = {{"name", Name(file.path)},
                                        {"temp", Name(temp)},
                                        {"size", file.text.size()},
                                        {"digest", Digest(file.text)}};
        if (old.ok())
            entry["old"] = {{"size", old.text.size()}, {"digest", Digest(old.text)}};
        entries.push_back(std::move(entry));
    }
    const std::string note = PendingNotePath(folder);
    const nlohmann::ordered_json noteJson = {{"files", std::move(entries)}};
    std::string noteTemp;
    if (!WriteTemp(note, noteJson.dump(), noteTemp, error)) {
        dropTemps();
        return false;
    }
    if (!RenameInto(noteTemp, note, error)) {
        Sys().unlink(noteTemp.c_str());
        dropTemps();
        return false;
    }
    SyncFolder(folder);
    Stage(WriteStage::NoteWritten, note);

    // From here on the change has happened: what is not renamed now is before the next write,
    // or at the next start.
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string renameError;
        if (!RenameInto(temps[i], files[i].path, renameError)) {
            std::vector<std::string> fresh, waiting;
            for (std::size_t j = 0; j < files.size(); ++j)
                (j < i ? fresh : waiting).push_back(Name(files[j].path));
            std::string onDisk = fresh.empty() ? "" : JoinNames(fresh) + " is from this save, ";
            onDisk += JoinNames(waiting) + " still from the one before";
            notes.push_back({true, "Saved, but " + renameError + ": " + onDisk + "; this save's " +
                                       JoinNames(waiting) +
                                       " waits beside it and goes in before the next save, "
                                       "or at the next start"});
            return true;
        }
        Stage(WriteStage::Renamed, files[i].path);
    }
    SyncFolder(folder);
    Sys().unlink(note.c_str());
    SyncFolder(folder);
    return true;
}

bool Files::FinishInterruptedWrites(const std::string& folder) {
    Notes notes;
    const bool done = FinishInterruptedWrites(folder, notes);
    Log(notes);
    return done;
}

bool Files::FinishInterruptedWrites(const std::string& folder, Notes& notes) {
    std::string pending;
    if (Finish(folder, notes, pending))
        return true;
    pending[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(pending[0])));
    notes.push_back({true, pending + "; the game goes on and tries again before each save"});
    return false;
}

std::string Files::KeepCopy(const std::string& path, std::string_view problem, std::string_view consequence) {
    Notes notes;
    std::string aside = KeepCopyNoted(path, problem, consequence, notes);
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

void Files::PassStage(WriteStage stage, const std::string& path) {
    Stage(stage, path);
}

// A write that takes nothing is an error too: retried, it would spin for ever.
bool Files::WriteFully(int fd, std::string_view text, std::string& error) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = Sys().write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = ErrorText();
            return false;
        }
        if (n == 0) {
            error = "the disk took no bytes";
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace engine
