// The photo reader of the page: a series' files (the photographs and
// positions.csv), picked, picked as a folder or dropped, read by the
// program's reader (app/web_photos.cpp) against a test of the folder.  The
// browser decodes the photographs (createImageBitmap and a canvas); the
// program gets their 8-bit pixels, the open photograph whole and each
// station's within the box the reader needs, a few decoded at once.
import {folderReady, sameNameIn, userFiles} from './folder.js';
import {boxPixels, decoded, pixelsOf} from './pictures.js';
import {keepFolder, testShown} from './keeping.js';
import {hasUnsavedChanges, program} from './program.js';
import {focusScreen} from './screen.js';
import {say} from './status.js';

export const PositionsFile = 'positions.csv';
const MostPhotoBytes = 512 * 2 ** 20;  // as the command line takes
const DecodingAtOnce = 4;

// ---- the photographs' pixels.

// The photographs of the stations are decoded and cut to the reader's box
// by a few workers (photos-worker.js), so that the page stays responsive;
// where the browser has no such workers, here.
const workers = [];
let workerless = typeof Worker !== 'function' || typeof OffscreenCanvas !== 'function';
let asked = 0;
const waiting = new Map();

function worker() {
  if (workers.length < DecodingAtOnce) {
    const w = new Worker(new URL('./photos-worker.js', import.meta.url), {type: 'module'});
    w.onmessage = (e) => {
      const {id, error, ...out} = e.data;
      const {resolve, reject} = waiting.get(id);
      waiting.delete(id);
      if (error) reject(new Error(error));
      else resolve(out);
    };
    // A worker that cannot run (a browser without module workers) leaves
    // the decoding to the page.
    w.onerror = () => {
      workerless = true;
      for (const {reject} of waiting.values()) reject(new Error('the decoding worker stopped'));
      waiting.clear();
    };
    workers.push(w);
    return w;
  }
  return workers[asked % workers.length];
}

// The pixels of a station's photograph within `box`, if it is `width` x
// `height`: {width, height, grey, pixels}; an Error saying what is wrong.
async function stationPixels(file, box, width, height) {
  if (!workerless) {
    try {
      const id = ++asked;
      const reply = new Promise((resolve, reject) => waiting.set(id, {resolve, reject}));
      worker().postMessage({id, bytes: file.bytes, box, width, height});
      return await reply;
    } catch (e) {
      if (!workerless) throw e;
    }
  }
  return boxPixels(file.bytes, box, width, height);
}

// Calls the program's `name` with the bytes in its memory as the argument
// after `before`.
function withBytes(bytes, name, before, after) {
  const M = program.module;
  const at = M.putBytes(bytes);
  try {
    return M.callC(name, [...before, at, ...after]);
  } finally {
    M.freeBytes(at);
  }
}

// ---- a series.

// The series' files by name: a file picked from a folder is known by its
// name alone.  A name the list gives is found as it is, or in another case
// when only one file has it so.
function seriesFiles(files) {
  const byName = new Map();
  for (const f of files) byName.set(String(f.name).split('/').pop(), f);
  return (name) => {
    if (byName.has(name)) return byName.get(name);
    const like = [...byName.keys()].filter((n) => n.toLowerCase() === name.toLowerCase());
    return like.length === 1 ? byName.get(like[0]) : undefined;
  };
}

const textOf = (M, address) => M.textAt(address);
const reason = () => textOf(program.module, program.module.callC('web_photos_message', []));

// Begins a reading against test `test` of the folder with the open
// photograph's file, named `name` in the messages.
// Gives {bitmap, box, layout}: the open photograph decoded, the part of
// the others the reader needs, the disc and zones it found.
let seriesBegun = 0;   // the series the program holds, by the count of those begun
export async function beginSeries(test, open, name) {
  if (!folderReady()) throw new Error('Velmar is not running yet');
  const M = program.module;
  let picture;
  try {
    picture = await decoded(open.bytes);
  } catch (e) {
    throw new Error(`the open photograph ${name}: ${e.message}`);
  }
  const width = picture.bitmap.width, height = picture.bitmap.height;
  const whole = {x0: 0, y0: 0, x1: width, y1: height};
  if (!withBytes(pixelsOf(picture.bitmap, whole), 'web_photos_begin', [test], [width, height, picture.grey ? 1 : 0])) {
    picture.bitmap.close();
    throw new Error(reason());
  }
  const box = {x0: M.callC('web_photos_box', [0]), y0: M.callC('web_photos_box', [1]),
               x1: M.callC('web_photos_box', [2]), y1: M.callC('web_photos_box', [3])};
  return {bitmap: picture.bitmap, box, layout: JSON.parse(textOf(M, M.callC('web_photos_layout', []))), id: ++seriesBegun,
          module: M};
}

// The program still holds the series `begun` (no other was begun since).
export function stillHeld(begun) { return begun.id === seriesBegun && begun.module === program.module; }

// Station k (1..) of the series begun, from its file, named `name` in the
// messages.
export async function addStation(k, photo, name, begun) {
  let picture;
  try {
    picture = await stationPixels(photo, begun.box, begun.bitmap.width, begun.bitmap.height);
  } catch (e) {
    throw new Error(`${name}: ${e.message}`);
  }
  const {width: w, height: h, grey, pixels} = picture;
  if (!withBytes(pixels, 'web_photos_station', [k, name], [w, h, grey ? 1 : 0])) throw new Error(reason());
}

// How the stations given so far, listed by `csv`, bracket the zones' nulls:
// the zones with their status and reading, or null for too few stations.
export function seriesProgress(csv) {
  const text = textOf(program.module, program.module.callC('web_photos_progress', [csv]));
  return text ? JSON.parse(text) : null;
}

// Finishes the series begun, its stations all given, as `csv` lists them;
// the program's photo screen (Alt+P) lists it as `name`.  Gives {json,
// text, diagnostics, open}.
export function finishSeries(csv, begun, name) {
  const M = program.module;
  if (!M.callC('web_photos_list', [csv])) throw new Error(reason());
  const text = textOf(M, M.callC('web_photos_finish', [name]));
  if (!text) throw new Error(reason());
  const diagnostics = JSON.parse(textOf(M, M.callC('web_photos_diagnostics', [])));
  return {json: JSON.parse(text), text, diagnostics, open: begun.bitmap};
}

// Reads a series ([{name, bytes}]) against test `test` of the folder; the
// program then holds it for web_photos_write.  Gives what finishSeries
// gives; throws an Error naming what is wrong.  `progress(done, all)`
// hears of each photograph read.
async function readSeries(files, test, progress = () => {}, name = '') {
  if (!folderReady()) throw new Error('Velmar is not running yet');
  const M = program.module;
  const find = seriesFiles(files);
  const list = find(PositionsFile);
  if (!list) throw new Error(`the series has no ${PositionsFile} (a header file,position, then a line per photograph)`);
  const csv = new TextDecoder().decode(list.bytes);
  const count = M.callC('web_photos_list', [csv]);
  if (!count) throw new Error(reason());
  const names = [], lines = [];
  for (let k = 0; k < count; k++) {
    names.push(textOf(M, M.callC('web_photos_name', [k])));
    lines.push(M.callC('web_photos_line', [k]));
  }
  const fileOf = (k) => {
    const f = find(names[k]);
    const problem = !f ? 'is missing' : f.bytes.length > MostPhotoBytes
      ? `is too large for a photograph (${f.bytes.length >> 20} MB)` : null;
    if (!problem) return f;
    throw new Error(k === 0 ? `the open photograph ${names[0]} ${problem}`
      : `${PositionsFile} line ${lines[k]}: ${names[k]} ${problem}`);
  };

  const begun = await beginSeries(test, fileOf(0), names[0]);
  progress(1, count);

  // The stations, a few decoding at once; each reduced once decoded.  The
  // first station in the list's order that fails is the one named.
  let next = 1, done = 1;
  const failures = [];
  const worker = async () => {
    while (failures.length === 0 && next < count) {
      const k = next++;
      try {
        await addStation(k, fileOf(k), names[k], begun);
        progress(++done, count);
      } catch (e) {
        failures[k] = e;
      }
    }
  };
  await Promise.all(Array.from({length: Math.min(DecodingAtOnce, count - 1)}, worker));
  try {
    const failure = failures.find((e) => e);
    if (failure) throw failure;
    return finishSeries(csv, begun, name);
  } catch (e) {
    begun.bitmap.close();
    throw e;
  }
}

// One reading at a time: the program holds one series.
let queue = Promise.resolve();
export function inTurn(work) {
  const turn = queue.then(work);
  queue = turn.catch(() => {});
  return turn;
}

// Writes test `out` of the folder with the readings of the series last read
// as set `set` (the history keeps the file it replaces).
async function writeReadings(out, set) {
  const M = program.module;
  if (!M.callC('web_photos_write', [out, set])) throw new Error(textOf(M, M.callC('web_photos_message', [])));
  await keepFolder();
}

// The page's interface for scripts and tests: the JSON that `velmar photos
// DIR --test TEST --json [-o WRITE --set SET]` prints.
export function readPhotos({files, test, set, write} = {}) {
  return inTurn(async () => {
    if (!Array.isArray(files)) throw new Error('files: [{name, bytes}] is needed');
    if (typeof test !== 'string' || !test) throw new Error('test: the name of a test of the folder is needed');
    if (set !== undefined && write === undefined) throw new Error('set says which set write writes; give write too');
    const series = files.map((f) => ({name: String(f.name), bytes: new Uint8Array(f.bytes)}));
    const read = await readSeries(series, test, undefined, 'the series of readPhotos');
    read.open.close();
    if (write !== undefined) await writeReadings(String(write), set === undefined ? 1 : Number(set));
    return read.json;
  });
}

// ---- the fold of the page.

const fold = document.getElementById('photos');
const testChoice = document.getElementById('photos-test');
const said = document.getElementById('photos-message');
const results = document.getElementById('photos-results');
const putButton = document.getElementById('photos-put');
const setChoice = document.getElementById('photos-set');
let shown = null;   // the reading shown: {test, json, diagnostics}

function sayPhotos(text) { said.textContent = text; }

function showTests() {
  if (!folderReady()) return;
  const tests = userFiles().filter((n) => /\.vlm$/i.test(n)).sort();
  const chosen = testChoice.value || testShown() || '';
  testChoice.replaceChildren(...tests.map((n) => new Option(n, n)));
  const pick = sameNameIn(tests, chosen) || sameNameIn(tests, testShown() || '') || tests[0];
  if (pick) testChoice.value = pick;
}

const fixed = (v, unit) => v.toFixed(unit === 'in' ? 5 : 4);

function table(json) {
  const t = document.createElement('table');
  t.id = 'photos-table';
  const head = t.createTHead().insertRow();
  for (const h of ['Zone', 'Radius', 'Reading', 'Sigma', 'Stations', '']) head.append(Object.assign(document.createElement('th'), {textContent: h}));
  const body = t.createTBody();
  for (const z of json.zones) {
    const row = body.insertRow();
    const cells = [String(z.zone), fixed(z.radius, json.unit), fixed(z.reading, json.unit), fixed(z.sigma, json.unit),
                   String(z.stations), z.status === 'read' ? '' : z.status];
    for (const c of cells) row.insertCell().textContent = c;
  }
  t.createCaption().textContent = `Readings in ${json.unit === 'in' ? 'inches' : 'millimetres'}, on the carriage's own scale; ` +
    'sigma, each reading\'s standard error.';
  return t;
}

// The open photograph at most `size` pixels wide with the disc's rim, its
// centre and each zone's effective radius drawn over it.
function openPicture(bitmap, d, size = 320) {
  const scale = Math.min(1, size / bitmap.width);
  const canvas = document.createElement('canvas');
  canvas.width = Math.round(bitmap.width * scale);
  canvas.height = Math.round(bitmap.height * scale);
  canvas.className = 'photos-picture';
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', 'The open photograph with the disc and the zones found on it');
  const c = canvas.getContext('2d');
  c.drawImage(bitmap, 0, 0, canvas.width, canvas.height);
  const x = (d.disc.x + 0.5) * scale, y = (d.disc.y + 0.5) * scale, r = d.disc.radius * scale;
  c.lineWidth = 1.5;
  c.strokeStyle = '#e0c060';
  c.beginPath();
  c.arc(x, y, r, 0, 2 * Math.PI);
  c.stroke();
  c.strokeStyle = '#40c0ff';
  for (const z of d.zones) {
    c.beginPath();
    c.arc(x, y, (z.radius / d.mirror_radius) * r, 0, 2 * Math.PI);
    c.stroke();
  }
  c.fillStyle = '#e0c060';
  c.fillRect(x - 2, y - 2, 4, 4);
  return canvas;
}

// A zone's balance against the station, the line fitted through it and
// the null with its sigma.
function balancePicture(z, unit) {
  const canvas = document.createElement('canvas');
  canvas.width = 220;
  canvas.height = 140;
  canvas.className = 'photos-picture';
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', `Zone ${z.zone}: its balance against the station and the null at ${fixed(z.reading, unit)}`);
  const c = canvas.getContext('2d');
  c.fillStyle = '#000';
  c.fillRect(0, 0, canvas.width, canvas.height);
  const points = z.balance || [];
  if (points.length) {
    const xs = points.map((p) => p[0]), ys = points.map((p) => p[1]);
    const x0 = Math.min(...xs, z.reading - z.sigma), x1 = Math.max(...xs, z.reading + z.sigma);
    const ylim = Math.max(1e-12, ...ys.map(Math.abs));
    const px = (v) => 10 + ((v - x0) / (x1 - x0 || 1)) * (canvas.width - 20);
    const py = (v) => canvas.height / 2 - (v / ylim) * (canvas.height / 2 - 14);
    c.strokeStyle = '#555';
    c.beginPath();
    c.moveTo(0, py(0));
    c.lineTo(canvas.width, py(0));
    c.stroke();
    c.fillStyle = 'rgba(64, 192, 255, 0.25)';
    c.fillRect(px(z.reading - z.sigma), 0, Math.max(1, px(z.reading + z.sigma) - px(z.reading - z.sigma)), canvas.height);
    c.strokeStyle = '#e0c060';
    c.beginPath();
    c.moveTo(px(x0), py(z.line_slope * (x0 - z.line_null)));
    c.lineTo(px(x1), py(z.line_slope * (x1 - z.line_null)));
    c.stroke();
    c.fillStyle = '#e0e0e0';
    for (const [x, y] of points) c.fillRect(px(x) - 2, py(y) - 2, 4, 4);
    c.strokeStyle = '#40c0ff';
    c.beginPath();
    c.moveTo(px(z.reading), 0);
    c.lineTo(px(z.reading), canvas.height);
    c.stroke();
  }
  c.fillStyle = '#b8b8b8';
  c.font = '11px system-ui, sans-serif';
  c.fillText(`zone ${z.zone}: ${fixed(z.reading, unit)} \u00b1 ${fixed(z.sigma, unit)}`, 6, canvas.height - 5);
  return canvas;
}

function showReading(read, test) {
  shown = {test, json: read.json, diagnostics: read.diagnostics};
  const pictures = document.createElement('div');
  pictures.id = 'photos-pictures';
  pictures.append(openPicture(read.open, read.diagnostics),
                  ...read.diagnostics.zones.map((z) => balancePicture(z, read.diagnostics.unit)));
  read.open.close();
  results.replaceChildren(table(read.json), pictures);
  putButton.textContent = `Put them into ${test}`;
  putButton.disabled = false;
  setChoice.disabled = false;
}

// The test a series is read against: the one chosen in the fold, at first
// the test on the screen; null (and the fold says why) when the folder has
// none.
export function chosenTest() {
  showTests();
  if (testChoice.value) return testChoice.value;
  fold.open = true;
  sayPhotos('The folder has no test to read the series against: import one or make one with the mask designer.');
  return null;
}

// The reading of a series taken by the camera, shown as a read one is.
export function showCameraReading(read, test) {
  fold.open = true;
  showReading(read, test);
  const all = read.json.zones.length;
  sayPhotos(`The series taken by the camera read against ${test}: ${all} zone${all === 1 ? '' : 's'}.`);
}

// Reads the files the user gave (picked, or dropped) against the chosen test.
export function readGivenPhotos(files) {
  fold.open = true;
  const test = chosenTest();
  if (!test) return Promise.resolve();
  putButton.disabled = true;
  setChoice.disabled = true;
  return inTurn(async () => {
    sayPhotos('Reading the photographs\u2026');
    const series = [];
    for (const f of files) series.push({name: f.webkitRelativePath || f.name, bytes: new Uint8Array(await f.arrayBuffer())});
    const folder = (files.find((f) => f.webkitRelativePath) || {webkitRelativePath: ''}).webkitRelativePath.split('/')[0];
    const read = await readSeries(series, test, (done, all) => sayPhotos(`Reading the photographs: ${done} of ${all}\u2026`),
                                  folder || 'the photographs picked');
    showReading(read, test);
    const all = read.json.zones.length;
    sayPhotos(`The series read against ${test}: ${all} zone${all === 1 ? '' : 's'}.`);
  }).catch((e) => {
    results.replaceChildren();
    shown = null;
    sayPhotos(`The series could not be read: ${e.message}.`);
  });
}

async function putReadings() {
  if (!shown) return;
  const set = Number(setChoice.value);
  const open = testShown();
  if (open && sameNameIn([open], shown.test) && hasUnsavedChanges() &&
      !window.confirm(`${shown.test} on the screen has changes that are not saved: they are saved with the readings. Go on?`)) {
    focusScreen();
    return;
  }
  try {
    await inTurn(() => writeReadings(shown.test, set));
    const note = `The readings are set ${set} of ${shown.test}, saved in the folder`;
    sayPhotos(`${note}.`);
    say(`${note}: F3 shows them.`);
  } catch (e) {
    sayPhotos(`The readings were not put into ${shown.test}: ${e.message}.`);
  }
  focusScreen();
}

// Files dropped or picked that belong to a series: photographs and the list.
export function isSeriesFile(name) { return /\.(png|jpe?g)$/i.test(name) || name.split('/').pop() === PositionsFile; }

export function setUpPhotos(onFolderChange) {
  for (const [button, input] of [['photos-pick', 'photos-files'], ['photos-pick-folder', 'photos-folder']]) {
    const picker = document.getElementById(input);
    document.getElementById(button).addEventListener('click', () => picker.click());
    picker.addEventListener('change', () => {
      const files = Array.from(picker.files);
      picker.value = '';
      if (files.length) readGivenPhotos(files);
    });
  }
  putButton.addEventListener('click', putReadings);
  fold.addEventListener('toggle', showTests);
  onFolderChange(() => { if (fold.open) showTests(); });
}
