// The camera of the page at the test stand: Chromium's fake camera plays a
// video made from a series of the simulated views (each photograph held a
// few frames, its number marked in a corner of the dark ground), the page
// takes the open photograph and one per station with the carriage reading
// typed on the camera's keypad, shows which zones the stations bracket, and
// reads the series as from the files; the series downloaded as a zip is a
// folder that the native `velmar photos` reads to the same numbers.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launch, openPage, serveEdition, tempDir} from './lib/browser.mjs';
import {pressAll} from './lib/keys.mjs';
import {readPng} from './lib/png.mjs';
import {ExamplesDir} from './lib/native.mjs';
import {nativeReading, nativeSeries, readPhotos, sameReading} from './lib/series.mjs';

const FramesPerPhoto = 3, FramesPerSecond = 5;
const Mark = {x: 8, y: 8, size: 8, bits: 8};   // the photograph's number, 1.., in blocks of the corner

// A video (YUV4MPEG2, 4:2:0, the grey in the studio range the camera's
// frames decode from) of the photographs in order, the open one first.
function videoOf(photos, file) {
  const {width, height} = readPng(photos[0].bytes);
  const frames = [Buffer.from(`YUV4MPEG2 W${width} H${height} F${FramesPerSecond}:1 Ip A1:1 C420jpeg\n`)];
  const chroma = Buffer.alloc((width / 2) * (height / 2) * 2, 128);
  photos.forEach((photo, i) => {
    const {rgb} = readPng(photo.bytes);
    const y = Buffer.alloc(width * height);
    for (let p = 0; p < width * height; p++) y[p] = Math.round(16 + (219 * rgb[3 * p]) / 255);
    for (let b = 0; b < Mark.bits; b++) {
      const on = ((i + 1) >> b) & 1;
      for (let dy = 0; dy < Mark.size; dy++)
        y.fill(on ? 235 : 16, (Mark.y + dy) * width + Mark.x + b * Mark.size, (Mark.y + dy) * width + Mark.x + (b + 1) * Mark.size);
    }
    for (let r = 0; r < FramesPerPhoto; r++) frames.push(Buffer.from('FRAME\n'), y, chroma);
  });
  fs.writeFileSync(file, Buffer.concat(frames));
}

// The number a picture's corner marks (RGB bytes, `width` wide).
function markOf(rgb, width) {
  let n = 0;
  for (let b = 0; b < Mark.bits; b++) {
    const x = Mark.x + b * Mark.size + Mark.size / 2, y = Mark.y + Mark.size / 2;
    if (rgb[3 * (y * width + x)] > 128) n |= 1 << b;
  }
  return n;
}

// The number the live view shows now.
function shownMark(page) {
  return page.evaluate((m) => {
    const v = document.getElementById('camera-video');
    const c = new OffscreenCanvas(v.videoWidth, v.videoHeight);
    const g = c.getContext('2d');
    g.drawImage(v, 0, 0);
    const d = g.getImageData(0, 0, m.x + m.bits * m.size, m.y + m.size).data;
    let n = 0;
    for (let b = 0; b < m.bits; b++) {
      const x = m.x + b * m.size + m.size / 2, y = m.y + m.size / 2;
      if (d[4 * (y * (m.x + m.bits * m.size) + x)] > 128) n |= 1 << b;
    }
    return n;
  }, Mark);
}

// The series the page holds: [{name, bytes}].
async function pageSeries(page) {
  const files = await page.evaluate(() => window.velmar.cameraSeries().map((f) => {
    let s = '';
    for (let i = 0; i < f.bytes.length; i += 8192) s += String.fromCharCode(...f.bytes.subarray(i, i + 8192));
    return {name: f.name, b64: btoa(s)};
  }));
  return files.map((f) => ({name: f.name, bytes: Buffer.from(f.b64, 'base64')}));
}

async function untilMark(page, n) {
  for (let i = 0; i < 1200; i++) {
    if ((await shownMark(page)) === n) return;
    await new Promise((r) => setTimeout(r, 25));
  }
  throw new Error(`the live view never showed photograph ${n}`);
}

const button = (page, name) => page.$(`xpath/.//button[normalize-space(.)="${name}" or @aria-label="${name}"]`);
async function click(page, name, within = '') {
  const b = within ? await page.$(`${within} button[data-key="${name}"]`) : await button(page, name);
  assert.ok(b, `a button named ${name}`);
  await b.click();
}

// Takes a photograph by `take` until the one taken is photograph `n` of
// the video (a frame may change between the look and the click).
async function takeAs(page, n, take, undo) {
  for (let attempt = 0; attempt < 5; attempt++) {
    await untilMark(page, n);
    const count = (await pageSeries(page)).length;
    await take();
    await page.waitForFunction((c) => {
      const s = window.velmar.cameraSeries();
      return s.length !== c && !document.querySelector('#camera-stations li:last-child')?.textContent.endsWith('\u2026');
    }, {timeout: 20000}, count).catch(async (e) => {
      throw new Error(`${e.message}: ${await page.$eval('#camera-message', (m) => m.textContent)} ${page.errors}`);
    });
    const files = (await pageSeries(page)).filter((f) => f.name !== 'positions.csv');
    const last = readPng(files.at(-1).bytes);
    if (markOf(last.rgb, last.width) === n) return;
    await undo();
  }
  throw new Error(`photograph ${n} could not be taken`);
}

describe('the camera of the page', () => {
  const series = nativeSeries('mirror8.vlm');
  const list = series.files.find((f) => f.name === 'positions.csv').bytes.toString().trim().split('\n').slice(1)
    .map((l) => l.split(','));
  const photos = list.map(([name]) => series.files.find((f) => f.name === name));
  const video = path.join(tempDir('velmar-video-'), 'series.y4m');
  videoOf(photos, video);
  const env = {};
  before(async () => {
    env.server = await serveEdition();
    env.browser = await launch(tempDir('velmar-chromium-'), null, ['--use-fake-device-for-media-stream',
      `--use-file-for-fake-video-capture=${video}`, '--use-fake-ui-for-media-stream']);
  });
  after(async () => {
    await env.browser?.close();
    await env.server?.close();
  });

  it('takes a series station by station and reads it as from the files', async () => {
    const page = await openPage(env.browser, env.server.url);
    await pressAll(page, 'Space Up "mirror8" Enter');   // mirror8.vlm on the screen
    await click(page, 'Camera');
    await page.waitForFunction(() => document.getElementById('camera-video').videoWidth > 0, {timeout: 20000});
    assert.match(await page.$eval('#camera-message', (e) => e.textContent), /take the open photograph/);

    await takeAs(page, 1, () => click(page, 'Open photograph'), async () => {});
    assert.match(await page.$eval('#camera-message', (e) => e.textContent), /The mirror is found/);
    const zones = await page.$$eval('#camera-zones li', (l) => l.map((e) => e.textContent));
    assert.deepEqual(zones, ['Zone 1: needs stations around its null', 'Zone 2: needs stations around its null',
                             'Zone 3: needs stations around its null']);

    for (const [k, [, position]] of list.slice(1).entries()) {
      await takeAs(page, k + 2, async () => {
        for (const c of position) await click(page, c, '#camera-keypad');
        assert.equal(await page.$eval('#camera-position', (e) => e.value), position, 'typed on the keypad');
        await click(page, 'Capture');
      }, () => click(page, 'Take back the last'));
      if (k === 0) assert.match(await page.$eval('#camera-message', (e) => e.textContent), new RegExp(`^Station 1 at ${position}: taken`));
    }
    const bracketed = await page.$$eval('#camera-zones li', (l) => l.map((e) => e.textContent));
    assert.ok(bracketed.every((z) => /bracketed/.test(z)), bracketed.join('; '));
    await page.waitForFunction(() => /taken by the camera read against mirror8\.vlm/.test(document.getElementById('photos-message').textContent));

    // As from the files: the frames differ from the photographs by the
    // studio range's rounding and the corner's mark.
    const taken = await pageSeries(page);
    const read = await readPhotos(page, taken, {test: 'mirror8.vlm'});
    assert.equal(read.error, undefined, read.error);
    sameReading(read.json, series.json, 'the camera against the files', {within: 2e-4, disc: 0.05});
    const shown = await page.$$eval('#photos-table tbody tr', (rows) => rows.map((r) => r.cells[2].textContent));
    assert.deepEqual(shown, read.json.zones.map((z) => z.reading.toFixed(5)), 'the readings shown are the series\'');

    // The zip is a series folder that the command line reads alike.
    const downloads = tempDir('velmar-downloads-');
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await click(page, 'Download the series');
    const zip = path.join(downloads, 'mirror8-series.zip');
    await page.waitForFunction(() => true);
    for (let i = 0; i < 200 && !fs.existsSync(zip); i++) await new Promise((r) => setTimeout(r, 50));
    const folder = unzip(fs.readFileSync(zip), tempDir('velmar-unzipped-'));
    assert.equal(path.basename(folder), 'mirror8-series');
    const native = nativeReading(folder, path.join(ExamplesDir, 'mirror8.vlm'));
    sameReading(read.json, native.json, 'the zip read by velmar photos');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('refuses a carriage reading that is no number, and takes a comma for the point', async () => {
    const page = await openPage(env.browser, env.server.url);
    await pressAll(page, 'Space Up "mirror8" Enter');
    await click(page, 'Camera');
    await page.waitForFunction(() => document.getElementById('camera-video').videoWidth > 0, {timeout: 20000});
    await takeAs(page, 1, () => click(page, 'Open photograph'), async () => {});
    for (const typed of ['', '1x', '0.5.5', '--1']) {
      await page.$eval('#camera-position', (e, t) => { e.value = t; }, typed);
      await click(page, 'Capture');
      assert.equal((await pageSeries(page)).length, 2, `"${typed}" takes no photograph`);
      assert.match(await page.$eval('#camera-message', (e) => e.textContent), /Type the carriage reading|is not a carriage reading/);
    }
    // A volume key captures; "0,015" is 0.015.
    await page.$eval('#camera-position', (e) => { e.value = '0,015'; e.focus(); });
    await page.keyboard.press('AudioVolumeUp');
    await page.waitForFunction(() => window.velmar.cameraSeries().length === 3);
    const csv = (await pageSeries(page)).find((f) => f.name === 'positions.csv').bytes.toString();
    assert.equal(csv, 'file,position\nopen.png,open\nstation-001.png,0.015\n');
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

// Unpacks a zip of stored files into `dir`; the folder it holds.
function unzip(zip, dir) {
  let at = 0, folder = null;
  while (zip.readUInt32LE(at) === 0x04034b50) {
    const method = zip.readUInt16LE(at + 8), size = zip.readUInt32LE(at + 18);
    const nameLength = zip.readUInt16LE(at + 26), extra = zip.readUInt16LE(at + 28);
    const name = zip.toString('utf8', at + 30, at + 30 + nameLength);
    assert.equal(method, 0, `${name} is stored`);
    const start = at + 30 + nameLength + extra;
    fs.mkdirSync(path.join(dir, path.dirname(name)), {recursive: true});
    fs.writeFileSync(path.join(dir, name), zip.subarray(start, start + size));
    folder = path.join(dir, path.dirname(name));
    at = start + size;
  }
  return folder;
}
