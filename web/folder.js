// The program's working folder in its file system, kept in the browser's
// store: after each step of the program the files that changed go to the
// store whole, and another tab of the page hears of it.  Each file keeps the
// last write made in any tab; a file is removed from the store only when it
// went from this tab's folder.
import {say} from './status.js';
import {Store, storageFailed} from './store.js';

export const FOLDER = '/velmar';          // the program's working folder
// The program's own files (see web/web.cmake): the Bessel table, which the
// program reads from its folder, where it is a link, and the example tests.
export const TableName = 'bessel.dat';
const TABLE = '/program/' + TableName;
const EXAMPLES = '/program/examples';
const NameLen = 80;                       // the program's name capacity, terminator included

let FS = null;                            // the program's file system, once it runs
const changeWatchers = [];

// The folder lives in `fs` from now on.
export function attachFolder(fs) { FS = fs; }
export function folderReady() { return FS !== null; }

// `watch()` is called whenever the folder's list may have changed from
// outside the program (another tab, an import).
export function onFolderChange(watch) { changeWatchers.push(watch); }
export function folderChanged() { for (const watch of changeWatchers) watch(); }

export function pathOf(name) { return FOLDER + '/' + name; }

export function folderNames() { return FS.readdir(FOLDER).filter((n) => n !== '.' && n !== '..'); }

export function readFolderFile(name) { return FS.readFile(pathOf(name)); }

// The user's files: the ordinary files of the folder without the hidden
// ones (a save in progress) and the program's own (linked) files.
export function userFiles() {
  return folderNames().filter((n) => n[0] !== '.' && FS.isFile(FS.lstat(pathOf(n)).mode));
}

export function sameBytes(a, b) {
  if (!a || !b || a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

// Names that differ only in case are the same name, as the program finds
// them (in ASCII).
function folded(name) { return name.replace(/[A-Z]/g, (c) => c.toLowerCase()); }

export function sameNameIn(names, name) { return names.find((n) => folded(n) === folded(name)); }

// What is wrong with a name for the folder, or null; the rules are the
// program's for a typed name, and the program's own file keeps its name.
export function nameProblem(name) {
  if (name === '' || name[0] === '.' || /[/\\:\x00-\x1f\x7f]/.test(name))
    return `"${name}" is not a plain file name`;
  if (new TextEncoder().encode(name).length >= NameLen) return `the name ${name} is too long`;
  if (folded(name) === TableName) return `${TableName} is the program's own table`;
  return null;
}

// Writes a file of the folder with its time (ms), now when it has none.
function writeLocal(name, bytes, mtime) {
  const when = Number.isFinite(mtime) ? mtime : Date.now();
  FS.writeFile(pathOf(name), bytes);
  FS.utime(pathOf(name), when, when);
}

// ---- keeping the folder.

const stored = new Map();   // name -> the bytes the store holds, as this tab knows
let storing = Promise.resolve();
const tabs = 'BroadcastChannel' in window ? new BroadcastChannel('velmar-folder') : null;

function changesOfFolder() {
  const writes = [], removals = [];
  const present = new Set(userFiles());
  for (const name of present) {
    const bytes = FS.readFile(pathOf(name));
    if (sameBytes(stored.get(name), bytes)) continue;
    stored.set(name, bytes);
    writes.push({name, bytes, mtime: FS.stat(pathOf(name)).mtime.getTime()});
  }
  for (const name of stored.keys()) if (!present.has(name)) removals.push(name);
  for (const name of removals) stored.delete(name);
  return {writes, removals};
}

async function storeChanges({writes, removals}) {
  if (!Store.db) return;
  for (const w of writes) {
    try {
      await Store.put(w.name, {bytes: w.bytes, mtime: w.mtime});
      if (tabs) tabs.postMessage({changed: w.name});
    } catch (err) {
      if (stored.get(w.name) === w.bytes) stored.delete(w.name);  // tried again at the next step
      storageFailed(err);
    }
  }
  for (const name of removals) {
    try {
      await Store.remove(name);
      if (tabs) tabs.postMessage({changed: name});
    } catch (err) {
      storageFailed(err);
    }
  }
}

// Stores what changed in the folder since the last call; settles once it
// and every earlier change are stored.
export function keepFolder() {
  if (!FS) return storing;
  const changes = changesOfFolder();
  storing = storing.then(() => storeChanges(changes));
  return storing;
}

// Another tab stored or removed `name`: this folder takes that file too,
// unless it has changed it since (its own write is then the last).
async function takeFromOtherTab(name) {
  if (!FS) return;
  const before = stored.get(name);
  const record = await Store.get(name);
  const local = userFiles().includes(name) ? FS.readFile(pathOf(name)) : undefined;
  if (stored.get(name) !== before || (local && !sameBytes(local, before))) return;
  if (record === undefined) {
    if (local) FS.unlink(pathOf(name));
    stored.delete(name);
  } else if (record && record.bytes instanceof Uint8Array && !nameProblem(name)) {
    writeLocal(name, record.bytes, record.mtime);
    stored.set(name, record.bytes);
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
  if (!FS) return Promise.reject(new Error('Velmar is not running yet'));
  const problem = nameProblem(name);
  if (problem) return Promise.reject(new Error(problem));
  const old = sameNameIn(userFiles(), name);
  if (old && old !== name) FS.unlink(pathOf(old));
  writeLocal(name, bytes, Date.now());
  folderChanged();
  return keepFolder();
}

// ---- the examples.

export function exampleNames() { return FS.readdir(EXAMPLES).filter((n) => n !== '.' && n !== '..').sort(); }

export function exampleBytes(name) { return FS.readFile(EXAMPLES + '/' + name); }

// The examples go into the folder together, at one time, so that the load
// panel lists them by name.
export function layExamples(names) {
  const now = Date.now();
  for (const name of names) {
    const old = sameNameIn(userFiles(), name);
    if (old && old !== name) FS.unlink(pathOf(old));
    writeLocal(name, exampleBytes(name), now);
  }
}

// Once the first visit's examples are all stored, later visits do not lay
// them again (the user may have removed some).
export function markExamplesWhenStored() {
  if (!Store.db || Store.examplesLaid) return;
  storing.then(() => {
    if (exampleNames().every((n) => stored.has(n))) return Store.markExamplesLaid();
  }).catch(storageFailed);
}

// The folder as the store left it; on the first visit, with the examples.
export function layFolder(saved) {
  FS.mkdir(FOLDER);
  for (const f of saved || []) {
    if (typeof f.name !== 'string' || nameProblem(f.name) || !(f.bytes instanceof Uint8Array)) continue;
    writeLocal(f.name, f.bytes, f.mtime);
    stored.set(f.name, f.bytes);
  }
  if (!Store.examplesLaid) layExamples(exampleNames());
  FS.symlink(TABLE, pathOf(TableName));
}

// The folder's files as a new run of the program is to find them:
// {name, bytes, mtime} each.
export function folderFiles() {
  return userFiles().map((name) => ({name, bytes: FS.readFile(pathOf(name)), mtime: FS.stat(pathOf(name)).mtime.getTime()}));
}

// The folder of a new run of the program, as the last run left it; what
// the store holds is unchanged.
export function carryFolder(files) {
  FS.mkdir(FOLDER);
  for (const f of files) writeLocal(f.name, f.bytes, f.mtime);
  FS.symlink(TABLE, pathOf(TableName));
}
