// bench/web_quantise_bench.mjs — quantising on the page beside the desktop's, in the same run.
//
// The time: a 320x200 truecolour picture dropped on the page in Debian's chromium (headless, on
// 127.0.0.1), from the drop to its colours handed to the editor (the worker started, the PNG
// read, the colours chosen and the picture mapped), the median of five drops; beside it
// `palconv quantise PICTURE OUT --keep editor --image OUT.png` on the same file, the median of
// five runs, the process and its files included.
//
// The error: for a few pictures, the root mean square error per component, in 8-bit levels, of
// each opaque pixel against its entry as the DAC shows it, the page's quantiser
// (host/web/page/hue13-quantise.mjs, run in the page on the picture's pixels) beside palconv's
// (libimagequant), both keeping the editor's own entries of the VGA defaults and dithering fully.
// Goal: within one level of palconv's.
//
// Run by bench/run-all.sh with the page in HUE13_WEB and palconv in HUE13_PALCONV.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { launch, missing, openEditor, serve } from '../tests/web/browser.mjs';
import { dropFiles } from '../tests/web/page_actions.mjs';
import { downloadedPng, error8, framedInTransparency, gradients, ofColours, photoLike, pngOf,
         readIndexedPng } from '../tests/web/pictures.mjs';

const num = (v) => (v >= 100 ? v.toFixed(0) : v >= 10 ? v.toFixed(1) : v.toFixed(2));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const palconvBinary = process.env.HUE13_PALCONV;

if (missing()) {
  console.log(`web_quantise skipped (${missing()})`);
  process.exit(0);
}
if (!palconvBinary || !fs.existsSync(palconvBinary)) {
  console.log(`web_quantise skipped (no palconv in HUE13_PALCONV: ${palconvBinary})`);
  process.exit(0);
}

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'hue13-web-quantise-'));
const server = await serve();
const chromium = await launch();

// palconv's result for `file`: its time and what it shows, the registers as the DAC shows them.
function palconv(file) {
  const out = path.join(folder, 'out');
  const started = process.hrtime.bigint();
  const run = spawnSync(palconvBinary, ['quantise', file, `${out}.vga`, '--keep', 'editor',
                                        '--image', `${out}.png`]);
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  if (run.status !== 0) {
    throw new Error(`palconv quantise ${file}: ${run.stderr}`);
  }
  const shown = Uint8Array.from(fs.readFileSync(`${out}.vga`), (v) => (v << 2) | (v >> 4));
  return { ms, pixels: readIndexedPng(fs.readFileSync(`${out}.png`)).pixels, shown };
}

// The page's result for `file` dropped on a fresh page: the picture as "Save picture" writes it,
// an indexed PNG whose palette is the registers.
async function onThePage(file) {
  const page = await openEditor(chromium.browser, server, { downloads: folder });
  await dropFiles(page, [file]);
  await page.waitForFunction(() => window.hue13.previews > 0, { timeout: 120000 });
  await page.evaluate(() => window.hue13.settled());
  await page.click('#save-picture');
  const saved = await downloadedPng(file.replace(/\.png$/, '-1.png'));
  await page.close();
  return saved;
}

try {
  // The time, drop to colours taken.
  const page = await openEditor(chromium.browser, server);
  const photo = path.join(folder, 'photo.png');
  fs.writeFileSync(photo, pngOf(photoLike(320, 200)));
  const drops = [];
  for (let i = 0; i < 5; ++i) {
    const before = await page.evaluate(() => window.hue13.previews);
    await dropFiles(page, [photo]);
    await page.waitForFunction((n) => window.hue13.previews > n, { timeout: 120000 }, before);
    drops.push(await page.evaluate(() => window.hue13.quantised.ms));
  }
  await page.close();
  const natives = [];
  for (let i = 0; i < 5; ++i) {
    natives.push(palconv(photo).ms);
  }
  const ours = median(drops);
  const theirs = median(natives);
  console.log(`web_quantise_320x200 ${num(ours)} ms (drop to colours taken, median of 5, slowest ` +
              `${num(Math.max(...drops))} ms; palconv quantise --keep editor on the same PNG ` +
              `${num(theirs)} ms, median of 5, its process and files included: the page takes ` +
              `${num(ours / theirs)}x)`);

  // The error, picture by picture.
  const samples = [['gradients', gradients()], ['photo-like', photoLike()],
                   ['300-colours', ofColours(300)], ['framed', framedInTransparency()]];
  for (const [name, picture] of samples) {
    const file = path.join(folder, `${name}.png`);
    fs.writeFileSync(file, pngOf(picture));
    const native = palconv(file);
    const nativeError = error8(picture, native.pixels, native.shown);
    const saved = await onThePage(file);
    const pageError = error8(picture, saved.pixels, saved.palette);
    const met = pageError <= nativeError + 1;
    console.log(`web_quantise_error_${name} ${num(pageError)} levels (320x200, palconv ` +
                `${num(nativeError)} levels; goal within 1 level of palconv's: ` +
                `${met ? 'met' : 'MISSED'})`);
  }
} finally {
  await chromium.close();
  await server.close();
  fs.rmSync(folder, { recursive: true, force: true });
}
