// The page's side of the engine, run by cascade.js before the program starts: the profile folder
// kept in IndexedDB and the settings of the page's address.

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The preference store's folder (kBrowserProfileDirectory in platform/prefs/profile_store.h),
  // read back from IndexedDB before the program opens it.
  FS.mkdir('/profile');
  FS.mount(IDBFS, {}, '/profile');
  addRunDependency('profile');
  FS.syncfs(true, function (error) {
    if (error) console.warn('cascade: the saved profile could not be read: ' + error);
    removeRunDependency('profile');
  });

  // ?level=N, ?seed=S, ?lang=CODE, ?verbose, ?report, ?debug and ?bench reach the program as environment variables.
  var params = new URLSearchParams(window.location.search);
  [['level', 'CASCADE_LEVEL'], ['seed', 'CASCADE_SEED'], ['lang', 'CASCADE_LANG'], ['verbose', 'CASCADE_VERBOSE'],
   ['report', 'CASCADE_REPORT'], ['debug', 'CASCADE_DEBUG']].forEach(function (pair) {
    if (params.has(pair[0])) ENV[pair[1]] = params.get(pair[0]) || '1';
  });
  // ?bench=N: the benchmark over N frames; a bare ?bench keeps the program's default.
  if (params.has('bench')) ENV['CASCADE_BENCH'] = params.get('bench');
});

// Copies the profile folder's changes to IndexedDB (all in one transaction); the store calls it
// after every flush. One copy runs at a time, and one more when a flush came during it.
(function () {
  var running = false;
  var again = false;
  Module.profileSaving = function () { return running; };
  Module.saveProfile = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function done(error) {
      if (error) console.warn('cascade: the profile could not be saved: ' + error);
      if (again) {
        again = false;
        FS.syncfs(false, done);
        return;
      }
      running = false;
      if (Module.onProfileSaved) Module.onProfileSaved();
    });
  };
})();
