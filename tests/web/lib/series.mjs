// Series of photographs for the photo reader, made by the native program's
// simulated views, and the page's reader driven as scripts drive it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import {tempDir} from './browser.mjs';
import {ExamplesDir, velmar} from './native.mjs';

// The series of an example test made natively (`velmar simulate TEST
// --series` with `args`), in a folder of its own beside the test: {dir,
// files: [{name, bytes}], json: what `velmar photos --json` reads of it,
// out: the test that its -o OUT.vlm --set 2 writes}.
export function nativeSeries(test, args = []) {
  const dir = tempDir('velmar-series-');
  fs.copyFileSync(path.join(ExamplesDir, test), path.join(dir, test));
  const made = velmar(dir, ['simulate', test, '--series', 'series', ...args]);
  assert.equal(made.status, 0, `velmar simulate ${test} --series: ${made.stderr}`);
  const folder = path.join(dir, 'series');
  return {dir: folder, files: seriesIn(folder), ...nativeReading(folder, path.join(dir, test))};
}

// The files of a series' folder, by name.
export function seriesIn(folder) {
  return fs.readdirSync(folder).sort().map((name) => ({name, bytes: fs.readFileSync(path.join(folder, name))}));
}

// What `velmar photos FOLDER --test TEST --json -o OUT --set 2` reads and writes.
export function nativeReading(folder, test) {
  const dir = tempDir('velmar-reading-');
  const name = path.basename(test);
  fs.copyFileSync(test, path.join(dir, name));
  const read = velmar(dir, ['photos', folder, '--test', name, '--json', '-o', 'out.vlm', '--set', '2']);
  assert.equal(read.status, 0, `velmar photos ${folder} --test ${name}: ${read.stderr}`);
  return {json: JSON.parse(read.stdout), out: fs.readFileSync(path.join(dir, 'out.vlm'))};
}

// velmar.readPhotos of the page with `files`: {json} or {error}.
export function readPhotos(page, files, options) {
  return page.evaluate(async (list, o) => {
    const bytes = (b64) => Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    try {
      return {json: await window.velmar.readPhotos({files: list.map((f) => ({name: f.name, bytes: bytes(f.b64)})), ...o})};
    } catch (e) {
      return {error: e.message};
    }
  }, files.map((f) => ({name: f.name, b64: Buffer.from(f.bytes).toString('base64')})), options);
}

// Two readings of a series agree: the same zones and statuses, the same
// disc (within `disc` pixels) and the numbers within `within` of the
// test's unit; read from the same pixels, the same stations too.
export function sameReading(got, want, what, {within = 1e-6, disc = 1e-6} = {}) {
  assert.equal(got.unit, want.unit, `${what}: the unit`);
  assert.equal(got.card, want.card, `${what}: through a card or not`);
  assert.equal(got.zones.length, want.zones.length, `${what}: the zones`);
  for (const [i, z] of want.zones.entries()) {
    const g = got.zones[i];
    for (const k of ['zone', 'status']) assert.equal(g[k], z[k], `${what}: zone ${z.zone}'s ${k}`);
    if (within <= 1e-6) assert.equal(g.stations, z.stations, `${what}: zone ${z.zone}'s stations`);
    for (const k of ['radius', 'reading', 'sigma'])
      assert.ok(Math.abs(g[k] - z[k]) <= within, `${what}: zone ${z.zone}'s ${k} is ${g[k]}, not ${z[k]} within ${within}`);
  }
  for (const k of ['x', 'y', 'radius'])
    assert.ok(Math.abs(got.disc[k] - want.disc[k]) <= disc, `${what}: the disc's ${k} is ${got.disc[k]}, not ${want.disc[k]} within ${disc}`);
}
