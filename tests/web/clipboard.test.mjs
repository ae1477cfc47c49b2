// tests/web/clipboard.test.mjs — the clipboard on the page through the browser's Clipboard API,
// the page's origin granted it: Ctrl+C copies the active colour as #RRGGBB, Ctrl+Shift+C the
// marked range as hex lines, Ctrl+V takes a colour as the typed value or hex lines as many
// colours from the active entry on, each one undo step.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { pagePoint, pageSuite, screenPixel, skipUnlessReady } from './browser.mjs';
import { cell } from './page_actions.mjs';

skipUnlessReady();

const suite = pageSuite();

const kAway = [310, 190]; // where the arrow covers nothing looked at

async function chord(page, ...keys) {
  for (const key of keys) {
    await page.keyboard.down(key);
  }
  for (const key of [...keys].reverse()) {
    await page.keyboard.up(key);
  }
  await page.evaluate(() => window.hue13.settled());
}

// The editor with entry 17 picked and, with `mark`, entry 20 marked, the clipboard granted.
async function editorOn17(mark = false) {
  const page = await suite.open();
  await page.browserContext().overridePermissions(new URL(suite.server.url).origin,
                                                  ['clipboard-read', 'clipboard-write',
                                                   'clipboard-sanitized-write']);
  await page.mouse.click(...await pagePoint(page, ...cell(17)));
  if (mark) {
    await page.mouse.click(...await pagePoint(page, ...cell(20)), { button: 'right' });
  }
  await page.mouse.move(...await pagePoint(page, ...kAway));
  await page.evaluate(() => window.hue13.settled());
  return page;
}

const clipboard = (page) => page.evaluate(() => navigator.clipboard.readText());
const putOnClipboard = (page, text) =>
  page.evaluate((t) => navigator.clipboard.writeText(t), text);

// Waits until the canvas shows `colour` in entry `index`'s cell.
async function waitForCell(page, index, colour) {
  for (let i = 0; i < 100; ++i) {
    await page.evaluate(() => window.hue13.settled());
    const shown = await screenPixel(page, ...cell(index));
    if (shown.every((c, k) => c === colour[k])) {
      return;
    }
    await new Promise((done) => setTimeout(done, 50));
  }
  assert.deepEqual(await screenPixel(page, ...cell(index)), colour, `entry ${index}`);
}

describe('the clipboard on the page', () => {
  test('Ctrl+C copies the active colour and Ctrl+Shift+C the marked range', async () => {
    const page = await editorOn17(true);
    await chord(page, 'Control', 'c');
    await page.waitForFunction(() => window.hue13.copied !== undefined);
    // Entries 17..20 of the VGA defaults: 5 5 5, 8 8 8, 11 11 11, 14 14 14.
    assert.equal(await clipboard(page), '#141414');
    await chord(page, 'Control', 'Shift', 'C');
    await page.waitForFunction(() => window.hue13.copied.includes('\n'));
    assert.equal(await clipboard(page), '#141414\n#202020\n#2C2C2C\n#383838\n');
    await page.close();
  });

  test('Ctrl+V takes a colour as the typed value, one undo step', async () => {
    const page = await editorOn17();
    for (const [text, shown] of [['#FF8000', [255, 130, 0]], ['0 42 63', [0, 170, 255]]]) {
      await putOnClipboard(page, text);
      await chord(page, 'Control', 'v');
      await waitForCell(page, 17, shown);
    }
    await chord(page, 'Control', 'z');
    await waitForCell(page, 17, [255, 130, 0]);
    await chord(page, 'Control', 'z');
    await waitForCell(page, 17, [20, 20, 20]);
    await page.close();
  });

  test('Ctrl+V takes hex lines as the colours from the active entry on', async () => {
    const page = await editorOn17();
    const before18 = await screenPixel(page, ...cell(19));
    await putOnClipboard(page, '#FF0000\n#00FF00\n');
    await chord(page, 'Control', 'v');
    await waitForCell(page, 17, [255, 0, 0]);
    await waitForCell(page, 18, [0, 255, 0]);
    assert.deepEqual(await screenPixel(page, ...cell(19)), before18, 'entry 19 as it was');
    assert.equal(await page.evaluate(() => document.getElementById('entry').textContent),
                 'pasted 2 colours into entries 17..18');
    await chord(page, 'Control', 'z');
    await waitForCell(page, 17, [20, 20, 20]);
    await waitForCell(page, 18, [32, 32, 32]);
    await page.close();
  });

  test('Ctrl+V of text that is no colour changes nothing and says why', async () => {
    const page = await editorOn17();
    // A canvas narrower than the note: the note wraps onto a second line, whole and in view.
    await page.setViewport({ width: 500, height: 500, deviceScaleFactor: 1 });
    await page.waitForFunction(() => document.getElementById('screen').width === 320);
    await putOnClipboard(page, 'a shopping list');
    await chord(page, 'Control', 'v');
    await page.waitForFunction(() => /holds no colour/.test(
      document.getElementById('entry').textContent));
    const note = await page.evaluate(() => {
      const entry = document.getElementById('entry');
      const line = document.getElementById('statusline');
      const box = line.getBoundingClientRect();
      return { cut: entry.scrollWidth > entry.clientWidth || line.scrollWidth > line.clientWidth,
               rows: box.height / 20, bottom: box.bottom, width: box.width };
    });
    assert.equal(note.cut, false, 'the whole note');
    assert.ok(note.rows > 1, `more lines than one: ${note.rows}`);
    assert.equal(note.width, 320, 'as wide as the canvas');
    assert.ok(note.bottom <= 500, 'in view');
    assert.deepEqual(await screenPixel(page, ...cell(17)), [20, 20, 20]);
    assert.equal(await page.evaluate(() => document.title), 'hue13 — untitled');
    await page.close();
  });
});
