#pragma once
// A power cut at any moment, in the strictest model: what survives is only what was synced. A
// file's bytes last once the file was synced; a name in a folder lasts once the folder was
// synced (a new folder is a name in its parent like a file). Installed under the files module
// (FileCalls), it follows every call into the folder `root`, on the real disk as usual, and
// keeps a model of what would survive a cut after each one; At(k) writes the survivors of a cut
// after the k-th call into a fresh folder, for the next start to read. A file system may also
// keep names it was not asked to sync, in the order they were made (a journal of names); the
// cuts of that kind keep every name made so far, and still only the bytes synced. Every prefix
// of the names made is then the cut after some moment.
//
//   PowerCutDisk disk(TempDir());   // what is in TempDir now is on disk for good
//   Saves::Save();
//   for (int k = 0; k <= disk.moments(); ++k) { disk.At(k, elsewhere); ...start on elsewhere... }
#include "engine/files/FileCalls.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace reliability {

class PowerCutDisk {
public:
    explicit PowerCutDisk(std::string root);
    ~PowerCutDisk();
    PowerCutDisk(const PowerCutDisk&) = delete;
    PowerCutDisk& operator=(const PowerCutDisk&) = delete;

    // Calls that changed or synced something, so far.
    int moments();
    // What a cut after the first `moment` of them leaves (0: before any), written into
    // `folder` (made, empty) as the root's contents. `namesKept`: the file system kept every
    // name made so far, synced or not.
    void At(int moment, const std::string& folder, bool namesKept = false);

private:
    struct Node {
        bool folder = false;
        std::string bytes, syncedBytes;                // a file
        std::map<std::string, int> names, syncedNames; // a folder
    };
    struct Model {
        std::vector<Node> nodes; // 0 is the root
    };
    struct Open {
        int node = -1;
        std::size_t at = 0;
    };
    // The node a path under the root names now, -1 for none; `parent` and `name` say where it
    // would go.
    int Find(const std::string& path, int* parent = nullptr, std::string* name = nullptr);
    void Moment();
    void Load(const std::string& path, int node);
    void Write(const Model& model, int node, const std::string& path, bool namesKept);

    static int OpenCall(const char* path, int flags, mode_t mode);
    static ssize_t WriteCall(int fd, const void* data, std::size_t size);
    static int FsyncCall(int fd);
    static int CloseCall(int fd);
    static int RenameCall(const char* from, const char* to);
    static int LinkCall(const char* from, const char* to);
    static int UnlinkCall(const char* path);
    static int MkdirCall(const char* path, mode_t mode);

    std::string root_;
    std::mutex mutex_;
    Model now_;
    std::vector<Model> moments_;
    std::map<int, Open> open_;
    engine::FileCalls table_;
};

} // namespace reliability
