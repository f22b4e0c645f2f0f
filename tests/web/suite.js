// The test page's side of run_suite.py (linked in with --pre-js): the
// suite's arguments and environment come from the page's address, its
// output and exit code go back to the runner.
(function () {
  var query = new URLSearchParams(location.search);
  Module['arguments'] = query.getAll('arg');
  var output = [];
  Module['print'] = Module['printErr'] = function (text) { output.push(text); };
  Module['vclFlush'] = async function () {
    if (!output.length) return;
    var body = output.join('\n') + '\n';
    output = [];
    await fetch('/log', { method: 'POST', body: body });
  };
  function finish(code) {
    Module['vclFlush']().finally(function () { fetch('/exit', { method: 'POST', body: String(code) }); });
  }
  // Pushed, not set: the module's embedded files come in by preRun too.
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    query.getAll('env').forEach(function (pair) {
      var at = pair.indexOf('=');
      ENV[pair.slice(0, at)] = pair.slice(at + 1);
    });
    // Last, over the program's own: the runner waits for this.
    Module['onExit'] = finish;
  });
  Module['onAbort'] = function (what) { output.push('aborted: ' + what); finish(134); };
})();
