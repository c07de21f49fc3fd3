// The camera at the test stand: the device's camera (the rear one, at the
// highest resolution it offers) in a live view under the mirror's disc and
// zones.  The tester takes the open photograph, then at each station types
// the carriage reading and captures (the Capture button, Enter, a volume key
// or a Bluetooth shutter, which arrive as keys).  Each photograph is kept as
// a file of the series and read at once by the program's reader, so that the
// page shows which zones' nulls the stations bracket and which still need
// stations; once all are bracketed the series is read as a picked one is.
// The series downloads as a folder (zip) that `velmar photos` reads.
import {offer} from './files.js';
import {addStation, beginSeries, chosenTest, finishSeries, inTurn, PositionsFile, seriesProgress, showCameraReading,
        stillHeld} from './photos.js';
import {focusScreen} from './screen.js';
import {zipBlob} from './zip.js';

const panel = document.getElementById('camera');
const video = document.getElementById('camera-video');
const overlay = document.getElementById('camera-overlay');
const position = document.getElementById('camera-position');
const said = document.getElementById('camera-message');
const zonesList = document.getElementById('camera-zones');
const stationsList = document.getElementById('camera-stations');
const buttons = {
  open: document.getElementById('camera-open-photo'),
  capture: document.getElementById('camera-capture'),
  undo: document.getElementById('camera-undo'),
  read: document.getElementById('camera-read'),
  download: document.getElementById('camera-download'),
  close: document.getElementById('camera-close'),
};

// The keys that take a photograph while the camera is open: a phone's
// volume keys and what Bluetooth shutters send.
const ShutterKeys = new Set(['AudioVolumeUp', 'AudioVolumeDown', 'VolumeUp', 'VolumeDown', 'Camera']);
// The part of the picture's shorter side the mirror should fill.
const GuideFill = 0.9;

const camera = {
  stream: null,
  still: null,        // an ImageCapture that takes photographs above the video's resolution
  test: null,         // the test the series is of
  open: null,         // {file, begun}: the open photograph and the reading it began
  stations: [],       // {file, text}: each station's photograph and carriage reading, as taken
  progress: null,     // the zones as the stations so far bracket them
  busy: Promise.resolve(),
};

function sayCamera(text) { said.textContent = text; }

// ---- the device.

async function openDevice() {
  if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia)
    throw new Error('this browser gives the page no camera (it needs a secure page, https or this computer)');
  const stream = await navigator.mediaDevices.getUserMedia({
    audio: false,
    video: {facingMode: {ideal: 'environment'}, width: {ideal: 8192}, height: {ideal: 8192}},
  });
  const [track] = stream.getVideoTracks();
  camera.stream = stream;
  camera.still = null;
  if ('ImageCapture' in window) {
    try {
      const still = new window.ImageCapture(track);
      const c = await still.getPhotoCapabilities();
      if (c.imageWidth && c.imageWidth.max > (track.getSettings().width || 0)) camera.still = {capture: still, width: c.imageWidth.max};
    } catch (e) {
      camera.still = null;
    }
  }
  video.srcObject = stream;
  await video.play();
  await settle(track, 'continuous');
}

// Exposure, focus and white balance left to the camera (`mode`
// 'continuous') or held as they are ('manual'), where the camera allows it.
async function settle(track, mode) {
  const can = track.getCapabilities ? track.getCapabilities() : {};
  const wanted = {};
  for (const k of ['exposureMode', 'focusMode', 'whiteBalanceMode'])
    if (Array.isArray(can[k]) && can[k].includes(mode)) wanted[k] = mode;
  if (Object.keys(wanted).length === 0) return false;
  try {
    await track.applyConstraints({advanced: [wanted]});
    return true;
  } catch (e) {
    return false;
  }
}

function closeDevice() {
  if (camera.stream) for (const t of camera.stream.getTracks()) t.stop();
  camera.stream = null;
  video.srcObject = null;
}

// ---- taking a photograph.

// The picture the camera shows now, as a canvas; with a still camera, the
// photograph it takes.
async function grab() {
  if (camera.still) {
    const blob = await camera.still.capture.takePhoto({imageWidth: camera.still.width});
    return {blob, type: blob.type === 'image/png' ? 'png' : 'jpg'};
  }
  const w = video.videoWidth, h = video.videoHeight;
  if (!w || !h) throw new Error('the camera shows no picture yet');
  const canvas = new OffscreenCanvas(w, h);
  canvas.getContext('2d').drawImage(video, 0, 0);
  return {canvas, type: 'png'};
}

async function fileOf(grabbed, stem) {
  const blob = grabbed.blob || await grabbed.canvas.convertToBlob({type: 'image/png'});
  return {name: `${stem}.${grabbed.type}`, bytes: new Uint8Array(await blob.arrayBuffer())};
}

// A carriage reading as typed: its text for positions.csv ("12.35"; a comma
// between digits is the decimal point), or null when it is no number.
export function positionText(typed) {
  const t = typed.trim().replace(/(\d),(\d)/, '$1.$2');
  return /^[+-]?(\d+(\.\d*)?|\.\d+)$/.test(t) && Number.isFinite(Number(t)) ? t : null;
}

const stationStem = (k) => `station-${String(k).padStart(3, '0')}`;

// positions.csv of the photographs taken so far.
function positionsCsv(stations = camera.stations) {
  return ['file,position', `${camera.open.file.name},open`, ...stations.map((s) => `${s.file.name},${s.text}`)].join('\n') + '\n';
}

// The series as files: the photographs and positions.csv, without a
// station still being read.
export function seriesFiles() {
  if (!camera.open) return [];
  const read = camera.stations.filter((s) => s.file);
  return [camera.open.file, ...read.map((s) => s.file),
          {name: PositionsFile, bytes: new TextEncoder().encode(positionsCsv(read))}];
}

// The program holds the series again when another reading took its place.
async function holdSeries() {
  if (stillHeld(camera.open.begun)) return;
  camera.open.begun.bitmap.close();
  camera.open.begun = await beginSeries(camera.test, camera.open.file, camera.open.file.name);
  for (const [i, s] of camera.stations.entries()) await addStation(i + 1, s.file, s.file.name, camera.open.begun);
}

async function takeOpen() {
  const test = chosenTest();
  if (!test) return;
  const taken = camera.stations.length;
  if (taken && !window.confirm(`Take the open photograph again? The ${taken} station${taken === 1 ? '' : 's'} ` +
                               'taken since the last one are let go (download the series first to keep them).')) return;
  const grabbed = await grab();
  sayCamera('The open photograph is taken; finding the mirror\u2026');
  const file = await fileOf(grabbed, 'open');
  await inTurn(async () => {
    const begun = await beginSeries(test, file, file.name);
    if (camera.open) camera.open.begun.bitmap.close();
    camera.test = test;
    camera.open = {file, begun};
    camera.stations = [];
    camera.progress = null;
  }).then(async () => {
    const locked = camera.stream && await settle(camera.stream.getVideoTracks()[0], 'manual');
    sayCamera(`The mirror is found. ${locked ? 'Exposure and focus are held. ' : ''}Now at each station type the ` +
              'carriage reading and capture.');
  }, (e) => sayCamera(`The open photograph could not be read: ${e.message}. Withdraw the knife and take it again.`));
  show();
  position.focus();
}

async function takeStation() {
  if (!camera.open) {
    sayCamera('Take the open photograph first (the knife withdrawn).');
    return;
  }
  const text = positionText(position.value);
  if (text === null) {
    sayCamera(position.value.trim() === '' ? 'Type the carriage reading of this station first.'
      : `"${position.value}" is not a carriage reading: type a number, as 12.35.`);
    position.focus();
    return;
  }
  const grabbed = await grab();
  const k = camera.stations.length + 1;
  const station = {file: null, text, taken: grabbed};
  camera.stations.push(station);
  position.value = '';
  sayCamera(`Station ${k} at ${text}: taken.`);
  show();
  position.focus();
  camera.busy = camera.busy.then(() => readStation(station, k)).catch((e) => {
    const i = camera.stations.indexOf(station);
    if (i >= 0) camera.stations.splice(i, 1);
    sayCamera(`Station ${k} at ${text} could not be read (${e.message}); take it again.`);
    show();
  });
}

// Reads a station's photograph into the series; once every zone is
// bracketed, the series.
async function readStation(station, k) {
  station.file = await fileOf(station.taken, stationStem(k));
  station.taken = null;
  await inTurn(async () => {
    await holdSeries();
    const at = camera.stations.indexOf(station);
    if (at < 0) return;
    await addStation(at + 1, station.file, station.file.name, camera.open.begun);
    const ready = camera.stations.every((s) => s.file);
    camera.progress = ready && camera.stations.length >= 2 ? seriesProgress(positionsCsv()) : camera.progress;
    if (ready && allBracketed()) showCameraReading(finishSeries(positionsCsv(), openCopy(), 'the camera\'s series'), camera.test);
  });
  show();
}

// The reading shows the open photograph, which the camera keeps.
function openCopy() {
  const b = camera.open.begun;
  return {...b, bitmap: cloneBitmap(b.bitmap)};
}

function cloneBitmap(bitmap) {
  const c = new OffscreenCanvas(bitmap.width, bitmap.height);
  c.getContext('2d').drawImage(bitmap, 0, 0);
  return c.transferToImageBitmap();
}

function allBracketed() {
  return Boolean(camera.progress) && camera.progress.zones.every((z) => z.status === 'read' || z.status === 'ill-determined');
}

async function undoStation() {
  await camera.busy;
  if (!camera.stations.length) return;
  const s = camera.stations.pop();
  camera.progress = camera.stations.length >= 2 ? await inTurn(async () => {
    await holdSeries();
    return seriesProgress(positionsCsv());
  }) : null;
  sayCamera(`Station ${camera.stations.length + 1} at ${s.text} is taken back.`);
  show();
  position.focus();
}

async function readNow() {
  await camera.busy;
  if (!camera.open || camera.stations.length < 2) return;
  try {
    await inTurn(async () => {
      await holdSeries();
      showCameraReading(finishSeries(positionsCsv(), openCopy(), 'the camera\'s series'), camera.test);
    });
    sayCamera('The series is read: the readings are under Photographs of a series.');
  } catch (e) {
    sayCamera(`The series cannot be read yet: ${e.message}.`);
  }
}

async function downloadSeries() {
  await camera.busy;
  if (!camera.open) return;
  const stem = `${(camera.test || 'mirror').replace(/\.vlm$/i, '')}-series`;
  offer(`${stem}.zip`, zipBlob(seriesFiles().map((f) => ({name: `${stem}/${f.name}`, bytes: f.bytes}))));
}

// ---- what the panel shows.

// Where the zones lie, as the stations so far bracket them.
function zoneState(z) {
  const p = camera.progress && camera.progress.zones.find((q) => q.zone === z.zone);
  const lowest = Math.min(...camera.stations.map((s) => Number(s.text)));
  const highest = Math.max(...camera.stations.map((s) => Number(s.text)));
  if (!p) return {bracketed: false, text: 'needs stations around its null'};
  if (p.status === 'read' || p.status === 'ill-determined') return {bracketed: true, text: `bracketed (null near ${p.reading.toFixed(4)})`};
  if (p.status === 'below the stations') return {bracketed: false, text: `needs stations below ${lowest}`};
  if (p.status === 'above the stations') return {bracketed: false, text: `needs stations above ${highest}`};
  return {bracketed: false, text: 'needs stations around its null'};
}

function drawOverlay() {
  const w = video.clientWidth, h = video.clientHeight;
  const ratio = window.devicePixelRatio || 1;
  overlay.width = Math.max(1, Math.round(w * ratio));
  overlay.height = Math.max(1, Math.round(h * ratio));
  overlay.style.width = `${w}px`;
  overlay.style.height = `${h}px`;
  const c = overlay.getContext('2d');
  c.setTransform(ratio, 0, 0, ratio, 0, 0);
  c.clearRect(0, 0, w, h);
  const vw = video.videoWidth, vh = video.videoHeight;
  if (!vw || !vh) return;
  const s = Math.min(w / vw, h / vh), ox = (w - vw * s) / 2, oy = (h - vh * s) / 2;
  c.lineWidth = 2;
  if (!camera.open) {
    c.setLineDash([6, 6]);
    c.strokeStyle = '#e0c060';
    c.beginPath();
    c.arc(ox + (vw * s) / 2, oy + (vh * s) / 2, (GuideFill * Math.min(vw, vh) * s) / 2, 0, 2 * Math.PI);
    c.stroke();
    c.setLineDash([]);
    return;
  }
  const layout = camera.open.begun.layout;
  const x = ox + (layout.disc.x + 0.5) * s, y = oy + (layout.disc.y + 0.5) * s, r = layout.disc.radius * s;
  c.strokeStyle = '#e0c060';
  c.beginPath();
  c.arc(x, y, r, 0, 2 * Math.PI);
  c.stroke();
  c.font = '12px system-ui, sans-serif';
  for (const z of layout.zones) {
    const state = zoneState(z);
    c.strokeStyle = state.bracketed ? '#40d040' : '#40c0ff';
    const zr = (z.radius / layout.mirror_radius) * r;
    c.beginPath();
    c.arc(x, y, zr, 0, 2 * Math.PI);
    c.stroke();
    c.fillStyle = c.strokeStyle;
    c.fillText(String(z.zone), x + zr + 2, y - 2);
  }
}

function show() {
  const open = Boolean(camera.open);
  buttons.capture.disabled = !open;
  buttons.undo.disabled = camera.stations.length === 0;
  buttons.read.disabled = camera.stations.length < 2;
  buttons.download.disabled = !open;
  buttons.open.textContent = open ? 'Open photograph again' : 'Open photograph';
  stationsList.replaceChildren(...camera.stations.map((s, i) => {
    const li = document.createElement('li');
    li.textContent = `${i + 1}: ${s.text}${s.file ? '' : ' \u2026'}`;
    return li;
  }));
  const zones = open ? camera.open.begun.layout.zones : [];
  zonesList.replaceChildren(...zones.map((z) => {
    const state = zoneState(z);
    const li = document.createElement('li');
    li.textContent = `Zone ${z.zone}: ${state.text}`;
    li.className = state.bracketed ? 'bracketed' : '';
    return li;
  }));
  drawOverlay();
}

// ---- opening and closing.

async function openCamera() {
  panel.hidden = false;
  document.getElementById('camera-button').setAttribute('aria-pressed', 'true');
  sayCamera('Opening the camera\u2026');
  try {
    await openDevice();
    sayCamera('Withdraw the knife, put the mirror in the circle and take the open photograph.');
  } catch (e) {
    sayCamera(`The camera could not be opened: ${e.message}.`);
  }
  show();
  panel.scrollIntoView({block: 'nearest'});
}

function closeCamera() {
  closeDevice();
  panel.hidden = true;
  document.getElementById('camera-button').setAttribute('aria-pressed', 'false');
  focusScreen();
}

// The keypad of the carriage reading: its keys type into the reading.
function setUpKeypad() {
  for (const b of document.querySelectorAll('#camera-keypad button')) {
    b.addEventListener('mousedown', (e) => e.preventDefault());
    b.addEventListener('click', () => {
      const key = b.dataset.key;
      if (key === 'Backspace') position.value = position.value.slice(0, -1);
      else position.value += key;
      position.focus();
    });
  }
}

export function setUpCamera() {
  document.getElementById('camera-button').addEventListener('click', () => (panel.hidden ? openCamera() : closeCamera()));
  buttons.open.addEventListener('click', () => takeOpen().catch((e) => sayCamera(`The photograph could not be taken: ${e.message}.`)));
  buttons.capture.addEventListener('click', () => takeStation().catch((e) => sayCamera(`The photograph could not be taken: ${e.message}.`)));
  buttons.undo.addEventListener('click', undoStation);
  buttons.read.addEventListener('click', readNow);
  buttons.download.addEventListener('click', downloadSeries);
  buttons.close.addEventListener('click', closeCamera);
  setUpKeypad();
  // While the camera is open its keys are the camera's, before the program's.
  window.addEventListener('keydown', (e) => {
    if (panel.hidden) return;
    const shutter = ShutterKeys.has(e.key) || (e.key === 'Enter' && e.target === position);
    if (!shutter) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (!e.repeat) (camera.open ? buttons.capture : buttons.open).click();
  }, true);
  video.addEventListener('loadedmetadata', drawOverlay);
  window.addEventListener('resize', drawOverlay);
}
