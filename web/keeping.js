// Keeping the folder in the browser: after each step of the program the
// files that changed go to the store whole, and the other tabs of the page
// hear of it and take them.  A user's file keeps the last save made in any
// tab, but a save of the test on the screen over one that another tab made
// after it was opened here asks first.  The program's copies (history,
// recovery) are never replaced: a copy that another tab stored under the
// same name stays, and this tab's takes the next name of its kind.  A file
// is removed from the store only when it went from this tab's folder.
import {exists, folderChanged, folderReady, isCopy, keptPaths, modified, nameProblem, pathProblem,
        readFolderFile, removeFile, sameBytes, sameNameIn, userFiles, writeLocal} from './folder.js';
import {clock, say} from './status.js';
import {Store, storageFailed} from './store.js';

const stored = new Map();   // path -> the bytes the store holds, as this tab knows
let storing = Promise.resolve();
const tabs = 'BroadcastChannel' in window ? new BroadcastChannel('velmar-folder') : null;

// The test on the screen, by its file's name, and the save of it that
// another tab made since it was opened here ({bytes, mtime}), if any.
const onScreen = {name: null, overtaken: null};

// The program shows the test `name` (null for none).
export function showsTest(name) {
  if (name === onScreen.name) return;
  onScreen.name = name;
  onScreen.overtaken = null;
}

// The file of the test on the screen, or null.
export function testShown() { return onScreen.name; }

function isOnScreen(path) { return onScreen.name !== null && sameNameIn([path], onScreen.name) !== undefined; }

// The files laid from the store are what it holds.
export function noteStored(files) { for (const f of files) stored.set(f.name, f.bytes); }

function changesOfFolder() {
  const writes = [], removals = [];
  const present = new Set(keptPaths());
  for (const name of present) {
    const bytes = readFolderFile(name);
    const before = stored.get(name);
    if (sameBytes(before, bytes)) continue;
    stored.set(name, bytes);
    writes.push({name, bytes, mtime: modified(name), before, saved: !isCopy(name) && isOnScreen(name)});
  }
  for (const name of stored.keys()) if (!present.has(name)) removals.push(name);
  for (const name of removals) stored.delete(name);
  return {writes, removals};
}

function told(name) { if (tabs) tabs.postMessage({changed: name}); }

// The next name of a copy's kind: "20261230-104012Z.vlm" is followed by
// "20261230-104012Z-2.vlm", and that by "...-3.vlm".
function nextCopyName(path) {
  const m = /^(.*\d{8}-\d{6}Z?)(?:-(\d+))?\.vlm$/.exec(path);
  if (m) return `${m[1]}-${Number(m[2] || 1) + 1}.vlm`;
  const plain = /^(.*?)(?:-(\d+))?(\.[^./]*)?$/.exec(path);
  return `${plain[1]}-${Number(plain[2] || 1) + 1}${plain[3] || ''}`;
}

// A copy is stored under its name unless another tab's copy has it; then
// this tab takes that one and keeps its own under the next free name.
async function storeCopy(w) {
  let name = w.name;
  for (;;) {
    const there = await Store.putUnless(name, {bytes: w.bytes, mtime: w.mtime});
    if (there === null) break;
    if (name === w.name) {
      writeLocal(name, there.bytes, there.mtime);
      stored.set(name, there.bytes);
    }
    do name = nextCopyName(name); while (exists(name));
  }
  if (name !== w.name) {
    writeLocal(name, w.bytes, w.mtime);
    stored.set(name, w.bytes);
    folderChanged();
  }
  told(name);
}

// The program saved the test on the screen: stored unless another tab has
// saved it since it was opened here (this tab heard of it, or the store
// holds a save that it did not hear of); then the user chooses which stays
// the file (the program's history holds both).
async function storeSave(w) {
  const record = {bytes: w.bytes, mtime: w.mtime};
  let theirs = onScreen.overtaken;
  if (!theirs) theirs = await Store.putUnless(w.name, record, w.before);
  if (!theirs) return told(w.name);
  const keep = window.confirm(`${w.name} was saved in another tab at ${clock(theirs.mtime)}, after it was ` +
    'opened here. Keep the save made here? (Cancel keeps the other tab\'s; both stay in the history.)');
  if (keep) {
    onScreen.overtaken = null;
    await Store.put(w.name, record);
    told(w.name);
    return;
  }
  writeLocal(w.name, theirs.bytes, theirs.mtime);
  stored.set(w.name, theirs.bytes);
  onScreen.overtaken = theirs;
  folderChanged();
}

async function storeChanges({writes, removals}) {
  if (!Store.db) return;
  for (const w of writes) {
    try {
      if (isCopy(w.name)) await storeCopy(w);
      else if (w.saved) await storeSave(w);
      else {
        await Store.put(w.name, {bytes: w.bytes, mtime: w.mtime});
        told(w.name);
      }
    } catch (err) {
      if (stored.get(w.name) === w.bytes) stored.delete(w.name);  // tried again at the next step
      storageFailed(err);
    }
  }
  for (const name of removals) {
    try {
      await Store.remove(name);
      told(name);
    } catch (err) {
      storageFailed(err);
    }
  }
}

// Stores what changed in the folder since the last call; settles once it
// and every earlier change are stored.
export function keepFolder() {
  if (!folderReady()) return storing;
  const changes = changesOfFolder();
  storing = storing.then(() => storeChanges(changes));
  return storing;
}

// The page may be going: what changed goes to the store at once, without
// waiting for the writes before it (the page may not live to see them
// settle; the store keeps the last write of a name either way).
export function keepFolderNow() {
  if (!folderReady() || !Store.db) return;
  for (const w of changesOfFolder().writes) Store.put(w.name, {bytes: w.bytes, mtime: w.mtime}).catch(storageFailed);
}

// Another tab stored or removed `name`: this folder takes that file too,
// unless it has changed it since (its own write is then the last).
async function takeFromOtherTab(name) {
  if (!folderReady() || pathProblem(name)) return;
  const before = stored.get(name);
  const record = await Store.get(name);
  const local = exists(name) ? readFolderFile(name) : undefined;
  if (stored.get(name) !== before || (local && !sameBytes(local, before))) return;
  if (record === undefined) {
    if (local) removeFile(name);
    stored.delete(name);
  } else if (record && record.bytes instanceof Uint8Array) {
    if (sameBytes(local, record.bytes)) return;
    writeLocal(name, record.bytes, record.mtime);
    stored.set(name, record.bytes);
    if (!isCopy(name) && isOnScreen(name)) {
      onScreen.overtaken = record;
      say(`${name} was saved in another tab; the test on the screen here is the one opened before.`);
    }
  }
  folderChanged();
}

if (tabs) {
  tabs.onmessage = (e) => {
    const m = e.data || {};
    if (m.hello) tabs.postMessage({here: true});
    if (m.hello || m.here)
      say('Velmar is open in another tab too: both work on this folder, and each file ' +
          'keeps the last save made in either.');
    if (typeof m.changed === 'string' && Store.db) takeFromOtherTab(m.changed);
  };
  tabs.postMessage({hello: true});
}

// Puts a file in the folder as an import does: a name that differs only in
// case from a file there stands for that file, which it replaces.
export function putFile(name, bytes) {
  if (!folderReady()) return Promise.reject(new Error('Velmar is not running yet'));
  const problem = nameProblem(name);
  if (problem) return Promise.reject(new Error(problem));
  const old = sameNameIn(userFiles(), name);
  if (old && old !== name) removeFile(old);
  writeLocal(name, bytes, Date.now());
  folderChanged();
  return keepFolder();
}

// Once the first visit's examples are all stored, later visits do not lay
// them again (the user may have removed some).
export function markExamplesWhenStored(names) {
  if (!Store.db || Store.examplesLaid) return;
  storing.then(() => {
    if (names.every((n) => stored.has(n))) return Store.markExamplesLaid();
  }).catch(storageFailed);
}
