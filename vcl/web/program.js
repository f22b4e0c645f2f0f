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
