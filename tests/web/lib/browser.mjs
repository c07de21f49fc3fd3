// Debian's Chromium, headless, through puppeteer-core, and the pages of the
// web edition in it.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before} from 'node:test';
import puppeteer from 'puppeteer-core';

import {serve} from './server.mjs';

export const SourceDir = process.env.VELMAR_SOURCE || path.resolve(import.meta.dirname, '../../..');
export const WebDir = process.env.VELMAR_WEB || path.join(SourceDir, 'build-web');
export const NativeDir = process.env.VELMAR_BUILD || path.join(SourceDir, 'build');

// A new folder under the system's temporary folder, removed when the test
// process ends.
const temporary = [];
process.on('exit', () => {
  for (const dir of temporary) fs.rmSync(dir, {recursive: true, force: true});
});

export function tempDir(prefix) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  temporary.push(dir);
  return dir;
}

// A browser with a profile of its own (a new one unless `profile` names an
// existing folder, which keeps the page's storage across browsers);
// headless, or with its window on the X display `display`; `more`, more of
// Chromium's switches.
export async function launch(profile = tempDir('velmar-chromium-'), display = null, more = []) {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', ...more];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: !display,
    userDataDir: profile,
    args: display ? [...args, '--window-size=1000,800'] : args,
    defaultViewport: display ? null : {width: 1000, height: 800},
    env: display ? {...process.env, DISPLAY: display} : process.env,
  });
  browser.profile = profile;
  return browser;
}

// The web edition served on a free port; `close` stops the server.
export function serveEdition() {
  if (!fs.existsSync(path.join(WebDir, 'velmar.wasm')))
    throw new Error(`no web build in ${WebDir}: run scripts/web.sh --build-only`);
  return serve(WebDir);
}

// The edition served and a headless browser for the tests of the enclosing
// describe block: both started before its first test and closed after its
// last.  Read edition.server and edition.browser inside the tests.
export function editionInBrowser() {
  const edition = {server: null, browser: null};
  before(async () => {
    edition.server = await serveEdition();
    edition.browser = await launch();
  });
  after(async () => {
    await edition.browser?.close();
    await edition.server?.close();
  });
  return edition;
}

// Opens `url` in a new page of `browser` (or of a browser context, which
// has a storage of its own) and waits until the program waits for its first
// key; `prepare(page)`, when given, runs before the page loads.  The page's
// errors are collected in page.errors.
export async function openPage(browser, url, prepare = null) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  if (prepare) await prepare(page);
  await page.goto(url);
  await page.evaluate(() => window.velmar.ready);
  return page;
}

// The number of the program's waits so far.
export function waits(page) {
  return page.evaluate(() => window.velmar.waits);
}

// Waits until the program has waited more than `n` times, or has ended.
export function waitAfter(page, n) {
  return page.waitForFunction((k) => window.velmar.waits > k || window.velmar.ended,
                              {polling: 2, timeout: 30000}, n);
}

// The frame shown at the last wait: 640 x 480 palette indices.
export async function frame(page) {
  const text = await page.evaluate(() => {
    const f = window.velmar.frame();
    let s = '';
    for (let i = 0; i < f.length; i += 8192) s += String.fromCharCode(...f.subarray(i, i + 8192));
    return btoa(s);
  });
  return new Uint8Array(Buffer.from(text, 'base64'));
}

// The canvas's pixels as R, G, B bytes.
export async function canvasRgb(page) {
  const text = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const rgb = new Uint8Array(c.width * c.height * 3);
    for (let i = 0, j = 0; i < d.length; i += 4, j += 3) {
      rgb[j] = d[i];
      rgb[j + 1] = d[i + 1];
      rgb[j + 2] = d[i + 2];
    }
    let s = '';
    for (let i = 0; i < rgb.length; i += 8192) s += String.fromCharCode(...rgb.subarray(i, i + 8192));
    return btoa(s);
  });
  return new Uint8Array(Buffer.from(text, 'base64'));
}

// Hashes of the canvas's pixels (R, G, B as one number each) and of
// frame()'s indices, as `hash` computes them.
export function shownHashes(page) {
  return page.evaluate(() => {
    const hash = (values) => {
      let h = 0x811c9dc5;
      for (let i = 0; i < values.length; i++) h = Math.imul(h ^ values[i], 16777619);
      return h >>> 0;
    };
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const rgb = new Uint32Array(d.length / 4);
    for (let i = 0, j = 0; j < rgb.length; i += 4, j++) rgb[j] = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
    return {canvas: hash(rgb), indices: hash(window.velmar.frame())};
  });
}

// FNV-1a over a list of numbers.
export function hash(values) {
  let h = 0x811c9dc5;
  for (let i = 0; i < values.length; i++) h = Math.imul(h ^ values[i], 16777619);
  return h >>> 0;
}

// A file of the page's folder, or null.
export async function readFile(page, name) {
  const text = await page.evaluate((n) => {
    const f = window.velmar.readFile(n);
    return f ? btoa(String.fromCharCode(...f)) : null;
  }, name);
  return text === null ? null : Buffer.from(text, 'base64');
}

export async function writeFile(page, name, bytes) {
  await page.evaluate((n, b64) => window.velmar.writeFile(n, Uint8Array.from(atob(b64), (c) => c.charCodeAt(0))),
                      name, Buffer.from(bytes).toString('base64'));
}

export function files(page) {
  return page.evaluate(() => window.velmar.files());
}
