// The program itself (velmar.js, velmar.wasm): started on the canvas in the
// folder, its module and file system for the rest of the page.
import {attachFolder, exampleNames, FOLDER, folderFiles, layFolder} from './folder.js';
import {keepFolder, markExamplesWhenStored, noteStored, showsTest} from './keeping.js';
import {Store} from './store.js';
import {canvas} from './screen.js';
import {said, say, sayForAWhile} from './status.js';

export const program = {
  module: null,        // the program's module, once it runs
  started: false,      // the program has waited for a key
  waits: 0,            // waits counted: the files written before each are stored
  ended: false,
};

const ended = document.getElementById('ended');
let hooks = null;    // what the page hears of the program

// Starts the program once `folderRead` has settled with the stored files
// (or null), its screen in red while `redScreen()`; `ready()` is called at
// its first wait, `changed()` at each.
export function startProgram(folderRead, {ready, changed, redScreen}) {
  if (typeof WebAssembly !== 'object') {
    say('This browser cannot run Velmar: it needs WebAssembly.');
    return;
  }
  if (typeof createVelmar !== 'function') {
    say('The program (velmar.js) could not be loaded: reload the page.');
    return;
  }
  hooks = {ready, changed, redScreen};
  document.getElementById('start-again').addEventListener('click', startAgain);
  run(folderRead.then((files) => () => noteStored(layFolder(files, !Store.examplesLaid))));
}

// Runs the program in the folder that `laid` lays once it settles.
function run(laid) {
  let lay = null, first = true;
  createVelmar({
    canvas,
    redScreen: hooks.redScreen(),
    arguments: [FOLDER],
    preRun: [(module) => {
      program.module = module;
      module.addRunDependency('folder');
      laid.then((layer) => {
        lay = layer;
        module.removeRunDependency('folder');
      });
    }],
    onRuntimeInitialized() {
      attachFolder(program.module.FS);
      lay();
    },
    // A wait is counted once the files the program wrote before it are
    // stored: a page reloaded then finds them.
    onWait() {
      // The latest wait, for profilers and the project's browser benchmark.
      performance.clearMarks('velmar-wait');
      performance.mark('velmar-wait');
      const firstWait = first;
      first = false;
      program.started = true;
      keepFolder().then(() => {
        program.waits++;
        if (firstWait) {
          if (said().startsWith('Loading')) say('');
          hooks.ready();
        }
      });
      if (firstWait) markExamplesWhenStored(exampleNames());
      showsTest(testOnScreen());
      hooks.changed();
    },
    onEnd() {
      keepFolder().then(() => { program.ended = true; });
      hooks.changed();
      say('Velmar has ended; your files are kept in this browser.');
      ended.hidden = false;
      document.getElementById('start-again').focus();
    },
    onNotice: sayForAWhile,
    print: (line) => console.log(line),
    printErr: (line) => { console.error(line); say(line); },
    onAbort: (what) => say(`Velmar stopped (${what}). Your stored files are kept: reload the page.`),
  });
}

// The file of the test that the program shows, as its title names it
// ("Velmar \u2014 mirror8.vlm *"), or null.
function testOnScreen() {
  const m = /^Velmar \u2014 (.+?)( \*)?$/.exec(document.title);
  return m ? m[1] : null;
}

// A new run of the program in the folder the last one left, without
// loading the page again.
function startAgain() {
  if (!program.ended) return;
  const files = folderFiles();
  ended.hidden = true;
  program.ended = false;
  say('');
  run(Promise.resolve(() => layFolder(files, false)));
  canvas.focus();
}

// Hands a key press to the program as a keydown would.
export function pressKey(code, key, mods = {}) {
  if (program.module) program.module.pressKey(code, key, mods);
}

// True while the program holds a test changed since its file.
export function hasUnsavedChanges() {
  return Boolean(program.module && program.module.hasUnsavedChanges());
}
