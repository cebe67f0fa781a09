'use strict';
// Opens the workbench the accessibility tests look at: GP_WORKBENCH_TERMINALS
// integrated terminals named "claude" in one group, split side by side, each
// running GP_WORKBENCH_SESSION (a stand-in that lives as long as the test)
// for GP_WORKBENCH_SECONDS + N seconds in terminal N, so a test can tell
// them apart by their processes; the first one focused. The tests move the focus through the editor
// extension's own focus requests.
function activate() {
  const vscode = require('vscode');
  const count = Number(process.env.GP_WORKBENCH_TERMINALS || '2');
  const shellPath = process.env.GP_WORKBENCH_SESSION;
  const seconds = Number(process.env.GP_WORKBENCH_SECONDS || '3600');
  if (!shellPath || !(count > 0)) return;
  let first = null;
  for (let i = 0; i < count; ++i) {
    const options = { name: 'claude', shellPath, shellArgs: [String(seconds + i + 1)] };
    if (first) options.location = { parentTerminal: first };
    const terminal = vscode.window.createTerminal(options);
    if (!first) first = terminal;
  }
  first.show(false);
}

module.exports = { activate, deactivate() {} };
