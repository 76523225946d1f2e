#pragma once
// The one writer of the data folder's saved files. A save is a snapshot of whole files taken on
// the main thread; it is written either at once on the caller's thread (Run) or by a writer
// thread of its own (Post), so that the disk syncs of a save never hold up a frame. Whichever
// way, saves are written one at a time and in the order they were taken:
// - Run first waits for the save being written, then writes everything still queued together
//   with its own files, so that nothing older can land after it;
// - a Post while another save waits its turn joins that one (the newer contents of a file win),
//   since only the latest state is worth writing;
// - the files of a save that could not reach the disk stay due and go with the next save, so
//   that no file of a save ever lands without the others.
// The writer never touches the log: what a background save had to say waits in TakeResults for
// the main thread.
#include "engine/files/Files.h"
#include "engine/files/SaveJournal.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::detail {

class SaveQueue {
public:
    struct Job {
        std::vector<Files::FileText> files;
        // Once the save is in the journal, bring the files themselves up to date at once (a
        // save at pause or quit) rather than at the next checkpoint.
        bool checkpoint = false;
        // Run on the writing thread just before the files are written, and after, with whether
        // they reached the disk (the save report of tools that check saves from outside).
        std::function<void()> begin;
        std::function<void(bool written)> end;
    };
    struct Result {
        bool written = true;
        std::string error; // why not
        Files::Notes notes;
    };

    static SaveQueue& Get();

    // Saves go to the disk as records of the data folder's journal (SaveJournal.h), one sync
    // each; the files are brought up to date from it every this many saves, and by saves that
    // ask for it.
    static constexpr int kCheckpointEvery = 8;

    // Queues the job for the writer thread and returns at once.
    void Post(Job job);
    // Writes the job (with every file still due or queued) on this thread, once the save being
    // written has ended. A job without files writes only what is due; with nothing due either,
    // it writes nothing and succeeds.
    Result Run(Job job);
    // Returns once nothing is queued or being written (what is queued is written here).
    void Wait();
    // Waits, then brings the files up to date from the journal (a save that failed stays due:
    // it is written with the next save).
    Result Checkpoint();
    // Whether files wait to be written: queued, being written, or due after a failure.
    bool Pending();
    // The results of background saves that have ended, oldest first.
    std::vector<Result> TakeResults();
    bool HasResults() const { return hasResults_.load(std::memory_order_acquire); }
    // Waits and checkpoints, then forgets what is due and every result (a new run of the
    // engine).
    void Reset();
    // Syncs made by the journal so far (the save benchmarks count them).
    std::uint64_t JournalSyncs();

private:
    SaveQueue();
    // Merges `job` into `into`: newer file contents replace older ones of the same path, and
    // the newer job's report replaces the older one's (the older one is never written alone).
    static void Merge(Job& into, Job&& job);
    // What is due, what is queued and `job`, oldest first, as one job. With the lock held.
    Job TakeAll(Job job);
    // Writes `job` with the lock released, and marks its files due if it fails. Called with the
    // lock held and nothing being written; holds it again on return.
    Result WriteReleased(std::unique_lock<std::mutex>& lock, Job job);
    Result Write(Job job);
    // Brings the files up to date from the journal; what it had to say goes to `notes`. By the
    // thread writing.
    void CheckpointJournal(Files::Notes& notes);
    void WorkerLoop();
    void StartWorker();
    // After a fork the child has no writer thread: the parent's save in flight, if any, is due.
    static void AfterForkInChild();

    std::mutex mutex_;
    std::condition_variable changed_;
    bool hasQueued_ = false;
    Job queued_;
    bool writing_ = false;
    std::vector<Files::FileText> due_;
    std::vector<Files::FileText> inFlight_;
    std::vector<Result> results_;
    std::atomic<bool> hasResults_ = false;
    bool workerRunning_ = false;
    // Touched only by the one thread writing (writing_ set), or with the lock held and nothing
    // being written.
    SaveJournal journal_;
};

} // namespace engine::detail
