// The page's loader: a script file of its own, so that it still runs when
// the program's script does not load, and plain old JavaScript, so that an
// old browser runs it too. The page shows "Wird geladen …" (in its HTML)
// until the program starts; where the program cannot start, the loader puts
// a message in its place that says what went wrong and where, never a blank
// page. It loads the program's script, whose glue fetches the module
// (program.js), and registers the service worker that keeps the page for
// visits without a network.
//
// Its script element names the files (page.py writes them): data-program,
// the program's script, data-module, its module, data-single, the page in
// one file. In that page itself the loader stands inline with none of them,
// and the program's script follows it there.
(function () {
  'use strict';
  var script = document.currentScript;
  var program = script && script.getAttribute('data-program');
  var module = script && script.getAttribute('data-module');
  var single = script && script.getAttribute('data-single');
  var started = false;
  var failed = false;

  function element(tag, text) {
    var e = document.createElement(tag);
    if (text) e.textContent = text;
    return e;
  }

  function removeLoading() {
    var loading = document.getElementById('vcl-loading');
    if (loading) loading.parentNode.removeChild(loading);
  }

  // The message in place of the loading text: a heading, what happened,
  // what to do, and a link. The first failure is the cause: later ones
  // (which follow from it) change nothing.
  function fail(heading, lines, link) {
    if (failed) return;
    failed = true;
    removeLoading();
    var box = element('div');
    box.className = 'vcl-failed';
    box.setAttribute('role', 'alert');
    box.appendChild(element('h1', heading));
    for (var i = 0; i < lines.length; ++i) box.appendChild(element('p', lines[i]));
    if (link) {
      var a = element('a', link[1]);
      a.href = link[0];
      var p = element('p');
      p.appendChild(a);
      box.appendChild(p);
    }
    (document.getElementById('vcl-desktop') || document.body).appendChild(box);
  }

  function notLoaded(lines) {
    fail('Das Programm konnte nicht geladen werden.',
         lines.concat(['Um es erneut zu versuchen, laden Sie die Seite neu.']),
         [location.href, 'Neu laden']);
  }

  // Why a file did not come, and what to do: asks once more and reads the answer.
  function whyNotLoaded(url, then) {
    function blocked() {
      then('Der Browser erreichte den Server nicht, oder der Abruf wurde blockiert.',
           'Prüfen Sie die Verbindung zum Server.');
    }
    if (typeof fetch !== 'function') return blocked();
    fetch(url, { method: 'HEAD', cache: 'no-store' }).then(function (response) {
      if (response.ok) return then('Sie kam an, ließ sich aber nicht ausführen.');
      then('Der Server antwortete mit ' + response.status + ' ' + response.statusText + '.',
           'Prüfen Sie, ob die Seite vollständig auf dem Server liegt.');
    }, blocked);
  }

  var Module = window.Module = window.Module || {};
  // Runs right before the program's entry, which opens its window within
  // the same task: the loading text goes as the window comes.
  Module.preRun = [].concat(Module.preRun || [], [function () {
    started = true;
    removeLoading();
  }]);
  // The glue's abort: before the start, the module did not load (the glue
  // says which file and why, program.js); after it, the program broke off.
  Module.onAbort = function (what) {
    var lines = String(what || '').split('\n');
    if (started) {
      fail('Das Programm wurde abgebrochen.', lines.concat(['Um es neu zu starten, laden Sie die Seite neu.']),
           [location.href, 'Neu laden']);
    } else {
      notLoaded(lines);
    }
  };

  // An error that nothing caught while the program started (its script
  // broken, or refused by the page's policy), before its window came: said,
  // not a blank page. Later ones are the program's own to show.
  function uncaught(error) {
    if (!error || error.name === 'ExitStatus' || document.querySelector('.vcl-form, .vcl-ended')) return;
    fail('Das Programm konnte nicht starten.', [String(error.message || error),
         'Um es erneut zu versuchen, laden Sie die Seite neu.'], [location.href, 'Neu laden']);
  }
  window.addEventListener('error', function (event) { uncaught(event.error || event.message); });
  window.addEventListener('unhandledrejection', function (event) { uncaught(event.reason); });

  if (program && location.protocol === 'file:') {
    // The browser fetches nothing for a page opened from a file: not its module.
    fail('Diese Seite muss über einen Webserver geöffnet werden.', [
      'Aus einer Datei geöffnet (' + location.href + '), darf sie ihr Programm ' + module + ' nicht laden.',
      'Legen Sie den Ordner auf einen Webserver und öffnen Sie die Seite über dessen Adresse, ' +
        'oder öffnen Sie die Datei ' + single + ' daneben: Sie enthält alles in einer Datei ' +
        'und läuft auch ohne Webserver und ohne Netz.'
    ], [single, single + ' öffnen']);
    return;
  }
  if (typeof WebAssembly !== 'object') {
    fail('Dieser Browser kann das Programm nicht ausführen.', [
      'Das Programm' + (module ? ' (' + module + ')' : '') + ' ist in WebAssembly geschrieben, ' +
        'und dieser Browser kennt WebAssembly nicht oder hat es abgeschaltet.',
      'Öffnen Sie die Seite in einem aktuellen Browser, oder schalten Sie WebAssembly ein.'
    ]);
    return;
  }
  if (!program) return;  // the single-file page: its program follows inline

  // The module is asked for at once, beside the program's script, and
  // program.js takes this answer: a preload of it would be fetched a second
  // time where the engine does not match it to the program's fetch (WebKit
  // never does), and then warned about.
  if (module && typeof fetch === 'function') {
    Module.vclModule = fetch(module, { credentials: 'same-origin' });
    // Its failure is program.js's to tell, once it has the answer.
    Module.vclModule.catch(function () {});
  }

  var programScript = element('script');
  programScript.src = program;
  programScript.onerror = function () {
    var url = programScript.src;
    whyNotLoaded(url, function (why, advice) {
      notLoaded(['Die Datei ' + program + ' ließ sich nicht laden. ' + why, 'Adresse: ' + url]
                .concat(advice ? [advice] : []));
    });
  };
  document.head.appendChild(programScript);

  // Once the page has loaded: the service worker, which keeps its files for
  // the next visit, also without a network. Without it the page still runs.
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (error) {
        console.warn('Die Seite bleibt ohne Offline-Betrieb: ' + error);
      });
    });
  }
})();
