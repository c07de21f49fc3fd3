// On a phone the page is the keypad and the screen: in portrait and in
// landscape the screen fits the width with no horizontal scrolling, the
// keypad's buttons are named by their keys, and every screen is reached by
// tapping them (names typed on the device's keyboard), each frame the
// native program's after the same keys.  A desktop browser without touch
// keeps its key bar and no keypad.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, it} from 'node:test';

import {editionInBrowser, openPage, readFile, waitAfter, waits} from './lib/browser.mjs';
import {sameFrame} from './lib/frames.mjs';
import {exampleFolder, replay} from './lib/native.mjs';
import {readPng} from './lib/png.mjs';

const Phone = {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3};
const Layouts = [
  {name: 'portrait', viewport: Phone},
  {name: 'landscape', viewport: {...Phone, width: 844, height: 390, isLandscape: true}},
];

// The keys the screens need, as the keypad names them.
const KeypadNames = ['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'F11', 'F12', 'Esc', 'Enter',
  'Left', 'Up', 'Down', 'Right', 'Backspace', 'Space', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '-',
  'Alt+V', 'Alt+P', 'Alt+C', 'Alt+M', 'Keyboard', 'Camera'];

// Taps on the keypad and what velmar-replay is given for them: a key of
// its own name, a typed character, or Alt with a letter as its bytes.
const AltBytes = {V: 47, P: 25, C: 46, M: 50};
const replayKey = (name) => {
  if (/^[0-9.-]$/.test(name)) return JSON.stringify(name);
  const alt = /^Alt\+(.)$/.exec(name);
  return alt ? `byte:0 byte:${AltBytes[alt[1]]}` : name;
};

// A session by touch: taps, and "text" typed on the device's keyboard.
// The readings changed on F3 are saved under another name on the way to
// the load panel (F1).
const Session = `Space Up "mirror8" Enter F2 Down Down F3 Down "0" "." "1" "2" Backspace Enter F4 Up Up
  F5 Down F6 Right "2" "0" Enter F7 Enter F8 Alt+V F4 Alt+P F4 Alt+C F4 Alt+M F2 F9 F10 F11 F12 F4
  F1 Down Down "touched" Enter Esc`;

function tokens(script) { return script.match(/"[^"]*"|\S+/g); }

const button = (page, name) => page.$(`::-p-aria([name="${name}"][role="button"])`);

async function phonePage(edition, viewport) {
  const context = await edition.browser.createBrowserContext();
  const page = await openPage(context, edition.server.url, (p) => p.setViewport(viewport));
  return page;
}

// Taps the keypad's button and waits until the program waits again.
async function tap(page, name) {
  const b = await button(page, name);
  assert.ok(b, `the keypad has ${name}`);
  const n = await waits(page);
  await b.tap();
  await waitAfter(page, n);
}

// Types on the device's keyboard: as key presses, and as text that arrives
// without them, as phones send it.
async function typeOnDevice(page, text) {
  for (const [i, c] of [...text].entries()) {
    const n = await waits(page);
    if (i % 2) await page.keyboard.sendCharacter(c);
    else await page.keyboard.type(c);
    await waitAfter(page, n);
  }
}

describe('the page on a phone', {concurrency: true}, () => {
  const edition = editionInBrowser();

  for (const layout of Layouts) {
    it(`fits the screen and the keypad to a phone in ${layout.name}`, async () => {
      const page = await phonePage(edition, layout.viewport);
      const box = await page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        const doc = document.documentElement;
        return {left: r.left, right: r.right, bottom: r.bottom, width: r.width, height: r.height,
                scrollWidth: doc.scrollWidth, clientWidth: doc.clientWidth, innerHeight: window.innerHeight};
      });
      assert.ok(box.scrollWidth <= box.clientWidth, `no horizontal scrolling: ${JSON.stringify(box)}`);
      assert.ok(box.left >= 0 && box.right <= box.clientWidth, `the screen within the width: ${JSON.stringify(box)}`);
      assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `the screen keeps its shape: ${JSON.stringify(box)}`);
      if (layout.name === 'portrait')
        assert.ok(box.width >= 0.95 * box.clientWidth, `the screen takes the width: ${JSON.stringify(box)}`);
      else
        assert.ok(box.bottom <= box.innerHeight && box.width >= 0.5 * box.clientWidth,
                  `the screen beside the keypad, whole: ${JSON.stringify(box)}`);
      for (const name of KeypadNames) {
        const found = await page.$$(`::-p-aria([name="${name}"][role="button"])`);
        assert.equal(found.length, 1, `one button named ${name}`);
        const r = await found[0].boundingBox();
        assert.ok(r && r.x >= 0 && r.x + r.width <= box.clientWidth, `${name} is shown within the width`);
      }
      // The photo reader and the camera (here without a camera) open within the width.
      await page.$eval('#photos', (d) => { d.open = true; });
      await (await button(page, 'Camera')).tap();
      await page.waitForFunction(() => /could not be opened/.test(document.getElementById('camera-message').textContent));
      const open = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.clientWidth]);
      assert.ok(open[0] <= open[1], `no horizontal scrolling with the photo reader and the camera open: ${open}`);
      assert.deepEqual(page.errors, []);
      await page.browserContext().close();
    });
  }

  it('reaches every screen by the keypad, as the native program shows them', async () => {
    const steps = tokens(Session);
    const dir = exampleFolder();
    const script = steps.map((s, i) => `${s.startsWith('"') ? s : replayKey(s)} shot t${i}`).join('\n');
    assert.equal(replay(dir, script.replace(/ shot t\d+$/, '')), 'ended');
    const page = await phonePage(edition, Phone);
    for (const [i, step] of steps.entries()) {
      if (step.startsWith('"')) {
        if (await page.evaluate(() => document.activeElement.id !== 'typing')) await (await button(page, 'Keyboard')).tap();
        await typeOnDevice(page, step.slice(1, -1));
      } else {
        await tap(page, step);
      }
      if (i < steps.length - 1) await sameFrame(page, readPng(path.join(dir, 'shots', `t${i}.png`)), `after ${i}: ${step}`);
    }
    assert.equal(await page.evaluate(() => window.velmar.ended), true, 'the program has ended');
    assert.deepEqual(await readFile(page, 'touched.vlm'), fs.readFileSync(path.join(dir, 'touched.vlm')),
                     'the test saved by touch');
    assert.deepEqual(page.errors, []);
    await page.browserContext().close();
  });

  // Desktop windows: the key bar and no keypad; the screen at a whole
  // number of device pixels per pixel as large as the window allows with
  // the key bar under it, or narrowed to a window narrower than itself.
  const Desktops = [
    {viewport: {width: 1000, height: 800}, width: 640},
    {viewport: {width: 1920, height: 1080}, width: 1280},
    {viewport: {width: 1440, height: 900, deviceScaleFactor: 2}, width: 960},
    {viewport: {width: 600, height: 800}, width: 584, smooth: true},
  ];
  it('keeps the key bar and no keypad in a desktop browser, the screen crisp', async () => {
    const context = await edition.browser.createBrowserContext();
    for (const {viewport, width, smooth} of Desktops) {
      const page = await openPage(context, edition.server.url, (p) => p.setViewport(viewport));
      const shown = await page.evaluate(() => {
        const screen = document.getElementById('screen');
        const doc = document.documentElement;
        return {
          keypad: document.getElementById('keypad').getClientRects().length,
          bar: document.getElementById('keys').getClientRects().length,
          width: parseFloat(screen.style.width),
          rendering: getComputedStyle(screen).imageRendering,
          scrolls: doc.scrollWidth > doc.clientWidth,
        };
      });
      assert.deepEqual(shown, {keypad: 0, bar: 1, width, rendering: smooth ? 'auto' : 'pixelated', scrolls: false},
                       JSON.stringify(viewport));
      await page.close();
    }
    await context.close();
  });
});
