// The versions of the tests and their unsaved changes, as the program keeps
// them below .velmar/ (the history, the recovery copies): listed by test,
// each one restorable and downloadable.  At the start the page offers the
// newest unsaved changes of each test that are newer than its file, and
// while the page may be closed unseen (put away on a phone) it has the
// program keep the changes of the test in hand.
import {offer} from './files.js';
import {exists, folderChanged, folderReady, History, keptCopies, modified, onFolderChange, readFolderFile,
        sameNameIn, userFiles, writeLocal} from './folder.js';
import {keepFolder, keepFolderNow} from './keeping.js';
import {hasUnsavedChanges, program} from './program.js';
import {focusScreen} from './screen.js';
import {clock, say} from './status.js';

const panel = document.getElementById('versions');
const list = document.getElementById('versions-list');
const offerBox = document.getElementById('recover');

// The program's copies, by test and newest first: {path, test, kind, when}.
// A version in history/STEM/ and a recovery copy STEM-STAMP.vlm are of the
// test STEM.vlm, the folder's file of that name in any case.
export function copies() {
  const tests = userFiles();
  const testOf = (stem) => sameNameIn(tests, `${stem}.vlm`) || `${stem}.vlm`;
  const out = [];
  for (const path of keptCopies()) {
    const parts = path.split('/');
    if (path.startsWith(`${History}/`)) {
      out.push({path, test: testOf(parts[2]), kind: 'version', when: modified(path)});
      continue;
    }
    const m = /^(.+)-\d{8}-\d{6}Z?(?:-\d+)?\.vlm$/.exec(parts[2]);
    if (m) out.push({path, test: testOf(m[1]), kind: 'unsaved', when: modified(path)});
  }
  return out.sort((a, b) => (a.test < b.test ? -1 : a.test > b.test ? 1 : b.when - a.when));
}

function described(copy) {
  return copy.kind === 'version' ? `as saved at ${clock(copy.when)}` : `with the unsaved changes from ${clock(copy.when)}`;
}

function downloadName(copy) {
  const file = copy.path.split('/').pop();
  return copy.kind === 'version' ? `${copy.test.replace(/\.vlm$/i, '')}-${file}` : file;
}

// The copy becomes the test's file; the file as it was and as it is now
// go into its history, as a save keeps them.
async function restore(copy) {
  const M = program.module;
  const bytes = readFolderFile(copy.path);
  if (exists(copy.test)) M.callC('web_keep_version', [copy.test]);
  writeLocal(copy.test, bytes, Date.now());
  M.callC('web_keep_version', [copy.test]);
  folderChanged();
  await keepFolder();
  say(`${copy.test} is restored ${described(copy)}; the load panel (F1) opens it.`);
}

async function askToRestore(copy) {
  const open = hasUnsavedChanges() ? ' The test on the screen has changes that are not saved: saved, they ' +
    'would take the place of the restored one.' : '';
  if (window.confirm(`Restore ${copy.test} ${described(copy)}? The file as it is now stays in its history.${open}`))
    await restore(copy);
  focusScreen();
}

function row(copy) {
  const item = document.createElement('li');
  const what = document.createElement('span');
  what.textContent = `${copy.test} ${described(copy)}`;
  const restoreButton = document.createElement('button');
  restoreButton.textContent = 'Restore';
  restoreButton.setAttribute('aria-label', `Restore ${what.textContent}`);
  restoreButton.addEventListener('click', () => askToRestore(copy));
  const downloadButton = document.createElement('button');
  downloadButton.textContent = 'Download';
  downloadButton.setAttribute('aria-label', `Download ${what.textContent}`);
  downloadButton.addEventListener('click', () => {
    offer(downloadName(copy), new Blob([readFolderFile(copy.path)], {type: 'text/plain'}));
    focusScreen();
  });
  item.append(what, ' ', restoreButton, ' ', downloadButton);
  return item;
}

function showCopies() {
  if (!folderReady() || !panel.open) return;
  const all = copies();
  list.replaceChildren(...all.map(row));
  document.getElementById('versions-none').hidden = all.length > 0;
}

// One offer at a time: the newest unsaved changes of each test that are
// newer than its file.
function offerUnsaved() {
  const newest = new Map();
  for (const c of copies())
    if (c.kind === 'unsaved' && !newest.has(c.test) && c.when > (exists(c.test) ? modified(c.test) : 0)) newest.set(c.test, c);
  const offers = [...newest.values()];
  const next = () => {
    const copy = offers.shift();
    offerBox.hidden = !copy;
    if (!copy) return;
    document.getElementById('recover-text').textContent =
      `${copy.test} has unsaved changes from ${clock(copy.when)}: restore?`;
    document.getElementById('recover-yes').onclick = async () => {
      await restore(copy);
      next();
      focusScreen();
    };
    document.getElementById('recover-no').onclick = () => {
      next();
      focusScreen();
    };
  };
  next();
}

// Has the program keep the test in hand as a recovery copy when its
// changes are not yet in one.
let keptText = '';
function keepUnsavedChanges() {
  const M = program.module;
  if (!M || !program.started || program.ended) return;
  const text = M.textAt(M.callC('web_unsaved_text', []));
  if (text === '' || text === keptText) return;
  if (M.callC('web_keep_unsaved', [])) {
    keptText = text;
    keepFolderNow();
    say('The changes of the test on the screen are kept as unsaved changes, in case the page is closed.');
  }
}

export function setUpVersions(ready) {
  onFolderChange(showCopies);
  panel.addEventListener('toggle', showCopies);
  ready.then(offerUnsaved);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') keepUnsavedChanges();
  });
  window.addEventListener('pagehide', keepUnsavedChanges);
}
