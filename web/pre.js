// Runs before the game starts: the saved progress is read back from the browser's storage into
// the game's data folder, and main() waits for it. The game is told where its data and
// content folders are, as a command line would, with what the page adds (`gameArguments`).
Module.dataFolder = '/data';
Module.arguments = ['--data-dir', Module.dataFolder, '--content', '/content'].concat(Module.gameArguments || []);
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(Module.dataFolder);
  FS.mount(IDBFS, {}, Module.dataFolder);
  addRunDependency('saved-progress');
  FS.syncfs(true, function (error) {
    if (error)
      console.warn('Saved progress could not be read (' + error + '): this visit starts afresh ' +
                   'and may not be kept.');
    else
      Module.savedProgress.loaded();
    removeRunDependency('saved-progress');
  });
});
