// The page side of the browser backend (backend_web.cpp): the frame on the
// canvas Module.canvas, the page's key presses and the mouse on the canvas
// handed to the program, and the program's wait for a key, which the next
// event that gives it bytes ends.
//
// The page gives the program Module.redScreen: true to show the screen in
// the dark-room colours from the start (Module._web_red_screen switches).
//
// The page sees the program through Module:
//   onWait()                 called each time the program shows a frame and waits;
//   onEnd()                  called once the program has ended;
//   pressKey(code, key, mods) hands a key press to the program as a keydown
//                            would (mods: {shiftKey, ctrlKey, altKey, metaKey});
//                            true when it gave the program bytes;
//   shownFrame()             the palette indices of the frame shown at the last wait;
//   hasUnsavedChanges()      true while the program holds a test changed since its file;
//   callC(name, args)        calls the program's exported C function `name` with
//                            text arguments (null for a null pointer) or numbers
//                            and gives its result, a number;
//   textAt(address)          the text the program holds at `address`;
//   putBytes(bytes)          a copy of the bytes in the program's memory: its
//                            address, which freeBytes(address) gives back.
//
// A key typed into a field of the page (an input, a select, a text area) is
// the field's.
var velmarBackend = {
  running: false,
  wake: null,        // ends the program's wait for a key
  code: 0,           // where a press's KeyboardEvent.code and .key are written
  meaning: 0,
  textSize: 0,
  context: null,
  image: null,       // the shown frame's pixels, in the program's memory
  frame: 0,          // the shown frame's palette indices
  frameSize: 0,
  unsaved: 0,        // the program's int that marks unsaved changes

  listeners: [],     // [target, type, handler, options] while running

  start: function (code, meaning, size) {
    this.code = code;
    this.meaning = meaning;
    this.textSize = size;
    this.running = true;
    var canvas = Module['canvas'];
    this.listen(document, 'keydown', function (e) {
      if (e.isComposing || velmarBackend.inField(e.target)) return;
      if (velmarBackend.press(e.code, e.key, e)) e.preventDefault();
    });
    this.listen(canvas, 'mousedown', function (e) {
      if (e.button !== 0 || !velmarBackend.running) return;
      var r = canvas.getBoundingClientRect();
      var x = Math.floor((e.clientX - r.left) * canvas.width / r.width);
      var y = Math.floor((e.clientY - r.top) * canvas.height / r.height);
      if (velmarBackend.gave(Module['_web_click'](x, y))) e.preventDefault();
    });
    this.listen(canvas, 'wheel', function (e) {
      if (e.deltaY === 0 || !velmarBackend.running) return;
      if (velmarBackend.gave(Module['_web_wheel'](e.deltaY < 0 ? 1 : -1))) e.preventDefault();
    }, {passive: false});
  },

  listen: function (target, type, handler, options) {
    target.addEventListener(type, handler, options);
    this.listeners.push([target, type, handler, options]);
  },

  inField: function (target) {
    return Boolean(target && target.closest && target.closest('input, select, textarea'));
  },

  // Ends the program's wait when an event gave it n bytes; true then.
  gave: function (n) {
    if (n > 0 && this.wake) {
      var wake = this.wake;
      this.wake = null;
      wake();
    }
    return n > 0;
  },

  press: function (code, key, mods) {
    if (!this.running) return false;
    stringToUTF8(String(code), this.code, this.textSize);
    stringToUTF8(String(key), this.meaning, this.textSize);
    return this.gave(Module['_web_key'](mods.shiftKey ? 1 : 0, mods.ctrlKey ? 1 : 0,
                                        mods.altKey ? 1 : 0, mods.metaKey ? 1 : 0));
  },

  // The rows [top, bottom) of the frame's pixels changed.
  show: function (pixels, indices, w, h, top, bottom) {
    if (!this.context) this.context = Module['canvas'].getContext('2d', {alpha: false});
    if (!this.image || this.image.data.buffer !== HEAPU8.buffer)
      this.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4), w, h);
    this.context.putImageData(this.image, 0, 0, 0, top, w, bottom - top);
    this.frame = indices;
    this.frameSize = w * h;
  },

  waitKey: function () {
    return new Promise(function (resolve) {
      velmarBackend.wake = resolve;
      if (Module['onWait']) Module['onWait']();
    });
  },

  // The page's events go back to the page, and to a later run of the
  // program.
  end: function () {
    this.running = false;
    this.listeners.forEach(function (l) { l[0].removeEventListener(l[1], l[2], l[3]); });
    this.listeners = [];
    if (Module['onEnd']) Module['onEnd']();
  },
};

Module['pressKey'] = function (code, key, mods) {
  return velmarBackend.press(code, key, mods || {});
};

Module['shownFrame'] = function () {
  return HEAPU8.slice(velmarBackend.frame, velmarBackend.frame + velmarBackend.frameSize);
};

Module['hasUnsavedChanges'] = function () {
  return velmarBackend.running && velmarBackend.unsaved !== 0 && HEAP32[velmarBackend.unsaved >> 2] !== 0;
};

// The texts go on the program's stack for the call, as ccall puts them.
// ccall itself cannot serve: it takes any call made while the program waits
// for a key (suspended) for one that suspended it, and never gives the result.
Module['callC'] = function (name, texts) {
  var stack = stackSave();
  try {
    var args = texts.map(function (text) {
      if (text === null) return 0;
      if (typeof text === 'number') return text;
      var size = lengthBytesUTF8(text) + 1;
      var at = stackAlloc(size);
      stringToUTF8(text, at, size);
      return at;
    });
    return Module['_' + name].apply(null, args);
  } finally {
    stackRestore(stack);
  }
};

Module['textAt'] = function (address) {
  return UTF8ToString(address);
};

Module['putBytes'] = function (bytes) {
  var at = _malloc(Math.max(1, bytes.length));
  if (at === 0) throw new Error('out of memory');
  HEAPU8.set(bytes, at);
  return at;
};

Module['freeBytes'] = function (address) {
  _free(address);
};
