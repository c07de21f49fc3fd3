// The program's screen on the page: the canvas, which keeps the keyboard's
// focus, sized to the window.
export const canvas = document.getElementById('screen');

export function focusScreen() { canvas.focus(); }

// The screen's size: on a touch screen as wide as the page, or beside the
// keypad as large as the window allows (landscape); otherwise the largest
// whole number of device pixels per screen pixel at which the screen and
// the key bar fit the window (the rest of the page lies below the fold
// when there is no room), and never wider than the window.
export function fitCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const main = document.querySelector('main');
  const style = getComputedStyle(main);
  const padding = (side) => parseFloat(style[`padding${side}`]) || 0;
  const width = document.documentElement.clientWidth - padding('Left') - padding('Right');
  const height = window.innerHeight - padding('Top') - padding('Bottom');
  const gap = parseFloat(style.rowGap) || 0;
  let scale;  // device pixels per screen pixel
  if (style.flexDirection === 'row') {
    const w = width - document.getElementById('below').offsetWidth - gap;
    scale = Math.min(w / 640, height / 480) * ratio;
  } else if (document.body.classList.contains('touch')) {
    scale = width / 640 * ratio;
  } else {
    const h = height - document.getElementById('keys').offsetHeight - gap;
    const fit = Math.min(width * ratio / 640, h * ratio / 480);
    scale = width * ratio < 640 ? width * ratio / 640 : Math.max(1, Math.floor(fit));
  }
  canvas.style.width = `${640 * scale / ratio}px`;
  canvas.style.height = `${480 * scale / ratio}px`;
  // Made smaller than one device pixel per screen pixel, the screen is
  // smoothed rather than losing whole rows of its text.
  canvas.style.imageRendering = scale < 1 ? 'auto' : '';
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
