// Saves reach the browser's storage (IndexedDB) here. Every save of the game is an atomic
// write that ends in fsync (of the file, then of its folder once renamed), so an fsync in the
// data folder is where the folder is copied to storage: after the C++ call that saved has
// returned, one copy at a time, and one more if another save came in meanwhile.
mergeInto(LibraryManager.library, {
  $SavedProgress: {
    queued: false,
    running: false,
    again: false,
    copies: 0,
    failures: 0,
    schedule: function () {
      if (SavedProgress.queued) return;
      SavedProgress.queued = true;
      queueMicrotask(SavedProgress.copy);
    },
    copy: function () {
      SavedProgress.queued = false;
      if (SavedProgress.running) {
        SavedProgress.again = true;
        return;
      }
      SavedProgress.running = true;
      FS.syncfs(false, function (error) {
        SavedProgress.running = false;
        if (error) {
          SavedProgress.failures++;
          console.warn('Progress could not be saved in the browser (' + error + ')');
        } else {
          SavedProgress.copies++;
        }
        if (SavedProgress.again) {
          SavedProgress.again = false;
          SavedProgress.schedule();
        }
      });
    },
    // Whether every save so far has reached storage.
    settled: function () {
      return !SavedProgress.queued && !SavedProgress.running && !SavedProgress.again;
    },
  },
  fd_sync__deps: ['$FS', '$SavedProgress'],
  fd_sync__postset: 'Module["savedProgress"] = SavedProgress;',
  fd_sync: function (fd) {
    var stream = FS.getStream(fd);
    if (!stream) return {{{ cDefine('EBADF') }}};
    var folder = Module.dataFolder;
    if (folder && stream.path && (stream.path === folder || stream.path.indexOf(folder + '/') === 0))
      SavedProgress.schedule();
    return 0;
  },
});
