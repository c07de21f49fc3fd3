// The program itself (velmar.js, velmar.wasm): started on the canvas in the
// folder, its module and file system for the rest of the page.
import {attachFolder, FOLDER, keepFolder, layFolder, markExamplesWhenStored} from './folder.js';
import {canvas} from './screen.js';
import {said, say, sayForAWhile} from './status.js';

export const program = {
  module: null,        // the program's module, once it runs
  started: false,      // the program has waited for a key
  waits: 0,            // waits counted: the files written before each are stored
  ended: false,
};

// Starts the program once `folderRead` has settled with the stored files
// (or null); `ready()` is called at its first wait, `changed()` at each.
export function startProgram(folderRead, {ready, changed}) {
  if (typeof WebAssembly !== 'object') {
    say('This browser cannot run Velmar: it needs WebAssembly.');
    return;
  }
  if (typeof createVelmar !== 'function') {
    say('The program (velmar.js) could not be loaded: reload the page.');
    return;
  }
  let saved = null;
  createVelmar({
    canvas,
    arguments: [FOLDER],
    preRun: [(module) => {
      program.module = module;
      module.addRunDependency('folder');
      folderRead.then((files) => {
        saved = files;
        module.removeRunDependency('folder');
      });
    }],
    onRuntimeInitialized() {
      attachFolder(program.module.FS);
      layFolder(saved);
    },
    // A wait is counted once the files the program wrote before it are
    // stored: a page reloaded then finds them.
    onWait() {
      // The latest wait, for profilers and the project's browser benchmark.
      performance.clearMarks('velmar-wait');
      performance.mark('velmar-wait');
      const first = !program.started;
      program.started = true;
      keepFolder().then(() => {
        program.waits++;
        if (first) {
          if (said().startsWith('Loading')) say('');
          ready();
        }
      });
      if (first) markExamplesWhenStored();
      changed();
    },
    onEnd() {
      keepFolder().then(() => { program.ended = true; });
      changed();
      say('Velmar has ended; your files are kept in this browser. Reload the page to start again.');
    },
    onNotice: sayForAWhile,
    print: (line) => console.log(line),
    printErr: (line) => { console.error(line); say(line); },
    onAbort: (what) => say(`Velmar stopped (${what}). Your stored files are kept: reload the page.`),
  });
}

// Hands a key press to the program as a keydown would.
export function pressKey(code, key, mods = {}) {
  if (program.module) program.module.pressKey(code, key, mods);
}

// True while the program holds a test changed since its file.
export function hasUnsavedChanges() {
  return Boolean(program.module && program.module.hasUnsavedChanges());
}
