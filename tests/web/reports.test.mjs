// The reports (F8) of the page are the native program's, byte for byte: for
// every example and for generated tests of real mirrors, the page and
// velmar-replay load the test by name and write its report.  A name is typed
// in at most eight characters, so each test goes into the folder under a
// short name.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, it} from 'node:test';

import {editionInBrowser, openPage, readFile, writeFile} from './lib/browser.mjs';
import {stepAndWait} from './lib/keys.mjs';
import {generator, randomMirror} from './lib/mirrors.mjs';
import {exampleFolder, ExamplesDir, ExampleTests, parseScript, replay} from './lib/native.mjs';

const Generated = 200, Batches = 4;

// Loads each test by name, writes its report and goes back to the load panel.
function reportScript(names) {
  const keys = ['Space'];
  for (const name of names) keys.push('Up', JSON.stringify(name.replace(/\.vlm$/, '')), 'Enter', 'F8', 'F1');
  keys.push('Esc');
  return keys.join(' ') + '\n';
}

describe('reports of the page and of velmar-replay', {concurrency: true}, () => {
  const edition = editionInBrowser();
  const random = generator(2026);
  const generated = Array.from({length: Generated}, (_, i) => ({
    name: `gen${String(i).padStart(2, '0')}.vlm`,
    text: randomMirror(random),
  }));
  const examples = ExampleTests.map((name, i) => ({
    name: `ex${i}.vlm`,
    text: fs.readFileSync(path.join(ExamplesDir, name), 'latin1'),
  }));
  const tests = [...examples, ...generated];

  for (let b = 0; b < Batches; b++) {
    const batch = tests.filter((_, i) => i % Batches === b);
    it(`batch ${b + 1}: ${batch[0].name} and ${batch.length - 1} more`, async () => {
      const dir = exampleFolder();
      for (const t of batch) fs.writeFileSync(path.join(dir, t.name), t.text);
      const script = reportScript(batch.map((t) => t.name));
      assert.equal(replay(dir, script), 'ended');
      const context = await edition.browser.createBrowserContext();
      const page = await openPage(context, edition.server.url);
      for (const t of batch) await writeFile(page, t.name, Buffer.from(t.text, 'latin1'));
      for (const step of parseScript(script)) await stepAndWait(page, step);
      const differ = [];
      for (const t of batch) {
        const report = t.name.replace(/\.vlm$/, '.res');
        const want = fs.readFileSync(path.join(dir, report), 'latin1');
        const got = (await readFile(page, report))?.toString('latin1');
        if (got !== want) differ.push(`${report}: ${firstDifference(want, got)}`);
      }
      assert.deepEqual(differ, [], 'reports that differ from the native ones');
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  }
});

function firstDifference(want, got) {
  if (got === undefined) return 'not written';
  const a = want.split('\n'), b = got.split('\n');
  for (let i = 0; i < Math.max(a.length, b.length); i++)
    if (a[i] !== b[i]) return `line ${i + 1}: want "${a[i]}", got "${b[i]}"`;
  return 'differs';
}
