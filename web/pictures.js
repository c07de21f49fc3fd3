// Photographs decoded by the browser, their stored values as they are (no
// colour management), turned as their EXIF orientation says, and cut to a
// box as 8-bit RGBA: on the page and in its workers (photos-worker.js).

// What a file's first bytes say it is: {type, grey} for a PNG or a JPEG
// (grey when it stores one channel), null for anything else.
export function pictureKind(bytes) {
  const b = bytes;
  if (b.length > 25 && b[0] === 0x89 && b[1] === 0x50 && b[2] === 0x4e && b[3] === 0x47)
    return {type: 'image/png', grey: b[25] === 0 || b[25] === 4};
  if (b.length > 3 && b[0] === 0xff && b[1] === 0xd8 && b[2] === 0xff) {
    // The frame header (SOF0..SOF15 but DHT, JPG, DAC) gives the components.
    for (let i = 2; i + 9 < b.length;) {
      if (b[i] !== 0xff) return {type: 'image/jpeg', grey: false};
      const marker = b[i + 1];
      if (marker === 0xff) { i++; continue; }
      if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc)
        return {type: 'image/jpeg', grey: b[i + 9] === 1};
      if (marker === 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker === 0x01) { i += 2; continue; }
      i += 2 + ((b[i + 2] << 8) | b[i + 3]);
    }
    return {type: 'image/jpeg', grey: false};
  }
  return null;
}

// A photograph decoded as shown (its EXIF orientation applied), its stored
// values as they are: {bitmap, grey}; an Error saying what is wrong.
export async function decoded(bytes) {
  const kind = pictureKind(bytes);
  if (!kind) throw new Error('not a PNG or JPEG image');
  try {
    const bitmap = await createImageBitmap(new Blob([bytes], {type: kind.type}),
      {colorSpaceConversion: 'none', premultiplyAlpha: 'none', imageOrientation: 'from-image'});
    return {bitmap, grey: kind.grey};
  } catch (e) {
    throw new Error(kind.type === 'image/png' ? 'damaged PNG' : 'damaged JPEG');
  }
}

// The RGBA bytes of `box` ({x0, y0, x1, y1}) of a decoded photograph.
export function pixelsOf(bitmap, box) {
  const w = box.x1 - box.x0, h = box.y1 - box.y0;
  const canvas = new OffscreenCanvas(w, h);
  const context = canvas.getContext('2d', {willReadFrequently: true, colorSpace: 'srgb'});
  context.imageSmoothingEnabled = false;
  context.drawImage(bitmap, -box.x0, -box.y0);
  return context.getImageData(0, 0, w, h, {colorSpace: 'srgb'}).data;
}

// The RGBA pixels of `box` of the photograph `bytes`, if it is `width` x
// `height` pixels as shown (none otherwise): {width, height, grey, pixels}.
export async function boxPixels(bytes, box, width, height) {
  const {bitmap, grey} = await decoded(bytes);
  try {
    const fits = bitmap.width === width && bitmap.height === height;
    return {width: bitmap.width, height: bitmap.height, grey, pixels: fits ? pixelsOf(bitmap, box) : new Uint8ClampedArray(0)};
  } finally {
    bitmap.close();
  }
}
