// The program's working folder in its file system: the user's files at its
// top, and the program's own copies below .velmar/ (the history of each
// test and the recovery copies of changes left unsaved), which the page
// keeps as well.  Paths here are relative to the folder.
export const FOLDER = '/velmar';          // the program's working folder
// The program's own files (see web/web.cmake): the Bessel table, which the
// program reads from its folder, where it is a link, and the example tests.
export const TableName = 'bessel.dat';
const TABLE = '/program/' + TableName;
const EXAMPLES = '/program/examples';
const NameLen = 80;                       // the program's name capacity, terminator included
export const History = '.velmar/history';
export const Unsaved = '.velmar/unsaved';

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

function entries(path) {
  try {
    return FS.readdir(pathOf(path)).filter((n) => n !== '.' && n !== '..');
  } catch (e) {
    return [];
  }
}

function isFile(path) {
  try { return FS.isFile(FS.lstat(pathOf(path)).mode); } catch (e) { return false; }
}

function isFolder(path) {
  try { return FS.isDir(FS.lstat(pathOf(path)).mode); } catch (e) { return false; }
}

// Every name at the top of the folder.
export function folderNames() { return entries(''); }

// The names the page shows: all but the hidden ones (the program's
// folder, a save in progress).
export function shownNames() { return folderNames().filter((n) => n[0] !== '.'); }

export function readFolderFile(path) { return FS.readFile(pathOf(path)); }

export function modified(path) { return FS.stat(pathOf(path)).mtime.getTime(); }

export function exists(path) { return isFile(path); }

export function removeFile(path) { FS.unlink(pathOf(path)); }

// The user's files: the ordinary files at the top of the folder without the
// hidden ones and the program's own (linked) files.
export function userFiles() {
  return folderNames().filter((n) => n[0] !== '.' && isFile(n));
}

// The program's copies: every version in the history, every recovery copy.
export function keptCopies() {
  const paths = [];
  for (const stem of entries(History))
    if (stem[0] !== '.' && isFolder(`${History}/${stem}`))
      for (const n of entries(`${History}/${stem}`)) paths.push(`${History}/${stem}/${n}`);
  for (const n of entries(Unsaved)) paths.push(`${Unsaved}/${n}`);
  return paths.filter((p) => !p.split('/').pop().startsWith('.') && isFile(p));
}

// What the page keeps: the user's files and the program's copies.
export function keptPaths() { return [...userFiles(), ...keptCopies()]; }

export function isCopy(path) { return path.startsWith('.velmar/'); }

export function sameBytes(a, b) {
  if (!a || !b || a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

// Names that differ only in case are the same name, as the program finds
// them (in ASCII).
function folded(name) { return name.replace(/[A-Z]/g, (c) => c.toLowerCase()); }

export function sameNameIn(names, name) { return names.find((n) => folded(n) === folded(name)); }

// The characters that reorder the text around them (the Unicode bidirectional
// controls): in a name they make it read as another ("x\u202Emlv.exe").
const Reordering = /[\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/;

// What is wrong with a name for the folder, or null; the rules are the
// program's for a typed name, and the program's own file keeps its name.
export function nameProblem(name) {
  if (name === '' || name[0] === '.' || /[/\\:\x00-\x1f\x7f]/.test(name))
    return `"${name}" is not a plain file name`;
  if (Reordering.test(name)) return `the name ${JSON.stringify(name)} holds characters that reorder the text`;
  if (new TextEncoder().encode(name).length >= NameLen) return `the name ${name} is too long`;
  if (folded(name) === TableName) return `${TableName} is the program's own table`;
  return null;
}

// A path the page may keep: a name of the folder, or a copy of the program
// (history/STEM/NAME, unsaved/NAME below .velmar/) of plain names.
export function pathProblem(path) {
  const copy = /^\.velmar\/(?:history\/([^/]+)\/|unsaved\/)([^/]+)$/.exec(path);
  if (!copy) return nameProblem(path);
  const parts = [copy[1], copy[2]].filter((p) => p !== undefined);
  return parts.some((p) => p === '..' || nameProblem(p)) ? `"${path}" is not a copy of the program` : null;
}

// Writes a file of the folder with its time (ms), now when it has none,
// making the folders it lies in.
export function writeLocal(path, bytes, mtime) {
  const when = Number.isFinite(mtime) ? mtime : Date.now();
  const parts = path.split('/');
  for (let i = 1; i < parts.length; i++) {
    const folder = parts.slice(0, i).join('/');
    if (!isFolder(folder)) FS.mkdir(pathOf(folder));
  }
  FS.writeFile(pathOf(path), bytes);
  FS.utime(pathOf(path), when, when);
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

// ---- the folder of a run of the program.

// Lays the folder from `files` ({name, bytes, mtime} each, name a path):
// the program's table, and the files that are fit; gives those.
export function layFolder(files, withExamples) {
  FS.mkdir(FOLDER);
  const laid = [];
  for (const f of files || []) {
    if (typeof f.name !== 'string' || pathProblem(f.name) || !(f.bytes instanceof Uint8Array)) continue;
    writeLocal(f.name, f.bytes, f.mtime);
    laid.push(f);
  }
  if (withExamples) layExamples(exampleNames());
  FS.symlink(TABLE, pathOf(TableName));
  return laid;
}

// The folder's files as a new run of the program is to find them.
export function folderFiles() {
  return keptPaths().map((name) => ({name, bytes: readFolderFile(name), mtime: modified(name)}));
}
