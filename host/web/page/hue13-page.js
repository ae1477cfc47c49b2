// hue13-page.js — the page around the editor: the canvas, the person's input, the disk, the
// session around the editor (title, status line, undo, save), the preview, and the script API
// (window.hue13).
//
// The editor (hue13.js, hue13.wasm) runs on this thread and awaits page.wait() whenever the
// program waits for input; every event here only queues its step in the editor and wakes it, so
// a page at rest runs no code at all. The editor's exports are called directly (call()), never
// through ccall: while the editor is suspended ccall answers with a Promise, never the value.
// The canvas is the picture scaled by a whole number with the 4:3 aspect (the editor scales it,
// the page copies the rows that changed once a frame).
// Files live on the editor's disk, in memory (host/web/page_disk.h), and in the browser's storage
// (hue13-disk.js): files dropped on the page or chosen with "Open…" are put on both for Load, and
// every file the editor writes (Save as, Ctrl+S) is kept and downloaded.
//
// The editing session is the window's (the session desk, host/session/desk.h): the editor tells
// the page the title ("hue13 — NAME •"), the status line's words (cycling's pace among them), the
// buttons' pressed states and whether there are unsaved changes, and asks the window's one
// question in the page's dialog when File, Exit would lose changes; a reload or a closed tab over
// unsaved changes is warned of. The canvas takes the largest whole scale that
// fits the viewport with the status line under it, the side column (buttons, how to, preview)
// beside it when that costs no scale, else under it. An indexed PNG dropped or opened is also
// shown in the side column, coloured through the registers as they change.
'use strict';

(() => {
  const kStartupFiles = ['6x6.blf', 'MORWA.MNU', 'BUTTON.PIC'];
  const kPictureWidth = 320;
  const kPictureHeight = 240; // 200 rows shown as 4:3
  const kSideWidth = 160; // the side column beside the canvas, at the least (CSS pixels)
  const kStatusHeight = 20; // the status line under the canvas (CSS pixels, as in index.html)
  const kScrollBar = 20; // room for the page's scroll bar when the side column is under the canvas

  const canvas = document.getElementById('screen');
  const status = document.getElementById('status');
  const statusEntry = document.getElementById('entry');
  const statusFile = document.getElementById('status-file');
  const statusMore = document.getElementById('status-more');
  const previewBox = document.getElementById('preview-box');
  const previewCanvas = document.getElementById('preview');
  const context = canvas.getContext('2d', { alpha: false });
  const previewContext = previewCanvas.getContext('2d', { alpha: false });

  // cycleRate: the steps a second colour cycling's timer is set to, 0 while it is off.
  const api = { ready: false, runScript, settled, frames: 0, firstFrameMs: null, changed: false,
                previews: 0, cycleRate: 0 };
  window.hue13 = api;

  // One compilation of the program serves the page's editor and every script run.
  let compiled = null;
  function compile() {
    if (!compiled) {
      compiled = WebAssembly.compileStreaming(fetch('hue13.wasm')).catch(() =>
        fetch('hue13.wasm').then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)));
    }
    return compiled;
  }
  function instantiateWasm(imports, receive) {
    compile().then((module) => WebAssembly.instantiate(module, imports))
      .then((instance) => receive(instance))
      .catch((error) => say('hue13 could not start: ' + error));
    return {};
  }

  function say(text) { status.textContent = text; }

  // Copies the start-up files the program carries (/hue13) into `folder`.
  function putStartupFiles(FS, folder) {
    for (const name of kStartupFiles) {
      FS.writeFile(folder + '/' + name, FS.readFile('/hue13/' + name));
    }
  }

  // --- the editor's side -------------------------------------------------------------------

  let editor = null;
  let wake = null;
  let buttons = 0;

  // Calls the editor's export `name` with `args`, strings passed as UTF-8 in the editor's memory;
  // its answer at once.
  function call(name, ...args) {
    const held = [];
    const values = args.map((a) => {
      if (typeof a !== 'string') {
        return a;
      }
      const size = editor.lengthBytesUTF8(a) + 1;
      const memory = editor._malloc(size);
      editor.stringToUTF8(a, memory, size);
      held.push(memory);
      return memory;
    });
    try {
      return editor['_' + name](...values);
    } finally {
      held.forEach((memory) => editor._free(memory));
    }
  }

  const page = {
    wait() { return new Promise((resolve) => { wake = resolve; }); },
    blit(pointer, width, first, count) { queueRows(pointer, width, first, count); },
    lock(want) {
      if (want && document.pointerLockElement !== canvas) {
        Promise.resolve(canvas.requestPointerLock()).catch(() => {});
      } else if (!want && document.pointerLockElement === canvas) {
        document.exitPointerLock();
      }
    },
    session(title, entry, file, more, changed, steady, cycling) {
      document.title = title;
      statusEntry.textContent = entry;
      statusFile.textContent = file;
      statusMore.textContent = more;
      api.changed = changed;
      document.getElementById('steady-screens').setAttribute('aria-pressed', String(steady));
      cycleButton.setAttribute('aria-pressed', String(cycling));
    },
    say(text) { say(text); },
    cycling(rate) { setCycling(rate); },
    ask(title, text, choices, unanswered) { return ask(title, text, choices, unanswered); },
    typedValue() { valueField.focus(); valueField.select(); },
    // The clipboard through the Clipboard API: Ctrl+C and Ctrl+Shift+C put the desk's text on
    // it, Ctrl+V hands the desk what it holds.
    copy(text) {
      navigator.clipboard.writeText(text).then(() => { api.copied = text; },
        (error) => say('Not copied: the browser refused the clipboard (' + error.message + ').'));
    },
    paste() {
      navigator.clipboard.readText().then((text) => {
        editor.ccall('hue13_paste', null, ['string'], [text]);
        poke();
      }, (error) => say('Not pasted: the browser refused the clipboard (' + error.message + ').'));
    },
    preview(pointer, width, height) { showPreview(pointer, width, height); },
    following(on) {
      document.getElementById('follow').setAttribute('aria-pressed', on ? 'true' : 'false');
    },
    saved(name, bytes) {
      download(name.split('/').pop(), bytes);
      hue13Disk.put(name, bytes).then((kept) => say(savedWords(name) + (kept
        ? ' (kept on this page and downloaded).'
        : ' (downloaded, but not kept on this page: the browser\'s storage refused it).')));
    },
    idle() {
      if (!api.ready) {
        api.ready = true;
        say('Drop palette files on the page or choose them with Open…; Save as downloads.');
        window.dispatchEvent(new Event('hue13-ready'));
      }
    },
  };

  // What the desk said of a save of `name`, as the window's status line says it ("saved art.png,
  // its pixels where the tools moved them"), else "Saved NAME". The storage answers only once the
  // editor waits for the person, by when the status line holds the desk's words.
  function savedWords(name) {
    const desk = statusEntry.textContent;
    return desk === 'saved ' + name || desk.startsWith('saved ' + name + ',')
      ? desk : 'Saved ' + name;
  }

  function poke() {
    if (wake) {
      const resolve = wake;
      wake = null;
      resolve();
    }
  }

  // Rows of the scaled picture to copy at the next animation frame.
  let pending = null;
  function queueRows(pointer, width, first, count) {
    if (pending && pending.pointer === pointer && pending.width === width) {
      const end = Math.max(pending.first + pending.count, first + count);
      pending.first = Math.min(pending.first, first);
      pending.count = end - pending.first;
    } else {
      pending = { pointer, width, first, count };
    }
    if (!pending.scheduled) {
      pending.scheduled = true;
      requestAnimationFrame(drawRows);
    }
  }
  function drawRows() {
    const rows = pending;
    pending = null;
    if (!rows || rows.width !== canvas.width) {
      return;
    }
    const heap = editor.HEAPU8;
    const bytes = new Uint8ClampedArray(heap.buffer, rows.pointer + rows.first * rows.width * 4,
                                        rows.count * rows.width * 4);
    context.putImageData(new ImageData(bytes, rows.width, rows.count), 0, rows.first);
    api.frames++;
    api.firstFrameMs ??= performance.now();
    window.dispatchEvent(new Event('hue13-frame'));
  }

  // Resolves once the editor waits for input and what it showed last is on the canvas.
  function settled() {
    return new Promise((resolve) => {
      const look = () => (wake && !pending ? resolve() : requestAnimationFrame(look));
      look();
    });
  }

  // The largest whole scale of 320 x 240 that fits, in the display's own pixels, so the picture
  // stays crisp on a display of any pixel ratio: beside the side column when that costs no
  // scale, else across the whole width with the side column under it.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const fit = (width, height) => Math.max(1, Math.floor(Math.min(
      width * ratio / kPictureWidth, height * ratio / kPictureHeight)));
    // Beside, the side column scrolls within itself and the page never does; across, the page
    // scrolls to the column under the canvas, and a scroll bar may take its width.
    const height = window.innerHeight - kStatusHeight;
    const beside = fit(window.innerWidth - kSideWidth, height);
    const alone = fit(window.innerWidth - kScrollBar, height);
    document.body.classList.toggle('narrow', alone > beside);
    fitScale(Math.max(beside, alone), ratio);
    if (!previewBox.hidden) {
      fitPreview();
    }
  }

  function fitScale(scale, ratio) {
    const width = kPictureWidth * scale;
    const height = kPictureHeight * scale;
    if (canvas.width === width && canvas.height === height && editor.resized) {
      return;
    }
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = width / ratio + 'px';
    canvas.style.height = height / ratio + 'px';
    api.scale = scale;
    editor.resized = true;
    editor._hue13_resize(width, height);
    poke();
  }

  // --- the pointer and the keys ------------------------------------------------------------

  function canvasPoint(event) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((event.clientX - r.left) * canvas.width / r.width),
            Math.floor((event.clientY - r.top) * canvas.height / r.height)];
  }
  function locked() { return document.pointerLockElement === canvas; }
  const kButtonBits = [1, 4, 2]; // the event's left, middle, right as the driver's bits

  function onMouseMove(event) {
    if (locked()) {
      const r = canvas.getBoundingClientRect();
      editor._hue13_motion(Math.round(event.movementX * canvas.width / r.width),
                           Math.round(event.movementY * canvas.height / r.height));
    } else if (event.target === canvas || buttons !== 0) {
      const [x, y] = canvasPoint(event);
      editor._hue13_pointer(x, y);
    } else {
      return;
    }
    poke();
  }

  function onButton(event, down) {
    const bit = kButtonBits[event.button] || 0;
    if (bit === 0 || (down && event.target !== canvas && !locked())) {
      return;
    }
    if (!down && (buttons & bit) === 0) {
      return;
    }
    buttons = down ? buttons | bit : buttons & ~bit;
    const [x, y] = canvasPoint(event);
    editor._hue13_button(bit, down ? 1 : 0, x, y);
    event.preventDefault();
    canvas.focus();
    poke();
  }

  function modifiers(event) {
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey && !altGraph ? 2 : 0) |
      (event.altKey && !altGraph ? 4 : 0) |
      (event.getModifierState && event.getModifierState('NumLock') ? 8 : 0) |
      (event.getModifierState && event.getModifierState('CapsLock') ? 16 : 0);
  }

  // A key the editor does not take is the browser's (its own keys, F13, the volume keys, the
  // window's Ctrl+F5, Ctrl+F6 and Alt+Enter).
  function onKeyDown(event) {
    if (event.target instanceof HTMLInputElement || event.isComposing || questionOpen()) {
      return;
    }
    const taken = call('hue13_key_down', event.code, event.key, modifiers(event),
                       event.repeat ? 1 : 0) === 1;
    if (taken) {
      event.preventDefault();
      poke();
    }
  }

  function onKeyUp(event) {
    if (questionOpen()) {
      return;
    }
    call('hue13_key_up', event.code, modifiers(event));
  }

  // --- the session: undo, redo, save, leaving with unsaved changes -----------------------

  // A button of the page by the name the editor has for it; true when the editor took it.
  function press(name) {
    const taken = call('hue13_press', name) === 1;
    poke();
    return taken;
  }

  function hostKey(name) {
    press(name);
    canvas.focus();
  }

  const question = document.getElementById('question');
  function questionOpen() { return question.open; }

  // The editor's one question before it stops over unsaved changes, in the page's own dialog:
  // `choices` holds a line "ANSWER\tLABEL\tENTER\tESCAPE" a choice. Resolves to the answer
  // chosen; Enter takes the default, Esc the one marked for it.
  function ask(title, text, choices, unanswered) {
    return new Promise((resolve) => {
      if (typeof question.showModal !== 'function') {
        resolve(unanswered);
        return;
      }
      document.getElementById('question-title').textContent = title;
      document.getElementById('question-text').textContent = text;
      const box = document.getElementById('question-choices');
      box.replaceChildren();
      let escape = unanswered;
      let first = null;
      const answer = (value) => {
        question.onclose = null;
        question.oncancel = null;
        question.close();
        canvas.focus();
        resolve(value);
      };
      for (const row of choices.split('\n').filter((r) => r.length > 0)) {
        const [value, label, enter, esc] = row.split('\t');
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = label;
        button.dataset.answer = value;
        button.addEventListener('click', () => answer(Number(value)));
        box.appendChild(button);
        if (enter === '1') {
          first = button;
        }
        if (esc === '1') {
          escape = Number(value);
        }
      }
      question.oncancel = (event) => { event.preventDefault(); answer(escape); };
      question.onclose = () => answer(unanswered);
      question.showModal();
      (first || box.firstChild)?.focus();
    });
  }

  // --- the colour tools, the typed value and colour cycling ------------------------------

  const valueField = document.getElementById('value');
  const cycleButton = document.getElementById('cycle');
  let cycleTimer = null;

  // The page's timer wakes the editor `rate` times a second while cycling runs (the editor
  // counts the steps by the clock); 0 stops it.
  function setCycling(rate) {
    clearInterval(cycleTimer);
    cycleTimer = null;
    if (rate > 0) {
      cycleTimer = setInterval(poke, 1000 / rate);
    }
    api.cycleRate = rate;
  }

  function listenForTools() {
    const box = document.getElementById('colour-tools');
    const list = editor.UTF8ToString(call('hue13_tools'));
    for (const row of list.split('\n').filter((r) => r.length > 0)) {
      const [line, , key, summary] = row.split('\t');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = line;
      button.dataset.tool = line;
      button.title = `${summary} (${key})`;
      button.addEventListener('click', () => { press(line); canvas.focus(); });
      box.appendChild(button);
    }
    document.getElementById('value-form').addEventListener('submit', (event) => {
      event.preventDefault();
      const words = editor.UTF8ToString(call('hue13_typed_value', valueField.value));
      poke();
      if (words === '') {
        valueField.value = '';
        canvas.focus();
      } else {
        say(words + '.');
      }
    });
    valueField.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') {
        valueField.value = '';
        canvas.focus();
      }
    });
    cycleButton.addEventListener('click', () => { hostKey('cycling'); });
  }

  function listenForSession() {
    for (const name of ['undo', 'redo', 'save', 'steady-screens', 'follow', 'save-picture']) {
      document.getElementById(name).addEventListener('click', () => hostKey(name));
    }
    canvas.addEventListener('mouseenter', () => { editor._hue13_hover(1); poke(); });
    canvas.addEventListener('mouseleave', () => { editor._hue13_hover(0); poke(); });
    // The browser asks before a reload or a closed tab loses changes that are in no file.
    window.addEventListener('beforeunload', (event) => {
      if (api.changed) {
        event.preventDefault();
        event.returnValue = '';
      }
    });
  }

  // --- the preview -----------------------------------------------------------------------

  function isPng(bytes) {
    const signature = [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A];
    return bytes.length >= 8 && signature.every((b, i) => bytes[i] === b);
  }

  // A PNG whose header (IHDR, right after the signature) gives colour type 3, a palette.
  function isIndexedPng(bytes) {
    return bytes.length > 25 && bytes[25] === 3;
  }

  // Shows `name` beside the editor when it is an indexed PNG; true then.
  function putPreview(name, bytes) {
    const memory = editor._malloc(Math.max(1, bytes.length));
    editor.HEAPU8.set(bytes, memory);
    // The name NUL-ended in the editor's memory: a saved picture is named after it.
    const nameBytes = new TextEncoder().encode(name);
    const namePointer = editor._malloc(nameBytes.length + 1);
    editor.HEAPU8.set(nameBytes, namePointer);
    editor.HEAPU8[namePointer + nameBytes.length] = 0;
    const shown = editor._hue13_preview(memory, bytes.length, namePointer) === 1;
    editor._free(namePointer);
    editor._free(memory);
    if (shown) {
      document.getElementById('preview-name').textContent = name;
      previewBox.hidden = false;
      poke();
    }
    return shown;
  }

  // The editor's colouring of the picture (width x height canvas pixels at `pointer`), drawn at
  // once: the editor reuses the buffer.
  function showPreview(pointer, width, height) {
    if (previewCanvas.width !== width || previewCanvas.height !== height) {
      previewCanvas.width = width;
      previewCanvas.height = height;
    }
    const bytes = new Uint8ClampedArray(editor.HEAPU8.buffer, pointer, width * height * 4);
    previewContext.putImageData(new ImageData(bytes.slice(), width, height), 0, 0);
    fitPreview();
    api.previews++;
  }

  // A truecolour picture quantised beside the editor (hue13-quantiser.js), onto the registers as
  // they are, the editor's own entries kept; how far it is shows on the status line and under the
  // preview until its colours and pixels go to the editor, as one undo step.
  async function quantisePicture(name, bytes) {
    const started = performance.now();
    const base = editor.HEAPU8.slice(editor._hue13_registers(), editor._hue13_registers() + 768);
    const keep = editor.UTF8ToString(editor._hue13_editor_entries()).split(',').map(Number);
    const caption = document.getElementById('preview-name');
    const progress = (percent) => {
      editor.ccall('hue13_quantising', null, ['string', 'number'], [name, percent]);
      caption.textContent = percent >= 0 ? `${name} — quantising ${percent}%` : name;
      poke();
    };
    previewContext.clearRect(0, 0, previewCanvas.width, previewCanvas.height);
    previewBox.hidden = false;
    progress(0);
    let quantised;
    try {
      quantised = await hue13Quantiser.quantise(bytes, base, keep,
                                                editor._hue13_max_picture_side(), progress);
    } catch (error) {
      if (!error.stopped) {
        progress(-1);
        previewBox.hidden = true;
        say(`${name} is a truecolour picture, and it cannot be quantised: ${error.message}.`);
      }
      return;
    }
    const took = new Uint8Array(256);
    for (const entry of quantised.took) {
      took[entry] = 1;
    }
    const { width, height, pixels, registers } = quantised;
    const memory = editor._malloc(768 + 256 + pixels.length);
    editor.HEAPU8.set(registers, memory);
    editor.HEAPU8.set(took, memory + 768);
    editor.HEAPU8.set(pixels, memory + 1024);
    const entries = quantised.newColours > 0
      ? `${quantised.newColours} ${quantised.newColours === 1 ? 'colour' : 'colours'} in entries ` +
        `${quantised.firstNew}..${quantised.lastNew}` : 'no new colours';
    editor.ccall('hue13_quantised', null,
                 ['number', 'number', 'number', 'number', 'number', 'string', 'string'],
                 [memory, memory + 768, memory + 1024, width, height, name,
                  `quantised ${name}: ${entries}`]);
    editor._free(memory);
    caption.textContent = name;
    api.quantised = { name, width, height, newColours: quantised.newColours,
                      asTheyWere: quantised.asTheyWere, ms: performance.now() - started };
    poke();
    say(`${name} is a truecolour picture: ` + (quantised.asTheyWere
      ? `its ${quantised.newColours} colours, as the DAC shows them, took an entry each ` +
        `(${entries.replace(/^.* in /, '')}), no dithering needed`
      : `quantised on the page to ${entries}`) +
      `, the editor's own entries (${keep.join(', ')}) kept as they were; Undo takes the ` +
      'colours back. The page chooses colours with image-q\'s Wu quantiser, not with ' +
      'libimagequant as the desktop hue13 does, so they can differ a little from its: Wu does ' +
      'not see the kept entries while it picks, and dithers fully or not at all.');
  }

  // A small picture is shown larger, by a whole number, up to the side column's width.
  function fitPreview() {
    const room = previewBox.clientWidth || kSideWidth;
    const times = Math.max(1, Math.floor(room / previewCanvas.width));
    previewCanvas.style.width = previewCanvas.width * times + 'px';
  }

  // The eyedropper: the preview's pixel under the pointer, its entry and how many pixels use it
  // beside the name; a left press makes the entry the picked colour, a right press marks it.
  function previewPixel(event) {
    const r = previewCanvas.getBoundingClientRect();
    return [Math.floor((event.clientX - r.left) * previewCanvas.width / r.width),
            Math.floor((event.clientY - r.top) * previewCanvas.height / r.height)];
  }
  function showPreviewEntry(event, pick) {
    const found = editor._hue13_preview_entry(...previewPixel(event), pick);
    const where = document.getElementById('preview-entry');
    if (found < 0) {
      where.textContent = '';
      return;
    }
    const index = Math.floor(found / 4294967296);
    const uses = found % 4294967296;
    where.textContent = `entry ${index}, ${uses} ${uses === 1 ? 'pixel' : 'pixels'}`;
    if (pick) {
      poke();
    }
  }

  function listenForPreview() {
    document.getElementById('close-preview').addEventListener('click', () => {
      previewBox.hidden = true;
      canvas.focus();
    });
    previewCanvas.addEventListener('mousemove', (event) => showPreviewEntry(event, 0));
    previewCanvas.addEventListener('mouseleave', () => {
      document.getElementById('preview-entry').textContent = '';
    });
    previewCanvas.addEventListener('contextmenu', (event) => event.preventDefault());
    previewCanvas.addEventListener('mousedown', (event) => {
      if (event.button === 0 || event.button === 2) {
        event.preventDefault();
        showPreviewEntry(event, event.button === 2 ? 2 : 1);
      }
    });
  }

  // --- the disk ----------------------------------------------------------------------------

  function isStartupFile(name) { return kStartupFiles.includes(name); }

  // A dropped or chosen file's name as a name in the editor's folder.
  function diskName(name) {
    const base = name.split(/[\\/]/).pop();
    return base === '' || base === '.' || base === '..' ? null : base;
  }

  // Puts a file on the editor's disk.
  function putFile(name, bytes) {
    const size = Math.max(1, bytes.length);
    const memory = editor._malloc(size);
    editor.HEAPU8.set(bytes, memory);
    call('hue13_put_file', name, memory, bytes.length);
    editor._free(memory);
  }

  // Puts dropped or chosen files on the editor's disk and in the browser's storage, and says
  // which are there for Load, which only for this visit, and which were refused.
  async function putFiles(files) {
    const put = [];
    const notes = [];
    const notKept = [];
    const refused = [];
    const startup = [];
    let truecolour = null; // the last truecolour picture, quantised once the files are put
    // Called directly: ccall would answer only once the suspended editor ends.
    const limit = editor._hue13_max_file_bytes();
    for (const file of files) {
      const name = diskName(file.name);
      if (!name) {
        continue;
      }
      if (isStartupFile(name)) {
        startup.push(name);
        continue;
      }
      if (file.size > limit) {
        refused.push(name + ': ' + editor.UTF8ToString(editor._hue13_too_large()));
        continue;
      }
      let bytes;
      try {
        bytes = new Uint8Array(await file.arrayBuffer());
      } catch (error) {
        refused.push(name + ': cannot read it: ' + error.message);
        continue;
      }
      putFile(name, bytes);
      put.push(name);
      if (!(await hue13Disk.put(name, bytes))) {
        notKept.push(name);
      }
      if (isPng(bytes) && !putPreview(name, bytes)) {
        if (isIndexedPng(bytes)) {
          notes.push(name + ' is not shown beside the editor: ' +
                     editor.UTF8ToString(editor._hue13_preview_refusal()) + '.');
        } else {
          truecolour = { name, bytes };
        }
      }
    }
    const said = [];
    if (put.length > 0) {
      said.push('On the page\'s disk for Load: ' + put.join(', ') + '.', ...notes);
    }
    if (notKept.length > 0) {
      said.push('Not kept after this visit (the browser\'s storage refused it): ' +
                notKept.join(', ') + '.');
    }
    if (refused.length > 0) {
      said.push('Not put on the page\'s disk: ' + refused.join('; ') + '.');
    }
    if (startup.length > 0) {
      said.push('Not taken: ' + startup.join(', ') + ' (the page always starts with the ' +
                'start-up files it carries).');
    }
    if (said.length > 0) {
      say(said.join(' '));
    }
    if (truecolour) {
      quantisePicture(truecolour.name, truecolour.bytes);
    }
  }

  function download(name, bytes) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  function listenForFiles() {
    const chooser = document.getElementById('file');
    document.getElementById('open').addEventListener('click', () => chooser.click());
    chooser.addEventListener('change', () => {
      putFiles(Array.from(chooser.files)).then(() => { chooser.value = ''; canvas.focus(); });
    });
    window.addEventListener('dragover', (event) => {
      event.preventDefault();
      document.body.classList.add('dropping');
    });
    window.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
    window.addEventListener('drop', (event) => {
      event.preventDefault();
      document.body.classList.remove('dropping');
      putFiles(Array.from(event.dataTransfer.files));
    });
  }

  // --- start -------------------------------------------------------------------------------

  async function start() {
    editor = await createHue13({ instantiateWasm, print: (l) => console.log(l),
                                 printErr: (l) => console.warn(l) });
    editor.page = page;
    for (const [name, bytes] of await hue13Disk.all()) {
      if (!isStartupFile(name)) {
        putFile(name, bytes);
      }
    }

    fitCanvas();
    window.addEventListener('resize', fitCanvas);
    window.addEventListener('mousemove', onMouseMove);
    window.addEventListener('mousedown', (event) => onButton(event, true));
    window.addEventListener('mouseup', (event) => onButton(event, false));
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('keyup', onKeyUp);
    document.addEventListener('pointerlockchange', () => {
      editor._hue13_set_locked(locked() ? 1 : 0);
      poke();
    });
    listenForFiles();
    listenForSession();
    listenForTools();
    listenForPreview();
    canvas.focus();
    // ?steady-screens starts with the editor's screens in steady colours, as --steady-screens.
    if (new URLSearchParams(window.location.search).has('steady-screens')) {
      call('hue13_press', 'steady-screens');
    }

    const ended = await editor.ccall('hue13_start', 'number', [], [], { async: true });
    api.ready = false;
    api.changed = false; // nothing is left to save: the editor is gone
    say(ended ? 'hue13 has ended; reload the page to start it again.'
              : 'hue13 was stopped; reload the page to start it again.');
  }

  // --- the script API ----------------------------------------------------------------------

  // Every regular file under `folder`: path -> mtime.
  function listFiles(FS, folder, into = new Map()) {
    for (const name of FS.readdir(folder)) {
      if (name === '.' || name === '..') {
        continue;
      }
      const path = (folder === '/' ? '' : folder) + '/' + name;
      if (path === '/dev' || path === '/proc' || path === '/hue13') {
        continue;
      }
      const stat = FS.stat(path);
      if (FS.isDir(stat.mode)) {
        listFiles(FS, path, into);
      } else if (FS.isFile(stat.mode)) {
        into.set(path, stat.mtime.getTime());
      }
    }
    return into;
  }

  // Runs a script as `hue13 --script` does, on a fresh editor in a folder of its own holding the
  // start-up files and the files `given` ({name: Uint8Array}). Resolves to {status, stdout,
  // stderr, files}: files maps every file the script wrote (a relative name for one in its
  // folder) to its bytes.
  async function runScript(text, given = {}) {
    const out = [];
    const err = [];
    const run = await createHue13({ instantiateWasm, print: (l) => out.push(l),
                                    printErr: (l) => err.push(l) });
    const FS = run.FS;
    const folder = '/run';
    FS.mkdir(folder);
    putStartupFiles(FS, folder);
    FS.writeFile('/script', text);
    for (const [name, bytes] of Object.entries(given)) {
      const base = diskName(name);
      if (base) {
        FS.writeFile(folder + '/' + base, bytes);
      }
    }
    FS.chdir(folder);
    const before = listFiles(FS, '/');
    const status = run.ccall('hue13_run_script', 'number', ['string'], ['/script']);
    const files = {};
    for (const [path, mtime] of listFiles(FS, '/')) {
      if (before.get(path) !== mtime) {
        const name = path.startsWith(folder + '/') ? path.slice(folder.length + 1) : path;
        files[name] = FS.readFile(path);
      }
    }
    const lines = (list) => list.map((l) => l + '\n').join('');
    return { status, stdout: lines(out), stderr: lines(err), files };
  }

  start().catch((error) => say('hue13 could not start: ' + error));
})();
