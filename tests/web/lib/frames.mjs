// The page's frame against a shot of velmar-replay.
import assert from 'node:assert/strict';

import {canvasRgb, frame, hash, shownHashes} from './browser.mjs';
import {PaletteIndex} from './native.mjs';

// The canvas shows the shot's pixels and frame() holds its palette indices.
export async function sameFrame(page, want, what) {
  const wantRgb = new Uint32Array(640 * 480), wantIndices = new Uint8Array(640 * 480);
  for (let i = 0; i < wantRgb.length; i++) {
    wantRgb[i] = (want.rgb[3 * i] << 16) | (want.rgb[3 * i + 1] << 8) | want.rgb[3 * i + 2];
    wantIndices[i] = PaletteIndex.get(wantRgb[i]) ?? 255;
  }
  const hashes = await shownHashes(page);
  if (hashes.canvas === hash(wantRgb) && hashes.indices === hash(wantIndices)) return;
  const rgb = await canvasRgb(page), indices = await frame(page);
  assert.equal(indices.length, 640 * 480, `${what}: frame() holds 640 x 480 indices`);
  let differ = 0, first = -1;
  for (let i = 0; i < 640 * 480; i++) {
    const r = want.rgb[3 * i], g = want.rgb[3 * i + 1], b = want.rgb[3 * i + 2];
    const index = wantIndices[i];
    if (rgb[3 * i] !== r || rgb[3 * i + 1] !== g || rgb[3 * i + 2] !== b || indices[i] !== index) {
      differ++;
      if (first < 0) first = i;
    }
  }
  const x = first % 640, y = Math.floor(first / 640);
  assert.equal(differ, 0, `${what}: ${differ} pixels differ, the first at (${x}, ${y}): ` +
    `want rgb ${want.rgb.slice(3 * first, 3 * first + 3)}, the canvas shows ${rgb.slice(3 * first, 3 * first + 3)}, ` +
    `frame() holds ${indices[first]}`);
}
