// Files in and out of the folder: imports by the picker or by dropping,
// downloads, the list of the folder's files and the examples put back.
import {exampleBytes, exampleNames, folderReady, layExamples, nameProblem, onFolderChange, readFolderFile,
        sameBytes, sameNameIn, shownNames, userFiles} from './folder.js';
import {keepFolder, putFile} from './keeping.js';
import {isSeriesFile, readGivenPhotos} from './photos.js';
import {focusScreen} from './screen.js';
import {say} from './status.js';

const LargestImport = 1 << 20;          // a test file is about 1 KB

const folderList = document.getElementById('folder');
const picker = document.getElementById('picker');

async function importFiles(files) {
  const done = [], refused = [];
  for (const file of files) {
    const name = file.name;
    const problem = !/\.vlm$/i.test(name) ? `${name} is not a test file (.vlm)`
      : file.size > LargestImport ? `${name} is too large for a test file` : nameProblem(name);
    if (problem) { refused.push(problem); continue; }
    const old = sameNameIn(userFiles(), name);
    if (old && !window.confirm(`The folder already has ${old}. Replace it with the imported ${name}?`)) {
      refused.push(`${name} was not imported`);
      continue;
    }
    try {
      await putFile(name, new Uint8Array(await file.arrayBuffer()));
      done.push(name);
    } catch (err) {
      refused.push(`${name} could not be read (${err.message})`);
    }
  }
  const parts = [];
  if (done.length) parts.push(`Imported ${done.join(', ')}; the load panel lists it when it is next shown.`);
  if (refused.length) parts.push(refused.join('; ') + '.');
  say(parts.join(' '));
  focusScreen();
}

async function putBackExamples() {
  const names = exampleNames();
  const changed = names.map((n) => sameNameIn(userFiles(), n))
    .filter((old, i) => old && !sameBytes(readFolderFile(old), exampleBytes(names[i])));
  if (changed.length && !window.confirm(`Put the example tests back? This replaces ${changed.join(', ')} ` +
                                        'with the example of that name.')) {
    focusScreen();
    return;
  }
  layExamples(names);
  showFolder();
  await keepFolder();
  say('The example tests are in the folder.');
  focusScreen();
}

// The files dropped, those of a dropped folder among them (its own files,
// not its folders').
async function droppedFiles(transfer) {
  const entries = Array.from(transfer.items || [], (i) => (i.webkitGetAsEntry ? i.webkitGetAsEntry() : null));
  if (!entries.some((e) => e && e.isDirectory)) return Array.from(transfer.files);
  const fileOf = (entry) => new Promise((resolve, reject) => entry.file(resolve, reject));
  const files = [];
  for (const entry of entries) {
    if (!entry) continue;
    if (entry.isFile) {
      files.push(await fileOf(entry));
      continue;
    }
    const reader = entry.createReader();
    for (;;) {
      const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (!batch.length) break;
      for (const inner of batch) if (inner.isFile) files.push(await fileOf(inner));
    }
  }
  return files;
}

// The browser saves `blob` as a download named `name`.
export function offer(name, blob) {
  const url = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function download(name) {
  if (!name || !shownNames().includes(name)) return;
  offer(name, new Blob([readFolderFile(name)], {type: 'text/plain'}));
  focusScreen();
}

// The folder's list shows every file of the folder but the program's
// copies (listed with the versions).
export function showFolder() {
  if (!folderReady()) return;
  const names = shownNames().sort();
  const shown = Array.from(folderList.options, (o) => o.value);
  if (names.join('/') === shown.join('/')) return;
  const chosen = folderList.value;
  folderList.replaceChildren(...names.map((n) => new Option(n, n, false, n === chosen)));
}

export function setUpFiles() {
  onFolderChange(showFolder);
  document.getElementById('import').addEventListener('click', () => picker.click());
  picker.addEventListener('change', () => {
    importFiles(Array.from(picker.files));
    picker.value = '';
  });
  document.getElementById('download').addEventListener('click', () => download(folderList.value));
  document.getElementById('examples').addEventListener('click', () => { if (folderReady()) putBackExamples(); });
  folderList.addEventListener('change', focusScreen);

  document.addEventListener('dragover', (e) => {
    e.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', (e) => {
    if (!e.relatedTarget) document.body.classList.remove('dragging');
  });
  document.addEventListener('drop', async (e) => {
    e.preventDefault();
    document.body.classList.remove('dragging');
    if (!folderReady() || !e.dataTransfer) return;
    const files = await droppedFiles(e.dataTransfer);
    const series = files.filter((f) => isSeriesFile(f.name));
    const tests = files.filter((f) => !isSeriesFile(f.name));
    if (tests.length) await importFiles(tests);
    if (series.length) readGivenPhotos(series);
  });
}
