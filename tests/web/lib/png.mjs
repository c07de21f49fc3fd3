// Reads PNG pictures of 8-bit samples, not interlaced: RGB, palette (the
// shots of velmar-replay), grey or RGBA (a canvas's; the alpha left out).
import fs from 'node:fs';
import zlib from 'node:zlib';

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// {width, height, rgb}: the pixels as R, G, B bytes, row by row.
export function readPng(file) {
  const buf = Buffer.isBuffer(file) || file instanceof Uint8Array ? Buffer.from(file) : fs.readFileSync(file);
  if (buf.toString('latin1', 1, 4) !== 'PNG') throw new Error(`${file} is not a PNG`);
  let width = 0, height = 0, type = 2, palette = null;
  const data = [];
  for (let at = 8; at < buf.length;) {
    const length = buf.readUInt32BE(at), chunk = buf.toString('latin1', at + 4, at + 8);
    const body = buf.subarray(at + 8, at + 8 + length);
    if (chunk === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || ![0, 2, 3, 6].includes(type) || body[12] !== 0)
        throw new Error(`${file}: not an 8-bit RGB, RGBA, palette or grey PNG without interlace`);
    }
    if (chunk === 'PLTE') palette = body;
    if (chunk === 'IDAT') data.push(body);
    at += 12 + length;
  }
  if (type === 3 && !palette) throw new Error(`${file}: a palette PNG without its palette`);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const bpp = type === 2 ? 3 : type === 6 ? 4 : 1, stride = width * bpp, samples = new Uint8Array(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = y * stride, up = row - stride;
    if (filter > 4) throw new Error(`${file}: unknown filter ${filter}`);
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? samples[row + i - bpp] : 0;
      const b = y > 0 ? samples[up + i] : 0;
      let predictor = 0;
      if (filter === 1) predictor = a;
      else if (filter === 2) predictor = b;
      else if (filter === 3) predictor = (a + b) >> 1;
      else if (filter === 4) predictor = paeth(a, b, i >= bpp && y > 0 ? samples[up + i - bpp] : 0);
      samples[row + i] = (line[i] + predictor) & 255;
    }
  }
  if (type === 2) return {width, height, rgb: samples};
  const rgb = new Uint8Array(width * height * 3);
  for (let i = 0; i < width * height; i++)
    for (let c = 0; c < 3; c++)
      rgb[3 * i + c] = type === 3 ? palette[3 * samples[i] + c] : type === 6 ? samples[4 * i + c] : samples[i];
  return {width, height, rgb};
}
