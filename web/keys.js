// The page's keys: buttons that press the program's keys, through the same
// path as the keyboard's.
import {pressKey} from './program.js';
import {focusScreen} from './screen.js';

export function setUpKeys() {
  for (const b of document.querySelectorAll('#keys button')) {
    b.addEventListener('mousedown', (e) => e.preventDefault());  // the canvas keeps the focus
    b.addEventListener('click', () => {
      pressKey(b.dataset.code, b.dataset.key, {});
      focusScreen();
    });
  }
}
