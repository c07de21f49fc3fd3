// The working folder kept in the browser: what the program saves is there
// after a reload and after a restart of the browser; files come in through
// the picker and by dropping them on the page, a name already there (in any
// case) is replaced only when the user agrees; any file can be downloaded;
// a test changed and not saved makes the browser ask before the page goes;
// the examples can be put back; two tabs keep each other's saves; and a
// browser that refuses the storage, does not promise to keep it, or runs out
// of it, is named on the page while the program goes on in memory.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, it} from 'node:test';

import {editionInBrowser, files, launch, openPage, readFile, tempDir, writeFile} from './lib/browser.mjs';
import {pressAll} from './lib/keys.mjs';
import {exampleFolder, ExamplesDir, ExampleTests, replay} from './lib/native.mjs';

// A new test typed in and saved by Esc, and the report of a test by name.
const NewTest = (name) => `Space Up "${name}" Enter Backspace "2" Enter Space Enter Enter Enter
  "60" Enter "6" Enter "-1" Enter "1.5" Enter "3" Enter Esc`;
const Report = (name) => `Space Up "${name}" Enter F8 Esc`;

const text = (page, id) => page.$eval(id, (e) => e.textContent);

// Each dialog of the page gets the next answer (true: OK); their messages.
function answerDialogs(page, answers) {
  const asked = [];
  page.on('dialog', async (d) => {
    asked.push(d.message());
    if (answers.shift()) await d.accept();
    else await d.dismiss();
  });
  return asked;
}

// The native program's files after the same keys: one script, or several
// run one after the other in one folder.
function nativeFiles(scripts, names) {
  const dir = exampleFolder();
  for (const script of [scripts].flat()) assert.equal(replay(dir, script), 'ended');
  const out = Object.fromEntries(names.map((n) => [n, fs.readFileSync(path.join(dir, n))]));
  return out;
}

describe('the folder in the browser', {concurrency: true}, () => {
  const edition = editionInBrowser();

  it('holds the examples at the first visit and a saved test after a reload and a restart', async () => {
    const profile = tempDir('velmar-profile-');
    let first = await launch(profile);
    let page = await openPage(first, edition.server.url);
    for (const name of ExampleTests)
      assert.deepEqual(await readFile(page, name), fs.readFileSync(path.join(ExamplesDir, name)), name);
    await pressAll(page, NewTest('keep'));
    const want = nativeFiles(NewTest('keep'), ['keep.vlm'])['keep.vlm'];
    assert.deepEqual(await readFile(page, 'keep.vlm'), want, 'keep.vlm as saved');

    await page.reload();
    await page.evaluate(() => window.velmar.ready);
    assert.deepEqual(await readFile(page, 'keep.vlm'), want, 'keep.vlm after a reload');
    await pressAll(page, Report('keep'));
    const report = nativeFiles([NewTest('keep'), Report('keep')], ['keep.res'])['keep.res'];
    assert.deepEqual(await readFile(page, 'keep.res'), report, 'the report of the reloaded test');
    assert.deepEqual(page.errors, []);
    await first.close();

    const again = await launch(profile);
    page = await openPage(again, edition.server.url);
    assert.deepEqual(await readFile(page, 'keep.vlm'), want, 'keep.vlm after a restart of the browser');
    assert.deepEqual(await readFile(page, 'keep.res'), report, 'keep.res after a restart of the browser');
    await again.close();
  });

  it('asks before a page with a changed test goes, and only then', async () => {
    const context = await edition.browser.createBrowserContext();
    const page = await openPage(context, edition.server.url);
    await pressAll(page, 'Space Up "mirror8" Enter F4');
    await page.evaluate(() => { window.notReloaded = true; });
    const asked = [];
    page.on('dialog', async (d) => {
      asked.push(d.type());
      await d.dismiss();
    });
    await page.reload();
    await page.evaluate(() => window.velmar.ready);
    assert.deepEqual(asked, [], 'an unchanged test does not ask');

    await pressAll(page, 'Space Up "mirror8" Enter Backspace "4" Enter');
    await page.evaluate(() => { window.notReloaded = true; });
    await page.reload({timeout: 3000}).catch(() => {});
    assert.deepEqual(asked, ['beforeunload'], 'a changed test asks');
    assert.equal(await page.evaluate(() => window.notReloaded), true, 'the page stays when the user says no');
    await context.close();
  });

  it('imports with the picker and by dropping, and asks before replacing a name in any case', async () => {
    const context = await edition.browser.createBrowserContext();
    const page = await openPage(context, edition.server.url);
    const dir = tempDir('velmar-import-');
    const mirror = fs.readFileSync(path.join(ExamplesDir, 'mirror8.vlm'));
    const other = fs.readFileSync(path.join(ExamplesDir, 'four12.vlm'));
    fs.writeFileSync(path.join(dir, 'Picked.vlm'), mirror);
    fs.writeFileSync(path.join(dir, 'MIRROR8.VLM'), other);
    fs.writeFileSync(path.join(dir, 'Dropped.vlm'), other);
    fs.writeFileSync(path.join(dir, 'notes.txt'), 'not a test');
    fs.writeFileSync(path.join(dir, 'rtl\u202Etxt.vlm'), mirror);
    const asked = answerDialogs(page, [false, true]);

    const pick = async (name) => {
      const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#import')]);
      await chooser.accept([path.join(dir, name)]);
      await page.waitForFunction((n) => document.getElementById('status').textContent.includes(n), {}, name);
    };
    await pick('Picked.vlm');
    assert.deepEqual(await readFile(page, 'Picked.vlm'), mirror, 'the picked file');
    assert.match(await text(page, '#status'), /Imported Picked\.vlm/);

    await pick('MIRROR8.VLM');
    assert.equal(asked.length, 1, 'a name that differs in case only asks');
    assert.match(asked[0], /mirror8\.vlm/);
    assert.deepEqual(await readFile(page, 'mirror8.vlm'), mirror, 'kept when the user says no');
    assert.equal(await readFile(page, 'MIRROR8.VLM'), null);

    await pick('MIRROR8.VLM');
    assert.equal(asked.length, 2);
    assert.deepEqual(await readFile(page, 'MIRROR8.VLM'), other, 'replaced when the user says yes');
    assert.equal(await readFile(page, 'mirror8.vlm'), null, 'one file of that name remains');

    const cdp = await page.createCDPSession();
    const drop = async (name) => {
      const data = {items: [], files: [path.join(dir, name)], dragOperationsMask: 1};
      for (const type of ['dragEnter', 'dragOver', 'drop'])
        await cdp.send('Input.dispatchDragEvent', {type, x: 300, y: 200, data});
      await page.waitForFunction((n) => document.getElementById('status').textContent.includes(n), {}, name);
    };
    await drop('Dropped.vlm');
    assert.deepEqual(await readFile(page, 'Dropped.vlm'), other, 'the dropped file');
    await drop('notes.txt');
    assert.match(await text(page, '#status'), /notes\.txt is not a test file/);
    assert.equal(await readFile(page, 'notes.txt'), null);
    await drop('rtl\u202Etxt.vlm');
    assert.match(await text(page, '#status'), /holds characters that reorder the text/);
    assert.equal(await readFile(page, 'rtl\u202Etxt.vlm'), null);
    assert.equal(asked.length, 2, 'new names do not ask');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the canvas has the focus');

    // The program finds the imported files.
    await pressAll(page, Report('Dropped'));
    const report = nativeFiles('Space Up "four12" Enter F8 Esc', ['four12.res'])['four12.res'];
    assert.deepEqual((await readFile(page, 'Dropped.res')).toString().replace('Dropped.vlm', 'four12.vlm'),
                     report.toString(), 'the report of a dropped test');
    await page.reload();
    await page.evaluate(() => window.velmar.ready);
    const names = await files(page);
    for (const n of ['Picked.vlm', 'MIRROR8.VLM', 'Dropped.vlm', 'Dropped.res'])
      assert.ok(names.includes(n), `${n} is kept: ${names}`);
    assert.ok(!names.includes('mirror8.vlm'), `mirror8.vlm was replaced: ${names}`);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  it('downloads any file of the folder', async () => {
    const context = await edition.browser.createBrowserContext();
    const page = await openPage(context, edition.server.url);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the canvas has the focus at first');
    await page.click('#help');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'a click on the page gives it back');
    const dir = tempDir('velmar-download-');
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: dir,
                                                   browserContextId: context.id});
    await pressAll(page, Report('mirror8'));
    for (const name of ['mirror8.vlm', 'mirror8.res']) {
      await page.select('#folder', name);
      await page.click('#download');
      const file = path.join(dir, name);
      for (let i = 0; i < 100 && !fs.existsSync(file); i++) await new Promise((r) => setTimeout(r, 50));
      assert.deepEqual(fs.readFileSync(file), await readFile(page, name), `${name} as downloaded`);
    }
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the canvas has the focus');
    await context.close();
  });

  it('puts the examples back, asking before it replaces a changed one', async () => {
    const context = await edition.browser.createBrowserContext();
    const page = await openPage(context, edition.server.url);
    const asked = answerDialogs(page, [false, true]);
    const changed = Buffer.from('3 1 0\n');
    await writeFile(page, 'Mirror8.vlm', changed);
    await writeFile(page, 'mine.vlm', changed);
    assert.equal(await readFile(page, 'mirror8.vlm'), null, 'writeFile replaces a name in another case');

    await page.click('#examples');
    assert.equal(asked.length, 1);
    assert.match(asked[0], /Mirror8\.vlm/);
    assert.deepEqual(await readFile(page, 'Mirror8.vlm'), changed, 'kept when the user says no');

    await page.click('#examples');
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('example'));
    for (const name of ExampleTests)
      assert.deepEqual(await readFile(page, name), fs.readFileSync(path.join(ExamplesDir, name)), name);
    assert.equal(await readFile(page, 'Mirror8.vlm'), null);
    assert.deepEqual(await readFile(page, 'mine.vlm'), changed, 'other files stay');
    await page.reload();
    await page.evaluate(() => window.velmar.ready);
    assert.deepEqual(await readFile(page, 'mirror8.vlm'), fs.readFileSync(path.join(ExamplesDir, 'mirror8.vlm')));
    await context.close();
  });

  it('refuses names the program cannot use, and keeps its own table', async () => {
    const context = await edition.browser.createBrowserContext();
    const page = await openPage(context, edition.server.url);
    const table = await readFile(page, 'bessel.dat');
    // Names that read as others: the bidirectional controls reorder what
    // follows them ("x\u202Eelv.vlm" shows as "xmlv.vle").
    for (const name of ['', '.hidden.vlm', 'a/b.vlm', 'a\\b.vlm', 'c:d.vlm', 'tab\t.vlm', 'x'.repeat(80) + '.vlm',
                        'bessel.dat', 'BESSEL.DAT', 'x\u202Eelv.vlm', 'a\u2067b.vlm', '\u200Fmirror.vlm', 'q\u061Cr.vlm']) {
      const error = await page.evaluate((n) => window.velmar.writeFile(n, new Uint8Array([49])).then(
        () => null, (e) => e.message), name);
      assert.ok(error, `writeFile(${JSON.stringify(name)}) is refused`);
    }
    assert.deepEqual(await readFile(page, 'bessel.dat'), table, 'the table is unchanged');
    assert.deepEqual((await files(page)).filter((n) => !n.endsWith('.vlm')), ['bessel.dat']);
    await context.close();
  });

  it('keeps the saves of two tabs', async () => {
    const context = await edition.browser.createBrowserContext();
    const a = await openPage(context, edition.server.url);
    const b = await openPage(context, edition.server.url);
    await a.waitForFunction(() => document.getElementById('status').textContent.includes('another tab'));
    assert.match(await text(b, '#status'), /another tab/);
    await pressAll(a, NewTest('tabone'));
    await pressAll(b, NewTest('tabtwo'));
    await b.waitForFunction(() => window.velmar.files().includes('tabone.vlm'));
    const want = nativeFiles(NewTest('tabone'), ['tabone.vlm'])['tabone.vlm'];
    const c = await openPage(context, edition.server.url);
    assert.deepEqual(await readFile(c, 'tabone.vlm'), want, 'the first tab\'s save');
    assert.deepEqual(await readFile(c, 'tabtwo.vlm'), want, 'the second tab\'s save');

    // Both save one name: the last save is the file, whole.
    await a.reload();
    await a.evaluate(() => window.velmar.ready);
    await b.reload();
    await b.evaluate(() => window.velmar.ready);
    await writeFile(a, 'same.vlm', Buffer.from('first\n'));
    await writeFile(b, 'same.vlm', Buffer.from('second\n'));
    await a.waitForFunction(() => String.fromCharCode(...(window.velmar.readFile('same.vlm') || [])) === 'second\n');
    const d = await openPage(context, edition.server.url);
    assert.equal((await readFile(d, 'same.vlm')).toString(), 'second\n');
    await context.close();
  });

  // Each case in a browser context of its own: a store that exists already
  // has room for a small write whatever the quota.
  it('says when the browser refuses the storage, may clear it or has none left, and runs in memory', async () => {
    const inContext = async (prepare) => openPage(await edition.browser.createBrowserContext(), edition.server.url, prepare);
    const refused = await inContext((page) => page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', {value: undefined});
    }));
    assert.match(await text(refused, '#storage'), /refuses this page its storage/);
    assert.deepEqual((await files(refused)).filter((n) => n.endsWith('.vlm')).sort(), ExampleTests);
    await pressAll(refused, NewTest('inmemory'));
    assert.ok(await readFile(refused, 'inmemory.vlm'), 'the save is in memory');
    assert.deepEqual(refused.errors, []);

    const notPromised = await inContext((page) => page.evaluateOnNewDocument(() => {
      navigator.storage.persist = () => Promise.resolve(false);
    }));
    await notPromised.waitForFunction(() => document.getElementById('storage').textContent !== '');
    assert.match(await text(notPromised, '#storage'), /did not promise to keep/);

    const full = await inContext(async (page) => {
      const cdp = await page.createCDPSession();
      await cdp.send('Storage.overrideQuotaForOrigin', {origin: edition.server.url.replace(/\/$/, ''), quotaSize: 1});
    });
    await pressAll(full, NewTest('nospace'));
    await full.waitForFunction(() => document.getElementById('storage').textContent.includes('full'));
    assert.ok(await readFile(full, 'nospace.vlm'), 'the save is in memory');
    assert.deepEqual(full.errors, []);
    for (const page of [refused, notPromised, full]) await page.browserContext().close();
  });
});
