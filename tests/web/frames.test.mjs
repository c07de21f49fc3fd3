// Every frame of the page is the native program's, pixel for pixel: the same
// keys, pressed as real keys in the browser, are replayed by velmar-replay,
// and at every wait the canvas and window.velmar.frame() are compared with
// its shot.  Sessions cover every screen, the star images' redraws, the
// simulated views' keys, the readings against the conic, the saving of a test and the page's key bar.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, it} from 'node:test';

import {editionInBrowser, openPage, readFile, waitAfter, waits} from './lib/browser.mjs';
import {sameFrame} from './lib/frames.mjs';
import {pressAll, stepAndWait} from './lib/keys.mjs';
import {exampleFolder, parseScript, replay, shotAfterEveryKey} from './lib/native.mjs';
import {readPng} from './lib/png.mjs';

const Sessions = [
  {name: 'the analysis screens of a test', keys: `
    Space Up "mirror8" Enter        # the intro, the load panel, the test by name
    F3 F4 Up Up Enter Down Enter    # readings; surface error at other offsets
    F5 Up Enter F6 Right "20" Enter # transverse error; diffraction with an obstruction
    F7 Enter Up Enter Down Down Enter  # the star images, redrawn
    F8 F1 Esc`},
  {name: 'changes saved under another name', keys: `
    Space Up "four12" Enter
    Down Down Down Down Backspace Backspace Backspace Backspace "88.5" Enter
    F3 Down Down Right "0.25" Enter
    F4 F7 Enter Esc                 # the save panel
    Down Down "zcopy" Enter`,
   saves: ['zcopy.vlm']},
  {name: 'a new test typed in', keys: `
    Space Up "znew" Enter
    Backspace "2" Enter Space Enter Enter Enter "60" Enter "6" Enter "-1" Enter
    "1.5" Enter "3" Enter
    F3 "2" Enter "0.02" Enter "0.09" Enter "0.021" Enter "0.088" Enter
    F4 F5 F6 F7 F2 F1 Esc`,
   saves: ['znew.vlm']},
  {name: 'the other examples', keys: `
    Space Up "effect10" Enter F4 F6 F7 F1 Enter Down Down Enter
    F3 F5 F7 Up Up Enter C-PgUp Esc`},
  {name: 'the simulated views', keys: `
    Space Up "mirror8" Enter A-v    # the views of the test, at its middle zone's null
    Up Up Right Left PgUp Down PgDn Tab  # the station, the knife, the step, the next null
    "g" "l" "l" "i" "c" "g"         # the grating and its rulings, the ideal, the card
    F12 Esc F4 A-v F1 Esc`},
  {name: 'the readings against the conic', keys: `
    Space Up "four12" Enter A-c     # four sets, their tolerance bands and the best fit
    F12 Esc F6 A-c F3 A-c F1 Esc`},
  {name: 'the key bar clicked', bar: true, keys: `
    Space Up "mirror6" Backspace "m" Left Right Enter PgDn PgUp Down Up Enter
    F3 F4 Up Enter F5 F6 F7 Down Enter F8 F2 F1 Esc`},
];

describe('frames of the page and of velmar-replay', {concurrency: true}, () => {
  const edition = editionInBrowser();

  for (const session of Sessions) {
    it(session.name, async () => {
      const {script, shots} = shotAfterEveryKey(session.keys);
      const dir = exampleFolder();
      assert.equal(replay(dir, script), 'ended', 'velmar-replay ends the session');
      const context = await edition.browser.createBrowserContext();
      const page = await openPage(context, edition.server.url);
      const steps = parseScript(script);
      let shot = 0;
      for (const step of steps) {
        if (step.shot) {
          const want = readPng(path.join(dir, 'shots', `${step.shot}.png`));
          await sameFrame(page, want, `${session.name}: frame ${shot} (${step.shot})`);
          shot++;
        } else {
          await stepAndWait(page, step, session.bar);
        }
      }
      assert.equal(shot, shots.length);
      assert.equal(await page.evaluate(() => window.velmar.ended), true, 'the program has ended');
      for (const name of session.saves || [])
        assert.deepEqual(await readFile(page, name), fs.readFileSync(path.join(dir, name)), `${name} as saved`);
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  }

  // As in the window: a click on an entry of the key menu is its key, a
  // notch of the wheel on an analysis screen steps the focus offset, and
  // the title names the test, marked while it has unsaved changes.
  it('the mouse on the canvas and the title of the page', async () => {
    const dir = exampleFolder();
    assert.equal(replay(dir, 'Space Up "mirror8" Enter F4 shot f4 Up shot up Esc'), 'ended');
    const context = await edition.browser.createBrowserContext();
    const page = await openPage(context, edition.server.url);
    assert.equal(await page.title(), 'Velmar');
    await pressAll(page, 'Space Up "mirror8" Enter');
    assert.equal(await page.title(), 'Velmar \u2014 mirror8.vlm');
    const box = await page.$eval('#screen', (c) => {
      const r = c.getBoundingClientRect();
      return {left: r.left, top: r.top, scale: r.width / c.width};
    });
    const at = (x, y) => [box.left + (x + 0.5) * box.scale, box.top + (y + 0.5) * box.scale];
    let n = await waits(page);
    await page.mouse.click(...at(540, 460));  // "<F4>-Surface Error"
    await waitAfter(page, n);
    await sameFrame(page, readPng(path.join(dir, 'shots', 'f4.png')), 'a click on the menu\'s F4');
    n = await waits(page);
    await page.mouse.move(...at(320, 240));
    await page.mouse.wheel({deltaY: -100});
    await waitAfter(page, n);
    await sameFrame(page, readPng(path.join(dir, 'shots', 'up.png')), 'a notch of the wheel away');
    await pressAll(page, 'F2 Backspace "4" Enter');
    assert.equal(await page.title(), 'Velmar \u2014 mirror8.vlm *');
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});
