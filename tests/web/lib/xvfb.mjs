// A private X server, for a Chromium with its window and the browser's own
// keyboard shortcuts, driven by xdotool as a user's keyboard would.
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import {tempDir} from './browser.mjs';

// Starts Xvfb; resolves to {display, stop()}.
export function startXvfb() {
  const dir = tempDir('velmar-xvfb-');
  const out = fs.openSync(path.join(dir, 'display'), 'w');
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                       {stdio: ['ignore', 'ignore', 'ignore', out]});
  return new Promise((resolve, reject) => {
    server.on('error', (e) => reject(new Error(`Xvfb did not start (${e.message}): scripts/setup.sh installs it`)));
    const started = Date.now();
    const poll = setInterval(() => {
      const text = fs.readFileSync(path.join(dir, 'display'), 'utf8').trim();
      if (text || Date.now() - started > 10000) clearInterval(poll);
      if (!text) {
        if (Date.now() - started > 10000) reject(new Error('Xvfb gave no display within 10 s'));
        return;
      }
      resolve({
        display: `:${text}`,
        stop: () => {
          server.kill();
        },
      });
    }, 50);
  });
}

// Presses keys (xdotool names) in the window that has the focus on `display`.
export function xdotoolKey(display, ...keys) {
  execFileSync('xdotool', ['key', '--delay', '30', ...keys], {env: {...process.env, DISPLAY: display}});
}

// Gives the keyboard focus to the visible window whose name matches.
export function focusWindow(display, name) {
  execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--name', name, 'windowfocus', '--sync'],
               {env: {...process.env, DISPLAY: display}, timeout: 10000});
}
