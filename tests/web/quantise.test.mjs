// tests/web/quantise.test.mjs — a truecolour picture dropped on the page is quantised there, as
// `hue13 --preview` quantises it in the window: the editor's own entries kept byte for byte, the
// picture's colours in the other entries as one undo step, the picture shown in them, how far it
// is said while it works. What the page did is read back from "Save picture", the picture as an
// indexed PNG whose palette is the registers.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { pageSuite, skipUnlessReady } from './browser.mjs';
import { dropFiles, vga8 } from './page_actions.mjs';
import { downloadedPng, error8, photoLike, picture, pngOf } from './pictures.mjs';

skipUnlessReady();

const suite = pageSuite({ downloads: true });

// The entries the editor's screen is drawn in and their VGA default colours (6-bit).
const kEditorEntries = {
  0: [0, 0, 0], 1: [0, 0, 42], 7: [42, 42, 42], 8: [21, 21, 21], 14: [63, 63, 21],
  15: [63, 63, 63], 17: [5, 5, 5], 18: [8, 8, 8], 20: [14, 14, 14], 22: [20, 20, 20],
  23: [24, 24, 24], 63: [63, 31, 39], 80: [45, 45, 63], 127: [0, 7, 28],
};

const status = (page) => page.evaluate(() => document.getElementById('status').textContent);

// Drops `file` and waits until its picture is shown, quantised.
async function dropAndWait(page, file) {
  const shown = await page.evaluate(() => window.hue13.previews);
  await dropFiles(page, [file]);
  await page.waitForFunction((n) => window.hue13.previews > n, { timeout: 60000 }, shown);
  await page.evaluate(() => window.hue13.settled());
}

// "Save picture": the picture as it now is, read back from the download `name`.
async function savedPicture(page, name) {
  await page.click('#save-picture');
  return downloadedPng(path.join(suite.downloads, name));
}

const colourOf = (palette, entry) => Array.from(palette.subarray(3 * entry, 3 * entry + 3));

describe('a truecolour picture dropped on the page', () => {
  test('is quantised beside the editor: its progress said, the editor\'s entries kept, one ' +
       'undo step', async () => {
    const page = await suite.open({ downloads: true });
    const photo = photoLike(320, 200);
    const file = path.join(suite.downloads, 'photo.png');
    fs.writeFileSync(file, pngOf(photo));
    // Every text the status line's entry and the preview's caption take while it works.
    await page.evaluate(() => {
      window.seen = [];
      for (const id of ['entry', 'preview-name']) {
        const element = document.getElementById(id);
        new MutationObserver(() => window.seen.push(element.textContent))
          .observe(element, { childList: true, characterData: true, subtree: true });
      }
    });
    await dropAndWait(page, file);
    const seen = await page.evaluate(() => window.seen);
    const percents = (pattern) => seen.map((t) => pattern.exec(t)).filter(Boolean)
      .map((m) => Number(m[1]));
    const onStatusLine = percents(/^quantising photo\.png (\d+)%$/);
    const inCaption = percents(/^photo\.png — quantising (\d+)%$/);
    assert.ok(onStatusLine.some((p) => p > 0 && p < 100), `status line: ${onStatusLine}`);
    assert.ok(inCaption.some((p) => p > 0 && p < 100), `caption: ${inCaption}`);
    assert.deepEqual(onStatusLine, [...onStatusLine].sort((a, b) => a - b), 'it only goes up');
    assert.equal(await page.evaluate(() => document.getElementById('entry').textContent),
                 'quantised photo.png: 242 colours in entries 2..255');
    assert.match(await status(page), /photo\.png is a truecolour picture: quantised on the page to 242 colours in entries 2\.\.255, the editor's own entries \(0, 1, 7, 8, 14, 15, 17, 18, 20, 22, 23, 63, 80, 127\) kept as they were/);
    assert.match(await status(page), /can differ a little from/);
    assert.equal(await page.evaluate(() => document.title), 'hue13 — untitled •');

    const quantised = await savedPicture(page, 'photo-1.png');
    assert.equal(quantised.width * quantised.height, 64000);
    assert.equal(quantised.palette.length, 768);
    for (const [entry, colour] of Object.entries(kEditorEntries)) {
      assert.deepEqual(colourOf(quantised.palette, Number(entry)), colour.map(vga8),
                       `entry ${entry} kept`);
    }
    const used = new Set(quantised.pixels);
    assert.ok(used.size > 200, `${used.size} entries used`);
    // Measured: 10.00 levels; the desktop's libimagequant shows 9.50 on this picture.
    const error = error8(photo, quantised.pixels, quantised.palette);
    assert.ok(error < 10.5, `error ${error.toFixed(2)}`);

    // Undo takes the colours back to the VGA defaults; the picture stays in its entries.
    await page.keyboard.down('Control');
    await page.keyboard.press('z');
    await page.keyboard.up('Control');
    await page.evaluate(() => window.hue13.settled());
    const undone = await savedPicture(page, 'photo-2.png');
    assert.deepEqual(undone.pixels, quantised.pixels);
    assert.deepEqual(colourOf(undone.palette, 2), [0, 0xAA, 0], 'entry 2 the VGA default');
    assert.deepEqual(colourOf(undone.palette, 255), [0, 0, 0], 'entry 255 the VGA default');
    assert.equal(await page.evaluate(() => document.title), 'hue13 — untitled');
    await page.close();
  });

  test('of a few colours takes them as the DAC shows them, a transparent pixel in an entry of ' +
       'its own', async () => {
    const page = await suite.open({ downloads: true });
    // Three colours, one of them that of kept entry 15 (white), and a transparent corner.
    const colours = [[200, 40, 10], [255, 255, 255], [3, 130, 250], [9, 9, 9, 20]];
    const few = picture(16, 8, (x, y) => (x === 0 && y === 0 ? colours[3] : colours[(x + y) % 3]));
    const file = path.join(suite.downloads, 'few.png');
    fs.writeFileSync(file, pngOf(few));
    await dropAndWait(page, file);
    assert.equal(await page.evaluate(() => document.getElementById('entry').textContent),
                 'quantised few.png: 2 colours in entries 3..4');
    assert.match(await status(page), /its 2 colours, as the DAC shows them, took an entry each \(entries 3\.\.4\), no dithering needed/);
    const saved = await savedPicture(page, 'few-1.png');
    assert.deepEqual(colourOf(saved.palette, 2), [0, 0, 0], 'the transparent entry is black');
    // In the order the pixels first show them: 3 130 250 is 1 32 62, 200 40 10 is 49 10 2.
    assert.deepEqual(colourOf(saved.palette, 3), [4, 130, 251]);
    assert.deepEqual(colourOf(saved.palette, 4), [199, 40, 8]);
    assert.deepEqual(Array.from(saved.pixels.subarray(0, 6)), [2, 15, 3, 4, 15, 3]);
    assert.deepEqual(Array.from(saved.pixels.subarray(16, 19)), [15, 3, 4], 'the second row');
    await page.close();
  });

  test('too large for hue13 is refused, and the preview stays closed', async () => {
    const page = await suite.open();
    const file = path.join(suite.downloads, 'wide.png');
    fs.writeFileSync(file, pngOf(picture(5000, 1, () => [1, 2, 3])));
    await dropFiles(page, [file]);
    await page.waitForFunction(() => /cannot be quantised/.test(
      document.getElementById('status').textContent));
    assert.equal(await status(page), 'wide.png is a truecolour picture, and it cannot be ' +
                 'quantised: too large (5000x1, at most 4096 pixels a side).');
    assert.equal(await page.evaluate(() => document.getElementById('preview-box').hidden), true);
    assert.equal(await page.evaluate(() => document.title), 'hue13 — untitled');
    await page.close();
  });
});
