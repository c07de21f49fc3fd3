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
const maskField = (id) => document.getElementById(`mask-${id}`);
// The fields in the order of web_mask_design's arguments, each with its
// option.  An optional field left empty is an option not given.
const MaskFields = [
  {id: 'diameter', option: '--diameter', required: true},
  {id: 'roc', option: '--roc', required: true},
  {id: 'unit', option: '--unit', required: true},
  {id: 'zones', option: '--zones'},
  {id: 'first-inner', option: '--first-inner'},
  {id: 'paper', option: '--paper', required: true},
];
const NameField = {id: 'name', option: '--test'};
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

// Marks the field of the option that a message names ("--zones must ...").
function markField(message) {
  const option = /^--[a-z-]+/.exec(message);
  const f = [...MaskFields, NameField].find((g) => option && g.option === option[0]);
  if (f) maskField(f.id).setAttribute('aria-invalid', 'true');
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
    return v === '' && !f.required ? null : v;
  };
  const texts = MaskFields.map(typed);
  texts.push(named ? maskField(NameField.id).value.trim() : null);
  if (!M.callC('web_mask_design', texts)) {
    const message = M.textAt(M.callC('web_mask_message', []));
    sayMask(message);
    markField(message);
    showDrawing(null);
    return null;
  }
  const count = M.callC('web_mask_pages', []);
  const pages = [];
  for (let k = 1; k <= count; k++) pages.push(M.textAt(M.callC('web_mask_page', [String(k)])));
  sayMask(count > 1 ? `The mask takes ${count} pages, joined at their marks; the first is shown.` : '');
  showDrawing(pages[0]);
  return pages;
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
    const message = M.textAt(M.callC('web_mask_message', []));
    sayMask(message);
    markField(message);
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
