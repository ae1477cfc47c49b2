// tests/web/app.test.mjs — the page as an installable app that works offline, in a real
// browser: its manifest and icons as the browser reads them, a reload with the server stopped
// (the editor works, a dropped truecolour picture is quantised),
// and a new version served taking over from the old one. Each test serves a copy of the page of
// its own, which it may stop or change.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, afterEach, before, beforeEach, describe, test } from 'node:test';

import { launch, removeFolder, runInPage, serve, skipUnlessReady, webFolder } from './browser.mjs';
import { dropFiles } from './page_actions.mjs';
import { photoLike, pngOf } from './pictures.mjs';

skipUnlessReady();

let chromium;
let copy;
let server;

before(async () => { chromium = await launch(); });
after(() => chromium?.close());
beforeEach(async () => {
  copy = fs.mkdtempSync(path.join(os.tmpdir(), 'hue13-page-'));
  fs.cpSync(webFolder, copy, { recursive: true });
  server = await serve(copy);
});
afterEach(async () => {
  await server?.close();
  server = null;
  removeFolder(copy);
});

// A page in the browser's own context: the browser installs no app from a private one. Each
// test's server is on a port of its own, so no test sees another's service worker or caches.
async function openPage() {
  const page = await chromium.browser.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(server.url);
  await page.waitForFunction(() => window.hue13?.ready === true, { timeout: 30000 });
  return page;
}

// Waits until the page's service worker has its files and controls the page.
async function untilOffline(page) {
  await page.evaluate(() => window.hue13App.offline);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null,
                             { timeout: 30000 });
}

async function reload(page) {
  await page.reload();
  await page.waitForFunction(() => window.hue13?.ready === true, { timeout: 30000 });
}

describe('the page as an app', () => {
  test('its manifest names it, starts it standalone and gives it icons the browser takes',
       async () => {
    const page = await openPage();
    await untilOffline(page);
    const cdp = await page.createCDPSession();
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    assert.equal(new URL(manifest.url).pathname, '/hue13.webmanifest');
    const data = JSON.parse(manifest.data);
    assert.equal(data.name, 'hue13 — the VGA palette editor');
    assert.equal(data.short_name, 'hue13');
    assert.equal(data.display, 'standalone');
    assert.equal(data.start_url, './');
    assert.equal(data.theme_color, '#2c3036');
    // Every icon is a PNG of the size it says, the project's icon drawn larger.
    const sizes = await page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
      const image = await createImageBitmap(await (await fetch(icon.src)).blob());
      return { said: icon.sizes, is: `${image.width}x${image.height}` };
    })), data.icons);
    assert.deepEqual(sizes.map((s) => s.said), ['128x128', '256x256', '512x512']);
    assert.deepEqual(sizes.map((s) => s.is), sizes.map((s) => s.said));
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'the browser may install it');
    await page.close();
  });

  test('with its server stopped, a reload shows the page and the editor works', async () => {
    const page = await openPage();
    await untilOffline(page);
    await server.close();
    server = null;
    await reload(page);
    const ran = await runInPage(page, 'state\n');
    assert.equal(ran.status, 4, ran.stderr);
    assert.match(ran.stdout, /"mode":19/);
    assert.equal(await page.title(), 'hue13 — untitled');
    const offline = await page.evaluate(() => fetch('hue13.wasm').then((r) => r.ok));
    assert.ok(offline, 'the program comes from the page\'s cache');
    await page.close();
  });

  test('with its server stopped, a dropped truecolour picture is still quantised', async () => {
    const page = await openPage();
    await untilOffline(page);
    await server.close();
    server = null;
    await reload(page);
    const file = path.join(copy, 'sky.png');
    fs.writeFileSync(file, pngOf(photoLike(64, 40)));
    await dropFiles(page, [file]);
    await page.waitForFunction(() => window.hue13.previews > 0, { timeout: 60000 });
    assert.equal(await page.evaluate(() => document.getElementById('entry').textContent),
                 'quantised sky.png: 242 colours in entries 2..255',
                 'the quantiser and its library come from the page\'s cache');
    await page.close();
  });

  test('a new version served takes over from the old one and its cache goes', async () => {
    const page = await openPage();
    await untilOffline(page);
    const cachesBefore = await page.evaluate(() => caches.keys());
    assert.equal(cachesBefore.length, 1);
    assert.match(cachesBefore[0], /^hue13-[0-9a-f]{16}$/);

    // A new build: a page file changed, so the service worker has another version.
    const index = path.join(copy, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace(
      '<title>hue13</title>', '<title>hue13</title><meta name="hue13-build" content="two">'));
    const worker = path.join(copy, 'hue13-sw.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(
      /const kVersion = '[0-9a-f]+';/, "const kVersion = '0123456789abcdef';"));

    // The old version's load asks for a new one, which takes over and deletes the old cache;
    // the next load shows it.
    await reload(page);
    await page.waitForFunction(async () => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0] === 'hue13-0123456789abcdef';
    }, { timeout: 30000, polling: 100 });
    await reload(page);
    assert.equal(await page.evaluate(
      () => document.querySelector('meta[name="hue13-build"]')?.content ?? null), 'two');
    assert.deepEqual(await page.evaluate(() => caches.keys()), ['hue13-0123456789abcdef']);
    await page.close();
  });
});
