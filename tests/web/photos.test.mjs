// The photo reader of the page is `velmar photos`'s: series that the native
// `velmar simulate --series` makes (a maskless 8-inch mirror, a 6-inch mm
// mirror through its mask card) read through velmar.readPhotos give the
// native `velmar photos --json` readings, sigmas and disc to 1e-6, and
// write the test the native -o writes; the same series uploaded through the
// page's file picker and dropped on it show the readings and the pictures,
// and the page's button puts them into a set of the test on the screen; the
// program's photo screen (Alt+P) shows the series read on the page as the
// native one shows a folder of it; a bad series is named as the command
// line names it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, it} from 'node:test';

import {editionInBrowser, openPage, readFile, tempDir, waits} from './lib/browser.mjs';
import {pressAll} from './lib/keys.mjs';
import {sameFrame} from './lib/frames.mjs';
import {exampleFolder, ExamplesDir, replay, velmar} from './lib/native.mjs';
import {readPng} from './lib/png.mjs';
import {nativeSeries, readPhotos, sameReading} from './lib/series.mjs';

const Series = [
  {test: 'mirror8.vlm', args: []},
  {test: 'mirror6mm.vlm', args: ['--mask']},
];

const shownRows = (page) => page.$$eval('#photos-table tbody tr', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
const photosMessage = (page) => page.$eval('#photos-message', (e) => e.textContent);

describe('the photo reader of the page', {concurrency: true}, () => {
  const edition = editionInBrowser();
  const made = Series.map((s) => nativeSeries(s.test, s.args));

  it('reads series as the native program does, and writes the test it writes', async () => {
    const context = await edition.browser.createBrowserContext();
    const page = await openPage(context, edition.server.url);
    for (const [i, s] of made.entries()) {
      const {test} = Series[i];
      const got = await readPhotos(page, s.files, {test, set: 2, write: `out${i}.vlm`});
      assert.equal(got.error, undefined, `${test}: ${got.error}`);
      sameReading(got.json, s.json, test);
      assert.deepEqual(await readFile(page, `out${i}.vlm`), s.out, `${test}: out${i}.vlm as velmar photos -o writes it`);
      assert.deepEqual(await readFile(page, test), fs.readFileSync(path.join(ExamplesDir, test)), `${test} is untouched`);
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  it('reads the files picked and dropped, and puts the readings into the test on the screen', async () => {
    const context = await edition.browser.createBrowserContext();
    const page = await openPage(context, edition.server.url);
    page.on('dialog', (d) => d.accept());
    // mirror8.vlm on the screen, from the load panel.
    await pressAll(page, 'Space Up "mirror8" Enter');
    await page.click('#photos summary');
    const s = made[0];
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#photos-pick')]);
    await chooser.accept(s.files.map((f) => path.join(s.dir, f.name)));
    await page.waitForFunction(() => /read against|could not/.test(document.getElementById('photos-message').textContent),
                               {timeout: 60000});
    assert.match(await photosMessage(page), /^The series read against mirror8\.vlm: 3 zones\.$/);
    const rows = await shownRows(page);
    assert.deepEqual(rows, s.json.zones.map((z) => [String(z.zone), z.radius.toFixed(5), z.reading.toFixed(5),
                                                      z.sigma.toFixed(5), String(z.stations), '']));
    assert.equal(await page.$$eval('#photos-pictures canvas', (c) => c.length), 1 + s.json.zones.length,
                 'the open photograph and a balance per zone');

    const before = await waits(page);
    await page.select('#photos-set', '2');
    await page.click('#photos-put');
    await page.waitForFunction(() => /are set 2 of/.test(document.getElementById('photos-message').textContent));
    assert.deepEqual(await readFile(page, 'mirror8.vlm'), s.out, 'mirror8.vlm holds the readings as set 2');
    assert.equal(await waits(page), before, 'the program had no key');
    assert.equal(await page.evaluate(() => window.velmar.copies().length > 0), true, 'the file it replaced is in the history');

    // The other series dropped on the page, its test chosen.
    const t = made[1];
    await page.select('#photos-test', 'mirror6mm.vlm');
    await page.evaluate((list) => {
      const transfer = new DataTransfer();
      for (const f of list) transfer.items.add(new File([Uint8Array.from(atob(f.b64), (c) => c.charCodeAt(0))], f.name));
      document.getElementById('screen').dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
    }, t.files.map((f) => ({name: f.name, b64: Buffer.from(f.bytes).toString('base64')})));
    await page.waitForFunction(() => /mirror6mm\.vlm: 5 zones/.test(document.getElementById('photos-message').textContent),
                               {timeout: 60000});
    assert.deepEqual((await shownRows(page)).map((r) => r[2]), t.json.zones.map((z) => z.reading.toFixed(4)));
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  it('gives the program\'s photo screen (Alt+P) the series read on the page, as the native program reads a folder', async () => {
    const s = made[0];
    const dir = exampleFolder();
    fs.cpSync(s.dir, path.join(dir, 'the photographs picked'), {recursive: true});
    const keys = 'Space Up "mirror8" Enter';
    const steps = [['A-p', 'listed'], ['Enter', 'read'], ['"2"', 'set 2'], ['F3', 'F3']];
    assert.equal(replay(dir, `${keys}\n${steps.map(([k], i) => `${k} shot p${i}`).join('\n')}`), 'waiting');
    const context = await edition.browser.createBrowserContext();
    const page = await openPage(context, edition.server.url);
    await pressAll(page, keys);
    await page.click('#photos summary');
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#photos-pick')]);
    await chooser.accept(s.files.map((f) => path.join(s.dir, f.name)));
    await page.waitForFunction(() => /read against mirror8/.test(document.getElementById('photos-message').textContent),
                               {timeout: 60000});
    for (const [i, [key, what]] of steps.entries()) {
      await pressAll(page, key);
      await sameFrame(page, readPng(path.join(dir, 'shots', `p${i}.png`)), `Alt+P: ${what}`);
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  // Series with one fault each, and the message that names it.
  const Faults = [
    {name: 'no list', change: (f) => f.filter((x) => x.name !== 'positions.csv'), message: /has no positions\.csv/},
    {name: 'a photograph missing', change: (f) => f.filter((x) => x.name !== 'view-003.png'),
     message: /^positions\.csv line 5: view-003\.png is missing$/},
    {name: 'no open photograph', change: (f) => f.filter((x) => x.name !== 'open.png'), message: /^the open photograph open\.png is missing$/},
    {name: 'not an image', change: (f) => f.map((x) => (x.name === 'view-002.png' ? {...x, bytes: Buffer.from('hello')} : x)),
     message: /^view-002\.png: not a PNG or JPEG image$/},
    {name: 'another size', change: (f, other) => f.map((x) => (x.name === 'view-004.png' ? {...x, bytes: other} : x)),
     message: /^view-004\.png: 64 x 64 pixels, not 512 x 512 pixels, the open photograph's size$/},
    {name: 'a position that is no number', change: (f) => f.map((x) => (x.name === 'positions.csv'
      ? {...x, bytes: Buffer.from(x.bytes.toString().replace('view-002.png,', 'view-002.png,twelve'))} : x)),
     message: /line 4/},
    {name: 'no test', change: (f) => f, test: 'absent.vlm', message: /^absent\.vlm: /},
  ];
  it('names what is wrong with a bad series', async () => {
    const context = await edition.browser.createBrowserContext();
    const page = await openPage(context, edition.server.url);
    const dir = tempDir('velmar-small-');
    fs.copyFileSync(path.join(ExamplesDir, 'mirror8.vlm'), path.join(dir, 'mirror8.vlm'));
    assert.equal(velmar(dir, ['simulate', 'mirror8.vlm', '--open', '--size', '64', '-o', 'small.png']).status, 0);
    const other = fs.readFileSync(path.join(dir, 'small.png'));
    for (const f of Faults) {
      const got = await readPhotos(page, f.change(made[0].files, other), {test: f.test || 'mirror8.vlm'});
      assert.equal(got.json, undefined, `${f.name}: refused`);
      assert.match(got.error, f.message, `${f.name}`);
    }
    // A good series still reads after them.
    const good = await readPhotos(page, made[0].files, {test: 'mirror8.vlm'});
    sameReading(good.json, made[0].json, 'after the faults');
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});
