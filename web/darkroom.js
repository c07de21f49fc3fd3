// The dark-room colours, for a tester whose eyes are adapted to the dark:
// red on black for the page's own controls and, when asked, for the screen
// too.  The choice is kept in this browser; the page's head applies it
// before anything is drawn (index.html).
import {program} from './program.js';
import {focusScreen} from './screen.js';

const Setting = 'velmar-darkroom';   // 'page', 'screen', or none: the usual colours
const toggle = document.getElementById('darkroom');
const redScreen = document.getElementById('red-screen');

function read() {
  try { return localStorage.getItem(Setting) || ''; } catch (e) { return ''; }
}

function keep(value) {
  try {
    if (value) localStorage.setItem(Setting, value);
    else localStorage.removeItem(Setting);
  } catch (e) { /* the choice lasts for this page only */ }
}

// True when the program's screen is to be drawn in red.
export function screenInRed() { return read() === 'screen'; }

function show(value) {
  document.documentElement.classList.toggle('darkroom', value !== '');
  toggle.setAttribute('aria-pressed', String(value !== ''));
  redScreen.checked = value === 'screen';
  const M = program.module;
  if (M && M._web_red_screen) M._web_red_screen(value === 'screen' ? 1 : 0);
}

function choose(value) {
  keep(value);
  show(value);
}

export function setUpDarkRoom() {
  show(read());
  toggle.addEventListener('mousedown', (e) => e.preventDefault());
  toggle.addEventListener('click', () => {
    choose(read() ? '' : 'page');
    focusScreen();
  });
  redScreen.addEventListener('change', () => {
    choose(redScreen.checked ? 'screen' : 'page');
    focusScreen();
  });
}
