// The browser's keeping of the folder: one IndexedDB record per file,
// {bytes, mtime}, keyed by its name, and the page's own state.
import {sameBytes} from './folder.js';
import {saidStorage, sayStorage} from './status.js';

export const Store = {
  db: null,            // null: the folder lives in memory only
  examplesLaid: false, // the first visit's examples went into the store

  open() {
    return new Promise((resolve, reject) => {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      const req = indexedDB.open('velmar', 1);
      req.onupgradeneeded = () => {
        req.result.createObjectStore('files');
        req.result.createObjectStore('state');
      };
      req.onsuccess = () => { this.db = req.result; resolve(); };
      req.onerror = () => reject(req.error);
      req.onblocked = () => reject(new Error('blocked'));
    });
  },

  // One request in a transaction of its own, committed at once: a page
  // closed right after a save still leaves the write to the browser.
  request(storeName, mode, act) {
    return new Promise((resolve, reject) => {
      const tx = this.db.transaction(storeName, mode);
      const req = act(tx.objectStore(storeName));
      tx.oncomplete = () => resolve(req.result);
      tx.onabort = tx.onerror = () => reject(tx.error || req.error);
      if (tx.commit) tx.commit();
    });
  },

  // Every file as {name, bytes, mtime}, read in one transaction: another
  // tab's write lands before or after, never between two files.
  readAll() {
    return new Promise((resolve, reject) => {
      const tx = this.db.transaction(['files', 'state'], 'readonly');
      const files = [];
      tx.objectStore('files').openCursor().onsuccess = (e) => {
        const cursor = e.target.result;
        if (!cursor) return;
        files.push({name: cursor.key, ...cursor.value});
        cursor.continue();
      };
      const laid = tx.objectStore('state').get('examples');
      tx.oncomplete = () => {
        this.examplesLaid = Boolean(laid.result);
        resolve(files);
      };
      tx.onabort = tx.onerror = () => reject(tx.error);
    });
  },

  get(name) { return this.request('files', 'readonly', (s) => s.get(name)); },
  put(name, record) { return this.request('files', 'readwrite', (s) => s.put(record, name)); },
  remove(name) { return this.request('files', 'readwrite', (s) => s.delete(name)); },

  // Puts the record unless the store holds other bytes under the name than
  // `expected` (undefined: than the record's own), in one transaction: no
  // other tab's write comes between.  Gives null when it was put, otherwise
  // the record there.
  putUnless(name, record, expected = record.bytes) {
    return new Promise((resolve, reject) => {
      const tx = this.db.transaction('files', 'readwrite');
      const files = tx.objectStore('files');
      let there = null;
      const get = files.get(name);
      get.onsuccess = () => {
        const r = get.result;
        const other = r && r.bytes instanceof Uint8Array && !sameBytes(r.bytes, expected) && !sameBytes(r.bytes, record.bytes);
        if (other) there = r;
        else files.put(record, name);
      };
      tx.oncomplete = () => resolve(there);
      tx.onabort = tx.onerror = () => reject(tx.error);
    });
  },
  markExamplesLaid() { return this.request('state', 'readwrite', (s) => s.put(true, 'examples')); },
};

export function storageFailed(err) {
  if (err && err.name === 'QuotaExceededError')
    sayStorage('The browser\'s storage for this page is full: new saves stay in this page ' +
               'only until it closes. Download the files you want to keep.');
  else
    sayStorage('The browser refuses this page its storage: Velmar runs, but the folder lasts ' +
               'only until the page closes. Download the files you want to keep.');
}

// Asks the browser to keep the storage; says so when it does not promise
// to, once the store is open (`opened` settles then).
export async function askToKeepStorage(opened) {
  let kept = false;
  try { kept = Boolean(navigator.storage && await navigator.storage.persist()); } catch (e) { kept = false; }
  await opened;
  if (!kept && Store.db && !saidStorage())
    sayStorage('The browser did not promise to keep this page\'s storage: it may clear the ' +
               'folder when space runs low. Download the files you want to keep.');
}
