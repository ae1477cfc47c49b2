// tests/web/page_actions.mjs — what the browser tests do on the page as a person does: the menu
// items' places on the editor's screen, a grid cell's, choosing an item and typing a name, and
// putting files on the page by "Open…" or by dropping them.
import path from 'node:path';

import { pagePoint } from './browser.mjs';

// The menus of the start-up menu file (6x6 font): the first letter of "File" and "Colour", and
// the middle of their items' rows.
export const kFileTitle = [3, 3];
export const kColourTitle = [33, 3];
export const kSaveAsItem = [6, 18];
export const kLoadItem = [6, 12];
export const kExitItem = [6, 24];
export const kDitherItem = [36, 12];
export const kSwatch = [290, 15]; // the middle of the swatch, 280..300 x 5..25

// The middle of the grid cell of palette entry `index` (cells of 8 pixels from (20, 20)).
export function cell(index) {
  return [20 + 8 * (index % 16) + 4, 20 + 8 * Math.floor(index / 16) + 4];
}

export const vga8 = (v) => (v << 2) | (v >> 4);

// Clicks the File menu's `item` and types `name` and Enter into its text field, as the person
// would; then takes the arrow away from the grid and waits for the canvas.
export async function chooseAndType(page, item, name) {
  for (const point of [kFileTitle, item]) {
    await page.mouse.click(...await pagePoint(page, ...point));
    await page.evaluate(() => window.hue13.settled());
  }
  await page.keyboard.type(name);
  await page.keyboard.press('Enter');
  await page.mouse.move(...await pagePoint(page, 310, 190));
  await page.evaluate(() => window.hue13.settled());
}

// Chooses `files` with the page's "Open…" button, as the person would.
export async function chooseFiles(page, files) {
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
  await chooser.accept(files);
  await waitForStatus(page, files);
}

// Waits until the page says it put `files` on its disk.
export async function waitForStatus(page, files) {
  const names = files.map((f) => path.basename(f));
  await page.waitForFunction((want) => want.every((n) => document.getElementById('status')
    .textContent.includes(n)), {}, names);
}

// Drops `files` on the canvas as the person would, through the browser's own drag and drop;
// waits until the page says it took `taken` (all of them unless told).
export async function dropFiles(page, files, taken = files) {
  const [x, y] = await pagePoint(page, 160, 100);
  const session = await page.createCDPSession();
  const data = { items: [], files, dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop']) {
    await session.send('Input.dispatchDragEvent', { type, x, y, data });
  }
  await waitForStatus(page, taken);
  await session.detach();
}
