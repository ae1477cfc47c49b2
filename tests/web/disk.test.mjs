// tests/web/disk.test.mjs — the page's disk in a real browser: what it keeps in the browser's
// storage across a reload, what it refuses to take, and the files Save as gives in each format.
// Each test's page has a storage of its own: no other test's files are in it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { describe, test } from 'node:test';

import { pagePoint, pageSuite, screenPixel, skipUnlessReady } from './browser.mjs';
import { cell, chooseAndType, dropFiles, kLoadItem, kSaveAsItem, vga8 } from './page_actions.mjs';

skipUnlessReady();

const suite = pageSuite({ downloads: true });

// The names the page keeps in the browser's storage.
function keptNames(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('hue13', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('files');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const keys = open.result.transaction('files', 'readonly').objectStore('files').getAllKeys();
      keys.onsuccess = () => { open.result.close(); resolve(keys.result.sort()); };
      keys.onerror = () => reject(keys.error);
    };
  }));
}

// Waits until the download `name` is complete; its bytes.
async function downloaded(name) {
  const file = path.join(suite.downloads, name);
  for (let i = 0; i < 100 && !fs.existsSync(file); ++i) {
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.ok(fs.existsSync(file), `${name} was not downloaded`);
  return fs.readFileSync(file);
}

// Reloads the page and waits until the editor waits with its first screen on the canvas.
async function reload(page) {
  await page.reload();
  await page.waitForFunction(() => window.hue13?.ready === true, { timeout: 30000 });
  await page.evaluate(() => window.hue13.settled());
}

describe('the page\'s disk', () => {
  test('a file put on the page is still there after a reload', async () => {
    const page = await suite.open();
    const palette = Buffer.from(Array.from({ length: 768 }, (_, i) => (i * 5 + 1) % 64));
    const file = path.join(suite.downloads, 'kept.pal');
    fs.writeFileSync(file, palette);
    await dropFiles(page, [file]);
    await reload(page);
    await chooseAndType(page, kLoadItem, 'kept.pal');
    const entry = 0x33;
    assert.deepEqual(await screenPixel(page, ...cell(entry)),
                     [0, 1, 2].map((c) => vga8(palette[3 * entry + c])));
    await page.close();
  });

  test('dropped start-up files are not taken: the page keeps the ones it carries', async () => {
    const page = await suite.open();
    const menu = path.join(suite.downloads, 'MORWA.MNU');
    const font = path.join(suite.downloads, '6x6.blf');
    const mine = path.join(suite.downloads, 'beside.pal');
    fs.writeFileSync(menu, 'not a menu file');
    fs.writeFileSync(font, 'not a font');
    fs.writeFileSync(mine, Buffer.alloc(768, 9));
    await dropFiles(page, [menu, font, mine], [mine]);
    const said = await page.evaluate(() => document.getElementById('status').textContent);
    assert.match(said, /beside\.pal/);
    assert.ok(said.includes('Not taken: MORWA.MNU, 6x6.blf (the page always starts with the ' +
                            'start-up files it carries).'), said);
    assert.deepEqual(await keptNames(page), ['beside.pal']);
    // After a reload the carried menu file still opens the File menu and finds the palette.
    await reload(page);
    await chooseAndType(page, kLoadItem, 'beside.pal');
    assert.deepEqual(await screenPixel(page, ...cell(0x40)), [vga8(9), vga8(9), vga8(9)]);
    await page.close();
  });

  test('Save as refuses a start-up file\'s name, saying why, and keeps nothing', async () => {
    const page = await suite.open({ downloads: true });
    await chooseAndType(page, kSaveAsItem, '6x6.blf');
    await page.waitForFunction(() => document.getElementById('status').textContent
      .includes('6x6.blf: not saved: it is the name of a start-up file'), { timeout: 10000 });
    assert.equal(await page.evaluate(() => document.getElementById('status').textContent),
                 '6x6.blf: not saved: it is the name of a start-up file, which the page always ' +
                 'takes from those it carries; choose another name');
    assert.match(await page.$eval('#entry', (e) => e.textContent),
                 /^6x6\.blf: not saved: it is the name of a start-up file/, 'the status line too');
    assert.deepEqual(await keptNames(page), []);
    assert.deepEqual(fs.readdirSync(suite.downloads), [], 'nothing downloaded');
    await page.close();
  });

  test('a palette saved on the page is still there after a reload', async () => {
    const page = await suite.open({ downloads: true });
    // Entry 17 picked and its red raised by a drag on the red button.
    await page.mouse.click(...await pagePoint(page, ...cell(17)));
    const [x, y] = await pagePoint(page, 161, 21);
    await page.mouse.move(x, y);
    await page.mouse.down();
    for (let i = 1; i <= 10; ++i) {
      await page.mouse.move(x, y + i * 20);
    }
    await page.mouse.up();
    await page.evaluate(() => window.hue13.settled());
    const edited = await screenPixel(page, ...cell(17));
    assert.notDeepEqual(edited, [20, 20, 20], 'the drag changed entry 17');
    await chooseAndType(page, kSaveAsItem, 'edited.pal');
    await downloaded('edited.pal');
    // The download comes before the browser's storage has it: the reload waits for the page to
    // say it kept the file, else it may find the storage without it.
    await page.waitForFunction(() => document.getElementById('status').textContent
      .startsWith('Saved edited.pal (kept on this page'), { timeout: 10000 });
    await reload(page);
    assert.deepEqual(await screenPixel(page, ...cell(17)), [20, 20, 20], 'the start palette');
    await chooseAndType(page, kLoadItem, 'edited.pal');
    assert.deepEqual(await screenPixel(page, ...cell(17)), edited);
    await page.close();
  });

  test('an indexed picture too large to show is explained', async () => {
    const page = await suite.open();
    const chunk = (type, data) => {
      const length = Buffer.alloc(4);
      length.writeUInt32BE(data.length);
      const crc = Buffer.alloc(4);
      crc.writeUInt32BE(zlib.crc32(Buffer.concat([Buffer.from(type, 'latin1'), data])));
      return Buffer.concat([length, Buffer.from(type, 'latin1'), data, crc]);
    };
    const header = Buffer.alloc(13);
    header.writeUInt32BE(5000, 0);
    header.writeUInt32BE(4100, 4);
    header.set([8, 3, 0, 0, 0], 8); // 8 bits, indexed
    const file = path.join(suite.downloads, 'wide.png');
    fs.writeFileSync(file, Buffer.concat([
      Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]), chunk('IHDR', header),
      chunk('PLTE', Buffer.from([0, 0, 0, 255, 255, 255])), chunk('IDAT', zlib.deflateSync(
        Buffer.alloc(16))), chunk('IEND', Buffer.alloc(0))]));
    await dropFiles(page, [file]);
    const said = await page.evaluate(() => document.getElementById('status').textContent);
    assert.ok(said.includes('wide.png is not shown beside the editor: too large (5000x4100, at ' +
                            'most 4096 pixels a side).'), said);
    assert.equal(await page.evaluate(() => document.getElementById('preview-box').hidden), true);
    await page.close();
  });

  test('Save as writes the format its name asks for, and a name with folders keeps its last',
       async () => {
    const page = await suite.open({ downloads: true });
    await chooseAndType(page, kSaveAsItem, 'mine.gpl');
    const gpl = (await downloaded('mine.gpl')).toString('latin1');
    // The VGA's defaults: entry 1 is (0, 0, 42), 170 in 8 bits.
    assert.ok(gpl.startsWith('GIMP Palette\nName: mine\nColumns: 16\n#\n  0   0   0\tIndex 0\n' +
                             '  0   0 170\tIndex 1\n'), gpl.slice(0, 120));
    await chooseAndType(page, kSaveAsItem, 'mine.hex');
    assert.ok((await downloaded('mine.hex')).toString('latin1').startsWith('000000\n0000aa\n'));
    await chooseAndType(page, kSaveAsItem, 'in/a/folder.pal');
    const raw = await downloaded('folder.pal');
    assert.equal(raw.length, 768);
    assert.deepEqual([...raw.subarray(3, 6)], [0, 0, 42]);
    await page.close();
  });
});
