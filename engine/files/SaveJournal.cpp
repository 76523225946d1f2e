#include "engine/files/SaveJournal.h"

#include "engine/files/FileCalls.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>

namespace engine {

namespace {

// A record: its mark, its number, the length of its body, the body, and a checksum of the
// number, the length and the body. The body: the number of files, then for each its name and
// its text, each after its length. Numbers are little-endian.
constexpr std::string_view kMark = "SJR1";
constexpr std::size_t kHead = 4 + 8 + 4;
constexpr std::size_t kTail = 4;
// More than any save of ours holds; a larger journal is not one of ours.
constexpr std::size_t kMaxBytes = 64 * 1024 * 1024;

const FileCalls& Sys() {
    return FileCalls::Current();
}

std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = table[(c ^ static_cast<unsigned char>(b)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFFu);
}

std::uint64_t Get(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]))
                 << (8 * i);
    return value;
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool PlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::string Record(std::uint64_t number, const std::vector<Files::FileText>& files) {
    std::string body;
    Put(body, files.size(), 4);
    for (const Files::FileText& file : files) {
        const std::string name = NameOf(file.path);
        Put(body, name.size(), 4);
        body += name;
        Put(body, file.text.size(), 4);
        body += file.text;
    }
    std::string record(kMark);
    std::string checked;
    Put(checked, number, 8);
    Put(checked, body.size(), 4);
    checked += body;
    record += checked;
    Put(record, Crc32(checked), 4);
    return record;
}

// The files of a record's body; false when it is not one.
bool ReadBody(const std::string& folder, std::string_view body, std::vector<Files::FileText>& files) {
    std::size_t at = 0;
    const auto take = [&](std::size_t n) { return at + n <= body.size(); };
    if (!take(4))
        return false;
    const std::uint64_t count = Get(body, at, 4);
    at += 4;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (!take(4))
            return false;
        const std::size_t nameLength = Get(body, at, 4);
        at += 4;
        if (!take(nameLength))
            return false;
        const std::string_view name = body.substr(at, nameLength);
        at += nameLength;
        if (!PlainName(name) || !take(4))
            return false;
        const std::size_t textLength = Get(body, at, 4);
        at += 4;
        if (!take(textLength))
            return false;
        files.push_back({Files::Join(folder, name), std::string(body.substr(at, textLength))});
        at += textLength;
    }
    return at == body.size();
}

// Opens the journal to write it: never through a link, only a regular file. -1 with `error`.
int OpenToWrite(const std::string& path, int flags, bool& created, std::string& error) {
    created = false;
    int fd = -1;
    for (;;) {
        fd = Sys().open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | flags, 0644);
        if (fd >= 0 || errno != EINTR)
            break;
    }
    if (fd < 0 && errno == ENOENT) {
        created = true;
        fd = Sys().open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_CREAT | O_EXCL | flags, 0644);
    }
    if (fd < 0) {
        error = "could not write " + path + ": " + (errno == ELOOP ? "it is a link" : std::strerror(errno));
        return -1;
    }
    struct stat info {};
    if (Sys().fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "could not write " + path + ": it is not a regular file";
        Sys().close(fd);
        return -1;
    }
    return fd;
}

// A number to start a run's records from: a journal an earlier run left behind, with records of
// its own numbers, cannot pass for the continuation of this run's.
std::uint64_t FirstNumber() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32 | device()) >> 1;
}

} // namespace

std::string SaveJournal::PathIn(const std::string& folder) {
    return Files::Join(folder, kName);
}

void SaveJournal::Forget() {
    folder_.clear();
    bytes_.clear();
    files_.clear();
    records_ = 0;
    next_ = FirstNumber();
}

bool SaveJournal::Write(std::string& error) {
    const std::string path = PathIn(folder_);
    if (!Files::EnsureDirectory(folder_)) {
        error = "could not create the folder " + folder_;
        return false;
    }
    bool created = false;
    const int fd = OpenToWrite(path, 0, created, error);
    if (fd < 0)
        return false;
    std::string why;
    bool ok = Files::WriteFully(fd, bytes_, why);
    if (ok) {
        ++syncs_;
        if (Sys().fsync(fd) != 0) {
            why = std::strerror(errno);
            ok = false;
        }
    }
    if (Sys().close(fd) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        error = "could not write " + path + ": " + why;
        return false;
    }
    if (created) {
        // A new name in the folder: on disk once the folder is synced.
        ++syncs_;
        Files::SyncParentOf(path);
    }
    Files::PassStage(Files::WriteStage::Journaled, path);
    return true;
}

bool SaveJournal::Empty(bool sync, std::string& error) {
    bool created = false;
    const int fd = OpenToWrite(PathIn(folder_), O_TRUNC, created, error);
    if (fd < 0)
        return false;
    if (sync) {
        ++syncs_;
        Sys().fsync(fd);
    }
    Sys().close(fd);
    return true;
}

bool SaveJournal::Append(const std::vector<Files::FileText>& files, std::string& error, Files::Notes&) {
    if (files.empty())
        return true;
    const std::string folder = FolderOf(files.front().path);
    for (const Files::FileText& file : files)
        if (FolderOf(file.path) != folder)
            throw std::invalid_argument("SaveJournal::Append: " + file.path + " is not in " + folder);
    if (folder != folder_) {
        Forget();
        folder_ = folder;
    }
    const std::vector<Files::FileText> before = files_;
    for (const Files::FileText& file : files) {
        std::erase_if(files_, [&](const Files::FileText& old) { return old.path == file.path; });
        files_.push_back(file);
    }
    const std::size_t length = bytes_.size();
    bytes_ += Record(next_, files_);
    if (!Write(error)) {
        // What reached the disk is the journal as it was: only that is written at a checkpoint.
        bytes_.resize(length);
        files_ = before;
        return false;
    }
    ++next_;
    ++records_;
    return true;
}

bool SaveJournal::Checkpoint(std::string& error, Files::Notes& notes) {
    if (records_ == 0)
        return true;
    if (!Files::WriteAllTogether(files_, error, notes))
        return false;
    // Not synced: the next record's sync takes the emptying with it, and until then the records
    // on disk are those whose files were just written.
    std::string why;
    if (!Empty(false, why)) {
        // The files hold what its last record holds: the journal may keep it until it empties.
        notes.push_back({true, "Saved, but " + why + "; it is emptied at the next checkpoint"});
        return true;
    }
    bytes_.clear();
    records_ = 0;
    return true;
}

SaveJournal::Contents SaveJournal::Read(const std::string& folder, std::string_view bytes) {
    Contents contents;
    std::size_t at = 0;
    std::uint64_t previous = 0;
    while (at < bytes.size()) {
        const std::string_view rest = bytes.substr(at);
        const bool marked = rest.size() >= kMark.size() ? rest.substr(0, kMark.size()) == kMark
                                                        : kMark.substr(0, rest.size()) == rest;
        if (!marked) {
            // Bytes that are no record's: a journal of another kind, or an end no record made.
            (contents.records == 0 ? contents.foreign : contents.torn) = true;
            break;
        }
        if (rest.size() < kHead + kTail) {
            contents.torn = true;
            break;
        }
        const std::uint64_t number = Get(rest, 4, 8);
        const std::uint64_t length = Get(rest, 12, 4);
        if (length > rest.size() - kHead - kTail ||
            Crc32(rest.substr(4, 12 + length)) != Get(rest, kHead + length, 4) ||
            (contents.records > 0 && number != previous + 1)) {
            contents.torn = true;
            break;
        }
        std::vector<Files::FileText> files;
        if (!ReadBody(folder, rest.substr(kHead, length), files)) {
            contents.torn = true;
            break;
        }
        contents.files = std::move(files);
        contents.last = previous = number;
        ++contents.records;
        at += kHead + length + kTail;
    }
    return contents;
}

bool SaveJournal::Recover(const std::string& folder, Files::Notes& notes, std::string& problem) {
    const std::string path = PathIn(folder);
    const Files::ReadResult file = Files::ReadOwn(path, kMaxBytes);
    if (file.status == Files::ReadStatus::Missing || (file.ok() && file.text.empty()))
        return true;
    if (!file.readWhole()) {
        // Not damage: what it holds may be newer than the files, so nothing is saved over them.
        problem = "could not read " + path + " (" + file.error + ")";
        return false;
    }
    SaveJournal journal;
    journal.folder_ = folder;
    std::string error;
    const Contents contents = file.ok() ? Read(folder, file.text) : Contents{{}, 0, 0, false, true};
    if (contents.foreign) {
        // The copy is a second name of the same file: the journal goes by its name, not emptied.
        const std::string why = file.ok() ? "not a journal of saves" : file.error;
        if (Files::KeepCopy(path, why, "left the saved files as they are").empty()) {
            problem = "could not keep a copy of " + path;
            return false;
        }
        Files::Remove(path);
        return true;
    }
    if (contents.records > 0) {
        if (!Files::WriteAllTogether(contents.files, error, notes)) {
            problem = "could not write the last save of " + path + " in place: " + error;
            return false;
        }
        notes.push_back({false, "Wrote the last save of " + path + " in place"});
    }
    if (contents.torn)
        notes.push_back({false, "Left out an unfinished save at the end of " + path});
    // Synced: this run may write the files without its journal (a repair at the start), and a
    // cut must not bring back records older than what it wrote.
    if (!journal.Empty(true, error))
        notes.push_back({true, "Could not empty " + path + ": " + error});
    return true;
}

} // namespace engine
