// tests/web/browser.mjs — the web page in a real browser, for its tests and benchmarks.
//
// Serves the built page (HUE13_WEB, default build/web) from a static server of our own on
// 127.0.0.1 and a free port, and starts Debian's chromium through puppeteer-core: headless, with
// a new empty profile, no network services of its own, and no sandbox only when run as root.
// `hue13` runs the native `hue13 --script` in a folder of its own, to compare bytes with.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, afterEach, before, beforeEach } from 'node:test';

const here = path.dirname(new URL(import.meta.url).pathname);
export const webFolder = path.resolve(process.env.HUE13_WEB ?? path.join(here, '../../build/web'));
export const hue13Binary = path.resolve(process.env.HUE13 ?? path.join(here, '../../build/hue13'));

// Why the page cannot be tested here, or null when it can: the page and the driver must be built.
export function missing() {
  if (!fs.existsSync(path.join(webFolder, 'hue13.wasm'))) {
    return `no page in ${webFolder}: run make web`;
  }
  if (!fs.existsSync(path.join(here, 'node_modules', 'puppeteer-core'))) {
    return 'no test driver in tests/web/node_modules: run make web-driver';
  }
  return null;
}

// Ends this test file at once where the page cannot be tested: skipped (exit status 77) with the
// reason, or failed where HUE13_DEPS_REQUIRED says the page and the driver were built for the run
// (`make test` builds both first, so a skip there would hide a broken build).
export function skipUnlessReady() {
  const why = missing();
  if (!why) {
    return;
  }
  if (process.env.HUE13_DEPS_REQUIRED) {
    console.error(`cannot test the page: ${why}`);
    process.exit(1);
  }
  console.log(`skipped: ${why}`);
  process.exit(77);
}

const kTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                 '.mjs': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
                 '.webmanifest': 'application/manifest+json' };

// A static server for `folder` on 127.0.0.1; resolves to {url, close()}.
export function serve(folder = webFolder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(folder, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream',
                              'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise((done) => { server.closeAllConnections?.(); server.close(done); }),
    }));
  });
}

function chromiumPath() {
  if (process.env.CHROMIUM) {
    return process.env.CHROMIUM;
  }
  for (const dir of ['/usr/bin', ...(process.env.PATH ?? '').split(':')]) {
    const candidate = path.join(dir, 'chromium');
    if (dir && fs.existsSync(candidate)) {
      return candidate;
    }
  }
  throw new Error('chromium not found: install the Debian package chromium');
}

// The folders a test file made, removed when its process ends however it ends (a failed
// test, a timeout's signal): none is left behind in the temporary folder.
const made = new Set();
function removeAtExit(folder) {
  made.add(folder);
  return folder;
}
process.once('exit', () => {
  for (const folder of made) {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.once(signal, () => process.exit(128 + (signal === 'SIGINT' ? 2 : 15)));
}

// Starts the browser; resolves to {browser, profile, close()}. Its home is the profile too:
// chromium keeps crash reports and caches under HOME whatever its profile, and a test writes
// nothing outside its own folders.
export async function launch() {
  const profile = removeAtExit(fs.mkdtempSync(path.join(os.tmpdir(), 'hue13-chromium-')));
  const env = { ...process.env, HOME: profile, XDG_CONFIG_HOME: path.join(profile, 'config'),
                XDG_CACHE_HOME: path.join(profile, 'cache'),
                XDG_DATA_HOME: path.join(profile, 'data') };
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--user-data-dir=${profile}`, '--window-size=1280,900'];
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  const { default: puppeteer } = await import('puppeteer-core');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), ignoreDefaultArgs: true,
                                           args, env, pipe: true, defaultViewport: null });
  return {
    browser, profile,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// What a test file's tests share, with the hooks that keep it: the page's server and a browser
// of its own with a fresh profile, started before the file's first test and ended after its last;
// with `downloads`, a folder of each test's own for its downloads and the files it drops (see
// freshFolder). Returns the suite the hooks fill in, {server, chromium, downloads}, whose open()
// opens the editor on a page of its own (openEditor), with `{ downloads: true }` one whose
// downloads go to the running test's folder.
export function pageSuite({ downloads = false } = {}) {
  const suite = {
    server: null,
    chromium: null,
    downloads: null,
    open: ({ downloads: kept = false } = {}) => openEditor(
      suite.chromium.browser, suite.server, kept ? { downloads: suite.downloads } : {}),
  };
  before(async () => {
    suite.server = await serve();
    suite.chromium = await launch();
  });
  after(async () => {
    await suite.chromium?.close();
    await suite.server?.close();
  });
  if (downloads) {
    beforeEach(() => { suite.downloads = freshFolder(); });
    afterEach(() => removeFolder(suite.downloads));
  }
  return suite;
}

// A folder of one test's own for its downloads and the files it drops: made before each test
// (beforeEach), removed after it (afterEach), so no test finds a file another one left.
export function freshFolder() {
  return removeAtExit(fs.mkdtempSync(path.join(os.tmpdir(), 'hue13-downloads-')));
}

export function removeFolder(folder) {
  if (folder) {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// A page with the editor loaded and waiting for input, and the server it came from. Each page is
// in a browser context of its own (as a private window), whose storage, IndexedDB included, no
// other page sees: what one test put on the page's disk is not there for the next. The context
// goes when the page is closed.
export async function openEditor(browser, server, { downloads } = {}) {
  const context = await browser.createBrowserContext(downloads ? {
    downloadBehavior: { policy: 'allow', downloadPath: downloads } } : {});
  const page = await context.newPage();
  page.once('close', () => { context.close().catch(() => {}); });
  await page.setViewport({ width: 1280, height: 900 });
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(server.url);
  await page.waitForFunction(() => window.hue13?.ready === true, { timeout: 30000 });
  return page;
}

// Runs `script` through the page's script API, with the files `given` ({name: Buffer}) in its
// folder: {status, stdout, stderr, files} with the files' bytes as Buffers.
export async function runInPage(page, script, given = {}) {
  const result = await page.evaluate(async (text, given) => {
    const bytes = Object.fromEntries(Object.entries(given).map(([n, b]) => [n, new Uint8Array(b)]));
    const r = await window.hue13.runScript(text, bytes);
    const files = {};
    for (const [name, data] of Object.entries(r.files)) {
      files[name] = Array.from(data);
    }
    return { status: r.status, stdout: r.stdout, stderr: r.stderr, files };
  }, script, Object.fromEntries(Object.entries(given).map(([n, b]) => [n, Array.from(b)])));
  for (const name of Object.keys(result.files)) {
    result.files[name] = Buffer.from(result.files[name]);
  }
  return result;
}


// The native palette converter beside hue13: converts `input` (name and bytes) to `output`.
export function palconv(input, bytes, output) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'hue13-palconv-'));
  try {
    fs.writeFileSync(path.join(folder, input), bytes);
    const run = spawnSync(path.join(path.dirname(hue13Binary), 'palconv'), [input, output],
                          { cwd: folder });
    if (run.status !== 0) {
      throw new Error(`palconv ${input} ${output}: ${run.stderr}`);
    }
    return fs.readFileSync(path.join(folder, output));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// Runs `script` with the native `hue13 --script` in a fresh folder holding the start-up files and
// the files `given`: {status, stdout, files: name -> Buffer for every file it made}.
export function runNative(script, given = {}) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'hue13-native-'));
  try {
    spawnSync(hue13Binary, ['--init'], { cwd: folder });
    for (const [name, bytes] of Object.entries(given)) {
      fs.writeFileSync(path.join(folder, name), bytes);
    }
    const before = new Set(fs.readdirSync(folder));
    fs.writeFileSync(path.join(folder, '.script'), script);
    before.add('.script');
    const run = spawnSync(hue13Binary, ['--script', '.script'],
                          { cwd: folder, encoding: 'buffer' });
    const files = {};
    for (const name of fs.readdirSync(folder)) {
      if (!before.has(name)) {
        files[name] = fs.readFileSync(path.join(folder, name));
      }
    }
    return { status: run.status, stdout: run.stdout.toString(), files };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// The canvas pixel's colour [r, g, b] under screen pixel (x, y) of the 320x200 screen.
export async function screenPixel(page, x, y) {
  return page.evaluate((sx, sy) => {
    const canvas = document.getElementById('screen');
    const cx = Math.floor((sx + 0.5) * canvas.width / 320);
    const cy = Math.floor((sy + 0.5) * canvas.height / 200);
    const d = canvas.getContext('2d').getImageData(cx, cy, 1, 1).data;
    return [d[0], d[1], d[2]];
  }, x, y);
}

// The page position (CSS pixels) of the middle of screen pixel (x, y).
export async function pagePoint(page, x, y) {
  return page.evaluate((sx, sy) => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return [r.left + (sx + 0.5) * r.width / 320, r.top + (sy + 0.5) * r.height / 200];
  }, x, y);
}
