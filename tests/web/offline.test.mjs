// The page at the test stand without a network: after one visit it loads
// and works offline, keeping its folder; the browser can install it as an
// app; a new build replaces the kept one whole, each of its files checked,
// and a half-deployed build (a new page beside an old file) never replaces
// it.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import {describe, it} from 'node:test';

import {launch, openPage, readFile, serveEdition, SourceDir, tempDir, WebDir} from './lib/browser.mjs';
import {sameFrame} from './lib/frames.mjs';
import {pressAll} from './lib/keys.mjs';
import {exampleFolder, replay} from './lib/native.mjs';
import {readPng} from './lib/png.mjs';
import {nativeSeries, readPhotos, sameReading} from './lib/series.mjs';
import {serve} from './lib/server.mjs';

const NewTest = (name) => `Space Up "${name}" Enter Backspace "2" Enter Space Enter Enter Enter
  "60" Enter "6" Enter "-1" Enter "1.5" Enter "3" Enter Esc`;

// The page once the service worker of its build controls it.
async function controlled(browser, url) {
  const page = await openPage(browser, url);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 30000});
  return page;
}

function keptBuilds(page) {
  return page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('velmar-')).sort());
}

// The name and SHA-256 of every file the kept build holds.
function keptFiles(page, build) {
  return page.evaluate(async (name) => {
    const cache = await caches.open(name);
    const out = {};
    for (const request of await cache.keys()) {
      const digest = await crypto.subtle.digest('SHA-256', await (await cache.match(request)).arrayBuffer());
      out[new URL(request.url).pathname.slice(1)] = Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
    }
    return out;
  }, build);
}

const sha256 = (file) => crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');

// A copy of the edition (the page, the program and its data, not the build's
// own files), and a new build of it: `change(dir)` alters files, then the
// service worker is made again as the build makes it.
const EditionFile = /\.(html|css|js|wasm|data|webmanifest|png|svg)$/;
function copyEdition() {
  const dir = tempDir('velmar-edition-');
  for (const name of fs.readdirSync(WebDir).filter((n) => EditionFile.test(n)))
    fs.copyFileSync(path.join(WebDir, name), path.join(dir, name));
  return dir;
}

function rebuild(dir, change) {
  change(dir);
  const run = spawnSync('cmake', [`-DEDITION=${dir}`, `-DTEMPLATE=${path.join(SourceDir, 'web/service-worker.js.in')}`,
                                  '-P', path.join(SourceDir, 'web/offline.cmake')], {encoding: 'utf8'});
  assert.equal(run.status, 0, run.stderr);
}

// A custom section at the end of a wasm module: the same program, other bytes.
function markWasm(file, mark) {
  const name = Buffer.from('build'), payload = Buffer.from(mark);
  const body = Buffer.concat([Buffer.from([name.length]), name, payload]);
  fs.appendFileSync(file, Buffer.concat([Buffer.from([0, body.length]), body]));
}

describe('the page without a network', () => {
  it('loads and works offline after one visit, keeping its folder', async () => {
    const server = await serveEdition();
    const browser = await launch();
    const dir = exampleFolder();
    assert.equal(replay(dir, 'Space Up "mirror8" Enter F4 shot f4 Esc'), 'ended');
    try {
      const page = await controlled(browser, server.url);
      await page.setOfflineMode(true);
      await page.reload();
      await page.evaluate(() => window.velmar.ready);
      await pressAll(page, 'Space Up "mirror8" Enter F4');
      await sameFrame(page, readPng(path.join(dir, 'shots', 'f4.png')), 'F4 offline');
      const series = nativeSeries('mirror8.vlm');
      const read = await readPhotos(page, series.files, {test: 'mirror8.vlm'});
      assert.equal(read.error, undefined, `a series read offline: ${read.error}`);
      sameReading(read.json, series.json, 'a series read offline');
      await pressAll(page, 'Esc');
      await page.reload();
      await page.evaluate(() => window.velmar.ready);
      await pressAll(page, NewTest('offline'));
      const saved = await readFile(page, 'offline.vlm');
      assert.ok(saved, 'a test saved offline');
      await page.reload();
      await page.evaluate(() => window.velmar.ready);
      assert.deepEqual(await readFile(page, 'offline.vlm'), saved, 'and kept over a reload offline');
      assert.deepEqual(page.errors.filter((e) => !e.includes('ERR_INTERNET_DISCONNECTED')), []);
    } finally {
      await browser.close();
      await server.close();
    }
  });

  it('can be installed as an app', async () => {
    const server = await serveEdition();
    const browser = await launch();
    try {
      const page = await controlled(browser, server.url);
      const cdp = await page.createCDPSession();
      const manifest = await cdp.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, [], 'the manifest reads');
      const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, [], 'nothing keeps the browser from installing it');
    } finally {
      await browser.close();
      await server.close();
    }
  });

  it('replaces the kept build by a new one whole, and never by a half-deployed one', async () => {
    const dir = copyEdition();
    const server = await serve(dir);
    const browser = await launch();
    try {
      const page = await controlled(browser, server.url);
      const [first] = await keptBuilds(page);
      assert.ok(first, 'a build is kept');

      // A deploy that has put the new service worker and page in place
      // beside the old program: nothing of it is kept.
      const oldWasm = fs.readFileSync(path.join(dir, 'velmar.wasm'));
      rebuild(dir, (d) => {
        markWasm(path.join(d, 'velmar.wasm'), 'half');
        fs.appendFileSync(path.join(d, 'page.js'), '// half\n');
      });
      fs.writeFileSync(path.join(dir, 'velmar.wasm'), oldWasm);
      await page.reload();
      await page.evaluate(() => window.velmar.ready);
      const outcome = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update().catch(() => {});
        const worker = registration.installing || registration.waiting;
        if (!worker) return 'no new worker';
        while (!['redundant', 'installed', 'activated'].includes(worker.state))
          await new Promise((done) => worker.addEventListener('statechange', done, {once: true}));
        return worker.state;
      });
      assert.equal(outcome, 'redundant', 'the new worker gives up its install');
      assert.deepEqual(await keptBuilds(page), [first], 'the half-deployed build is not kept');

      rebuild(dir, (d) => {
        markWasm(path.join(d, 'velmar.wasm'), 'two');
        fs.appendFileSync(path.join(d, 'velmar.css'), '/* two */\n');
      });
      await page.reload();
      await page.evaluate(() => window.velmar.ready);
      await page.waitForFunction((old) => caches.keys().then((k) => !k.includes(old) && k.some((n) => n.startsWith('velmar-'))),
                                 {timeout: 30000}, first);
      const [second] = await keptBuilds(page);
      assert.match(await page.$eval('#status', (e) => e.textContent), /new version of Velmar/);
      const kept = await keptFiles(page, second);
      const served = fs.readdirSync(dir).filter((n) => n !== 'service-worker.js');
      assert.deepEqual(Object.keys(kept).sort(), served.sort(), 'the new build holds every file');
      for (const name of served) assert.equal(kept[name], sha256(path.join(dir, name)), `${name} of the new build`);

      await page.setOfflineMode(true);
      await page.reload();
      await page.evaluate(() => window.velmar.ready);
      assert.match(await page.evaluate(() => fetch('velmar.css').then((r) => r.text())), /\/\* two \*\//,
                   'offline, the page is the new build');
      assert.deepEqual(page.errors.filter((e) => !e.includes('ERR_INTERNET_DISCONNECTED')), []);
    } finally {
      await browser.close();
      await server.close();
    }
  });
});
