// Figures of the web edition in headless Chromium on this machine, printed
// (not judged): the load to the first frame, a key press to the program's
// next wait, the star images (F7) drawn and redrawn, and the size of the
// edition, gzip-compressed as a web server would send it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, it} from 'node:test';
import zlib from 'node:zlib';

import {editionInBrowser, openPage, waitAfter, waits, WebDir} from './lib/browser.mjs';
import {pressAll, pressKey} from './lib/keys.mjs';

// The program's wait after the latest one counted, and the key press's
// time, both on the page's clock; in ms.
const TimingProbe = () => {
  window.keyTimes = [];
  window.addEventListener('keydown', (e) => window.keyTimes.push(e.timeStamp), true);
};

async function keyToWait(page, name) {
  const n = await waits(page);
  await pressKey(page, name);
  await waitAfter(page, n);
  return page.evaluate(() => performance.getEntriesByName('velmar-wait')[0].startTime - window.keyTimes.at(-1));
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `median ${median.toFixed(1)} ms, min ${sorted[0].toFixed(1)}, max ${sorted.at(-1).toFixed(1)} (${values.length})`;
}

describe('figures of the web edition', () => {
  const edition = editionInBrowser();

  it('load, keys, star images and size', async () => {
    const figures = [];
    const loads = [];
    for (let i = 0; i < 5; i++) {
      const context = await edition.browser.createBrowserContext();
      const page = await openPage(context, edition.server.url);
      loads.push(await page.evaluate(() => performance.getEntriesByName('velmar-wait')[0].startTime));
      await context.close();
    }
    figures.push(`load to the first frame (first visit): ${summary(loads)}`);

    const context = await edition.browser.createBrowserContext();
    const page = await openPage(context, edition.server.url, (p) => p.evaluateOnNewDocument(TimingProbe));
    await pressAll(page, 'Space Up "mirror8" Enter');
    const keys = [];
    for (let i = 0; i < 40; i++) keys.push(await keyToWait(page, i % 2 ? 'Up' : 'Down'));
    figures.push(`key to the next wait (setup panel): ${summary(keys)}`);
    const analysis = [];
    for (const screen of ['F4', 'F5', 'F6', 'F3', 'F2']) analysis.push(await keyToWait(page, screen));
    figures.push(`F4, F5, F6, F3, F2 screens: ${analysis.map((v) => v.toFixed(1)).join(', ')} ms`);
    // The focus offset stepped on the surface and transverse error screens.
    for (const screen of ['F4', 'F5']) {
      await keyToWait(page, screen);
      const steps = [];
      for (let i = 0; i < 40; i++) steps.push(await keyToWait(page, i % 2 ? 'Up' : 'Down'));
      figures.push(`key on the ${screen} screen (Up, Down): ${summary(steps)}`);
    }
    const entries = [], redraws = [];
    for (let i = 0; i < 5; i++) {
      entries.push(await keyToWait(page, 'F7'));
      for (let j = 0; j < 4; j++) redraws.push(await keyToWait(page, 'Enter'));
      await keyToWait(page, 'F4');
    }
    figures.push(`F7 from F4: ${summary(entries)}`);
    figures.push(`F7 redraw (Enter): ${summary(redraws)}`);
    assert.deepEqual(page.errors, []);
    await context.close();

    let total = 0;
    const sizes = [];
    const isPageScript = (n) => n.endsWith('.js') && n !== 'velmar.js';
    const pageScripts = fs.readdirSync(WebDir).filter(isPageScript).sort();
    for (const name of ['velmar.wasm', 'velmar.js', 'velmar.data', 'index.html', 'page scripts', 'velmar.css']) {
      const read = (n) => fs.readFileSync(path.join(WebDir, n));
      const bytes = name === 'page scripts' ? Buffer.concat(pageScripts.map(read)) : read(name);
      const gz = zlib.gzipSync(bytes, {level: 9}).length;
      if (['velmar.wasm', 'velmar.js', 'velmar.data'].includes(name)) total += gz;
      sizes.push(`${name} ${(bytes.length / 1024).toFixed(1)} KB (${(gz / 1024).toFixed(1)} KB gzip)`);
    }
    figures.push(`sizes: ${sizes.join(', ')}`);
    figures.push(`wasm + js + data: ${(total / 1024).toFixed(1)} KB gzip`);
    console.log(figures.map((f) => `web figure: ${f}`).join('\n'));
  });
});
