// Test files of random real mirrors: diameters from 50 mm to 10 m, focal
// ratios from f/2 to f/20, two to fifteen zones of either mask type, one to
// four sets of readings within a tenth of the radius of curvature, in either
// unit, with either light source.
const MaxZones = 15, FurtherSets = 3;

// A repeatable generator of numbers in [0, 1) (mulberry32).
export function generator(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// The text of a .vlm file of one random mirror.
export function randomMirror(random) {
  const uniform = (a, b) => a + (b - a) * random();
  const integer = (a, b) => a + Math.floor(random() * (b - a + 1));
  const unit = integer(0, 1), moving = integer(0, 1), mtype = integer(0, 1);
  const nmask = integer(2, MaxZones), nke = integer(1, 4);
  const diam = Math.exp(uniform(Math.log(50), Math.log(10000))) / (unit ? 25.4 : 1);
  const roc = 2 * uniform(2, 20) * diam, def = uniform(-3, 1);
  // Zone edges strictly increasing from the centre to the rim.
  const edges = [integer(0, 1) ? 0 : uniform(0.001, 0.2) * diam / 2];
  for (let z = 1; z <= nmask; z++) edges.push(edges[z - 1] + uniform(0.05, 1));
  const scale = (diam / 2 - edges[0]) / (edges[nmask] - edges[0]) * uniform(0.7, 1);
  const mask = [], readings = [];
  for (let z = 1; z <= MaxZones; z++) {
    if (z > nmask) {
      mask.push([0, 0]);
      readings.push([0, 0, 0, 0]);
      continue;
    }
    const inner = edges[0] + (edges[z - 1] - edges[0]) * scale, outer = edges[0] + (edges[z] - edges[0]) * scale;
    mask.push(mtype ? [inner, outer] : [(inner + outer) / 2, 0]);
    readings.push([0, 1, 2, 3].map((k) => (k < nke ? uniform(-0.1, 0.1) * roc : 0)));
  }
  const f = (x) => x.toFixed(6);
  const lines = [`${nmask} ${unit} ${moving}`, `${f(roc)} ${f(diam)} ${f(def)}`];
  for (let z = 0; z < MaxZones; z++) lines.push(`${f(mask[z][0])} ${f(mask[z][1])} ${f(readings[z][0])}`);
  lines.push(`${mtype} ${nke}`);
  for (let z = 0; z < MaxZones; z++) for (let k = 1; k <= FurtherSets; k++) lines.push(f(readings[z][k]));
  return lines.join('\n') + '\n';
}
