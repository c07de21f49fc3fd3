// The native program as the reference: velmar-replay runs the same keys in
// a folder of its own, and its shots and files are what the page must show
// and write.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import {NativeDir, SourceDir, tempDir} from './browser.mjs';

export const ExamplesDir = path.join(SourceDir, 'examples');
export const ExampleTests = fs.readdirSync(ExamplesDir).filter((n) => n.endsWith('.vlm')).sort();

// The palette as platform/graphics.cpp defines it, RGB to index: the 16
// colours, then the greys of the ramp that are not among them.
export const PaletteIndex = (() => {
  const text = fs.readFileSync(path.join(SourceDir, 'platform/graphics.cpp'), 'utf8');
  const m = /PcColours\[16\]\s*=\s*\{([^}]*)\}/.exec(text);
  const rgb = m ? m[1].match(/0x[0-9A-Fa-f]{6}/g) : null;
  if (!rgb || rgb.length !== 16) throw new Error('cannot read the palette of platform/graphics.cpp');
  const index = new Map(rgb.map((v, i) => [parseInt(v, 16), i]));
  const FirstGrey = 16, steps = 255 - FirstGrey;
  for (let k = 0; k <= steps; k++) {
    const v = Math.floor((k * 255 + Math.floor(steps / 2)) / steps);
    const c = v * 0x010101;
    if (!index.has(c)) index.set(c, FirstGrey + k);
  }
  return index;
})();

// A copy of the examples folder in which every file has the same time, as
// on the page's first visit: the load panel lists them by name.
export function exampleFolder() {
  const dir = tempDir('velmar-native-');
  const when = new Date('2001-04-06T12:00:00Z');
  for (const name of fs.readdirSync(ExamplesDir)) {
    if (!name.endsWith('.vlm') && name !== 'bessel.dat') continue;
    fs.copyFileSync(path.join(ExamplesDir, name), path.join(dir, name));
    fs.utimesSync(path.join(dir, name), when, when);
  }
  return dir;
}

// Runs `script` with velmar-replay in `dir`, shots in dir/shots; its
// output ("ended" or "waiting").  A script that goes on after the program
// has ended is an error of the test, and so is anything on the standard
// error stream but the lines that match `told` (say, where a recovery copy
// went).
export function replay(dir, script, told = null) {
  const replayTool = path.join(NativeDir, 'velmar-replay');
  if (!fs.existsSync(replayTool)) throw new Error(`${replayTool} is not built`);
  fs.mkdirSync(path.join(dir, 'shots'), {recursive: true});
  fs.writeFileSync(path.join(dir, 'keys.txt'), script);
  const run = spawnSync(replayTool, ['keys.txt', '--shots', 'shots'], {cwd: dir, encoding: 'utf8', timeout: 60000});
  const untold = run.stderr.split('\n').filter((line) => line !== '' && !(told && told.test(line)));
  if (run.status !== 0 || untold.length) throw new Error(`velmar-replay: status ${run.status}: ${run.stderr}`);
  return run.stdout.trim();
}

// The steps of a replay script: {key: NAME}, {text: "..."} or {shot: NAME}.
export function parseScript(script) {
  const steps = [];
  const tokens = script.replace(/#.*$/gm, '').match(/"[^"]*"|\S+/g) || [];
  for (let i = 0; i < tokens.length; i++) {
    const t = tokens[i];
    if (t === 'shot') steps.push({shot: tokens[++i]});
    else if (t.startsWith('"')) steps.push({text: t.slice(1, -1)});
    else steps.push({key: t});
  }
  return steps;
}

// The script with a shot after every key and every typed character but the
// last, which ends the program; returns {script, shots: [names]}.
export function shotAfterEveryKey(script) {
  const out = [], shots = [];
  const shoot = () => {
    const name = `s${String(shots.length).padStart(3, '0')}`;
    shots.push(name);
    out.push(`shot ${name}`);
  };
  for (const s of parseScript(script)) {
    if (s.key) {
      shoot();
      out.push(s.key);
    } else if (s.text !== undefined) {
      for (const c of s.text) {
        shoot();
        out.push(JSON.stringify(c));
      }
    }
  }
  return {script: out.join('\n') + '\n', shots};
}

// Runs `velmar ARGS` in `dir` without a display, as a user runs it from a
// shell; {status, stdout, stderr}.
export function velmar(dir, args) {
  const program = path.join(NativeDir, 'velmar');
  if (!fs.existsSync(program)) throw new Error(`${program} is not built`);
  const env = {...process.env};
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const run = spawnSync(program, args, {cwd: dir, env, encoding: 'utf8', timeout: 120000});
  return {status: run.status, stdout: run.stdout, stderr: run.stderr};
}

export function velmarMask(dir, args) { return velmar(dir, ['mask', ...args]); }
