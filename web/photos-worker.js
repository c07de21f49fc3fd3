// A worker of the page's photo reader: a station's photograph decoded and
// cut to the reader's box, its pixels handed back whole.
import {boxPixels} from './pictures.js';

self.onmessage = async (e) => {
  const {id, bytes, box, width, height} = e.data;
  try {
    const out = await boxPixels(bytes, box, width, height);
    self.postMessage({id, ...out}, [out.pixels.buffer]);
  } catch (err) {
    self.postMessage({id, error: err.message});
  }
};
