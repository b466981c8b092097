// The page's side of the engine, run by cascade.js before the program starts: the profile folder
// kept in IndexedDB and the settings of the page's address.

// One tab plays on the profile: the tab that saved last would overwrite what the other saved since
// it opened. The first tab holds the origin's lock "cascade-profile" (Web Locks) for as long as it is
// open; a later tab says the game is open elsewhere and waits for the lock, then reads the profile
// afresh and starts. Without Web Locks (a page served over plain http from another host) the tabs
// ask one another over a BroadcastChannel instead, which covers a tab opened after another one.
var cascadeProfileLock = (function() {
    var texts = {
        en: 'Cascade is open in another tab.\nPlay there, or close that tab: this one starts by itself then.',
        de: 'Cascade ist in einem anderen Tab geöffnet.\nSpiele dort weiter oder schließe jenen Tab: Dieser startet dann von selbst.'
    };
    // The page's ?lang= (a code or a language's name), else the browser's languages, else English.
    function language() {
        var wanted = [];
        var asked = new URLSearchParams(window.location.search).get('lang');
        if (asked)
            wanted.push(
                asked.toLowerCase() === 'german'      ? 'de' :
                    asked.toLowerCase() === 'english' ? 'en' :
                                                        asked);
        (navigator.languages || [navigator.language || '']).forEach(function(tag) { wanted.push(tag); });
        for (var i = 0; i < wanted.length; ++i) {
            var code = String(wanted[i]).toLowerCase().split('-')[0];
            if (texts[code]) return code;
        }
        return 'en';
    }
    function inUse() {
        var text = texts[language()];
        console.log('cascade: the profile is in use by another tab; waiting for it');
        if (Module.onProfileInUse) Module.onProfileInUse(text);
    }
    function free() {
        if (Module.onProfileFree) Module.onProfileFree();
    }

    // Calls `start` once this tab holds the profile.
    return function(start) {
        if (navigator.locks && navigator.locks.request) {
            navigator.locks.request('cascade-profile', {ifAvailable: true}, function(lock) {
                if (lock) {
                    start();
                    return new Promise(function() {});  // held until the tab closes
                }
                inUse();
                return navigator.locks.request('cascade-profile', function() {
                    free();
                    start();
                    return new Promise(function() {});
                });
            });
            return;
        }
        if (!window.BroadcastChannel) {
            start();
            return;
        }
        var channel = new BroadcastChannel('cascade-profile');
        var playing = false;
        var waiting = false;
        channel.onmessage = function(event) {
            if (event.data === 'who plays?' && playing)
                channel.postMessage('I play');
            else if (event.data === 'I play' && !playing)
                waiting = true;
            else if (event.data === 'I quit' && waiting)
                location.reload();
        };
        channel.postMessage('who plays?');
        setTimeout(function() {
            if (waiting) {
                inUse();
                return;
            }
            playing = true;
            window.addEventListener('pagehide', function() { channel.postMessage('I quit'); });
            start();
        }, 300);
    };
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
    // The preference store's folder (kBrowserProfileDirectory in platform/prefs/profile_store.h),
    // read back from IndexedDB before the program opens it, once this tab holds the profile.
    FS.mkdir('/profile');
    FS.mount(IDBFS, {}, '/profile');
    addRunDependency('profile');
    cascadeProfileLock(function() {
        FS.syncfs(true, function(error) {
            if (error) console.warn('cascade: the saved profile could not be read: ' + error);
            removeRunDependency('profile');
        });
    });

    // ?level=N, ?seed=S, ?lang=CODE, ?verbose, ?report and ?bench reach the program as environment variables.
    var params = new URLSearchParams(window.location.search);
    [['level', 'CASCADE_LEVEL'], ['seed', 'CASCADE_SEED'], ['lang', 'CASCADE_LANG'],
     ['verbose', 'CASCADE_VERBOSE'], ['report', 'CASCADE_REPORT']]
        .forEach(function(pair) {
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
