// The program's screen on the page: the canvas, which keeps the keyboard's
// focus, sized to the window.
export const canvas = document.getElementById('screen');

export function focusScreen() { canvas.focus(); }

// The page's folds below the screen (the mask designer, ...), once opened,
// lie below the fold of the window: they do not shrink the screen.
function foldedHeight(below) {
  let h = 0;
  for (const fold of below.querySelectorAll('details[open]'))
    h += fold.offsetHeight - fold.querySelector('summary').offsetHeight;
  return h;
}

// The largest whole number of device pixels per screen pixel at which the
// screen and the controls below it fit the window.
export function fitCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const below = document.getElementById('below');
  const belowHeight = below.offsetHeight - foldedHeight(below) + 32;
  const w = document.documentElement.clientWidth - 16, h = window.innerHeight - belowHeight;
  const scale = Math.max(1, Math.floor(Math.min(w * ratio / 640, h * ratio / 480)));
  canvas.style.width = `${640 * scale / ratio}px`;
  canvas.style.height = `${480 * scale / ratio}px`;
}

function watchPixelRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`)
    .addEventListener('change', () => { fitCanvas(); watchPixelRatio(); }, {once: true});
}

export function keepCanvasFitted() {
  window.addEventListener('resize', fitCanvas);
  fitCanvas();
  watchPixelRatio();
}
