// The replay scripts' keys as real key presses in the browser.
import {waitAfter, waits} from './browser.mjs';
import {parseScript} from './native.mjs';

const Names = {
  Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', PgUp: 'PageUp',
  PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete', Esc: 'Escape', Enter: 'Enter', Tab: 'Tab',
  Space: 'Space', Backspace: 'Backspace', Home: 'Home', End: 'End',
};
const Modifiers = {S: 'Shift', C: 'Control', A: 'Alt'};

// The puppeteer key and the modifier held for a replay key name ("F1",
// "S-F1", "C-Left", "Enter", "A-v", ...).
export function browserKey(name) {
  const m = /^([SCA])-(.+)$/.exec(name);
  const key = m ? m[2] : name;
  const pressed = /^F([1-9]|1[0-2])$/.test(key) ? key : /^[a-z]$/.test(key) ? key : Names[key];
  if (!pressed) throw new Error(`no browser key for ${name}`);
  return {key: pressed, modifier: m ? Modifiers[m[1]] : null};
}

// Presses a replay key name in the page as the user would.
export async function pressKey(page, name) {
  const {key, modifier} = browserKey(name);
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  if (modifier) await page.keyboard.up(modifier);
}

// Clicks the key's button on the page's key bar; false when it has none.
export async function clickKey(page, name) {
  const {key, modifier} = browserKey(name);
  const button = modifier ? null : await page.$(`#keys button[data-code="${key}"]`);
  if (!button) return false;
  await button.click();
  return true;
}

// Presses the key (or types the character) and waits until the program
// waits again.  With `bar`, a key of the key bar is clicked there.
export async function stepAndWait(page, step, bar = false) {
  const before = await waits(page);
  if (step.key) {
    if (!bar || !await clickKey(page, step.key)) await pressKey(page, step.key);
  } else {
    await page.keyboard.type(step.text);
  }
  await waitAfter(page, before);
}

// Presses the keys of a replay script (shots left out), each once the
// program waits.
export async function pressAll(page, script) {
  for (const step of parseScript(script)) if (!step.shot) await stepAndWait(page, step);
}
