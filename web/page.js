// The page of the web edition: runs the program on the canvas, keeps its
// working folder in the browser's IndexedDB, imports and downloads the
// folder's files, and offers the page's test interface, window.velmar.
import {seriesFiles, setUpCamera} from './camera.js';
import {setUpDarkRoom, screenInRed} from './darkroom.js';
import {setUpFiles, showFolder} from './files.js';
import {folderReady, keptCopies, onFolderChange, readFolderFile, shownNames} from './folder.js';
import {putFile} from './keeping.js';
import {setUpKeys} from './keys.js';
import {setUpMask} from './mask.js';
import {keepForOffline} from './offline.js';
import {readPhotos, setUpPhotos} from './photos.js';
import {hasUnsavedChanges, program, startProgram} from './program.js';
import {focusScreen, keepCanvasFitted} from './screen.js';
import {askToKeepStorage, Store, storageFailed} from './store.js';
import {setUpVersions} from './versions.js';

let resolveReady;

window.velmar = {
  ready: new Promise((resolve) => { resolveReady = resolve; }),
  get waits() { return program.waits; },
  get ended() { return program.ended; },
  frame: () => (program.module ? program.module.shownFrame() : new Uint8Array(0)),
  files: () => (folderReady() ? shownNames().sort() : []),
  readFile: (name) => (folderReady() && [...shownNames(), ...keptCopies()].includes(name) ? readFolderFile(name) : null),
  copies: () => (folderReady() ? keptCopies().sort() : []),
  writeFile: (name, bytes) => putFile(String(name), new Uint8Array(bytes)),
  readPhotos,
  cameraSeries: seriesFiles,
};

function start() {
  window.velmar.ready.then(keepForOffline);
  const folderRead = Store.open()
    .then(() => Store.readAll())
    .catch((err) => { Store.db = null; storageFailed(err); return null; });
  askToKeepStorage(folderRead);
  startProgram(folderRead, {ready: resolveReady, changed: showFolder, redScreen: screenInRed});
}

setUpKeys();
setUpFiles();
setUpMask();
setUpDarkRoom();
setUpVersions(window.velmar.ready);
setUpPhotos(onFolderChange);
setUpCamera();
document.addEventListener('click', (e) => {
  if (!e.target.closest('button, select, input, label')) focusScreen();
});

// A test typed in and not yet saved lives only in the program: the
// browser asks before the page goes.
window.addEventListener('beforeunload', (e) => {
  if (hasUnsavedChanges()) {
    e.preventDefault();
    e.returnValue = '';
  }
});
keepCanvasFitted();
focusScreen();
start();
