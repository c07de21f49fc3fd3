// The mask designer of the page is `velmar mask`'s.  For a table of forms
// (mm and in, with and without the number of zones and a first inner
// radius, A4 and Letter, one page and several) the pages the page shows,
// prints and downloads are the ones the native `velmar mask -o` writes,
// their date lines aside (today's date in both), beside the zones and a
// perfect mirror's readings as it prints them; a form that is not fit says
// what the command line refuses in the form's words, marks the field and
// shows no drawing until it is mended; the new test goes into the folder as an import does, with the
// bytes of the native `velmar mask --test`, and the load panel lists it and
// opens it to the setup panel as velmar-replay shows them; a name already
// there, in any case, is replaced only when the user agrees.  Keys typed in
// the form are the form's, and the canvas has the focus after each action.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {describe, it} from 'node:test';

import {editionInBrowser, files, openPage, readFile, tempDir, waits} from './lib/browser.mjs';
import {pressAll, stepAndWait} from './lib/keys.mjs';
import {exampleFolder, ExamplesDir, PaletteIndex, parseScript, replay, velmarMask} from './lib/native.mjs';
import {readPng} from './lib/png.mjs';

const Drawings = [
  {diameter: '200', roc: '1600', unit: 'mm'},
  {diameter: '200', roc: '1600', unit: 'mm', 'first-inner': '15', paper: 'letter'},
  {diameter: '406', roc: '3600', unit: 'mm', zones: '11', 'first-inner': '30'},
  {diameter: '8', roc: '96.5', unit: 'in', zones: '5', paper: 'letter'},
  {diameter: '6', roc: '48', unit: 'in', zones: '4', 'first-inner': '0.6'},
];

// Forms that are not fit, the action that meets the fault, the field at
// fault, the form's words for it and a value that mends it.
const Faults = [
  {form: {diameter: '', roc: '1600'}, field: 'diameter', says: 'Diameter is needed', mend: '200'},
  {form: {diameter: '0', roc: '1600'}, field: 'diameter', says: 'Diameter: a positive number, not 0', mend: '200'},
  {form: {diameter: '200', roc: 'wide'}, field: 'roc', says: 'Radius of curvature: a number, not \'wide\'', mend: '1600'},
  {form: {diameter: '8', roc: '-5', unit: 'in'}, field: 'roc', says: 'Radius of curvature: a positive number, not -5', mend: '60'},
  {form: {diameter: '200', roc: '1600', zones: '16'}, field: 'zones', says: 'Zones: a whole number from 2 to 15', mend: '6'},
  {form: {diameter: '200', roc: '1600', zones: '5.5'}, field: 'zones', says: 'Zones: a whole number from 2 to 15', mend: '5'},
  {form: {diameter: '200', roc: '1600', 'first-inner': '100'}, field: 'first-inner',
   says: 'First inner radius: at least 0 and below the mirror\'s radius', mend: '10'},
  {form: {diameter: '200', roc: '1600', name: 'sub/new'}, action: 'test', field: 'name',
   says: 'Test name: a plain file name of this folder (no path), at most 75 characters', mend: 'new'},
  {form: {diameter: '200', roc: '1600', name: ''}, action: 'download', field: 'name',
   says: 'Test name: a plain file name of this folder (no path), at most 75 characters', mend: 'new'},
  // Zones too narrow for card between their openings.
  {form: {diameter: '0.00002', roc: '1', zones: '15', name: 'tiny'}, action: 'test', field: 'zones',
   says: 'Zones: 15 zones are too narrow to keep 1.2 mm of card between the openings'},
];

const FormFields = ['diameter', 'roc', 'zones', 'first-inner', 'name'];
const DateLine = /^(<text [^>]*>velmar mask, )(\d{4}-\d{2}-\d{2})(<\/text>)$/m;

// The command line of a form: the fields typed, the optional ones only
// when filled; with the test name for the actions that need it.
function optionsOf(form, action = 'draw') {
  const args = ['--diameter', form.diameter, '--roc', form.roc, '--unit', form.unit || 'mm'];
  if (form.zones) args.push('--zones', form.zones);
  if (form['first-inner']) args.push('--first-inner', form['first-inner']);
  args.push('--paper', form.paper || 'a4');
  if (action === 'test' || action === 'download') args.push('--test', form.name);
  return args;
}

// The native program's pages of a form: mask.svg, or mask-1.svg ...
function nativeDrawing(form) {
  const dir = tempDir('velmar-mask-');
  const run = velmarMask(dir, [...optionsOf(form), '-o', 'mask.svg']);
  assert.equal(run.status, 0, `velmar mask ${optionsOf(form).join(' ')}: ${run.stderr}`);
  const one = path.join(dir, 'mask.svg');
  if (fs.existsSync(one)) return [fs.readFileSync(one, 'utf8')];
  const pages = [];
  for (let k = 1; fs.existsSync(path.join(dir, `mask-${k}.svg`)); k++)
    pages.push(fs.readFileSync(path.join(dir, `mask-${k}.svg`), 'utf8'));
  return pages;
}

// The drawing with its date line's date as DATE, and the date.
function undated(svg, what) {
  const m = DateLine.exec(svg);
  assert.ok(m, `${what}: the drawing has a date line`);
  return {svg: svg.replace(DateLine, '$1DATE$3'), date: m[2]};
}

// Types the form into the page, each field cleared first and typed key by key.
async function fill(page, form) {
  if (!await page.$eval('#mask', (d) => d.open)) await page.click('#mask summary');
  for (const id of FormFields) {
    await page.$eval(`#mask-${id}`, (e) => { e.value = ''; });
    if (form[id]) await page.type(`#mask-${id}`, form[id]);
  }
  await page.select('#mask-unit', form.unit || 'mm');
  await page.select('#mask-paper', form.paper || 'a4');
}

// The drawing the page shows, as an image that the browser draws, or null.
function shownDrawing(page) {
  return page.evaluate(async () => {
    const view = document.getElementById('mask-view');
    if (getComputedStyle(view).display === 'none') return null;
    if (!view.getAttribute('src')) return 'an empty image';
    await view.decode();
    return (await fetch(view.src)).text();
  });
}

function pageToday(page) {
  return page.evaluate(() => {
    const d = new Date();
    return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
  });
}

const message = (page) => page.$eval('#mask-message', (e) => e.textContent);
const focused = (page) => page.evaluate(() => document.activeElement.id);
const ActionButtons = {draw: '#mask-draw', print: '#mask-print', download: '#mask-download', test: '#mask-test'};

// Each window's print() is counted, and the printed document kept, in the
// page's window.printed.
function countPrints(page) {
  return page.evaluateOnNewDocument(() => {
    window.print = () => {
      window.top.printed = window.top.printed || [];
      window.top.printed.push(document.documentElement.outerHTML);
    };
  });
}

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

async function downloadsTo(page) {
  const dir = tempDir('velmar-download-');
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: dir,
                                                 browserContextId: page.browserContext().id});
  return dir;
}

async function downloaded(file) {
  for (let i = 0; i < 100 && !fs.existsSync(file); i++) await new Promise((r) => setTimeout(r, 50));
  return fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : null;
}

// The print frame as printed: its body's elements, its page rules' margins,
// and the drawing's box in CSS pixels under the print media.
async function printFrame(page) {
  const frame = page.frames().find((f) => f.url() === 'about:srcdoc');
  assert.ok(frame, 'the page has a print frame');
  await page.emulateMediaType('print');
  const seen = await frame.evaluate(() => {
    const svg = document.querySelector('svg');
    const box = svg.getBoundingClientRect();
    const tops = [...document.querySelectorAll('svg')].map((e) => e.getBoundingClientRect().top);
    const rules = [...document.styleSheets].flatMap((s) => [...s.cssRules]);
    return {
      body: [...document.body.children].map((e) => e.localName),
      margins: rules.filter((r) => r instanceof CSSPageRule).map((r) => r.style.margin),
      box: {left: box.left, top: box.top, width: box.width, height: box.height},
      tops,
      size: [svg.getAttribute('width'), svg.getAttribute('height')],
    };
  });
  await page.emulateMediaType(null);
  return seen;
}

// The print frame's document printed to PDF as the browser prints it: the
// page's size and the PDF points one unit of the drawing (a millimetre or
// an inch of its own) takes there.
async function printedToPdf(browser, html) {
  const page = await browser.newPage();
  await page.setContent(html);
  const pdf = Buffer.from(await page.pdf({preferCSSPageSize: true})).toString('latin1');
  await page.close();
  const box = /\/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\]/.exec(pdf);
  let scale = null;
  for (const m of pdf.matchAll(/stream\r?\n([\s\S]*?)endstream/g)) {
    let content;
    try { content = zlib.inflateSync(Buffer.from(m[1], 'latin1')).toString('latin1'); } catch (e) { continue; }
    const scales = [...content.matchAll(/(-?[0-9.]+) 0 0 -?[0-9.]+ -?[0-9.]+ -?[0-9.]+ cm/g)].slice(0, 2);
    if (scales.length === 2) {
      scale = Math.abs(Number(scales[0][1]) * Number(scales[1][1]));
      break;
    }
  }
  return {width: Number(box[1]), height: Number(box[2]), scale};
}

const PdfPoints = {mm: 72 / 25.4, in: 72};
const Papers = {letter: [612, 792], A4: [595.28, 841.89]};  // PDF points

// A length of the drawing ("220.0000mm", "9.5000in") in CSS pixels.
function cssPixels(length) {
  const m = /^([0-9.]+)(mm|in)$/.exec(length);
  assert.ok(m, `a length in mm or in: ${length}`);
  return Number(m[1]) * (m[2] === 'in' ? 96 : 96 / 25.4);
}

// The frame shown is the shot's, palette index for palette index.
async function sameFrame(page, shot, what) {
  const want = readPng(shot);
  const got = await page.evaluate(() => Array.from(window.velmar.frame()));
  let differ = 0, first = -1;
  for (let i = 0; i < 640 * 480; i++) {
    const rgb = (want.rgb[3 * i] << 16) | (want.rgb[3 * i + 1] << 8) | want.rgb[3 * i + 2];
    if (got[i] !== PaletteIndex.get(rgb)) {
      differ++;
      if (first < 0) first = i;
    }
  }
  assert.equal(differ, 0, `${what}: ${differ} pixels differ from velmar-replay's shot, the first at ` +
    `(${first % 640}, ${Math.floor(first / 640)})`);
}

describe('the mask designer of the page', {concurrency: true}, () => {
  const edition = editionInBrowser();

  async function newPage() {
    const context = await edition.browser.createBrowserContext();
    return openPage(context, edition.server.url, countPrints);
  }

  it('draws, prints and downloads the native drawing', async () => {
    const page = await newPage();
    const downloads = await downloadsTo(page);
    const seen = new Set();
    for (const [i, form] of Drawings.entries()) {
      const what = `velmar mask ${optionsOf(form).join(' ')}`;
      const before = await waits(page);
      await fill(page, form);
      assert.equal(await waits(page), before, `${what}: typing in the form gave the program no key`);
      await page.click('#mask-draw');
      const pages = nativeDrawing(form);
      assert.equal(await message(page),
                   pages.length > 1 ? `The mask takes ${pages.length} pages, joined at their marks; the first is shown.` : '',
                   what);
      assert.equal(await focused(page), 'screen', `${what}: the canvas has the focus after Draw`);
      const svg = await shownDrawing(page);
      assert.ok(svg, `${what}: a drawing is shown`);
      // Beside it, the zones and a perfect mirror's readings as velmar mask prints them.
      const table = velmarMask(tempDir('velmar-mask-'), optionsOf(form)).stdout;
      const rows = table.split('\n').filter((l) => /^\s*\d+(\s+-?[0-9.]+){5}\s*$/.test(l)).map((l) => l.trim().split(/\s+/));
      assert.ok(rows.length >= 2, `${what}: velmar mask's table: ${table}`);
      assert.deepEqual(await page.$$eval('#mask-readings tbody tr', (r) => r.map((row) => [...row.cells].map((c) => c.textContent))),
                       rows, `${what}: the readings beside the drawing`);
      const got = undated(svg, what), want = undated(pages[0], what);
      assert.equal(got.svg, want.svg, `${what}: the page's drawing`);
      assert.equal(got.date, await pageToday(page), `${what}: dated today`);
      seen.add(got.svg);

      await page.click('#mask-print');
      await page.waitForFunction((n) => (window.printed || []).length > n, {timeout: 10000}, i);
      assert.equal(await focused(page), 'screen', `${what}: the canvas has the focus after Print`);
      for (const [k, p] of pages.entries()) {
        const today = p.replace(DateLine, `$1${got.date}$3`);
        assert.ok(await page.$eval('#mask-print-frame', (f, s) => f.srcdoc.includes(s), today),
                  `${what}: the print frame holds page ${k + 1}`);
      }
      const printed = await printFrame(page);
      assert.deepEqual(printed.body, pages.map(() => 'svg'), `${what}: the printed pages hold the drawing alone`);
      assert.deepEqual(printed.margins, ['0px'], `${what}: the printed page has no margins of its own`);
      // The browser lays out in 1/64 of a CSS pixel (0.004 mm).
      const [width, height] = printed.size.map(cssPixels);
      assert.ok(Math.abs(printed.box.width - width) <= 1 / 64 && Math.abs(printed.box.height - height) <= 1 / 64 &&
                printed.box.left === 0 && printed.box.top === 0,
                `${what}: printed at ${printed.size.join(' x ')}, ${width} x ${height} CSS pixels from the ` +
                `corner; its box is ${JSON.stringify(printed.box)}`);
      // Each page starts a sheet of its own.
      assert.equal(printed.tops.length, pages.length, `${what}: every page printed`);
      printed.tops.forEach((top, k) => assert.ok(Math.abs(top - k * height) <= pages.length / 64,
                                                 `${what}: page ${k + 1} at ${top}, a sheet below the last`));

      // True size on paper: the page holds the drawing, a letter or A4 page
      // when the drawing fits one (headless Chromium's locale is en-US), and
      // a unit of the drawing is that unit on the paper.
      const html = (await page.evaluate(() => window.printed)).at(-1);
      const pdf = await printedToPdf(edition.browser, html);
      const unit = /(mm|in)$/.exec(printed.size[0])[1];
      const [w, h] = printed.size.map((l) => parseFloat(l) * PdfPoints[unit]);
      assert.ok(Math.abs(pdf.scale / PdfPoints[unit] - 1) < 1e-4,
                `${what}: a ${unit} of the drawing prints as ${pdf.scale} points, not ${PdfPoints[unit]}`);
      assert.ok(pdf.width >= w - 0.5 && pdf.height >= h - 0.5, `${what}: the page (${pdf.width} x ${pdf.height}) holds the drawing (${w} x ${h})`);
      const fits = (p) => (w <= p[0] && h <= p[1]) || (w <= p[1] && h <= p[0]);
      const paper = [Papers.letter, Papers.A4].find(fits);
      if (paper)
        assert.ok([paper, [...paper].reverse()].some((p) => Math.abs(p[0] - pdf.width) < 0.5 && Math.abs(p[1] - pdf.height) < 0.5),
                  `${what}: on a paper it fits, ${paper}, not ${pdf.width} x ${pdf.height}`);

      const name = `Mask${i}.vlm`;
      await page.type('#mask-name', name);
      await page.click('#mask-download');
      assert.equal(await focused(page), 'screen', `${what}: the canvas has the focus after the download`);
      for (const [k, p] of pages.entries()) {
        const file = pages.length > 1 ? `Mask${i}-${k + 1}.svg` : `Mask${i}.svg`;
        assert.equal(undated(await downloaded(path.join(downloads, file)), file).svg, undated(p, file).svg,
                     `${what}: ${file} as downloaded`);
      }
    }
    assert.equal(seen.size, Drawings.length, 'each form has a drawing of its own');
    assert.deepEqual(page.errors, []);
    await page.browserContext().close();
  });

  it('says in the form\'s words what the command line refuses, shows no drawing, and forgets it once mended', async () => {
    const page = await newPage();
    const downloads = await downloadsTo(page);
    for (const fault of Faults) {
      const action = fault.action || 'draw';
      const args = optionsOf(fault.form, action);
      const run = velmarMask(tempDir('velmar-mask-'), args);
      assert.equal(run.status, 2, `velmar mask ${args.join(' ')}: status`);
      assert.match(run.stderr, new RegExp(`^velmar mask: --${fault.field === 'name' ? 'test' : fault.field}\\b`),
                   `velmar mask ${args.join(' ')}: the option named`);

      await fill(page, Drawings[0]);
      await page.click('#mask-draw');
      assert.ok(await shownDrawing(page), 'a drawing before the fault');
      const printsBefore = await page.evaluate(() => (window.printed || []).length);
      const filesBefore = await files(page);
      await fill(page, fault.form);
      await page.click(ActionButtons[action]);
      assert.equal(await message(page), fault.says, `${action} with ${args.join(' ')}: the message`);
      if (fault.drawn) assert.ok(await shownDrawing(page), `${args.join(' ')}: the drawing`);
      else assert.equal(await shownDrawing(page), null, `${args.join(' ')}: no drawing`);
      assert.equal(await page.$eval(`#mask-${fault.field}`, (e) => e.getAttribute('aria-invalid')), 'true',
                   `${args.join(' ')}: the field ${fault.field} is marked`);
      assert.equal(await focused(page), 'screen', `${args.join(' ')}: the canvas has the focus`);
      // A drawing that is not fit is not printed either.
      if (action === 'draw') {
        await page.click('#mask-print');
        assert.equal(await page.evaluate(() => (window.printed || []).length), printsBefore,
                     `${args.join(' ')}: nothing printed`);
      }
      assert.deepEqual(await files(page), filesBefore, `${args.join(' ')}: the folder is as it was`);
      // Mended, the field is no longer marked, and the message goes once
      // nothing else is wrong.
      if (fault.mend === undefined) continue;
      await page.$eval(`#mask-${fault.field}`, (e) => { e.value = ''; });
      await page.type(`#mask-${fault.field}`, fault.mend);
      assert.equal(await page.$eval(`#mask-${fault.field}`, (e) => e.getAttribute('aria-invalid')), null,
                   `${args.join(' ')}: ${fault.field} mended to ${fault.mend} is not marked`);
      assert.equal(await message(page), '', `${args.join(' ')}: mended, the message goes`);
    }
    assert.deepEqual(fs.readdirSync(downloads), [], 'nothing downloaded');
    assert.deepEqual(page.errors, []);
    await page.browserContext().close();
  });

  it('puts the new test in the folder, where F1 lists it and opens its setup', async () => {
    const form = {diameter: '200', roc: '1600', 'first-inner': '15', name: 'starter'};
    const before = 'Space Up "mirror8" Enter';
    const after = 'F1 shot list Up "starter" Enter shot setup Esc';
    const dir = exampleFolder();
    const made = velmarMask(dir, optionsOf(form, 'test'));
    assert.equal(made.status, 0, made.stderr);
    assert.equal(replay(dir, `${before} ${after}`), 'ended');

    const page = await newPage();
    await pressAll(page, before);
    await fill(page, form);
    // Keys in a field are the field's; Esc there goes back to the program.
    let n = await waits(page);
    await page.focus('#mask-name');
    await page.keyboard.press('F1');
    await page.keyboard.press('Escape');
    assert.equal(await focused(page), 'screen', 'Esc in the form gives the canvas the focus');
    assert.equal(await waits(page), n, 'the keys pressed in the form gave the program none');

    await page.click('#mask-test');
    await page.waitForFunction(() => document.getElementById('mask-message').textContent.includes('starter.vlm'));
    assert.match(await message(page), /The new test starter\.vlm is in the folder/);
    assert.equal(await focused(page), 'screen', 'the canvas has the focus');
    assert.ok((await files(page)).includes('starter.vlm'), `starter.vlm in ${await files(page)}`);
    assert.deepEqual(await readFile(page, 'starter.vlm'), fs.readFileSync(path.join(dir, 'starter.vlm')),
                     'starter.vlm is the native velmar mask --test file');

    for (const step of parseScript(after)) {
      if (step.shot) await sameFrame(page, path.join(dir, 'shots', `${step.shot}.png`), `after ${step.shot}`);
      else await stepAndWait(page, step);
    }
    assert.equal(await page.evaluate(() => window.velmar.ended), true, 'the program has ended');
    await page.reload();
    await page.evaluate(() => window.velmar.ready);
    assert.ok((await files(page)).includes('starter.vlm'), 'starter.vlm is kept');
    assert.deepEqual(page.errors, []);
    await page.browserContext().close();
  });

  it('asks before it replaces a test of that name, in any case', async () => {
    const page = await newPage();
    const asked = answerDialogs(page, [false, true]);
    const mirror = fs.readFileSync(path.join(ExamplesDir, 'mirror8.vlm'));
    const form = {diameter: '250', roc: '2000', zones: '6', name: 'MIRROR8'};
    const dir = tempDir('velmar-mask-');
    assert.equal(velmarMask(dir, optionsOf(form, 'test')).status, 0);
    const want = fs.readFileSync(path.join(dir, 'MIRROR8.vlm'));

    await fill(page, form);
    await page.click('#mask-test');
    await page.waitForFunction(() => document.getElementById('mask-message').textContent !== '');
    assert.equal(asked.length, 1, 'a name that differs in case only asks');
    assert.match(asked[0], /mirror8\.vlm/);
    assert.match(await message(page), /MIRROR8\.vlm was not put in the folder/);
    assert.deepEqual(await readFile(page, 'mirror8.vlm'), mirror, 'kept when the user says no');
    assert.equal(await readFile(page, 'MIRROR8.vlm'), null);

    await page.click('#mask-test');
    await page.waitForFunction(() => document.getElementById('mask-message').textContent.includes('is in the folder'));
    assert.equal(asked.length, 2);
    assert.deepEqual(await readFile(page, 'MIRROR8.vlm'), want, 'replaced when the user says yes');
    assert.equal(await readFile(page, 'mirror8.vlm'), null, 'one file of that name remains');

    await fill(page, {...form, name: 'fresh'});
    await page.click('#mask-test');
    await page.waitForFunction(() => document.getElementById('mask-message').textContent.includes('fresh.vlm'));
    assert.equal(asked.length, 2, 'a new name does not ask');
    assert.ok(await readFile(page, 'fresh.vlm'), 'fresh.vlm is in the folder');
    assert.equal(await focused(page), 'screen', 'the canvas has the focus');
    assert.deepEqual(page.errors, []);
    await page.browserContext().close();
  });
});
