// tests/web/page.test.mjs — the web page in a real browser: the script API gives the native
// script host's bytes, the person's clicks, keys, downloads and dropped files work on the canvas
// as in the window, and the page keeps the window's session around the editor (title, status
// line, undo and redo, the warning before losing changes, the preview).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { freshFolder, pagePoint, pageSuite, palconv, removeFolder, runInPage, runNative,
         screenPixel, skipUnlessReady } from './browser.mjs';
import { cell, chooseAndType, chooseFiles, dropFiles, kColourTitle, kDitherItem, kExitItem,
         kFileTitle, kLoadItem, kSaveAsItem, kSwatch, vga8 } from './page_actions.mjs';
import { downloadedPng, pngFile, readIndexedPng } from './pictures.mjs';

skipUnlessReady();

const suite = pageSuite({ downloads: true });

describe('the script API', () => {
  test('the start-up screen is the native one, byte for byte', async () => {
    const page = await suite.open();
    const script = 'dump start.bin\nstate\nquit\n';
    const web = await runInPage(page, script);
    const native = runNative(script);
    assert.equal(web.status, native.status);
    assert.equal(web.stdout, native.stdout);
    assert.deepEqual(Object.keys(web.files), ['start.bin']);
    assert.equal(web.files['start.bin'].length, 64768);
    assert.ok(web.files['start.bin'].equals(native.files['start.bin']),
              'the start-up dumps differ');
    await page.close();
  });

  test('a click, a drag, a Dither, Save as and Load give the native bytes, dumps and shot alike',
       async () => {
    const page = await suite.open();
    const menu = (item, name) => [`click ${kFileTitle.join(' ')}`, `click ${item.join(' ')}`,
                                  `type ${name}`, 'key enter'];
    const script = ['click 30 30', 'move 161 21', 'press left', 'mickeys 0 100', 'release left',
                    'click 21 21 right', `click ${kColourTitle.join(' ')}`,
                    `click ${kDitherItem.join(' ')}`, 'dump edited.bin', 'shot edited.png',
                    ...menu(kSaveAsItem, 'edited.pal'), 'click 30 30', 'move 161 21',
                    'press left', 'mickeys 0 -60', 'release left', ...menu(kLoadItem, 'edited.pal'),
                    'dump loaded.bin', 'state', 'quit'].join('\n') + '\n';
    const web = await runInPage(page, script);
    const native = runNative(script);
    assert.equal(web.status, native.status, web.stderr);
    assert.equal(web.stdout, native.stdout);
    assert.deepEqual(Object.keys(web.files).sort(),
                     ['edited.bin', 'edited.pal', 'edited.png', 'loaded.bin']);
    for (const name of ['edited.bin', 'edited.png', 'edited.pal', 'loaded.bin']) {
      assert.ok(web.files[name].equals(native.files[name]), `${name} differs`);
    }
    const dump = web.files['edited.bin'];
    assert.ok(dump.subarray(64000).equals(web.files['edited.pal']), 'Save as wrote the registers');
    const start = runNative('dump s.bin\nquit\n').files['s.bin'];
    assert.notDeepEqual(dump.subarray(64000, 64000 + 18 * 3),
                        start.subarray(64000, 64000 + 18 * 3), 'the script changed entries 0..17');
    await page.close();
  });

  // PNG palettes: a swatch as palconv writes it (256 colours, 8 bits a pixel), and a picture
  // ImageMagick writes interlaced with 4 bits a pixel; each must load as the native host loads it.
  const swatchColours = Buffer.from(Array.from({ length: 768 }, (_, i) => (i * 13 + 5) % 64));
  const kPngPalettes = [
    { what: 'a swatch', bytes: () => palconv('game.vga', swatchColours, 'swatch.png'),
      colours: swatchColours },
    { what: 'an interlaced 4-bit picture', bytes: () => {
      const file = path.join(suite.downloads, 'picture.png');
      const made = spawnSync('convert', ['-size', '23x17', 'gradient:red-blue', '-colors', '12',
                                         '-interlace', 'PNG', '-define', 'png:color-type=3',
                                         '-define', 'png:bit-depth=4', file]);
      assert.equal(made.status, 0, String(made.stderr));
      return fs.readFileSync(file);
    } },
  ];
  for (const png of kPngPalettes) {
    test(`a PNG palette (${png.what}) loads as the native host loads it`, async () => {
      const page = await suite.open();
      const given = { 'colours.png': png.bytes() };
      const script = [`click ${kFileTitle.join(' ')}`, `click ${kLoadItem.join(' ')}`,
                      'type colours.png', 'key enter', 'dump loaded.bin', 'quit'].join('\n') + '\n';
      const web = await runInPage(page, script, given);
      const native = runNative(script, given);
      const start = runNative('dump start.bin\nquit\n').files['start.bin'];
      assert.equal(web.status, native.status, web.stderr);
      assert.ok(web.files['loaded.bin'].equals(native.files['loaded.bin']), 'the loads differ');
      assert.ok(!web.files['loaded.bin'].subarray(64000).equals(start.subarray(64000)),
                'the colours changed');
      if (png.colours) {
        assert.ok(web.files['loaded.bin'].subarray(64000).equals(png.colours));
      }
      await page.close();
    });
  }

  test('a bad line is refused as the native host refuses it', async () => {
    const page = await suite.open();
    const web = await runInPage(page, 'move 1\n');
    assert.equal(web.status, 2);
    assert.match(web.stderr, /:1: /);
    assert.deepEqual(web.files, {});
    await page.close();
  });
});

describe('the person on the page', () => {
  test('a real click on a grid cell shows its colour in the swatch', async () => {
    const page = await suite.open();
    await page.evaluate(() => window.hue13.settled());
    const target = cell(0x2C);
    const colour = await screenPixel(page, ...target);
    assert.deepEqual(await screenPixel(page, ...kSwatch), [0, 0, 0], 'no swatch before a choice');
    const [x, y] = await pagePoint(page, ...target);
    await page.mouse.click(x, y);
    await page.evaluate(() => window.hue13.settled());
    assert.notDeepEqual(colour, [0, 0, 0]);
    assert.deepEqual(await screenPixel(page, ...kSwatch), colour);
    await page.close();
  });

  test('the picture is a whole number of screens, 4:3, and the arrow follows the pointer',
       async () => {
    const page = await suite.open();
    const size = await page.evaluate(() => {
      const c = document.getElementById('screen');
      const r = c.getBoundingClientRect();
      const ratio = window.devicePixelRatio;
      return { w: c.width, h: c.height, cssW: r.width * ratio, cssH: r.height * ratio };
    });
    assert.equal(size.w % 320, 0);
    assert.equal(size.h, (size.w / 320) * 240, '4:3');
    assert.deepEqual([size.cssW, size.cssH], [size.w, size.h],
                     'one canvas pixel per display pixel');
    const arrow = async (x, y) => { // the colours under the arrow's 16 x 16 square
      const seen = new Set();
      for (let dy = 0; dy < 16; ++dy) {
        for (let dx = 0; dx < 16; ++dx) {
          seen.add((await screenPixel(page, x + dx, y + dy)).join());
        }
      }
      return seen;
    };
    assert.deepEqual(await arrow(200, 150), new Set(['0,0,0']), 'an empty place before');
    await page.mouse.move(...await pagePoint(page, 200, 150));
    await page.evaluate(() => window.hue13.settled());
    assert.ok((await arrow(200, 150)).has('255,255,255'), 'the arrow in entry 15 where it points');
    await page.close();
  });

  test('a drag on a colour button locks the pointer and changes that component only', async () => {
    const page = await suite.open();
    await page.mouse.click(...await pagePoint(page, ...cell(17)));
    await page.evaluate(() => window.hue13.settled());
    const before = await screenPixel(page, ...kSwatch);
    const [x, y] = await pagePoint(page, 161, 21); // the red button
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.evaluate(() => window.hue13.settled());
    const locked = () => page.evaluate(() => document.pointerLockElement?.id ?? null);
    assert.equal(await locked(), 'screen', 'locked while the cursor is hidden and a button held');
    for (let i = 1; i <= 10; ++i) {
      await page.mouse.move(x, y + i * 20);
    }
    await page.mouse.up();
    await page.evaluate(() => window.hue13.settled());
    assert.equal(await locked(), null, 'let go after the release');
    const after = await screenPixel(page, ...kSwatch);
    assert.notEqual(after[0], before[0]);
    assert.deepEqual(after.slice(1), before.slice(1));
    await page.close();
  });

  test('Exit ends the editor and the page says so', async () => {
    const page = await suite.open();
    for (const point of [kFileTitle, kExitItem]) {
      await page.mouse.click(...await pagePoint(page, ...point));
    }
    await page.waitForFunction(() => window.hue13.ready === false);
    assert.match(await page.evaluate(() => document.getElementById('status').textContent),
                 /hue13 has ended/);
    await page.close();
  });

  test('Save as through the menu with typed keys downloads the 768-byte palette', async () => {
    const page = await suite.open({ downloads: true });
    const defaults = runNative('dump s.bin\nquit\n').files['s.bin'].subarray(64000);
    await chooseAndType(page, kSaveAsItem, 'mine.pal');
    const file = path.join(suite.downloads, 'mine.pal');
    for (let i = 0; i < 100 && !fs.existsSync(file); ++i) {
      await new Promise((r) => setTimeout(r, 100));
    }
    assert.ok(fs.existsSync(file), 'nothing was downloaded');
    const bytes = fs.readFileSync(file);
    assert.equal(bytes.length, 768);
    assert.ok(bytes.equals(defaults), 'the download holds the colour registers');
    await page.close();
  });

  // Each case: a file's name and bytes, and the colours [r, g, b] the grid's first 17 cells must
  // show once it is loaded (8-bit values that are exact 6-bit ones, so no rounding is involved).
  const kSixteen = Array.from({ length: 16 }, (_, i) =>
    [vga8((i * 4) % 64), vga8(63 - i * 3), vga8((i * 11) % 64)]);
  const kDropped = [
    {
      name: 'dropped.pal', // raw 6-bit bytes: all 256 entries
      bytes: Buffer.from(Array.from({ length: 768 }, (_, i) => (i * 7 + 3) % 64)),
      shown: (bytes) => Array.from({ length: 17 },
                                   (_, e) => [0, 1, 2].map((c) => vga8(bytes[3 * e + c]))),
    },
    {
      name: 'dropped.gpl', // a GIMP palette of 16 colours: entries 0..15, 16 keeps its colour
      bytes: Buffer.from('GIMP Palette\nName: Dropped\nColumns: 16\n#\n' +
                         kSixteen.map(([r, g, b], i) => `${r} ${g} ${b}\tcolour ${i}\n`).join('')),
      shown: (bytes, before) => [...kSixteen, before[16]],
    },
  ];
  const kWays = [
    { how: 'dropped on the page', put: dropFiles, cases: kDropped },
    { how: 'chosen with Open…', put: chooseFiles, cases: kDropped.slice(1) },
  ];
  for (const { how, put, cases } of kWays) {
    for (const dropped of cases) {
      test(`a ${path.extname(dropped.name)} file ${how} is found by Load`, async () => {
        const page = await suite.open();
        const file = path.join(suite.downloads, dropped.name);
        fs.writeFileSync(file, dropped.bytes);
        await page.evaluate(() => window.hue13.settled());
        const cells = async () => {
          const shown = [];
          for (let e = 0; e < 17; ++e) {
            shown.push(await screenPixel(page, ...cell(e)));
          }
          return shown;
        };
        const before = await cells();
        await put(page, [file]);
        await chooseAndType(page, kLoadItem, dropped.name);
        const want = dropped.shown(dropped.bytes, before);
        assert.notDeepEqual(before.slice(0, 16), want.slice(0, 16));
        assert.deepEqual(await cells(), want);
        await page.close();
      });
    }
  }
});

describe('the colour tools on the page', () => {
  const kAway = [310, 190]; // where the arrow covers nothing looked at

  // Picks entry 1 and marks entry 4 with real clicks; resolves to the four cells' colours.
  async function markRange(page) {
    await page.mouse.click(...await pagePoint(page, ...cell(1)));
    await page.mouse.click(...await pagePoint(page, ...cell(4)), { button: 'right' });
    await page.mouse.move(...await pagePoint(page, ...kAway));
    await page.evaluate(() => window.hue13.settled());
    const colours = [];
    for (let i = 1; i <= 4; ++i) {
      colours[i] = await screenPixel(page, ...cell(i));
    }
    return colours;
  }
  // The colour of the preview's pixel (x, 0).
  function previewPixel(page, x) {
    return page.evaluate((px) => {
      const d = document.getElementById('preview').getContext('2d').getImageData(px, 0, 1, 1).data;
      return [d[0], d[1], d[2]];
    }, x);
  }
  async function shown(page, index) {
    await page.evaluate(() => window.hue13.settled());
    return screenPixel(page, ...cell(index));
  }

  test('a tool button and a tool key change the colours as their script lines do', async () => {
    const page = await suite.open();
    const start = await markRange(page);
    await page.click('#colour-tools button[data-tool="swap"]');
    assert.deepEqual(await shown(page, 1), start[4], 'swap: entry 1 has 4\'s colour');
    assert.deepEqual(await shown(page, 4), start[1], 'and 4 has 1\'s');
    await page.keyboard.down('Alt');
    await page.keyboard.press('r'); // reverse 1..4
    await page.keyboard.up('Alt');
    assert.deepEqual(await shown(page, 1), start[1], 'reverse by its key');
    assert.deepEqual(await shown(page, 2), start[3]);
    await page.click('#undo'); // one undo step a tool
    assert.deepEqual(await shown(page, 2), start[2], 'undone');
    assert.deepEqual(await shown(page, 1), start[4]);
    // The same through the script API, byte for byte with the native host.
    const script = ['click 32 24', 'click 56 24 right', 'swap', 'reverse', 'undo', 'dump t.bin',
                    'quit'].join('\n') + '\n';
    const web = await runInPage(page, script);
    assert.ok(web.files['t.bin'].equals(runNative(script).files['t.bin']), 'the native dump');
    await page.close();
  });

  // Entries 1..4 marked and reversed by Alt+R: the dropped picture's pixels follow their colours;
  // with Alt+F they stay and show the new order; "Save picture" keeps and downloads the picture as
  // it now is, in the first name beside it that the page's disk does not hold.
  test('the dropped picture follows a reverse, stays with Alt+F, and is saved as it is', async () => {
    const page = await suite.open({ downloads: true });
    const file = path.join(suite.downloads, 'art.png');
    const taken = path.join(suite.downloads, 'art-1.png');
    fs.writeFileSync(file, indexedPng(16, 16, (x, y) => 16 * y + x));
    fs.writeFileSync(taken, 'not a picture, but the name is taken');
    await dropFiles(page, [taken, file]);
    await page.waitForFunction(() => window.hue13.previews > 0);
    const pixel = (x) => previewPixel(page, x);
    const start = await markRange(page);
    const before = await pixel(1);
    const altKey = async (key) => {
      await page.keyboard.down('Alt');
      await page.keyboard.press(key);
      await page.keyboard.up('Alt');
      await page.evaluate(() => window.hue13.settled());
    };
    await altKey('r');
    assert.deepEqual(await shown(page, 1), start[4], 'the palette is reversed');
    assert.deepEqual(await pixel(1), before, 'the picture\'s pixel keeps its colour');
    await altKey('f');
    await page.waitForFunction(() =>
      document.getElementById('follow').getAttribute('aria-pressed') === 'false');
    await altKey('r');
    assert.notDeepEqual(await pixel(1), before, 'with following off, the pixel stays in its entry');
    await page.click('#save-picture');
    const saved = path.join(suite.downloads, 'art-2.png');
    await page.waitForFunction(() => /art-2\.png/.test(document.getElementById('status')
      .textContent));
    for (let wait = 0; wait < 100 && !fs.existsSync(saved); ++wait) {
      await new Promise((done) => setTimeout(done, 50));
    }
    assert.ok(fs.existsSync(saved), 'nothing was downloaded');
    assert.equal(readIndexedPng(fs.readFileSync(saved)).pixels[1], 4, 'pixel 1 is entry 4 now');
    assert.equal(fs.readFileSync(taken, 'latin1'), 'not a picture, but the name is taken');
    assert.ok(await page.evaluate(async () => (await hue13Disk.all())
      .some(([name]) => name === 'art-2.png')), 'kept on the page');
    await page.close();
  });

  // The dropped picture's own file saved over with Save as after a reverse of 1..4: one write
  // through the page's disk holds the new palette and the pixels where they now are, so the file
  // shows what the preview shows; its text stays and entry 1's transparency goes to 4 with it.
  test('a palette saved over the dropped picture\'s file moves its pixels in the same write',
       async () => {
    const page = await suite.open({ downloads: true });
    const source = freshFolder();
    const file = path.join(source, 'art.png');
    const rows = [];
    for (let y = 0; y < 16; ++y) {
      rows.push(0, ...Array.from({ length: 16 }, (_, x) => 16 * y + x));
    }
    // A black palette of its own: the save writes the registers' colours, none kept.
    fs.writeFileSync(file, pngFile(16, 16, 3, rows, Buffer.alloc(768),
                                   [['tRNS', Buffer.from([255, 0])],
                                    ['tEXt', Buffer.from('Title\0me', 'latin1')]]));
    await dropFiles(page, [file]);
    await page.waitForFunction(() => window.hue13.previews > 0);
    const pixel = (x) => previewPixel(page, x);
    await markRange(page);
    const before = [];
    for (let x = 0; x <= 5; ++x) {
      before.push(await pixel(x));
    }
    await page.keyboard.down('Alt');
    await page.keyboard.press('r');
    await page.keyboard.up('Alt');
    await page.evaluate(() => window.hue13.settled());
    await chooseAndType(page, kSaveAsItem, 'art.png');
    const saved = await downloadedPng(path.join(suite.downloads, 'art.png'));
    assert.deepEqual(Array.from(saved.pixels.subarray(0, 6)), [0, 4, 3, 2, 1, 5],
                     'the pixels moved with their colours');
    for (let x = 0; x <= 5; ++x) {
      const at = 3 * saved.pixels[x];
      assert.deepEqual(Array.from(saved.palette.subarray(at, at + 3)), before[x],
                       `pixel ${x} shows its colour`);
    }
    const bytes = fs.readFileSync(path.join(suite.downloads, 'art.png'));
    const chunkData = (type) => {
      for (let at = 8; at < bytes.length;) {
        const length = bytes.readUInt32BE(at);
        if (bytes.toString('latin1', at + 4, at + 8) === type) {
          return Array.from(bytes.subarray(at + 8, at + 8 + length));
        }
        at += 12 + length;
      }
      return null;
    };
    assert.deepEqual(chunkData('tRNS'), [255, 255, 255, 255, 0], 'entry 1\'s transparency is 4\'s');
    assert.equal(Buffer.from(chunkData('tEXt')).toString('latin1'), 'Title\0me', 'its text');
    // The desk's words, as the window's status line has them, and what the page did with it.
    await page.waitForFunction(() => document.getElementById('status').textContent
      .includes('(kept on this page'), { timeout: 10000 });
    assert.equal(await page.$eval('#status', (e) => e.textContent),
                 'saved art.png, its pixels where the tools moved them (kept on this page and ' +
                 'downloaded).');
    removeFolder(source);
    await page.close();
  });

  test('the typed value sets the picked colour; a wrong one is refused', async () => {
    const page = await suite.open();
    await markRange(page);
    await page.type('#value', 'not a colour');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /Not a colour/.test(document.getElementById('status')
      .textContent));
    await page.click('#value', { clickCount: 3 });
    await page.type('#value', '#FF8000');
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page, 1), [255, 130, 0], '(63, 32, 0) as the DAC shows it');
    assert.equal(await page.$eval('#value', (e) => e.value), '', 'taken: the field is emptied');
    assert.deepEqual(await screenPixel(page, ...kSwatch), [255, 130, 0], 'the swatch');
    await page.close();
  });

  test('cycling changes the canvas, not the registers', async () => {
    const page = await suite.open();
    const start = await markRange(page);
    const rate = () => page.evaluate(() => window.hue13.cycleRate);
    const altKey = async (key, times = 1) => {
      for (let i = 0; i < times; ++i) {
        await page.keyboard.down('Alt');
        await page.keyboard.press(key);
        await page.keyboard.up('Alt');
      }
    };
    // Two steps a second, slow enough that each step is seen.
    await altKey('BracketLeft', 8);
    assert.equal(await rate(), 0, 'the pace alone starts nothing');
    await page.click('#cycle');
    await page.waitForFunction(() => document.getElementById('cycle')
      .getAttribute('aria-pressed') === 'true');
    assert.equal(await rate(), 2, 'Alt+[ eight times from ten steps a second');
    assert.equal(await page.$eval('#status-more', (e) => e.textContent), 'cycling 2/s',
                 'the pace on the status line');
    // The range 1..4 turns one entry up a step: entry 1's cell shows the colours of 4, 3, 2 and
    // its own in turn. Cycling steps on the page's timer: look for a few seconds at most.
    const seen = [];
    let last = JSON.stringify(start[1]);
    for (let i = 0; i < 400 && seen.length < 4; ++i) {
      const now = JSON.stringify(await shown(page, 1));
      if (now !== last) {
        seen.push(JSON.parse(now));
        last = now;
      } else {
        await new Promise((r) => setTimeout(r, 20));
      }
    }
    assert.deepEqual(seen, [start[4], start[3], start[2], start[1]], 'one entry up a step');
    await altKey('BracketRight', 3);
    assert.equal(await rate(), 5, 'Alt+] three times');
    await page.click('#cycle');
    await page.waitForFunction(() => document.getElementById('cycle')
      .getAttribute('aria-pressed') === 'false');
    assert.equal(await rate(), 0);
    assert.deepEqual(await shown(page, 1), start[1], 'stopped: the registers\' colours');
    assert.deepEqual(await shown(page, 4), start[4]);
    await page.close();
  });
});

describe('the session around the editor', () => {
  const kAway = [310, 190]; // a place on the screen where the arrow covers nothing looked at

  // Picks entry 17 and drags its red component down; resolves to the cell's colour before and
  // after.
  async function dragRed(page) {
    await page.mouse.click(...await pagePoint(page, ...cell(17)));
    await page.mouse.move(...await pagePoint(page, ...kAway));
    await page.evaluate(() => window.hue13.settled());
    const before = await screenPixel(page, ...cell(17));
    const [x, y] = await pagePoint(page, 161, 21); // the red button
    await page.mouse.move(x, y);
    await page.mouse.down();
    for (let i = 1; i <= 6; ++i) {
      await page.mouse.move(x, y + i * 20);
    }
    await page.mouse.up();
    await page.mouse.move(...await pagePoint(page, ...kAway));
    await page.evaluate(() => window.hue13.settled());
    const after = await screenPixel(page, ...cell(17));
    assert.notDeepEqual(after, before, 'the drag changed the colour');
    return { before, after };
  }

  const chord = (...keys) => async (page) => {
    for (const key of keys) {
      await page.keyboard.down(key);
    }
    for (const key of [...keys].reverse()) {
      await page.keyboard.up(key);
    }
  };
  const button = (id) => (page) => page.click(`#${id}`);
  const kWays = [
    { how: 'Ctrl+Z and Ctrl+Y', undo: chord('Control', 'z'), redo: chord('Control', 'y') },
    { how: 'Ctrl+Z and Ctrl+Shift+Z', undo: chord('Control', 'z'),
      redo: chord('Control', 'Shift', 'Z') },
    { how: 'the Undo and Redo buttons', undo: button('undo'), redo: button('redo') },
  ];
  for (const way of kWays) {
    test(`${way.how} take a dragged colour back and forward on the canvas`, async () => {
      const page = await suite.open();
      const { before, after } = await dragRed(page);
      await way.undo(page);
      await page.evaluate(() => window.hue13.settled());
      assert.deepEqual(await screenPixel(page, ...cell(17)), before, 'undone');
      await way.redo(page);
      await page.evaluate(() => window.hue13.settled());
      assert.deepEqual(await screenPixel(page, ...cell(17)), after, 'redone');
      await page.close();
    });
  }

  test('the title names a loaded palette and marks a change', async () => {
    const page = await suite.open();
    assert.equal(await page.title(), 'hue13 — untitled');
    const icon = await page.evaluate(async () => {
      const r = await fetch(document.querySelector('link[rel=icon]').href);
      return [r.status, Array.from(new Uint8Array(await r.arrayBuffer()).slice(1, 4))];
    });
    assert.deepEqual(icon, [200, [0x50, 0x4E, 0x47]], 'the project\'s icon, a PNG');
    const file = path.join(suite.downloads, 'titled.pal');
    fs.writeFileSync(file, Buffer.from(Array.from({ length: 768 }, (_, i) => (i * 3) % 64)));
    await dropFiles(page, [file]);
    await chooseAndType(page, kLoadItem, 'titled.pal');
    assert.equal(await page.title(), 'hue13 — titled.pal');
    await dragRed(page);
    assert.equal(await page.title(), 'hue13 — titled.pal •');
    assert.equal(await page.$eval('#status-file', (e) => e.textContent), 'titled.pal •');
    await chord('Control', 'z')(page);
    await page.evaluate(() => window.hue13.settled());
    assert.equal(await page.title(), 'hue13 — titled.pal', 'undone to the file\'s colours');
    await page.close();
  });

  test('Ctrl+S saves the palette to its file again: kept, downloaded, the mark gone',
       async () => {
    const page = await suite.open({ downloads: true });
    await chord('Control', 's')(page);
    await page.waitForFunction(() => /No file yet/.test(document.getElementById('status')
      .textContent));
    await chooseAndType(page, kSaveAsItem, 'again.pal');
    const file = path.join(suite.downloads, 'again.pal');
    await waitFor(() => fs.existsSync(file));
    fs.rmSync(file);
    const { after } = await dragRed(page);
    assert.equal(await page.title(), 'hue13 — again.pal •');
    await chord('Control', 's')(page);
    await waitFor(() => fs.existsSync(file) && fs.statSync(file).size === 768);
    await page.evaluate(() => window.hue13.settled());
    assert.equal(await page.title(), 'hue13 — again.pal');
    const saved = fs.readFileSync(file);
    assert.deepEqual([0, 1, 2].map((c) => vga8(saved[3 * 17 + c])), after);
    await page.close();
  });

  test('steady screens show the dialogs in the default colours and the cells live', async () => {
    // A dark 16-colour palette: entry 15, the dialogs' text, nearly black.
    const dark = [...Array(16).keys()].map((i) => (i === 15 ? '8 8 8' : `${2 * i} 0 ${3 * i}`));
    const file = path.join(suite.downloads, 'dark.gpl');
    fs.writeFileSync(file, `GIMP Palette\nName: dark\n#\n${dark.join('\n')}\n`);
    const page = await suite.open();
    await dropFiles(page, [file]);
    await chooseAndType(page, kLoadItem, 'dark.gpl');
    const kDialogText = [58, 85]; // the Save as dialog's title over the grid, entry 15
    for (const point of [kFileTitle, kSaveAsItem]) {
      await page.mouse.click(...await pagePoint(page, ...point));
      await page.evaluate(() => window.hue13.settled());
    }
    assert.deepEqual(await screenPixel(page, ...kDialogText), [8, 8, 8], 'in the palette');
    await chord('Control', 'F7')(page);
    await page.evaluate(() => window.hue13.settled());
    await page.waitForFunction(() => /steady screens/.test(document.title));
    assert.deepEqual(await screenPixel(page, ...kDialogText), [255, 255, 255], 'steady');
    assert.deepEqual(await screenPixel(page, ...cell(3)), [4, 0, 8], 'cell 3 live: 6 0 9 as 1 0 2');
    await page.click('#steady-screens'); // and off again, by the page's button
    await page.evaluate(() => window.hue13.settled());
    assert.deepEqual(await screenPixel(page, ...kDialogText), [8, 8, 8]);
    await page.close();
  });

  test('the status line reads the entry under the pointer and the file', async () => {
    const page = await suite.open();
    const entry = () => page.$eval('#entry', (e) => e.textContent);
    const hex = (v) => v.toString(16).toUpperCase().padStart(2, '0');
    await page.evaluate(() => window.hue13.settled());
    // The VGA's defaults: 44 is 63 63 0, 200 is 8 8 16 (hue 240, half saturated, a quarter lit).
    const hsv = { 0x2C: 'h 60 s100 v100', 0xC8: 'h240 s 50 v 25' };
    for (const index of [0x2C, 0xC8]) {
      const [r, g, b] = await screenPixel(page, ...cell(index)); // before the arrow covers it
      await page.mouse.move(...await pagePoint(page, ...cell(index)));
      await page.evaluate(() => window.hue13.settled());
      const six = [r, g, b].map((v) => String(v >> 2).padStart(2));
      assert.equal(await entry(), `entry ${String(index).padStart(3)}  r ${six[0]} g ${six[1]} ` +
                   `b ${six[2]}  #${hex(r)}${hex(g)}${hex(b)}  ${hsv[index]}`);
    }
    assert.equal(await page.$eval('#status-file', (e) => e.textContent), 'untitled');
    const side = await page.$eval('#howto', (e) => {
      const r = e.getBoundingClientRect();
      return [r.left + 10, r.top + 10];
    });
    await page.mouse.move(...side);
    await page.evaluate(() => window.hue13.settled());
    assert.equal(await entry(), '', 'no entry while the pointer is off the canvas');
    await page.close();
  });

  test('a reload is warned of over unsaved changes only', async () => {
    const page = await suite.open();
    const asked = [];
    page.on('dialog', async (dialog) => {
      asked.push(dialog.type());
      await dialog.dismiss(); // the person stays
    });
    const reload = async () => {
      await page.reload();
      await page.waitForFunction(() => window.hue13?.ready === true);
    };
    await page.mouse.click(...await pagePoint(page, ...cell(17))); // the page has been used
    await page.evaluate(() => window.hue13.settled());
    await reload();
    assert.deepEqual(asked, [], 'nothing to lose: no question');

    await dragRed(page);
    const leaving = page.reload().catch(() => {}); // stays pending while the person stays
    await waitFor(() => asked.length > 0);
    assert.deepEqual(asked, ['beforeunload']);
    assert.equal(await page.title(), 'hue13 — untitled •', 'still the same editor');
    await chord('Control', 'z')(page);
    await page.evaluate(() => window.hue13.settled());
    assert.equal(await page.evaluate(() => {
      const event = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    }), false, 'undone: nothing to lose again');
    await page.close();
    await leaving;
  });

  // The largest whole scale of 320 x 240 with the 20-pixel status line under it; beside it the
  // side column when it leaves the scale as it is.
  const kViewports = [
    { width: 800, height: 500, scale: 2, beside: true },
    { width: 1280, height: 900, scale: 3, beside: true },
    { width: 500, height: 700, scale: 1, beside: true },
    { width: 660, height: 1000, scale: 2, beside: false },
  ];
  test('the canvas takes the largest whole scale each viewport allows, redrawn', async () => {
    const page = await suite.open();
    for (const v of kViewports) {
      await page.setViewport({ width: v.width, height: v.height, deviceScaleFactor: 1 });
      await page.waitForFunction((w) => document.getElementById('screen').width === w, {},
                                 320 * v.scale);
      await page.evaluate(() => window.hue13.settled());
      const at = await page.evaluate(() => {
        const box = (id) => {
          const r = document.getElementById(id).getBoundingClientRect();
          return { left: r.left, right: r.right, bottom: r.bottom };
        };
        return { canvas: box('screen'), line: box('statusline'), side: box('side'),
                 height: document.getElementById('screen').height };
      });
      const what = `${v.width} x ${v.height}`;
      assert.equal(at.height, 240 * v.scale, what);
      assert.ok(at.line.bottom <= v.height, `${what}: the status line is in view`);
      assert.equal(at.side.left >= at.canvas.right, v.beside, `${what}: the side column`);
      assert.notDeepEqual(await screenPixel(page, ...cell(0x2C)), [0, 0, 0], `${what}: drawn`);
    }
    await page.close();
  });

  // Every key the editor does not take goes back to the browser: only what the editor took is
  // kept from it (preventDefault), whatever the editor is doing.
  test('a key the editor does not take is the browser\'s', async () => {
    const page = await suite.open();
    const kept = (init) => page.evaluate((i) => {
      const event = new KeyboardEvent('keydown', { ...i, cancelable: true, bubbles: true });
      document.getElementById('screen').dispatchEvent(event);
      return event.defaultPrevented;
    }, init);
    const cases = [
      { what: 'F13, which the PC has not', init: { code: 'F13', key: 'F13' }, kept: false },
      { what: 'a volume key', init: { code: 'AudioVolumeUp', key: 'AudioVolumeUp' },
        kept: false },
      { what: 'Ctrl+F5, the window\'s screenshot', init: { code: 'F5', key: 'F5', ctrlKey: true },
        kept: false },
      { what: 'Ctrl+F6, the window\'s band', init: { code: 'F6', key: 'F6', ctrlKey: true },
        kept: false },
      { what: 'Alt+Enter, the window\'s full screen',
        init: { code: 'Enter', key: 'Enter', altKey: true }, kept: false },
      { what: 'a letter, the editor\'s', init: { code: 'KeyA', key: 'a' }, kept: true },
      { what: 'Ctrl+Z, the session\'s', init: { code: 'KeyZ', key: 'z', ctrlKey: true },
        kept: true },
    ];
    for (const c of cases) {
      assert.equal(await kept(c.init), c.kept, c.what);
    }
    await page.close();
  });

  // With steady screens the canvas is drawn whole at once after a resize, before any pointer
  // move; it used to stay black.
  test('a resize with steady screens redraws the canvas at once', async () => {
    const page = await suite.open();
    await page.mouse.move(5, 5); // off the canvas, and it stays there
    await chord('Control', 'F7')(page);
    await page.waitForFunction(() => /steady screens/.test(document.title));
    await page.evaluate(() => window.hue13.settled());
    const cells = [0x2C, 0x28, 0x0F];
    const before = [];
    for (const index of cells) {
      before.push(await screenPixel(page, ...cell(index)));
    }
    assert.notDeepEqual(before[0], [0, 0, 0]);
    await page.setViewport({ width: 800, height: 500, deviceScaleFactor: 1 });
    await page.waitForFunction(() => document.getElementById('screen').width === 640);
    await page.evaluate(() => window.hue13.settled());
    for (const [i, index] of cells.entries()) {
      assert.deepEqual(await screenPixel(page, ...cell(index)), before[i],
                       `cell ${index} drawn again`);
    }
    assert.equal(await page.$eval('#steady-screens', (e) => e.getAttribute('aria-pressed')),
                 'true', 'the button shows it pressed');
    await page.close();
  });

  // File, Exit over unsaved changes asks the window's one question in the page's own dialog:
  // Keep editing starts the editor again on the same colours, Quit without saving ends it.
  test('File, Exit over unsaved changes asks first, and Keep editing keeps the colours',
       async () => {
    const page = await suite.open();
    const { after } = await dragRed(page);
    const exit = async () => {
      for (const point of [kFileTitle, kExitItem]) {
        await page.mouse.click(...await pagePoint(page, ...point));
      }
      await page.waitForFunction(() => document.getElementById('question').open);
      return page.$$eval('#question-choices button', (all) => all.map((b) => b.textContent));
    };
    assert.deepEqual(await exit(), ['Save to untitled-1.pal', 'Quit without saving',
                                    'Keep editing']);
    await page.click('#question-choices button:nth-child(3)');
    await page.waitForFunction(() => !document.getElementById('question').open);
    await page.waitForFunction(() => window.hue13.ready === true);
    await page.mouse.move(...await pagePoint(page, 310, 190));
    await page.evaluate(() => window.hue13.settled());
    assert.deepEqual(await screenPixel(page, ...cell(17)), after, 'the colours kept');
    assert.match(await page.title(), /•$/, 'still unsaved');
    await exit();
    await page.keyboard.press('Escape'); // Esc is Keep editing too
    await page.waitForFunction(() => !document.getElementById('question').open);
    // The editor starts again on the kept colours; File is clicked once it waits in its loop.
    await page.mouse.move(...await pagePoint(page, 310, 190));
    await page.evaluate(() => window.hue13.settled());
    await exit();
    await page.click('#question-choices button:nth-child(2)');
    await page.waitForFunction(() => /hue13 has ended/.test(document.getElementById('status')
      .textContent));
    await page.close();
  });

  test('a Load that fails says why on the status line', async () => {
    const page = await suite.open();
    const file = path.join(suite.downloads, 'hot.gpl');
    fs.writeFileSync(file, 'GIMP Palette\n0 0 0\n300 0 0\n');
    await dropFiles(page, [file]);
    await chooseAndType(page, kLoadItem, 'hot.gpl');
    await page.waitForFunction(() => /hot\.gpl:3: red '300' is out of range 0\.\.255/
      .test(document.getElementById('entry').textContent));
    await page.close();
  });

  // At 800 x 500 the side column beside the canvas keeps everything in view: nothing scrolls
  // sideways, and the typed value's field and the Cycle button are inside it.
  test('the side column fits 800 x 500', async () => {
    const page = await suite.open();
    await page.setViewport({ width: 800, height: 500, deviceScaleFactor: 1 });
    await page.waitForFunction(() => document.getElementById('screen').width === 640);
    const fit = await page.evaluate(() => {
      const side = document.getElementById('side');
      const box = side.getBoundingClientRect();
      const inside = (id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return r.width > 0 && r.left >= box.left && r.right <= box.right && r.right <= 800;
      };
      return { sideways: side.scrollWidth > side.clientWidth ||
                 document.documentElement.scrollWidth > 800,
               value: inside('value'), cycle: inside('cycle') };
    });
    assert.deepEqual(fit, { sideways: false, value: true, cycle: true });
    await page.close();
  });

  // Alt+E keeps the picture's entries alone in colour on the canvas, the others black.
  test('Alt+E shows the picture\'s entries alone', async () => {
    const page = await suite.open();
    const file = path.join(suite.downloads, 'few.png');
    fs.writeFileSync(file, indexedPng(4, 4, (x, y) => (x + y) % 2 === 0 ? 0x2C : 0x28));
    await dropFiles(page, [file]);
    await page.waitForFunction(() => window.hue13.previews > 0);
    await page.mouse.move(...await pagePoint(page, 310, 190));
    await page.evaluate(() => window.hue13.settled());
    const used = await screenPixel(page, ...cell(0x2C));
    assert.notDeepEqual(await screenPixel(page, ...cell(0x30)), [0, 0, 0], 'entry 48 before');
    await page.keyboard.down('Alt');
    await page.keyboard.press('e');
    await page.keyboard.up('Alt');
    await page.evaluate(() => window.hue13.settled());
    assert.deepEqual(await screenPixel(page, ...cell(0x30)), [0, 0, 0], 'an unused entry black');
    assert.deepEqual(await screenPixel(page, ...cell(0x2C)), used, 'a used one as it was');
    await page.close();
  });

  test('a dropped indexed PNG is shown beside the canvas and follows a drag', async () => {
    const page = await suite.open();
    const file = path.join(suite.downloads, 'picture.png');
    fs.writeFileSync(file, indexedPng(16, 16, (x, y) => 16 * y + x));
    await dropFiles(page, [file]);
    await page.waitForFunction(() => window.hue13.previews > 0);
    const shown = (index) => page.evaluate((i) => {
      const d = document.getElementById('preview').getContext('2d')
        .getImageData(i % 16, Math.floor(i / 16), 1, 1).data;
      return [d[0], d[1], d[2]];
    }, index);
    const beside = await page.evaluate(() =>
      document.getElementById('preview').getBoundingClientRect().left >=
      document.getElementById('screen').getBoundingClientRect().right);
    assert.ok(beside, 'beside the canvas');
    for (const index of [17, 18, 200]) {
      assert.deepEqual(await shown(index), await screenPixel(page, ...cell(index)), `${index}`);
    }
    const untouched = await shown(18);
    const { after } = await dragRed(page);
    assert.deepEqual(await shown(17), after, 'entry 17 follows the registers');
    assert.deepEqual(await shown(18), untouched);
    await page.close();
  });
  test('a click on the preview picks its pixel\'s entry, a right click marks it', async () => {
    const page = await suite.open();
    const file = path.join(suite.downloads, 'dropper.png');
    fs.writeFileSync(file, indexedPng(16, 16, (x, y) => 16 * y + x));
    await dropFiles(page, [file]);
    await page.waitForFunction(() => window.hue13.previews > 0);
    // The middle of picture pixel (x, y) on the page.
    const at = (x, y) => page.evaluate((px, py) => {
      const r = document.getElementById('preview').getBoundingClientRect();
      return [r.left + (px + 0.5) * r.width / 16, r.top + (py + 0.5) * r.height / 16];
    }, x, y);
    await page.evaluate(() => window.hue13.settled());
    // The colours before the picks, as the arrow goes to the cells picked and covers them.
    const colour37 = await screenPixel(page, ...cell(37));
    const [fx, fy] = cell(57);
    const frame = await screenPixel(page, ...cell(63));
    await page.mouse.move(...await at(5, 2)); // entry 37, one pixel of the 256
    await page.waitForFunction(() => document.getElementById('preview-entry').textContent ===
      'entry 37, 1 pixel');
    await page.mouse.click(...await at(5, 2));
    await page.evaluate(() => window.hue13.settled());
    assert.deepEqual(await screenPixel(page, ...kSwatch), colour37, 'the swatch shows entry 37');
    await page.mouse.click(...await at(9, 3), { button: 'right' }); // entry 57
    await page.evaluate(() => window.hue13.settled());
    // The marker's frame (entry 63) on the top edge of entry 57's cell.
    assert.deepEqual(await screenPixel(page, fx, fy - 4), frame, 'entry 57 marked');
    await page.close();
  });
});

describe('the page says what its storage did', () => {
  // The editor on a page whose origin's storage has no room (Chromium's quota override, set
  // before the page's storage opens), in a browser context of its own so nothing else of the
  // origin's storage is open; `run(page)`, then the context goes.
  async function withFullStorage(run) {
    const context = await suite.chromium.browser.createBrowserContext();
    try {
      const page = await context.newPage();
      page.on('pageerror', (error) => console.error('page error:', error.message));
      const session = await page.createCDPSession();
      await session.send('Storage.overrideQuotaForOrigin',
                         { origin: new URL(suite.server.url).origin, quotaSize: 1 });
      await session.send('Browser.setDownloadBehavior',
                         { behavior: 'allow', downloadPath: suite.downloads,
                           browserContextId: context.id });
      await page.goto(suite.server.url);
      await page.waitForFunction(() => window.hue13?.ready === true, { timeout: 30000 });
      await run(page);
    } finally {
      await context.close();
    }
  }
  const kept = (page, name) => page.evaluate(
    async (n) => (await hue13Disk.all()).some(([kept]) => kept === n), name);
  const status = (page) => page.evaluate(() => document.getElementById('status').textContent);

  test('a Save as the full storage refuses is downloaded and said not kept', async () => {
    await withFullStorage(async (page) => {
      await chooseAndType(page, kSaveAsItem, 'quota.gpl');
      await page.waitForFunction(() => document.getElementById('status').textContent
        .startsWith('Saved quota.gpl'));
      assert.equal(await status(page), 'Saved quota.gpl (downloaded, but not kept on this ' +
                   'page: the browser\'s storage refused it).');
      assert.equal(await kept(page, 'quota.gpl'), false);
      const file = path.join(suite.downloads, 'quota.gpl');
      for (let i = 0; i < 100 && !fs.existsSync(file); ++i) {
        await new Promise((r) => setTimeout(r, 100));
      }
      assert.ok(fs.existsSync(file), 'nothing was downloaded');
    });
  });

  test('a file the full storage refuses is there for Load on this visit, and said so',
       async () => {
    const file = path.join(suite.downloads, 'visit.pal');
    fs.writeFileSync(file, Buffer.alloc(768, 7));
    await withFullStorage(async (page) => {
      await chooseFiles(page, [file]);
      assert.equal(await status(page), 'On the page\'s disk for Load: visit.pal. Not kept ' +
                   'after this visit (the browser\'s storage refused it): visit.pal.');
      assert.equal(await kept(page, 'visit.pal'), false);
    });
  });

  test('a file too large for the page is refused with the readers\' message', async () => {
    const page = await suite.open();
    const file = path.join(suite.downloads, 'huge.gpl');
    fs.writeFileSync(file, Buffer.alloc(32 * 1024 * 1024 + 1, 10));
    await chooseFiles(page, [file]);
    assert.equal(await status(page), 'Not put on the page\'s disk: huge.gpl: too large (more ' +
                 'than 32 MiB).');
    assert.equal(await kept(page, 'huge.gpl'), false);
    fs.rmSync(file);
    await page.close();
  });
});

// Resolves once `ready()` holds (checked every 100 ms, 10 s at most).
async function waitFor(ready) {
  for (let i = 0; i < 100 && !ready(); ++i) {
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.ok(ready(), 'waited in vain');
}

// An indexed PNG (8 bits a pixel, a grey palette of its own) whose pixel (x, y) is index(x, y).
function indexedPng(width, height, index) {
  const palette = Buffer.from(Array.from({ length: 768 }, (_, i) => Math.floor(i / 3)));
  const rows = [];
  for (let y = 0; y < height; ++y) {
    rows.push(0, ...Array.from({ length: width }, (_, x) => index(x, y)));
  }
  return pngFile(width, height, 3, rows, palette);
}
