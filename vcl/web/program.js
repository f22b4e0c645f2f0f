// Runs before the program's module starts (linked in with --pre-js).
// The program's own address, which titles the application (TApplication's
// Title is the file name up to its first full stop): the script that loads
// the module is the program file of a page.
if (typeof document !== 'undefined' && document.currentScript && document.currentScript.src) {
  Module['thisProgram'] = document.currentScript.src;
}

// A page cannot close its own tab: when the program ends, the page says so
// and how to start it again.
Module['onExit'] = function (status) {
  if (typeof document === 'undefined') return;
  var desktop = document.getElementById('vcl-desktop') || document.body;
  var notice = document.createElement('p');
  notice.className = 'vcl-ended';
  notice.setAttribute('role', 'status');
  notice.textContent = status === 0
    ? 'Das Programm ist beendet. Um es wieder zu starten, laden Sie die Seite neu. '
    : 'Das Programm konnte nicht starten (Exit-Code ' + status + '). Um es erneut zu versuchen, laden Sie die Seite neu. ';
  var reload = document.createElement('a');
  reload.href = location.href;
  reload.textContent = 'Neu laden';
  notice.appendChild(reload);
  desktop.appendChild(notice);
};

// The module is fetched and compiled here rather than by the glue, so that a
// failure says which file and why: the glue leaves a fetch that fails (the
// file blocked, the server out of reach) unanswered, and the page blank.
// Its abort tells the page (loader.js). A page that carries the module
// inline (Module.wasmBinary, the single-file page) fetches nothing. Under a
// Content-Security-Policy the module needs 'wasm-unsafe-eval'.
// (wasmBinaryFile and wasmBinary are the glue's own, in this same script.)
if (typeof window === 'object') {
  Module['instantiateWasm'] = function (imports, receive) {
    var url = wasmBinaryFile;
    var name = url.replace(/^.*\//, '');
    // What happened, where, and what to do, a line each.
    function failed(why, advice) {
      // abort() tells the page, then throws to stop the glue: here, nothing is left to stop.
      try { abort('Die Datei ' + name + ' ' + why + '\nAdresse: ' + url + (advice ? '\n' + advice : '')); } catch (e) { /* told */ }
    }
    function run(result) { receive(result.instance, result.module); }
    function broken(error) {
      if (/Content Security Policy/i.test(String(error))) {
        failed('darf hier nicht laufen: Die Sicherheitsrichtlinie der Seite (Content-Security-Policy) ' +
               'erlaubt kein WebAssembly.', 'Der Server muss in ihr script-src \'wasm-unsafe-eval\' erlauben.');
      } else {
        failed('ist kein Programm, das dieser Browser ausführen kann (' + error + ').');
      }
    }
    if (wasmBinary) {
      WebAssembly.instantiate(wasmBinary, imports).then(run, broken);
      return {};
    }
    // The loader has asked for it already, on the hosted page.
    var fetched = Module['vclModule'] || fetch(url, { credentials: 'same-origin' });
    fetched.then(function (response) {
      if (!response.ok) {
        failed('ließ sich nicht laden. Der Server antwortete mit ' + response.status + ' ' + response.statusText + '.',
               'Prüfen Sie, ob die Seite vollständig auf dem Server liegt.');
        return;
      }
      // Compiled as it arrives, if the server says what it is.
      var streams = /^application\/wasm\b/.test(response.headers.get('Content-Type') || '') &&
                    typeof WebAssembly.instantiateStreaming === 'function';
      var made = streams ? WebAssembly.instantiateStreaming(response, imports)
                         : response.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
      made.then(run, broken);
    }, function () {
      failed('ließ sich nicht laden. Der Browser erreichte den Server nicht, oder der Abruf wurde blockiert.',
             'Prüfen Sie die Verbindung zum Server.');
    });
    return {};
  };
}

// A listener's and a timer's way into the program (vcl/web/dom.cpp): the
// event goes in as a handle that the program then owns.
Module['vclListener'] = function (self) {
  return function (event) { _vcl_dispatch(self, Emval.toHandle(event)); };
};
Module['vclSetTimer'] = function (self, ms) {
  return setTimeout(function () { _vcl_fire(self); }, ms);
};
