// The page's two message lines below the screen: what the page did last,
// and the state of the browser's storage.
const statusLine = document.getElementById('status');
const storageLine = document.getElementById('storage');

export function say(text) { statusLine.textContent = text; }
export function said() { return statusLine.textContent; }

export function sayStorage(text) { storageLine.textContent = text; }
export function saidStorage() { return storageLine.textContent; }

// A passing notice: on the status line for a few seconds, unless something
// else is said meanwhile.
const NoticeTime = 5000;  // ms

export function sayForAWhile(text) {
  say(text);
  setTimeout(() => { if (said() === text) say(''); }, NoticeTime);
}

// The time of `ms` as the page names it: "10:42" today, "2026-12-30 10:42"
// on another day.
export function clock(ms) {
  const t = new Date(ms), now = new Date(Date.now());
  const two = (n) => String(n).padStart(2, '0');
  const time = `${two(t.getHours())}:${two(t.getMinutes())}`;
  if (t.toDateString() === now.toDateString()) return time;
  return `${t.getFullYear()}-${two(t.getMonth() + 1)}-${two(t.getDate())} ${time}`;
}
