// Figures of the photo reader and the camera in headless Chromium on this
// machine, printed (not judged): a 12-megapixel series (the simulated views
// of mirror8.vlm at 3464 x 3464 pixels, as PNGs and as phone JPEGs) read
// through velmar.readPhotos, and the camera's reaction to a capture (the
// tap to the frame that says the station is taken) at that size.
//
//   node tests/web/bench-photos.mjs     (after scripts/web.sh --build-only and the native build)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import {launch, openPage, serveEdition, tempDir} from './lib/browser.mjs';
import {pressAll} from './lib/keys.mjs';
import {readPng} from './lib/png.mjs';
import {ExamplesDir, velmar} from './lib/native.mjs';
import {readPhotos, seriesIn} from './lib/series.mjs';

const Side = 3464;          // 12.0 megapixels
const Runs = 3;

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${sorted[Math.floor(sorted.length / 2)].toFixed(0)} ms, min ${sorted[0].toFixed(0)}, ` +
    `max ${sorted.at(-1).toFixed(0)} (${values.length})`;
}

function makeSeries() {
  const dir = tempDir('velmar-bench-series-');
  fs.copyFileSync(path.join(ExamplesDir, 'mirror8.vlm'), path.join(dir, 'mirror8.vlm'));
  const made = velmar(dir, ['simulate', 'mirror8.vlm', '--series', 'series', '--size', String(Side)]);
  assert.equal(made.status, 0, made.stderr);
  return path.join(dir, 'series');
}

// The series as a phone gives it: every photograph a JPEG of quality 0.92,
// in colour, encoded by the browser.
async function asJpegs(page, files) {
  const out = [];
  for (const f of files) {
    if (!f.name.endsWith('.png')) {
      out.push(f.name === 'positions.csv' ? {name: f.name, bytes: Buffer.from(f.bytes.toString().replaceAll('.png', '.jpg'))} : f);
      continue;
    }
    const b64 = await page.evaluate(async (png) => {
      const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))]));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      canvas.getContext('2d').drawImage(bitmap, 0, 0);
      const bytes = new Uint8Array(await (await canvas.convertToBlob({type: 'image/jpeg', quality: 0.92})).arrayBuffer());
      let s = '';
      for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode(...bytes.subarray(i, i + 8192));
      return btoa(s);
    }, Buffer.from(f.bytes).toString('base64'));
    out.push({name: f.name.replace(/\.png$/, '.jpg'), bytes: Buffer.from(b64, 'base64')});
  }
  return out;
}

// The time readPhotos takes in the page, the files already in it.
async function readTimes(page, files) {
  await page.evaluate((list) => {
    window.benchFiles = list.map((f) => ({name: f.name, bytes: Uint8Array.from(atob(f.b64), (c) => c.charCodeAt(0))}));
  }, files.map((f) => ({name: f.name, b64: Buffer.from(f.bytes).toString('base64')})));
  const times = [];
  for (let i = 0; i < Runs; i++) {
    times.push(await page.evaluate(async () => {
      const start = performance.now();
      await window.velmar.readPhotos({files: window.benchFiles, test: 'mirror8.vlm'});
      return performance.now() - start;
    }));
  }
  return times;
}

// A video of the open photograph and one station, each a second long.
function videoOf(folder, file) {
  const frames = [Buffer.from(`YUV4MPEG2 W${Side} H${Side} F2:1 Ip A1:1 C420jpeg\n`)];
  const chroma = Buffer.alloc((Side / 2) * (Side / 2) * 2, 128);
  for (const name of ['open.png', 'view-001.png']) {
    const {rgb} = readPng(path.join(folder, name));
    const y = Buffer.alloc(Side * Side);
    for (let p = 0; p < Side * Side; p++) y[p] = Math.round(16 + (219 * rgb[3 * p]) / 255);
    for (let r = 0; r < 2; r++) frames.push(Buffer.from('FRAME\n'), y, chroma);
  }
  fs.writeFileSync(file, Buffer.concat(frames));
}

// The tap on Capture to the frame painted with "Station N ... taken".
async function captureReactions(server, folder) {
  const video = path.join(tempDir('velmar-bench-video-'), 'series.y4m');
  videoOf(folder, video);
  const browser = await launch(tempDir('velmar-chromium-'), null, ['--use-fake-device-for-media-stream',
    `--use-file-for-fake-video-capture=${video}`, '--use-fake-ui-for-media-stream']);
  try {
    const page = await openPage(browser, server.url);
    await pressAll(page, 'Space Up "mirror8" Enter');
    await page.click('#camera-button');
    await page.waitForFunction(() => document.getElementById('camera-video').videoWidth > 0, {timeout: 30000});
    await page.click('#camera-open-photo');
    await page.waitForFunction(() => /mirror is found|could not/.test(document.getElementById('camera-message').textContent),
                               {timeout: 60000});
    const size = await page.evaluate(() => [document.getElementById('camera-video').videoWidth,
                                            document.getElementById('camera-video').videoHeight]);
    const reactions = [];
    for (let i = 0; i < 8; i++) {
      await page.$eval('#camera-position', (e, v) => { e.value = v; }, (0.01 * i).toFixed(2));
      reactions.push(await page.evaluate(() => new Promise((resolve) => {
        const message = document.getElementById('camera-message');
        const button = document.getElementById('camera-capture');
        let tapped = 0;
        const seen = new MutationObserver(() => {
          if (!/taken\.$/.test(message.textContent)) return;
          seen.disconnect();
          requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - tapped)));
        });
        seen.observe(message, {childList: true, characterData: true, subtree: true});
        button.addEventListener('click', (e) => { tapped = e.timeStamp; }, {once: true, capture: true});
        button.click();
      })));
      await page.waitForFunction(() => !document.querySelector('#camera-stations li:last-child')?.textContent.endsWith('\u2026'),
                                 {timeout: 60000});
    }
    return {size, reactions};
  } finally {
    await browser.close();
  }
}

const server = await serveEdition();
const browser = await launch();
try {
  const folder = makeSeries();
  const files = seriesIn(folder);
  const page = await openPage(browser, server.url);
  const check = await readPhotos(page, files, {test: 'mirror8.vlm'});
  assert.equal(check.error, undefined, check.error);
  const figures = [];
  const photos = files.length - 1;
  figures.push(`12 MP series of ${photos} PNGs read (readPhotos): ${summary(await readTimes(page, files))}`);
  const jpegs = await asJpegs(page, files);
  const sizeMb = jpegs.reduce((n, f) => n + f.bytes.length, 0) / 2 ** 20;
  figures.push(`12 MP series of ${photos} JPEGs (${sizeMb.toFixed(0)} MB) read: ${summary(await readTimes(page, jpegs))}`);
  const seventeen = jpegs.filter((f, i) => f.name === 'positions.csv' || f.name === 'open.jpg' || i % 2 === 0);
  const list = seventeen.map((f) => f.name).filter((n) => n.endsWith('.jpg'));
  const csv = {name: 'positions.csv', bytes: Buffer.from(jpegs.find((f) => f.name === 'positions.csv').bytes.toString()
    .split('\n').filter((l, i) => i === 0 || list.includes(l.split(',')[0])).join('\n') + '\n')};
  const series17 = [...seventeen.filter((f) => f.name !== 'positions.csv'), csv];
  const some = await readPhotos(page, series17, {test: 'mirror8.vlm'});
  if (!some.error)
    figures.push(`12 MP series of ${list.length} JPEGs read: ${summary(await readTimes(page, series17))}`);
  await page.close();
  const camera = await captureReactions(server, folder);
  figures.push(`capture reaction at ${camera.size.join(' x ')} (tap to the painted frame): ${summary(camera.reactions)}`);
  console.log(figures.map((f) => `web figure: ${f}`).join('\n'));
} finally {
  await browser.close();
  await server.close();
}
