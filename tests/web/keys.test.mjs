// Real key events on the page reach getch as the bytes a DOS getch gives,
// the same as in the window (tests/shell/window_keys.sh): the helper page
// tests/keys.html runs a program that prints every byte getch returns.  On
// the program's own page the browser's defaults of the program's keys are
// prevented: F5 shows the transverse error screen and does not reload.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {editionInBrowser, launch, waits} from './lib/browser.mjs';
import {focusWindow, startXvfb, xdotoolKey} from './lib/xvfb.mjs';

// A key as puppeteer presses it ("Shift+F1": Shift held), then the bytes.
const Cases = [
  ['F1', 0, 59], ['F10', 0, 68], ['Shift+F1', 0, 84], ['Shift+F10', 0, 93],
  ['Control+F1', 0, 94], ['Control+F10', 0, 103], ['Alt+F1', 0, 104], ['Alt+F10', 0, 113],
  ['F11', 0, 133], ['F12', 0, 134],
  ['Home', 0, 71], ['ArrowUp', 0, 72], ['PageUp', 0, 73], ['ArrowLeft', 0, 75], ['ArrowRight', 0, 77],
  ['End', 0, 79], ['ArrowDown', 0, 80], ['PageDown', 0, 81], ['Insert', 0, 82], ['Delete', 0, 83],
  ['Control+ArrowLeft', 0, 115], ['Control+ArrowRight', 0, 116], ['Control+End', 0, 117],
  ['Control+PageDown', 0, 118], ['Control+Home', 0, 119], ['Control+PageUp', 0, 132],
  ['Shift+Tab', 0, 15], ['Tab', 9], ['Enter', 13], ['NumpadEnter', 13], ['Backspace', 8], ['Space', 32],
  ['Alt+KeyA', 0, 30], ['Alt+KeyM', 0, 50], ['Alt+KeyQ', 0, 16], ['Alt+Digit1', 0, 120], ['Alt+Digit0', 0, 129],
  ['Control+KeyA'],
  ['Numpad4', 0, 75],       // the keypad with NumLock off: its cursor keys
];
// Typed text arrives as its characters.
const Text = '0123456789.-+eE aZ';
// Keys that puppeteer's layout does not describe as a browser reports them,
// sent as the browser's own key events: the keypad's Del with NumLock off,
// and with NumLock on its digits, while the extended keys stay the same.
const RawCases = [
  [{key: 'Delete', code: 'NumpadDecimal', windowsVirtualKeyCode: 46, location: 3}, 0, 83],
  [{key: '7', code: 'Numpad7', windowsVirtualKeyCode: 103, text: '7', location: 3}, 55],
  [{key: '.', code: 'NumpadDecimal', windowsVirtualKeyCode: 110, text: '.', location: 3}, 46],
];

async function press(page, chord) {
  const keys = chord.split('+');
  for (const k of keys.slice(0, -1)) await page.keyboard.down(k);
  await page.keyboard.press(keys.at(-1));
  for (const k of keys.slice(0, -1).reverse()) await page.keyboard.up(k);
}

async function sendRaw(cdp, event) {
  await cdp.send('Input.dispatchKeyEvent', {type: event.text ? 'keyDown' : 'rawKeyDown', ...event, isKeypad: true});
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...event, text: undefined, isKeypad: true});
}

describe('key events', () => {
  const edition = editionInBrowser();

  it('give the bytes of the window backend', async () => {
    const page = await edition.browser.newPage();
    await page.goto(edition.server.url + 'tests/keys.html');
    await page.waitForFunction(() => window.keyWaits > 0);
    const cdp = await page.createCDPSession();
    const expected = [];
    for (const [chord, ...bytes] of Cases) {
      await press(page, chord);
      expected.push(...bytes);
    }
    await page.keyboard.type(Text);
    for (const c of Text) expected.push(c.charCodeAt(0));
    for (const [event, ...bytes] of RawCases) {
      await sendRaw(cdp, event);
      expected.push(...bytes);
    }
    // A held key repeats.
    for (let i = 0; i < 4; i++) await page.keyboard.down('ArrowRight');
    await page.keyboard.up('ArrowRight');
    expected.push(0, 77, 0, 77, 0, 77, 0, 77);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    expected.push(27, 27);
    await page.waitForFunction(() => window.keyEnded, {timeout: 10000}).catch(() => {});
    const got = await page.evaluate(() => window.keyBytes);
    assert.deepEqual(got, expected, 'the bytes getch gave');
    await page.close();
  });

  // Under X, with the browser's window and its shortcuts: the keys come
  // from xdotool, as from a keyboard.  Each must reach the program (one more
  // wait) and leave the page where it is; on a plain page F5 reloads it.
  it('of the program are not the browser\'s: F5 does not reload', async () => {
    const x = await startXvfb();
    const windowed = await launch(undefined, x.display);
    try {
      const page = (await windowed.pages())[0];
      await page.goto('data:text/html,<title>plain</title><p>plain</p>');
      await page.evaluate(() => { window.notReloaded = true; });
      focusWindow(x.display, 'plain');
      xdotoolKey(x.display, 'F5');
      await page.waitForFunction(() => !window.notReloaded, {timeout: 10000});

      await page.goto(edition.server.url);
      await page.evaluate(() => window.velmar.ready);
      await page.evaluate(() => {
        window.notReloaded = true;
        window.prevented = [];
        window.addEventListener('keydown', (e) => window.prevented.push([e.key, e.defaultPrevented]));
      });
      focusWindow(x.display, 'Velmar');
      const keys = ['space', 'Up', 'Return', 'F5', 'F1', 'F3', 'F6', 'F7', 'F11', 'F12', 'F4', 'Tab',
                    'BackSpace', 'F5'];
      for (const key of keys) {
        const n = await waits(page);
        xdotoolKey(x.display, key);
        await page.waitForFunction((k) => !window.notReloaded || window.velmar.waits > k, {polling: 5, timeout: 10000}, n)
          .catch(() => { throw new Error(`${key} did not reach the program`); });
        assert.equal(await page.evaluate(() => window.notReloaded), true, `${key} reloaded the page`);
      }
      const prevented = await page.evaluate(() => window.prevented);
      assert.deepEqual(prevented.filter(([, p]) => !p), [], 'keys whose browser default was not prevented');
      assert.equal(prevented.length, keys.length);
      assert.equal(await page.evaluate(() => window.velmar.ended), false);
    } finally {
      await windowed.close();
      x.stop();
    }
  });
});
