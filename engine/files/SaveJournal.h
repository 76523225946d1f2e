#pragma once
// The saves' journal, as a write-ahead log: a save's files reach the disk as one checksummed
// record of `<data folder>/saves.journal`, synced once, and the save is done; the files
// themselves are brought up to date from the journal later, all of them or none
// (Files::WriteAllTogether), at a checkpoint: at pause and quit, and every few saves. A start
// first applies the last complete record a run left (Recover), so that it reads what was saved.
//
// Each record holds every file saved since the last checkpoint, newest contents, so the last
// complete record alone is the state to apply. The journal is written whole from its start at
// every save: the records already there are written again as they are (the same bytes), and
// only the new one at the end can be torn by a crash; a torn or damaged record is never applied,
// nor anything after it. Records carry consecutive numbers, so bytes of an older journal
// cannot pass for newer records.
//
// The journal is a file the game owns in its data folder: opened without following links,
// regular files only; one that cannot be read is not damage (it is left as it is, and nothing
// may be saved over what it holds); one that is not a journal is kept as a copy beside it
// and never applied.
#include "engine/files/Files.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SaveJournal {
public:
    static constexpr std::string_view kName = "saves.journal";
    static std::string PathIn(const std::string& folder);

    // Appends one record of these files (all in one folder) and of every other file appended
    // since the last checkpoint, and syncs it: the save is then on disk for good. False with
    // `error` when it is not; the journal's records before it stand, and nothing else changed.
    bool Append(const std::vector<Files::FileText>& files, std::string& error, Files::Notes& notes);
    // Writes the files of the last record in place and empties the journal. False with `error`
    // when the files could not be written; the journal keeps its records (a later checkpoint,
    // or the next start, writes them).
    bool Checkpoint(std::string& error, Files::Notes& notes);
    // Records appended since the last checkpoint.
    int pending() const { return records_; }
    // Syncs (calls to fsync) made by this journal so far, for the save benchmarks.
    std::uint64_t syncs() const { return syncs_; }
    // Forgets what was appended without writing it (a new run, or another folder).
    void Forget();

    // What a journal holds: the files of its last complete record, how many records came
    // before, and whether a torn or damaged record ended it.
    struct Contents {
        std::vector<Files::FileText> files; // paths in `folder`
        std::uint64_t last = 0;             // the last complete record's number
        int records = 0;
        bool torn = false;    // bytes after the last complete record that are not a record
        bool foreign = false; // not a journal at all: its first bytes are not a record's
    };
    static Contents Read(const std::string& folder, std::string_view bytes);

    // At start-up, after an interrupted write was finished and before the files are read: the
    // last complete record of the folder's journal is written in place and the journal emptied.
    // False with `problem` when the journal could not be read or its record could not be
    // written: then nothing may be saved in the folder this run (its files may be older than
    // what the journal holds).
    static bool Recover(const std::string& folder, Files::Notes& notes, std::string& problem);

private:
    bool Write(std::string& error);
    bool Empty(bool sync, std::string& error);

    std::string folder_;
    std::string bytes_;                  // the journal since its last checkpoint, as on disk
    std::vector<Files::FileText> files_; // the files of its last record
    std::uint64_t next_ = 1;             // the number of the next record
    int records_ = 0;
    std::uint64_t syncs_ = 0;
};

} // namespace engine
