// What the program keeps below .velmar/ in the browser folder: the history
// of every test and the recovery copies of changes left unsaved survive a
// reload, are listed, restored and downloaded; the newest unsaved changes
// of a test are offered at the next start, also when the page was left
// with them; and two tabs on one folder never lose each other's saves.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, it} from 'node:test';

import {editionInBrowser, openPage, readFile, tempDir} from './lib/browser.mjs';
import {pressAll} from './lib/keys.mjs';
import {exampleFolder, ExamplesDir, replay} from './lib/native.mjs';

const Changed = (value) => `Space Up "mirror8" Enter F2 Backspace "${value}" Enter`;
const Saved = (value) => `${Changed(value)} Esc Enter`;      // the save panel: save
const NotSaved = (value) => `${Changed(value)} Esc Esc`;     // the save panel: do not save
const Original = fs.readFileSync(path.join(ExamplesDir, 'mirror8.vlm'));

// The copies the native program keeps after the keys: {relative path:
// bytes}; with the test file itself under 'mirror8.vlm'.
const KeptUnsaved = /^velmar: the changed test .* was not saved; it is kept in /;
function nativeAfter(script) {
  const dir = exampleFolder();
  assert.equal(replay(dir, script, KeptUnsaved), 'ended');
  const out = {'mirror8.vlm': fs.readFileSync(path.join(dir, 'mirror8.vlm'))};
  const walk = (rel) => {
    for (const name of fs.readdirSync(path.join(dir, rel))) {
      const p = path.join(rel, name);
      if (fs.statSync(path.join(dir, p)).isDirectory()) walk(p);
      else out[p] = fs.readFileSync(path.join(dir, p));
    }
  };
  walk('.velmar');
  return out;
}

// The copies the page lists: [{test, kind, text}], and their bytes by the
// list's order.
function listed(page) {
  return page.evaluate(async () => {
    const fold = document.getElementById('versions');
    if (!fold.open) {
      fold.open = true;
      await new Promise((shown) => fold.addEventListener('toggle', shown, {once: true}));
    }
    return Array.from(document.querySelectorAll('#versions-list li span'), (s) => s.textContent);
  });
}

async function reload(page) {
  await page.reload();
  await page.evaluate(() => window.velmar.ready);
}

function answerDialogs(page, answers) {
  const asked = [];
  page.on('dialog', async (d) => {
    asked.push(d.message());
    if (d.type() === 'beforeunload' || answers.shift()) await d.accept();
    else await d.dismiss();
  });
  return asked;
}

async function downloaded(page, dir, button) {
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: dir, browserContextId: page.browserContext().id});
  const before = new Set(fs.readdirSync(dir));
  await button.click();
  for (let i = 0; i < 100; i++) {
    const fresh = fs.readdirSync(dir).filter((n) => !before.has(n) && !n.endsWith('.crdownload'));
    if (fresh.length) return {name: fresh[0], bytes: fs.readFileSync(path.join(dir, fresh[0]))};
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('nothing was downloaded');
}

describe('versions and unsaved changes in the browser folder', {concurrency: true}, () => {
  const edition = editionInBrowser();

  it('keeps the history over a reload, lists it, restores and downloads a version', async () => {
    const context = await edition.browser.createBrowserContext();
    const page = await openPage(context, edition.server.url);
    const asked = answerDialogs(page, [true]);
    await pressAll(page, Saved('4'));
    const {'mirror8.vlm': nativeSaved, ...nativeHistory} = nativeAfter(Saved('4'));
    assert.deepEqual(await readFile(page, 'mirror8.vlm'), nativeSaved, 'the save');
    await reload(page);
    const rows = await listed(page);
    assert.equal(rows.length, Object.keys(nativeHistory).length, `the history as the native program keeps it: ${rows}`);
    assert.ok(rows.every((r) => r.startsWith('mirror8.vlm as saved at ')), rows.join('; '));

    // The older version (the example as it was) comes back as the file.
    const buttons = await page.$$('#versions-list button');
    const older = buttons[2];   // the second row's Restore
    await older.click();
    assert.match(asked.at(-1), /^Restore mirror8\.vlm as saved at /);
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('restored'));
    assert.deepEqual(await readFile(page, 'mirror8.vlm'), Original, 'the example restored');
    await reload(page);
    assert.deepEqual(await readFile(page, 'mirror8.vlm'), Original, 'restored over a reload');
    const after = await listed(page);
    assert.equal(after.length, rows.length + 1, `the restored version is a version too: ${after}`);

    const dir = tempDir('velmar-versions-');
    const file = await downloaded(page, dir, (await page.$$('#versions-list button'))[1]);
    assert.match(file.name, /^mirror8-\d{8}-\d{6}Z?(-\d+)?\.vlm$/);
    assert.deepEqual(file.bytes, Original, 'the newest version downloaded');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  it('offers the unsaved changes of a test at the next start, and restores them', async () => {
    const context = await edition.browser.createBrowserContext();
    const page = await openPage(context, edition.server.url);
    await pressAll(page, NotSaved('5'));
    const {'mirror8.vlm': unchanged, ...copies} = nativeAfter(NotSaved('5'));
    assert.deepEqual(unchanged, Original);
    const native = Object.entries(copies);
    assert.equal(native.length, 1);
    const [nativePath, nativeCopy] = native[0];
    assert.match(nativePath, /unsaved/);
    await reload(page);
    const offer = await page.$eval('#recover', (e) => (e.hidden ? null : e.textContent));
    assert.match(offer ?? '', /mirror8\.vlm has unsaved changes from \d\d:\d\d: restore\?/);
    assert.deepEqual(await readFile(page, 'mirror8.vlm'), Original, 'the file is the saved one until restored');
    await page.click('#recover-yes');
    await page.waitForFunction(() => document.getElementById('recover').hidden);
    assert.deepEqual(await readFile(page, 'mirror8.vlm'), nativeCopy, 'the unsaved changes restored');
    assert.ok((await listed(page)).some((r) => r.startsWith('mirror8.vlm with the unsaved changes from ')));
    await reload(page);
    assert.equal(await page.$eval('#recover', (e) => e.hidden), true, 'restored changes are not offered again');
    assert.deepEqual(page.errors.filter((e) => !KeptUnsaved.test(e)), []);
    await context.close();
  });

  it('keeps the changes of a page left with them, and offers them when it is opened again', async () => {
    const context = await edition.browser.createBrowserContext();
    const page = await openPage(context, edition.server.url);
    answerDialogs(page, []);
    await pressAll(page, Changed('6'));
    const {'mirror8.vlm': unchanged, ...copies} = nativeAfter(NotSaved('6'));
    const native = Object.values(copies)[0];
    await page.goto('about:blank');
    await page.goto(edition.server.url);
    await page.evaluate(() => window.velmar.ready);
    assert.match(await page.$eval('#recover', (e) => (e.hidden ? '' : e.textContent)), /mirror8\.vlm has unsaved changes/);
    await page.click('#recover-yes');
    await page.waitForFunction(() => document.getElementById('recover').hidden);
    assert.deepEqual(await readFile(page, 'mirror8.vlm'), native, 'the changes the page was left with');
    await context.close();
  });

  // Two tabs open mirror8.vlm, change it and save, the first tab first.  In
  // a browser without BroadcastChannel the second does not hear of the
  // first's save, and both saves fall in the same second of a frozen clock,
  // so that their history copies have one name.
  const TwoTabs = [
    {name: 'the second tab heard of the first save and keeps its own', hears: true, keep: true},
    {name: 'the second tab heard of the first save and keeps the other', hears: true, keep: false},
    {name: 'the second tab did not hear of the first save and keeps its own', hears: false, keep: true},
  ];
  for (const c of TwoTabs) {
    it(`asks before a save replaces another tab's later one, and loses neither: ${c.name}`, async () => {
      const context = await edition.browser.createBrowserContext();
      const frozen = (deaf) => (page) => page.evaluateOnNewDocument((without) => {
        const now = Date.parse('2026-03-14T09:42:00Z') + 123;
        Date.now = () => now;
        if (without) delete window.BroadcastChannel;
      }, deaf);
      const a = await openPage(context, edition.server.url, frozen(false));
      const b = await openPage(context, edition.server.url, frozen(!c.hears));
      const asked = answerDialogs(b, [c.keep]);
      await pressAll(a, Changed('4'));
      await pressAll(b, Changed('5'));
      await pressAll(a, 'Esc Enter');
      const first = nativeAfter(Saved('4'))['mirror8.vlm'], second = nativeAfter(Saved('5'))['mirror8.vlm'];
      assert.deepEqual(await readFile(a, 'mirror8.vlm'), first);
      if (c.hears) await b.waitForFunction(() => document.getElementById('status').textContent.includes('saved in another tab'));
      await pressAll(b, 'Esc Enter');
      await b.waitForFunction(() => window.velmar.ended);
      assert.equal(asked.length, 1, 'the second tab asks');
      assert.match(asked[0], /^mirror8\.vlm was saved in another tab at \d\d:\d\d, after it was opened here/);

      const c3 = await openPage(context, edition.server.url);
      const file = await readFile(c3, 'mirror8.vlm');
      assert.deepEqual(file, c.keep ? second : first, 'the file is the save chosen');
      const kept = [];
      for (const p of await c3.evaluate(() => window.velmar.copies())) kept.push((await readFile(c3, p)).toString());
      for (const [what, bytes] of [['the example', Original], ['the first save', first], ['the second save', second]])
        assert.ok(kept.includes(bytes.toString()), `the history holds ${what}: ${kept.length} copies`);
      assert.deepEqual(b.errors, []);
      await context.close();
    });
  }
});
