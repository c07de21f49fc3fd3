// The page's keys: the key bar under the screen and, on a touch screen, the
// keypad in its place.  Their buttons press the program's keys through the
// same path as the keyboard's.  The keypad's Keyboard button opens the
// device's own keyboard for names; what is typed there goes to the program.
import {pressKey} from './program.js';
import {focusScreen} from './screen.js';

// The keypad, row by row: each key's label, or [label, KeyboardEvent.code,
// KeyboardEvent.key, more]; a label that is not the key's name (an arrow)
// comes with the name.  An Alt key is pressed with Alt held.
const Named = (label, name, code) => ({label, name, code, key: code});
const Alt = (letter, title) => ({label: `Alt+${letter}`, code: `Key${letter}`, key: letter.toLowerCase(), alt: true, title});
const Digit = (d) => ({label: d, code: `Digit${d}`, key: d});
const Fn = (n) => ({label: `F${n}`, code: `F${n}`, key: `F${n}`});
const KeypadRows = [
  [1, 2, 3, 4, 5, 6].map(Fn),
  [7, 8, 9, 10, 11, 12].map(Fn),
  [Named('Esc', 'Esc', 'Escape'), Alt('V', 'Simulated views'), Alt('P', 'Photo readings'),
   Alt('C', 'Readings against the conic'), Alt('M', 'Mask designer'), Named('Tab', 'Tab', 'Tab')],
  [Digit('7'), Digit('8'), Digit('9'), Named('PgUp', 'PgUp', 'PageUp'), Named('\u2191', 'Up', 'ArrowUp'),
   Named('PgDn', 'PgDn', 'PageDown')],
  [Digit('4'), Digit('5'), Digit('6'), Named('\u2190', 'Left', 'ArrowLeft'), Named('\u2193', 'Down', 'ArrowDown'),
   Named('\u2192', 'Right', 'ArrowRight')],
  [Digit('1'), Digit('2'), Digit('3'), {label: '-', code: 'Minus', key: '-'}, {label: '.', code: 'Period', key: '.'},
   Named('\u232b', 'Backspace', 'Backspace')],
  [Digit('0'), {label: 'Space', code: 'Space', key: ' ', wide: true}, {label: 'abc', name: 'Keyboard', typing: true},
   {...Named('Enter', 'Enter', 'Enter'), wide: true}],
];

const keyBar = document.getElementById('keys');
const keypad = document.getElementById('keypad');
const typing = document.getElementById('typing');

// A key held on the keypad repeats, as a keyboard's does.
const RepeatDelay = 500, RepeatEvery = 100;  // ms

function press(key) { pressKey(key.code, key.key, {altKey: Boolean(key.alt)}); }

// After a button, the keys go where they went before it: to the screen, or
// to the device's keyboard while it is open.
function backToKeys() { if (document.activeElement !== typing) focusScreen(); }

function keyButton(key) {
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = key.label;
  if (key.name && key.name !== key.label) b.setAttribute('aria-label', key.name);
  if (key.title) b.title = key.title;
  if (key.wide) b.classList.add('wide');
  b.addEventListener('mousedown', (e) => e.preventDefault());  // the focus stays
  if (key.typing) {
    b.addEventListener('click', () => {
      if (document.activeElement === typing) focusScreen();
      else typing.focus();
    });
    return b;
  }
  let repeat = null, repeated = false;
  const stop = () => { clearTimeout(repeat); clearInterval(repeat); repeat = null; };
  b.addEventListener('pointerdown', (e) => {
    if (e.pointerType !== 'touch') return;
    repeated = false;
    repeat = setTimeout(() => {
      repeated = true;
      press(key);
      repeat = setInterval(() => press(key), RepeatEvery);
    }, RepeatDelay);
  });
  for (const end of ['pointerup', 'pointercancel', 'pointerleave']) b.addEventListener(end, stop);
  b.addEventListener('click', () => {
    if (!repeated) press(key);
    repeated = false;
    backToKeys();
  });
  return b;
}

// What the device's keyboard types goes to the program: keys that name
// themselves as they are pressed, and otherwise the text that arrives (the
// keyboards of phones report most keys only as text).
function relayTyping() {
  typing.addEventListener('keydown', (e) => {
    if (e.isComposing || e.key === 'Unidentified' || e.key === 'Process' || e.ctrlKey || e.metaKey) return;
    e.preventDefault();
    pressKey(e.code, e.key, e);
  });
  typing.addEventListener('input', (e) => {
    if (e.isComposing) return;
    if (e.inputType === 'deleteContentBackward') pressKey('Backspace', 'Backspace');
    else if (e.inputType === 'insertLineBreak') pressKey('Enter', 'Enter');
    else for (const c of e.data || '') pressKey('', c);
    typing.value = '';
  });
  typing.addEventListener('compositionend', (e) => {
    for (const c of e.data || '') pressKey('', c);
    typing.value = '';
  });
}

// A touch screen gets the keypad: a primary pointer that is a finger, or
// the first touch on the page.
function useKeypad() {
  document.body.classList.add('touch');
  keypad.hidden = false;
  keyBar.hidden = true;
  window.dispatchEvent(new Event('resize'));
}

export function setUpKeys() {
  for (const b of keyBar.querySelectorAll('button')) {
    b.addEventListener('mousedown', (e) => e.preventDefault());  // the canvas keeps the focus
    b.addEventListener('click', () => {
      pressKey(b.dataset.code, b.dataset.key, {});
      focusScreen();
    });
  }
  keypad.replaceChildren(...KeypadRows.flat().map(keyButton));
  relayTyping();
  const coarse = matchMedia('(pointer: coarse)');
  if (coarse.matches) useKeypad();
  else document.addEventListener('touchstart', useKeypad, {once: true, passive: true});
}
