// The page of the web edition: runs the program on the canvas, keeps its
// working folder in the browser's IndexedDB, imports and downloads the
// folder's files, and offers the page's test interface, window.velmar.
'use strict';
(() => {
  const FOLDER = '/velmar';                // the program's working folder
  // The program's own files (see web/web.cmake): the Bessel table, which
  // the program reads from its folder, where it is a link, and the example
  // tests.
  const TableName = 'bessel.dat';
  const TABLE = '/program/' + TableName;
  const EXAMPLES = '/program/examples';
  const LargestImport = 1 << 20;          // a test file is about 1 KB
  const NameLen = 80;                      // the program's name capacity, terminator included

  const canvas = document.getElementById('screen');
  const statusLine = document.getElementById('status');
  const storageLine = document.getElementById('storage');
  const folderList = document.getElementById('folder');
  const picker = document.getElementById('picker');

  let M = null;          // the program's module, once it runs
  let FS = null;         // its file system
  let started = false;   // the program has waited for a key
  let resolveReady;

  window.velmar = {
    ready: new Promise((resolve) => { resolveReady = resolve; }),
    waits: 0,
    ended: false,
    frame: () => (M ? M.shownFrame() : new Uint8Array(0)),
    files: () => (FS ? folderNames().sort() : []),
    readFile: (name) => (FS && folderNames().includes(name) ? FS.readFile(pathOf(name)) : null),
    writeFile: (name, bytes) => putFile(String(name), new Uint8Array(bytes)),
  };

  function say(text) { statusLine.textContent = text; }
  function sayStorage(text) { storageLine.textContent = text; }

  // ---- the store: one record per file, {bytes, mtime}, keyed by its name.

  const Store = {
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
    markExamplesLaid() { return this.request('state', 'readwrite', (s) => s.put(true, 'examples')); },
  };

  function storageFailed(err) {
    if (err && err.name === 'QuotaExceededError')
      sayStorage('The browser\'s storage for this page is full: new saves stay in this page ' +
                 'only until it closes. Download the files you want to keep.');
    else
      sayStorage('The browser refuses this page its storage: Velmar runs, but the folder lasts ' +
                 'only until the page closes. Download the files you want to keep.');
  }

  // Asks the browser to keep the storage; says so when it does not promise
  // to, once the store is open (`opened` settles then).
  async function askToKeepStorage(opened) {
    let kept = false;
    try { kept = Boolean(navigator.storage && await navigator.storage.persist()); } catch (e) { kept = false; }
    await opened;
    if (!kept && Store.db && !storageLine.textContent)
      sayStorage('The browser did not promise to keep this page\'s storage: it may clear the ' +
                 'folder when space runs low. Download the files you want to keep.');
  }

  // ---- the folder in the program's file system.

  function pathOf(name) { return FOLDER + '/' + name; }

  function folderNames() { return FS.readdir(FOLDER).filter((n) => n !== '.' && n !== '..'); }

  // The user's files: the ordinary files of the folder without the hidden
  // ones (a save in progress) and the program's own (linked) files.
  function userFiles() {
    return folderNames().filter((n) => n[0] !== '.' && FS.isFile(FS.lstat(pathOf(n)).mode));
  }

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  // Names that differ only in case are the same name, as the program finds
  // them (in ASCII).
  function folded(name) { return name.replace(/[A-Z]/g, (c) => c.toLowerCase()); }

  function sameNameIn(names, name) { return names.find((n) => folded(n) === folded(name)); }

  // What is wrong with a name for the folder, or null; the rules are the
  // program's for a typed name, and the program's own file keeps its name.
  function nameProblem(name) {
    if (name === '' || name[0] === '.' || /[/\\:\x00-\x1f\x7f]/.test(name))
      return `"${name}" is not a plain file name`;
    if (new TextEncoder().encode(name).length >= NameLen) return `the name ${name} is too long`;
    if (folded(name) === TableName) return `${TableName} is the program's own table`;
    return null;
  }

  // Writes a file of the folder with its time (ms), now when it has none.
  function writeLocal(name, bytes, mtime) {
    const when = Number.isFinite(mtime) ? mtime : Date.now();
    FS.writeFile(pathOf(name), bytes);
    FS.utime(pathOf(name), when, when);
  }

  // ---- keeping the folder: after each step of the program, the files that
  // changed go to the store whole, and another tab of the page hears of it.
  // Each file keeps the last write made in any tab; a file is removed from
  // the store only when it went from this tab's folder.

  const stored = new Map();   // name -> the bytes the store holds, as this tab knows
  let storing = Promise.resolve();
  const tabs = 'BroadcastChannel' in window ? new BroadcastChannel('velmar-folder') : null;

  function changesOfFolder() {
    const writes = [], removals = [];
    const present = new Set(userFiles());
    for (const name of present) {
      const bytes = FS.readFile(pathOf(name));
      if (sameBytes(stored.get(name), bytes)) continue;
      stored.set(name, bytes);
      writes.push({name, bytes, mtime: FS.stat(pathOf(name)).mtime.getTime()});
    }
    for (const name of stored.keys()) if (!present.has(name)) removals.push(name);
    for (const name of removals) stored.delete(name);
    return {writes, removals};
  }

  async function storeChanges({writes, removals}) {
    if (!Store.db) return;
    for (const w of writes) {
      try {
        await Store.put(w.name, {bytes: w.bytes, mtime: w.mtime});
        if (tabs) tabs.postMessage({changed: w.name});
      } catch (err) {
        if (stored.get(w.name) === w.bytes) stored.delete(w.name);  // tried again at the next step
        storageFailed(err);
      }
    }
    for (const name of removals) {
      try {
        await Store.remove(name);
        if (tabs) tabs.postMessage({changed: name});
      } catch (err) {
        storageFailed(err);
      }
    }
  }

  function keepFolder() {
    if (!FS) return storing;
    const changes = changesOfFolder();
    storing = storing.then(() => storeChanges(changes));
    return storing;
  }

  // Another tab stored or removed `name`: this folder takes that file too,
  // unless it has changed it since (its own write is then the last).
  async function takeFromOtherTab(name) {
    if (!FS) return;
    const before = stored.get(name);
    const record = await Store.get(name);
    const local = userFiles().includes(name) ? FS.readFile(pathOf(name)) : undefined;
    if (stored.get(name) !== before || (local && !sameBytes(local, before))) return;
    if (record === undefined) {
      if (local) FS.unlink(pathOf(name));
      stored.delete(name);
    } else if (record && record.bytes instanceof Uint8Array && !nameProblem(name)) {
      writeLocal(name, record.bytes, record.mtime);
      stored.set(name, record.bytes);
    }
    showFolder();
  }

  if (tabs) {
    tabs.onmessage = (e) => {
      const m = e.data || {};
      if (m.hello) tabs.postMessage({here: true});
      if (m.hello || m.here)
        say('Velmar is open in another tab too: both work on this folder, and each file ' +
            'keeps the last save made in either.');
      if (typeof m.changed === 'string' && Store.db) takeFromOtherTab(m.changed);
    };
    tabs.postMessage({hello: true});
  }

  // ---- files in and out.

  // Puts a file in the folder as an import does: a name that differs only in
  // case from a file there stands for that file, which it replaces.
  function putFile(name, bytes) {
    if (!FS) return Promise.reject(new Error('Velmar is not running yet'));
    const problem = nameProblem(name);
    if (problem) return Promise.reject(new Error(problem));
    const old = sameNameIn(userFiles(), name);
    if (old && old !== name) FS.unlink(pathOf(old));
    writeLocal(name, bytes, Date.now());
    showFolder();
    return keepFolder();
  }

  async function importFiles(files) {
    const done = [], refused = [];
    for (const file of files) {
      const name = file.name;
      const problem = !/\.vlm$/i.test(name) ? `${name} is not a test file (.vlm)`
        : file.size > LargestImport ? `${name} is too large for a test file` : nameProblem(name);
      if (problem) { refused.push(problem); continue; }
      const old = sameNameIn(userFiles(), name);
      if (old && !window.confirm(`The folder already has ${old}. Replace it with the imported ${name}?`)) {
        refused.push(`${name} was not imported`);
        continue;
      }
      try {
        await putFile(name, new Uint8Array(await file.arrayBuffer()));
        done.push(name);
      } catch (err) {
        refused.push(`${name} could not be read (${err.message})`);
      }
    }
    const parts = [];
    if (done.length) parts.push(`Imported ${done.join(', ')}; the load panel lists it when it is next shown.`);
    if (refused.length) parts.push(refused.join('; ') + '.');
    say(parts.join(' '));
    canvas.focus();
  }

  function exampleNames() { return FS.readdir(EXAMPLES).filter((n) => n !== '.' && n !== '..').sort(); }

  // The examples go into the folder together, at one time, so that the load
  // panel lists them by name.
  function layExamples(names) {
    const now = Date.now();
    for (const name of names) {
      const old = sameNameIn(userFiles(), name);
      if (old && old !== name) FS.unlink(pathOf(old));
      writeLocal(name, FS.readFile(EXAMPLES + '/' + name), now);
    }
  }

  async function putBackExamples() {
    const names = exampleNames();
    const changed = names.map((n) => sameNameIn(userFiles(), n))
      .filter((old, i) => old && !sameBytes(FS.readFile(pathOf(old)), FS.readFile(EXAMPLES + '/' + names[i])));
    if (changed.length && !window.confirm(`Put the example tests back? This replaces ${changed.join(', ')} ` +
                                          'with the example of that name.')) {
      canvas.focus();
      return;
    }
    layExamples(names);
    showFolder();
    await keepFolder();
    say('The example tests are in the folder.');
    canvas.focus();
  }

  // The browser saves `blob` as a download named `name`.
  function offer(name, blob) {
    const url = URL.createObjectURL(blob);
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function download(name) {
    if (!name || !folderNames().includes(name)) return;
    offer(name, new Blob([FS.readFile(pathOf(name))], {type: 'text/plain'}));
    canvas.focus();
  }

  function showFolder() {
    if (!FS) return;
    const names = folderNames().sort();
    const shown = Array.from(folderList.options, (o) => o.value);
    if (names.join('/') === shown.join('/')) return;
    const chosen = folderList.value;
    folderList.replaceChildren(...names.map((n) => new Option(n, n, false, n === chosen)));
  }

  // ---- the mask designer: the form's fields go to the program as the
  // options of `velmar mask` (app/web_mask.cpp), which gives the drawing,
  // the new test or the command line's message.

  const maskPanel = document.getElementById('mask');
  const maskForm = document.getElementById('mask-form');
  const maskMessage = document.getElementById('mask-message');
  const maskView = document.getElementById('mask-view');
  const printFrame = document.getElementById('mask-print-frame');
  const maskField = (id) => document.getElementById(`mask-${id}`);
  // The fields in the order of web_mask_design's arguments, each with its
  // option.  An optional field left empty is an option not given.
  const MaskFields = [
    {id: 'diameter', option: '--diameter', required: true},
    {id: 'roc', option: '--roc', required: true},
    {id: 'unit', option: '--unit', required: true},
    {id: 'zones', option: '--zones'},
    {id: 'first-inner', option: '--first-inner'},
  ];
  const NameField = {id: 'name', option: '--test'};
  // The printed page holds the drawing alone, at its own size, from the
  // paper's edge: the printer's margins are the only ones.
  const PrintStyle = '@page { margin: 0 } html, body { margin: 0 } svg { display: block }';

  function sayMask(text) { maskMessage.textContent = text; }

  function showDrawing(svg) {
    if (maskView.src) URL.revokeObjectURL(maskView.src);
    if (svg === null) {
      maskView.removeAttribute('src');
      maskView.hidden = true;
      return;
    }
    maskView.src = URL.createObjectURL(new Blob([svg], {type: 'image/svg+xml'}));
    maskView.hidden = false;
  }

  // Marks the field of the option that a message names ("--zones must ...").
  function markField(message) {
    const option = /^--[a-z-]+/.exec(message);
    const f = [...MaskFields, NameField].find((g) => option && g.option === option[0]);
    if (f) maskField(f.id).setAttribute('aria-invalid', 'true');
  }

  // Designs the mask of the form, the test name among the options when
  // `named`; shows and gives the drawing, or says what is wrong and gives
  // null.
  function designMask(named) {
    for (const f of [...MaskFields, NameField]) maskField(f.id).removeAttribute('aria-invalid');
    if (!FS) {
      sayMask('Velmar is not running yet.');
      return null;
    }
    const typed = (f) => {
      const v = maskField(f.id).value.trim();
      return v === '' && !f.required ? null : v;
    };
    const texts = MaskFields.map(typed);
    texts.push(named ? maskField(NameField.id).value.trim() : null);
    if (!M.callC('web_mask_design', texts)) {
      const message = M.textAt(M.callC('web_mask_message', []));
      sayMask(message);
      markField(message);
      showDrawing(null);
      return null;
    }
    const svg = M.textAt(M.callC('web_mask_svg', []));
    sayMask('');
    showDrawing(svg);
    return svg;
  }

  function printDrawing(svg) {
    printFrame.onload = () => {
      printFrame.onload = null;
      printFrame.contentWindow.print();
      canvas.focus();
    };
    printFrame.srcdoc = '<!doctype html><html><head><meta charset="utf-8"><title>Couder mask</title>' +
      `<style>${PrintStyle}</style></head><body>${svg}</body></html>`;
  }

  function downloadDrawing(svg) {
    const stem = maskField(NameField.id).value.trim().replace(/\.vlm$/i, '');
    offer(`${stem}.svg`, new Blob([svg], {type: 'image/svg+xml'}));
  }

  // The new test goes into the folder as an imported one does: a test of
  // that name, in any case, is replaced only if the user agrees.
  async function putMaskTest() {
    const text = M.textAt(M.callC('web_mask_test', []));
    if (!text) {
      const message = M.textAt(M.callC('web_mask_message', []));
      sayMask(message);
      markField(message);
      return;
    }
    const name = M.textAt(M.callC('web_mask_test_name', []));
    const bytes = new TextEncoder().encode(text);
    const old = sameNameIn(userFiles(), name);
    if (old && !window.confirm(`The folder already has ${old}. Replace it with the new test ${name}?`)) {
      sayMask(`${name} was not put in the folder.`);
      return;
    }
    try {
      await putFile(name, bytes);
      sayMask(`The new test ${name} is in the folder; the load panel (F1) lists it when it is next shown.`);
    } catch (err) {
      sayMask(`${name} could not be put in the folder (${err.message}).`);
    }
  }

  maskForm.addEventListener('submit', (e) => {
    e.preventDefault();
    designMask(false);
    canvas.focus();
  });
  document.getElementById('mask-print').addEventListener('click', () => {
    const svg = designMask(false);
    if (svg !== null) printDrawing(svg);
    canvas.focus();
  });
  document.getElementById('mask-download').addEventListener('click', () => {
    const svg = designMask(true);
    if (svg !== null) downloadDrawing(svg);
    canvas.focus();
  });
  document.getElementById('mask-test').addEventListener('click', async () => {
    if (designMask(true) !== null) await putMaskTest();
    canvas.focus();
  });
  // Esc in a field of the form goes back to the program.
  maskForm.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape') return;
    e.preventDefault();
    canvas.focus();
  });
  maskPanel.addEventListener('toggle', () => {
    if (maskPanel.open) maskForm.scrollIntoView({block: 'nearest'});
  });

  // ---- the program.

  // The folder as the store left it; on the first visit, with the examples.
  function layFolder(saved) {
    FS.mkdir(FOLDER);
    for (const f of saved || []) {
      if (typeof f.name !== 'string' || nameProblem(f.name) || !(f.bytes instanceof Uint8Array)) continue;
      writeLocal(f.name, f.bytes, f.mtime);
      stored.set(f.name, f.bytes);
    }
    if (!Store.examplesLaid) layExamples(exampleNames());
    FS.symlink(TABLE, pathOf(TableName));
  }

  // A wait is counted once the files the program wrote before it are
  // stored: a page reloaded then finds them.
  function onWait() {
    // The latest wait, for profilers and the project's browser benchmark.
    performance.clearMarks('velmar-wait');
    performance.mark('velmar-wait');
    const first = !started;
    started = true;
    keepFolder().then(() => {
      velmar.waits++;
      if (first) {
        if (statusLine.textContent.startsWith('Loading')) say('');
        resolveReady();
      }
    });
    if (first && Store.db && !Store.examplesLaid) {
      storing.then(() => {
        if (exampleNames().every((n) => stored.has(n))) return Store.markExamplesLaid();
      }).catch(storageFailed);
    }
    showFolder();
  }

  function onEnd() {
    keepFolder().then(() => { velmar.ended = true; });
    showFolder();
    say('Velmar has ended; your files are kept in this browser. Reload the page to start again.');
  }

  async function start() {
    let saved = null;
    const folderRead = Store.open()
      .then(() => Store.readAll())
      .then((files) => { saved = files; })
      .catch((err) => { Store.db = null; storageFailed(err); });
    askToKeepStorage(folderRead);
    if (typeof WebAssembly !== 'object') {
      say('This browser cannot run Velmar: it needs WebAssembly.');
      return;
    }
    if (typeof createVelmar !== 'function') {
      say('The program (velmar.js) could not be loaded: reload the page.');
      return;
    }
    createVelmar({
      canvas,
      arguments: [FOLDER],
      preRun: [(module) => {
        M = module;
        module.addRunDependency('folder');
        folderRead.then(() => module.removeRunDependency('folder'));
      }],
      onRuntimeInitialized() {
        FS = M.FS;
        layFolder(saved);
      },
      onWait,
      onEnd,
      print: (line) => console.log(line),
      printErr: (line) => { console.error(line); say(line); },
      onAbort: (what) => say(`Velmar stopped (${what}). Your stored files are kept: reload the page.`),
    });
  }

  // ---- the page around the canvas.

  // The largest whole number of device pixels per screen pixel at which the
  // screen and the controls below it fit the window.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    // The mask form, once opened, lies below the fold.
    const folded = maskPanel.open ? maskPanel.offsetHeight - maskPanel.querySelector('summary').offsetHeight : 0;
    const below = document.getElementById('below').offsetHeight - folded + 32;
    const w = document.documentElement.clientWidth - 16, h = window.innerHeight - below;
    const scale = Math.max(1, Math.floor(Math.min(w * ratio / 640, h * ratio / 480)));
    canvas.style.width = `${640 * scale / ratio}px`;
    canvas.style.height = `${480 * scale / ratio}px`;
  }

  function watchPixelRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`)
      .addEventListener('change', () => { fitCanvas(); watchPixelRatio(); }, {once: true});
  }

  for (const b of document.querySelectorAll('#keys button')) {
    b.addEventListener('mousedown', (e) => e.preventDefault());  // the canvas keeps the focus
    b.addEventListener('click', () => {
      if (M) M.pressKey(b.dataset.code, b.dataset.key, {});
      canvas.focus();
    });
  }
  document.getElementById('import').addEventListener('click', () => picker.click());
  picker.addEventListener('change', () => {
    importFiles(Array.from(picker.files));
    picker.value = '';
  });
  document.getElementById('download').addEventListener('click', () => download(folderList.value));
  document.getElementById('examples').addEventListener('click', () => { if (FS) putBackExamples(); });
  folderList.addEventListener('change', () => canvas.focus());
  document.addEventListener('click', (e) => {
    if (!e.target.closest('button, select, input, label')) canvas.focus();
  });

  document.addEventListener('dragover', (e) => {
    e.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', (e) => {
    if (!e.relatedTarget) document.body.classList.remove('dragging');
  });
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    document.body.classList.remove('dragging');
    if (FS && e.dataTransfer) importFiles(Array.from(e.dataTransfer.files));
  });

  // A test typed in and not yet saved lives only in the program: the
  // browser asks before the page goes.
  window.addEventListener('beforeunload', (e) => {
    if (M && M.hasUnsavedChanges()) {
      e.preventDefault();
      e.returnValue = '';
    }
  });
  window.addEventListener('resize', fitCanvas);
  fitCanvas();
  watchPixelRatio();
  canvas.focus();
  start();
})();
