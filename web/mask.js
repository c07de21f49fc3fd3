// The mask designer: the form's fields go to the program as the options of
// `velmar mask` (app/web_mask.cpp), which gives the drawing's pages, the new
// test or the command line's message.
import {offer} from './files.js';
import {folderReady, sameNameIn, userFiles} from './folder.js';
import {putFile} from './keeping.js';
import {program} from './program.js';
import {focusScreen} from './screen.js';

const maskPanel = document.getElementById('mask');
const maskForm = document.getElementById('mask-form');
const maskMessage = document.getElementById('mask-message');
const maskView = document.getElementById('mask-view');
const printFrame = document.getElementById('mask-print-frame');
const maskReadings = document.getElementById('mask-readings');
const maskField = (id) => document.getElementById(`mask-${id}`);
// The fields in the order of web_mask_design's arguments, each with its
// option.  A field left empty is an option not given.
const MaskFields = [
  {id: 'diameter', option: '--diameter'},
  {id: 'roc', option: '--roc'},
  {id: 'unit', option: '--unit'},
  {id: 'zones', option: '--zones'},
  {id: 'first-inner', option: '--first-inner'},
  {id: 'paper', option: '--paper'},
];
const NameField = {id: 'name', option: '--test'};
let lastNamed = false;   // the last design asked had the test name among its options
// The printed pages hold the drawing's pages alone, each at its own size
// (the sheet's), from the paper's edge: the printer's margins are the only
// ones.  The page size is the sheet's, so that the browser has no cause to
// scale the drawing: the scale bar prints true.
function printStyle(pages) {
  const size = /<svg[^>]*\swidth="([0-9.]+(?:mm|in))"[^>]*\sheight="([0-9.]+(?:mm|in))"/.exec(pages[0]);
  return `@page { size: ${size ? `${size[1]} ${size[2]}` : 'auto'}; margin: 0 } html, body { margin: 0 } ` +
    'svg { display: block } svg + svg { break-before: page }';
}

function sayMask(text) { maskMessage.textContent = text; }

function showDrawing(svg) {
  if (maskView.src) URL.revokeObjectURL(maskView.src);
  if (svg === null) {
    maskView.removeAttribute('src');
    maskView.hidden = true;
    return;
  }
  maskView.src = URL.createObjectURL(new Blob([svg], {type: 'image/svg+xml'}));
  maskView.hidden = false;
}

// The fields by the options they stand for, and the form's names of them.
const FieldNames = {'--diameter': 'Diameter', '--roc': 'Radius of curvature', '--unit': 'Unit', '--zones': 'Zones',
                    '--first-inner': 'First inner radius', '--paper': 'Paper', '--test': 'Test name', '--conic': 'Conic',
                    '--opening': 'Opening'};
const lowered = (name) => name.replace(/^[A-Z](?=[a-z])/, (c) => c.toLowerCase());

// The command line's message in the form's words: "--zones must be a whole
// number from 2 to 15" is "Zones: a whole number from 2 to 15".
function formWords(message) {
  const m = /^(--[a-z-]+)(?:(:)| (must be|needs)| (is needed)[^]*$)\s*([^]*)$/.exec(message);
  const name = m && FieldNames[m[1]];
  if (name && m[4]) return `${name} is needed`;
  if (name) return `${name}: ${m[5]}`;
  return message.replace(/--[a-z-]+/g, (o, at) => (FieldNames[o] ? (at === 0 ? FieldNames[o] : lowered(FieldNames[o])) : o));
}

// Marks the field of the option that a message names ("--zones must ...").
function markField(message) {
  const option = /^--[a-z-]+/.exec(message);
  const f = [...MaskFields, NameField].find((g) => option && g.option === option[0]);
  if (f) maskField(f.id).setAttribute('aria-invalid', 'true');
}

// Says what is wrong with the form, in its words, and marks the field.
function sayFault(message) {
  sayMask(formWords(message));
  markField(message);
}

// Designs the mask of the form, the test name among the options when
// `named`; shows its first page and gives its pages, or says what is wrong
// and gives null.
function designMask(named) {
  for (const f of [...MaskFields, NameField]) maskField(f.id).removeAttribute('aria-invalid');
  if (!folderReady()) {
    sayMask('Velmar is not running yet.');
    return null;
  }
  const M = program.module;
  const typed = (f) => {
    const v = maskField(f.id).value.trim();
    return v === '' ? null : v;
  };
  const texts = MaskFields.map(typed);
  texts.push(named ? maskField(NameField.id).value.trim() : null);
  lastNamed = named;
  if (!M.callC('web_mask_design', texts)) {
    sayFault(M.textAt(M.callC('web_mask_message', [])));
    showDrawing(null);
    showReadings(null);
    return null;
  }
  const count = M.callC('web_mask_pages', []);
  const pages = [];
  for (let k = 1; k <= count; k++) pages.push(M.textAt(M.callC('web_mask_page', [String(k)])));
  sayMask(count > 1 ? `The mask takes ${count} pages, joined at their marks; the first is shown.` : '');
  showDrawing(pages[0]);
  showReadings(M.textAt(M.callC('web_mask_readings', [])));
  return pages;
}

// The zones of the design and the readings a perfect mirror gives through
// them (`velmar mask`'s table: a line per zone, its cells separated by
// tabs), or none.
function showReadings(lines) {
  const body = maskReadings.tBodies[0];
  if (!lines) {
    body.replaceChildren();
    maskReadings.hidden = true;
    return;
  }
  body.replaceChildren(...lines.trim().split('\n').map((line) => {
    const row = document.createElement('tr');
    for (const cell of line.split('\t')) row.insertCell().textContent = cell;
    return row;
  }));
  const unit = maskField('unit').value === 'in' ? 'in' : 'mm';
  maskReadings.caption.textContent = `Readings of a perfect surface, ${unit}: knife edge from the centre of ` +
    'curvature, away from the mirror positive';
  maskReadings.hidden = false;
}

// A field changed after a message about the form: the message goes once
// the form is fit again (and says what is still wrong while it is not).
function checkAgain() {
  if (!maskMessage.textContent || !folderReady()) return;
  const M = program.module;
  const texts = [...MaskFields.map((f) => {
    const v = maskField(f.id).value.trim();
    return v === '' ? null : v;
  }), lastNamed ? maskField(NameField.id).value.trim() : null];
  for (const f of [...MaskFields, NameField]) maskField(f.id).removeAttribute('aria-invalid');
  if (M.callC('web_mask_design', texts)) sayMask('');
  else sayFault(M.textAt(M.callC('web_mask_message', [])));
}

function printDrawing(pages) {
  printFrame.onload = () => {
    printFrame.onload = null;
    printFrame.contentWindow.print();
    focusScreen();
  };
  printFrame.srcdoc = '<!doctype html><html><head><meta charset="utf-8"><title>Couder mask</title>' +
    `<style>${printStyle(pages)}</style></head><body>${pages.join('')}</body></html>`;
}

// NAME.svg, or NAME-1.svg, NAME-2.svg ... for several pages, as velmar mask -o names them.
function downloadDrawing(pages) {
  const stem = maskField(NameField.id).value.trim().replace(/\.vlm$/i, '');
  pages.forEach((svg, k) => {
    const name = pages.length > 1 ? `${stem}-${k + 1}.svg` : `${stem}.svg`;
    offer(name, new Blob([svg], {type: 'image/svg+xml'}));
  });
}

// The new test goes into the folder as an imported one does: a test of
// that name, in any case, is replaced only if the user agrees.
async function putMaskTest() {
  const M = program.module;
  const text = M.textAt(M.callC('web_mask_test', []));
  if (!text) {
    sayFault(M.textAt(M.callC('web_mask_message', [])));
    return;
  }
  const name = M.textAt(M.callC('web_mask_test_name', []));
  const bytes = new TextEncoder().encode(text);
  const old = sameNameIn(userFiles(), name);
  if (old && !window.confirm(`The folder already has ${old}. Replace it with the new test ${name}?`)) {
    sayMask(`${name} was not put in the folder.`);
    return;
  }
  try {
    await putFile(name, bytes);
    sayMask(`The new test ${name} is in the folder; the load panel (F1) lists it when it is next shown.`);
  } catch (err) {
    sayMask(`${name} could not be put in the folder (${err.message}).`);
  }
}

export function setUpMask() {
  maskForm.addEventListener('submit', (e) => {
    e.preventDefault();
    designMask(false);
    focusScreen();
  });
  document.getElementById('mask-print').addEventListener('click', () => {
    const pages = designMask(false);
    if (pages !== null) printDrawing(pages);
    focusScreen();
  });
  document.getElementById('mask-download').addEventListener('click', () => {
    const pages = designMask(true);
    if (pages !== null) downloadDrawing(pages);
    focusScreen();
  });
  document.getElementById('mask-test').addEventListener('click', async () => {
    if (designMask(true) !== null) await putMaskTest();
    focusScreen();
  });
  maskForm.addEventListener('input', checkAgain);
  // Esc in a field of the form goes back to the program.
  maskForm.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape') return;
    e.preventDefault();
    focusScreen();
  });
  maskPanel.addEventListener('toggle', () => {
    if (maskPanel.open) maskForm.scrollIntoView({block: 'nearest'});
  });
}
