// The page around the screen: what it says beside the screen.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import path from 'node:path';

import {canvasRgb, editionInBrowser, frame, openPage, readFile, waitAfter, waits} from './lib/browser.mjs';
import {sameFrame} from './lib/frames.mjs';
import {pressAll} from './lib/keys.mjs';
import {exampleFolder, PaletteIndex, replay} from './lib/native.mjs';
import {readPng} from './lib/png.mjs';

const Palette = [...PaletteIndex.keys()];

// The pixels of the canvas that are not the frame's colours, as the dark
// room's red (the brightness of each colour) when `red`; with the first.
async function offColours(page, red) {
  const rgb = await canvasRgb(page), indices = await frame(page);
  let off = 0, first = null;
  for (let i = 0; i < indices.length; i++) {
    const c = Palette[indices[i]];
    const r = c >> 16, g = (c >> 8) & 255, b = c & 255;
    const want = red ? [Math.floor((2126 * r + 7152 * g + 722 * b + 5000) / 10000), 0, 0] : [r, g, b];
    if (rgb[3 * i] !== want[0] || rgb[3 * i + 1] !== want[1] || rgb[3 * i + 2] !== want[2]) {
      off++;
      first ??= `pixel ${i}: want ${want}, shown ${rgb.slice(3 * i, 3 * i + 3)}`;
    }
  }
  return off ? `${off} pixels, the first ${first}` : 'none';
}

const colourOf = (page, selector, property) =>
  page.$eval(selector, (e, p) => getComputedStyle(e)[p], property);

const text = (page, id) => page.$eval(id, (e) => e.textContent);

describe('the page around the screen', {concurrency: true}, () => {
  const edition = editionInBrowser();

  it('says for a few seconds that F8 wrote the report', async () => {
    const context = await edition.browser.createBrowserContext();
    const page = await openPage(context, edition.server.url);
    await pressAll(page, 'Space Up "mirror8" Enter F4');
    assert.equal(await text(page, '#status'), '');
    await pressAll(page, 'F8');
    assert.equal(await text(page, '#status'), 'report written: mirror8.res');
    await page.waitForFunction(() => document.getElementById('status').textContent === '', {timeout: 10000});
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  it('has dark-room colours for its controls, and for the screen when asked, kept over a reload', async () => {
    const context = await edition.browser.createBrowserContext();
    const page = await openPage(context, edition.server.url);
    await pressAll(page, 'Space Up "mirror8" Enter F4');
    const usual = await colourOf(page, '#darkroom', 'color');
    await page.click('#darkroom');
    assert.equal(await colourOf(page, 'body', 'backgroundColor'), 'rgb(0, 0, 0)');
    for (const selector of ['#darkroom', '#import', '#status'])
      assert.match(await colourOf(page, selector, 'color'), /^rgb\(\d+, 0, 0\)$/, `${selector} in red`);
    assert.equal(await offColours(page, false), 'none', 'the screen keeps its colours');
    await page.click('#red-screen');
    assert.equal(await offColours(page, true), 'none', 'the screen in red');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the canvas has the focus');
    await pressAll(page, 'F5');
    assert.equal(await offColours(page, true), 'none', 'the next screen in red');

    await page.reload();
    await page.evaluate(() => window.velmar.ready);
    assert.equal(await offColours(page, true), 'none', 'the first frame after a reload in red');
    assert.equal(await page.$eval('#darkroom', (b) => b.getAttribute('aria-pressed')), 'true');
    await page.click('#red-screen');
    assert.equal(await offColours(page, false), 'none', 'the screen in its colours again');
    await page.click('#darkroom');
    assert.equal(await colourOf(page, '#darkroom', 'color'), usual, 'the usual colours again');
    assert.equal(await page.$eval('#red-screen-choice', (e) => e.getClientRects().length), 0,
                 'the red screen is a choice of the dark room only');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  it('offers to start again once the program has ended, without a reload, in the same folder', async () => {
    const dir = exampleFolder();
    assert.equal(replay(dir, 'shot start Space Up "mirror8" Enter F4 shot f4 Esc'), 'ended');
    const context = await edition.browser.createBrowserContext();
    const page = await openPage(context, edition.server.url);
    await page.evaluate(() => { window.notReloaded = true; });
    await pressAll(page, 'Space Up "mirror8" Enter F8 Esc');
    await page.waitForFunction(() => window.velmar.ended);
    assert.equal(await page.$eval('#ended', (e) => e.getClientRects().length > 0 && e.textContent.includes('has ended')), true,
                 'the page says over the screen that Velmar has ended');
    const n = await waits(page);
    await page.click('#start-again');
    await waitAfter(page, n);
    assert.equal(await page.evaluate(() => window.velmar.ended), false);
    assert.equal(await page.$eval('#ended', (e) => e.hidden), true);
    await sameFrame(page, readPng(path.join(dir, 'shots', 'start.png')), 'the first frame of the new run');
    assert.ok(await readFile(page, 'mirror8.res'), 'the report of the first run is in the folder');
    await pressAll(page, 'Space Up "mirror8" Enter F4');
    await sameFrame(page, readPng(path.join(dir, 'shots', 'f4.png')), 'F4 in the new run');
    assert.equal(await page.evaluate(() => window.notReloaded), true, 'the page was not loaded again');
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});
