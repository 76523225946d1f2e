#include "engine/prefs/detail/SaveQueue.h"

#include "engine/core/Application.h"

#include <new>
#include <system_error>
#include <utility>

#include <pthread.h>
#include <signal.h>

// A page built without threads writes in the caller's frame (its storage is in memory there).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define SCULPTURE_SAVE_THREAD 0
#else
#define SCULPTURE_SAVE_THREAD 1
#endif

namespace engine::detail {

namespace {
void MergeFiles(std::vector<Files::FileText>& into, std::vector<Files::FileText>&& newer) {
    for (Files::FileText& file : newer) {
        std::erase_if(into, [&](const Files::FileText& old) { return old.path == file.path; });
        into.push_back(std::move(file));
    }
}
} // namespace

SaveQueue& SaveQueue::Get() {
    // Never destroyed: the writer thread may still wait on it while the program's statics go.
    static SaveQueue* queue = new SaveQueue();
    return *queue;
}

SaveQueue::SaveQueue() {
    ::pthread_atfork([] { Get().mutex_.lock(); }, [] { Get().mutex_.unlock(); },
                     &SaveQueue::AfterForkInChild);
}

void SaveQueue::AfterForkInChild() {
    SaveQueue& q = Get();
    q.mutex_.unlock();
    // The parent's waits and its writer thread are not in this process.
    new (&q.changed_) std::condition_variable();
    q.workerRunning_ = false;
    if (q.writing_) {
        std::vector<Files::FileText> due = std::move(q.inFlight_);
        MergeFiles(due, std::move(q.due_));
        q.due_ = std::move(due);
        q.inFlight_.clear();
        q.writing_ = false;
    }
}

void SaveQueue::Merge(Job& into, Job&& job) {
    MergeFiles(into.files, std::move(job.files));
    into.checkpoint = into.checkpoint || job.checkpoint;
    if (job.begin || job.end) {
        into.begin = std::move(job.begin);
        into.end = std::move(job.end);
    }
}

SaveQueue::Result SaveQueue::Write(Job job) {
    if (job.begin)
        job.begin();
    Result result;
    result.written = journal_.Append(job.files, result.error, result.notes);
    // Done: what follows only brings the files up to date with what the journal holds.
    if (job.end)
        job.end(result.written);
    if (result.written && journal_.pending() > 0 &&
        (job.checkpoint || journal_.pending() >= kCheckpointEvery)) {
        std::string error;
        if (!journal_.Checkpoint(error, result.notes))
            result.notes.push_back({true, "Saved, but the saved files could not be brought up to date from " +
                                              SaveJournal::PathIn(Application::persistentDataPath) + ": " +
                                              error +
                                              "; that is done at the next checkpoint, or at the next start"});
    }
    return result;
}

void SaveQueue::StartWorker() {
#if SCULPTURE_SAVE_THREAD
    if (workerRunning_)
        return;
    // The writer takes no signals (it starts with them all blocked): a stop signal is the main
    // thread's to handle, between frames.
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    try {
        std::thread(&SaveQueue::WorkerLoop, this).detach();
        workerRunning_ = true;
    } catch (const std::system_error&) {
        // No thread to be had: Post writes in the caller's frame instead.
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
#endif
}

void SaveQueue::Post(Job job) {
    std::unique_lock lock(mutex_);
    StartWorker();
    if (!workerRunning_) {
        lock.unlock();
        Result result = Run(std::move(job));
        lock.lock();
        results_.push_back(std::move(result));
        hasResults_.store(true, std::memory_order_release);
        return;
    }
    if (hasQueued_) {
        Merge(queued_, std::move(job));
    } else {
        queued_ = std::move(job);
        hasQueued_ = true;
    }
    changed_.notify_all();
}

SaveQueue::Job SaveQueue::TakeAll(Job job) {
    Job all;
    all.files = std::move(due_);
    due_.clear();
    if (hasQueued_) {
        Merge(all, std::move(queued_));
        queued_ = Job();
        hasQueued_ = false;
    }
    Merge(all, std::move(job));
    return all;
}

SaveQueue::Result SaveQueue::WriteReleased(std::unique_lock<std::mutex>& lock, Job job) {
    writing_ = true;
    inFlight_ = job.files;
    lock.unlock();
    Result result = Write(std::move(job));
    lock.lock();
    if (!result.written)
        due_ = std::move(inFlight_);
    inFlight_.clear();
    writing_ = false;
    changed_.notify_all();
    return result;
}

void SaveQueue::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return hasQueued_ && !writing_; });
        Result result = WriteReleased(lock, TakeAll(Job()));
        results_.push_back(std::move(result));
        hasResults_.store(true, std::memory_order_release);
    }
}

SaveQueue::Result SaveQueue::Run(Job job) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !writing_; });
    Job all = TakeAll(std::move(job));
    if (all.files.empty())
        return {};
    return WriteReleased(lock, std::move(all));
}

void SaveQueue::CheckpointJournal(Files::Notes& notes) {
    std::string error;
    if (!journal_.Checkpoint(error, notes))
        notes.push_back({true, "The saved files could not be brought up to date from " +
                                   SaveJournal::PathIn(Application::persistentDataPath) + ": " + error +
                                   "; that is done at the next checkpoint, or at the next start"});
}

SaveQueue::Result SaveQueue::Checkpoint() {
    Wait();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !writing_; });
    Result result;
    if (journal_.pending() == 0)
        return result;
    // Only what the journal holds: a save that failed stays due for the next save.
    writing_ = true;
    lock.unlock();
    CheckpointJournal(result.notes);
    lock.lock();
    writing_ = false;
    changed_.notify_all();
    return result;
}

std::uint64_t SaveQueue::JournalSyncs() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !writing_; });
    return journal_.syncs();
}

void SaveQueue::Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !writing_; });
    if (!hasQueued_)
        return;
    // Queued and not taken yet: written here rather than waited for.
    Job job = std::move(queued_);
    queued_ = Job();
    hasQueued_ = false;
    lock.unlock();
    Result result = Run(std::move(job));
    lock.lock();
    results_.push_back(std::move(result));
    hasResults_.store(true, std::memory_order_release);
}

bool SaveQueue::Pending() {
    std::lock_guard lock(mutex_);
    return hasQueued_ || writing_ || !due_.empty();
}

std::vector<SaveQueue::Result> SaveQueue::TakeResults() {
    std::lock_guard lock(mutex_);
    std::vector<Result> results = std::move(results_);
    results_.clear();
    hasResults_.store(false, std::memory_order_release);
    return results;
}

void SaveQueue::Reset() {
    // The files of the run that ends are brought up to date in its folder.
    Checkpoint();
    std::lock_guard lock(mutex_);
    journal_.Forget();
    due_.clear();
    results_.clear();
    hasResults_.store(false, std::memory_order_release);
}

} // namespace engine::detail
