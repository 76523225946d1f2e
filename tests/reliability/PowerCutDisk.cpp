#include "tests/reliability/PowerCutDisk.h"

#include "engine/prefs/PlayerPrefs.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>

namespace reliability {

namespace fs = std::filesystem;

namespace {
PowerCutDisk* g_disk = nullptr;
const engine::FileCalls& Real() {
    return engine::FileCalls::System();
}
} // namespace

PowerCutDisk::PowerCutDisk(std::string root)
    : root_(std::move(root)), table_{&OpenCall,    Real().read, &WriteCall, &FsyncCall,  &CloseCall,
                                     Real().fstat, &RenameCall, &LinkCall,  &UnlinkCall, &MkdirCall} {
    if (g_disk)
        throw std::logic_error("one PowerCutDisk at a time");
    engine::PlayerPrefs::WaitForSaves();
    now_.nodes.push_back({true, {}, {}, {}, {}});
    Load(root_, 0);
    moments_.push_back(now_);
    g_disk = this;
    engine::FileCalls::Install(&table_);
}

PowerCutDisk::~PowerCutDisk() {
    engine::PlayerPrefs::WaitForSaves();
    engine::FileCalls::Install(nullptr);
    g_disk = nullptr;
}

// What is there when the model starts has been on disk for good.
void PowerCutDisk::Load(const std::string& path, int node) {
    for (const auto& entry : fs::directory_iterator(path)) {
        const std::string name = entry.path().filename().string();
        const int child = static_cast<int>(now_.nodes.size());
        if (entry.is_directory()) {
            now_.nodes.push_back({true, {}, {}, {}, {}});
            Load(entry.path().string(), child);
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            now_.nodes.push_back({false, bytes.str(), bytes.str(), {}, {}});
        }
        now_.nodes[static_cast<std::size_t>(node)].names[name] = child;
        now_.nodes[static_cast<std::size_t>(node)].syncedNames[name] = child;
    }
}

int PowerCutDisk::Find(const std::string& path, int* parent, std::string* name) {
    if (path != root_ && !path.starts_with(root_ + "/"))
        return -1;
    int node = 0, above = -1;
    std::string last;
    std::stringstream rest(path.substr(root_.size()));
    for (std::string part; std::getline(rest, part, '/');) {
        if (part.empty() || part == ".")
            continue;
        above = node;
        last = part;
        if (node < 0)
            return -1;
        const auto& names = now_.nodes[static_cast<std::size_t>(node)].names;
        const auto it = names.find(part);
        node = it == names.end() ? -1 : it->second;
    }
    if (parent)
        *parent = above;
    if (name)
        *name = last;
    return node;
}

void PowerCutDisk::Moment() {
    moments_.push_back(now_);
}

int PowerCutDisk::moments() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(moments_.size()) - 1;
}

void PowerCutDisk::Write(const Model& model, int node, const std::string& path, bool namesKept) {
    const Node& folder = model.nodes[static_cast<std::size_t>(node)];
    for (const auto& [name, child] : namesKept ? folder.names : folder.syncedNames) {
        const Node& n = model.nodes[static_cast<std::size_t>(child)];
        const std::string at = path + "/" + name;
        if (n.folder) {
            fs::create_directory(at);
            Write(model, child, at, namesKept);
        } else {
            std::ofstream(at, std::ios::binary) << n.syncedBytes;
        }
    }
}

void PowerCutDisk::At(int moment, const std::string& folder, bool namesKept) {
    std::lock_guard lock(mutex_);
    fs::create_directories(folder);
    Write(moments_.at(static_cast<std::size_t>(moment)), 0, folder, namesKept);
}

int PowerCutDisk::OpenCall(const char* path, int flags, mode_t mode) {
    PowerCutDisk& d = *g_disk;
    const int fd = Real().open(path, flags, mode);
    if (fd < 0)
        return fd;
    std::lock_guard lock(d.mutex_);
    int parent = -1;
    std::string name;
    int node = d.Find(path, &parent, &name);
    if (node < 0 && parent >= 0 && (flags & O_CREAT)) {
        node = static_cast<int>(d.now_.nodes.size());
        d.now_.nodes.push_back({false, {}, {}, {}, {}});
        d.now_.nodes[static_cast<std::size_t>(parent)].names[name] = node;
        d.Moment();
    } else if (node >= 0 && (flags & O_TRUNC)) {
        d.now_.nodes[static_cast<std::size_t>(node)].bytes.clear();
        d.Moment();
    }
    if (node >= 0)
        d.open_[fd] = {node, 0};
    return fd;
}

ssize_t PowerCutDisk::WriteCall(int fd, const void* data, std::size_t size) {
    PowerCutDisk& d = *g_disk;
    const ssize_t n = Real().write(fd, data, size);
    std::lock_guard lock(d.mutex_);
    const auto it = d.open_.find(fd);
    if (n > 0 && it != d.open_.end()) {
        std::string& bytes = d.now_.nodes[static_cast<std::size_t>(it->second.node)].bytes;
        const std::size_t at = it->second.at, count = static_cast<std::size_t>(n);
        if (bytes.size() < at + count)
            bytes.resize(at + count);
        bytes.replace(at, count, static_cast<const char*>(data), count);
        it->second.at += count;
        d.Moment();
    }
    return n;
}

int PowerCutDisk::FsyncCall(int fd) {
    PowerCutDisk& d = *g_disk;
    const int result = Real().fsync(fd);
    std::lock_guard lock(d.mutex_);
    const auto it = d.open_.find(fd);
    if (result == 0 && it != d.open_.end()) {
        Node& node = d.now_.nodes[static_cast<std::size_t>(it->second.node)];
        if (node.folder)
            node.syncedNames = node.names;
        else
            node.syncedBytes = node.bytes;
        d.Moment();
    }
    return result;
}

int PowerCutDisk::CloseCall(int fd) {
    PowerCutDisk& d = *g_disk;
    {
        std::lock_guard lock(d.mutex_);
        d.open_.erase(fd);
    }
    return Real().close(fd);
}

int PowerCutDisk::RenameCall(const char* from, const char* to) {
    PowerCutDisk& d = *g_disk;
    const int result = Real().rename(from, to);
    std::lock_guard lock(d.mutex_);
    int fromParent = -1, toParent = -1;
    std::string fromName, toName;
    const int node = d.Find(from, &fromParent, &fromName);
    d.Find(to, &toParent, &toName);
    if (result == 0 && node >= 0 && toParent >= 0) {
        d.now_.nodes[static_cast<std::size_t>(fromParent)].names.erase(fromName);
        d.now_.nodes[static_cast<std::size_t>(toParent)].names[toName] = node;
        d.Moment();
    }
    return result;
}

int PowerCutDisk::LinkCall(const char* from, const char* to) {
    PowerCutDisk& d = *g_disk;
    const int result = Real().link(from, to);
    std::lock_guard lock(d.mutex_);
    int toParent = -1;
    std::string toName;
    const int node = d.Find(from);
    d.Find(to, &toParent, &toName);
    if (result == 0 && node >= 0 && toParent >= 0) {
        d.now_.nodes[static_cast<std::size_t>(toParent)].names[toName] = node;
        d.Moment();
    }
    return result;
}

int PowerCutDisk::UnlinkCall(const char* path) {
    PowerCutDisk& d = *g_disk;
    const int result = Real().unlink(path);
    std::lock_guard lock(d.mutex_);
    int parent = -1;
    std::string name;
    if (result == 0 && d.Find(path, &parent, &name) >= 0) {
        d.now_.nodes[static_cast<std::size_t>(parent)].names.erase(name);
        d.Moment();
    }
    return result;
}

int PowerCutDisk::MkdirCall(const char* path, mode_t mode) {
    PowerCutDisk& d = *g_disk;
    const int result = Real().mkdir(path, mode);
    std::lock_guard lock(d.mutex_);
    int parent = -1;
    std::string name;
    if (result == 0 && d.Find(path, &parent, &name) < 0 && parent >= 0) {
        const int node = static_cast<int>(d.now_.nodes.size());
        d.now_.nodes.push_back({true, {}, {}, {}, {}});
        d.now_.nodes[static_cast<std::size_t>(parent)].names[name] = node;
        d.Moment();
    }
    return result;
}

} // namespace reliability
