// The page's two message lines below the screen: what the page did last,
// and the state of the browser's storage.
const statusLine = document.getElementById('status');
const storageLine = document.getElementById('storage');

export function say(text) { statusLine.textContent = text; }
export function said() { return statusLine.textContent; }

export function sayStorage(text) { storageLine.textContent = text; }
export function saidStorage() { return storageLine.textContent; }
