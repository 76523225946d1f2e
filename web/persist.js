// Saves reach the browser's storage (IndexedDB) here. Every save of the game is an atomic write
// that ends in fsync (of the file, then of its folder once renamed), so an fsync in the data
// folder is where the folder's changes are copied to storage: right after the C++ call that
// saved has returned, in one transaction.
//
// The copy is issued at once, with no wait on the storage first, so the page keeps what the
// storage holds (path -> modification time, as read at start-up and written since) and writes
// only the difference. Should the database not be open (its first read failed), the full copy
// of Emscripten's IDBFS is used instead.
//
// A page that is being closed or reloaded saves on its way out (hidden is a pause, and a pause
// saves), and the browser may drop a transaction that is still running then. So each change is
// also written to localStorage, which is synchronous, until its transaction has completed; the
// next start takes from there what the database missed.
mergeInto(LibraryManager.library, {
  $SavedProgress__deps: ['$FS', '$IDBFS'],
  $SavedProgress: {
    stored: null, // path -> mtime in ms, what the storage holds; null until start-up read it
    queued: false,
    writing: 0, // transactions in flight
    copies: 0,
    failures: 0,

    // The data folder as it is now: path -> mtime in ms (IDBFS reads it synchronously).
    local: function (mount) {
      var found = null;
      IDBFS.getLocalSet(mount, function (error, set) {
        if (!error) {
          found = {};
          for (var path in set.entries) found[path] = set.entries[path].timestamp.getTime();
        }
      });
      return found;
    },
    mount: function () {
      return FS.lookupPath(Module.dataFolder).node.mount;
    },
    // After start-up's read: the storage holds what the folder holds, but for what the journal
    // has of a visit that ended before its copy did.
    loaded: function () {
      SavedProgress.stored = SavedProgress.local(SavedProgress.mount());
      if (SavedProgress.replayJournal()) SavedProgress.schedule();
    },

    journalPrefix: 'sculpture-idle-unsaved:',
    journal: function (path, mtime) {
      try {
        var entry = {mtime: mtime, removed: true};
        if (mtime !== null) {
          var bytes = FS.readFile(path), text = '';
          for (var i = 0; i < bytes.length; i += 8192)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
          entry = {mtime: mtime, bytes: text};
        }
        localStorage.setItem(SavedProgress.journalPrefix + path, JSON.stringify(entry));
      } catch (e) {
        // No localStorage (or it is full): the database alone keeps the saves.
      }
    },
    forget: function (path, mtime) {
      try {
        var key = SavedProgress.journalPrefix + path, text = localStorage.getItem(key);
        if (text !== null && JSON.parse(text).mtime === mtime) localStorage.removeItem(key);
      } catch (e) {
      }
    },
    replayJournal: function () {
      var replayed = false;
      try {
        for (var i = localStorage.length - 1; i >= 0; i--) {
          var key = localStorage.key(i);
          if (key.indexOf(SavedProgress.journalPrefix) !== 0) continue;
          var path = key.substring(SavedProgress.journalPrefix.length);
          var entry = JSON.parse(localStorage.getItem(key));
          var stored = SavedProgress.stored[path];
          if (stored !== undefined && entry.mtime !== null && stored >= entry.mtime) {
            localStorage.removeItem(key); // the database has it, or something newer
            continue;
          }
          if (entry.removed) {
            if (FS.analyzePath(path).exists) FS.unlink(path);
          } else {
            var bytes = new Uint8Array(entry.bytes.length);
            for (var j = 0; j < bytes.length; j++) bytes[j] = entry.bytes.charCodeAt(j);
            FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
            FS.writeFile(path, bytes);
            FS.utime(path, entry.mtime, entry.mtime);
          }
          replayed = true;
        }
      } catch (e) {
        console.warn('Unsaved progress could not be read back (' + e + ')');
      }
      return replayed;
    },
    schedule: function () {
      if (SavedProgress.queued) return;
      SavedProgress.queued = true;
      queueMicrotask(SavedProgress.copy);
    },
    copy: function () {
      SavedProgress.queued = false;
      var mount = SavedProgress.mount();
      var db = IDBFS.dbs[mount.mountpoint];
      var local = SavedProgress.local(mount);
      if (!db || !SavedProgress.stored || !local) {
        SavedProgress.fullCopy();
        return;
      }
      var stored = SavedProgress.stored, changed = [], removed = [];
      for (var path in local) if (stored[path] !== local[path]) changed.push(path);
      for (var path in stored) if (!(path in local)) removed.push(path);
      if (!changed.length && !removed.length) return;
      // Folders before what they hold, so that a later read can make them first.
      changed.sort();
      var transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      } catch (e) {
        SavedProgress.fullCopy();
        return;
      }
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      var failed = null;
      changed.forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (error, entry) {
          if (error) failed = failed || error;
          else IDBFS.storeRemoteEntry(store, path, entry, function () {});
        });
      });
      removed.forEach(function (path) { IDBFS.removeRemoteEntry(store, path, function () {}); });
      changed.forEach(function (path) {
        stored[path] = local[path];
        if (!FS.isDir(FS.stat(path).mode)) SavedProgress.journal(path, local[path]);
      });
      removed.forEach(function (path) {
        delete stored[path];
        SavedProgress.journal(path, null);
      });
      SavedProgress.writing++;
      transaction.oncomplete = function () {
        SavedProgress.writing--;
        if (failed) {
          SavedProgress.failed(failed);
          return;
        }
        SavedProgress.copies++;
        changed.forEach(function (path) { SavedProgress.forget(path, local[path]); });
        removed.forEach(function (path) { SavedProgress.forget(path, null); });
      };
      transaction.onerror = transaction.onabort = function (e) {
        if (e) e.preventDefault();
        SavedProgress.writing--;
        // What the storage holds is not known any more: the next copy compares everything.
        SavedProgress.stored = null;
        SavedProgress.failed(transaction.error);
      };
    },
    fullCopy: function () {
      SavedProgress.writing++;
      FS.syncfs(false, function (error) {
        SavedProgress.writing--;
        if (error) {
          SavedProgress.failed(error);
        } else {
          SavedProgress.copies++;
          SavedProgress.loaded();
        }
      });
    },
    failed: function (error) {
      // Once is enough to tell; the game goes on either way.
      if (SavedProgress.failures++ === 0)
        console.warn('Progress could not be saved in the browser (' + error + ')');
    },
    // Whether every save so far has reached storage.
    settled: function () {
      return !SavedProgress.queued && SavedProgress.writing === 0;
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
