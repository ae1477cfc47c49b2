// bench/web_bench.mjs — the web page's figures in Debian's chromium (headless, on 127.0.0.1):
// load to the editor's first frame, a real pointer event to the canvas updated, and what the
// page costs its main thread while the editor waits. Run by bench/run-all.sh with the page in
// HUE13_WEB (default build/web); prints one line per figure, as the other benchmarks do.
import { launch, missing, openEditor, pagePoint, serve } from '../tests/web/browser.mjs';

const num = (v) => (v >= 100 ? v.toFixed(0) : v >= 10 ? v.toFixed(1) : v >= 1 ? v.toFixed(2)
                                                    : v.toPrecision(3));
function figure(name, value, unit, comparison, goal, met) {
  const verdict = goal ? `goal ${goal}: ${met ? 'met' : 'MISSED'}` : '';
  const tail = comparison + (comparison && verdict ? '; ' : '') + verdict;
  console.log(`${name} ${num(value)} ${unit} (${tail})`);
}
const percentile = (sorted, p) =>
  sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];

if (missing()) {
  console.log(`web skipped (${missing()})`);
  process.exit(0);
}

const server = await serve();
const chromium = await launch();
try {
  // Load to the first frame, over a few fresh loads (the wasm compiled anew each time).
  const loads = [];
  for (let i = 0; i < 5; ++i) {
    const page = await openEditor(chromium.browser, server);
    await page.evaluate(() => window.hue13.settled());
    loads.push(await page.evaluate(() => window.hue13.firstFrameMs));
    await page.close();
  }
  loads.sort((a, b) => a - b);
  figure('web_load_first_frame', loads[2], 'ms', `median of 5 loads from navigation start, ` +
         `slowest ${num(loads[4])} ms`, 'under 1000 ms', loads[2] < 1000);

  const page = await openEditor(chromium.browser, server);
  await page.evaluate(() => window.hue13.settled());

  // A pointer move over the grid to the canvas updated (the arrow drawn at its new place): from
  // the event's time stamp to the end of the animation frame that drew it.
  await page.evaluate(() => {
    window.benchLatencies = [];
    let since = null;
    window.addEventListener('mousemove', (e) => { since = e.timeStamp; }, { capture: true });
    window.addEventListener('hue13-frame', () => {
      if (since !== null) {
        window.benchLatencies.push(performance.now() - since);
        since = null;
      }
    });
  });
  const points = [await pagePoint(page, 60, 60), await pagePoint(page, 100, 100)];
  for (let i = 0; i < 300; ++i) {
    await page.mouse.move(...points[i % 2]);
    await page.evaluate(() => window.hue13.settled());
  }
  const latencies = (await page.evaluate(() => window.benchLatencies)).sort((a, b) => a - b);
  const p50 = percentile(latencies, 0.5);
  const p99 = percentile(latencies, 0.99);
  figure('web_event_to_canvas_p99', p99, 'ms', `${latencies.length} pointer moves, p50 ` +
         `${num(p50)} ms; a display frame is 16.7 ms`, 'p99 under 2 frames (33 ms)', p99 < 33.4);

  // The idle page: main-thread task time per second of wall time, from the browser's own count.
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const taskSeconds = async () => (await session.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const seconds = 5;
  const before = await taskSeconds();
  const started = Date.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const busy = (await taskSeconds()) - before;
  const rate = busy / ((Date.now() - started) / 1000);
  figure('web_idle_main_thread', rate, 's/s', `${seconds} s with the editor waiting, ` +
         'all the page\'s tasks counted', 'under 0.01 s/s', rate < 0.01);
  await page.close();
} finally {
  await chromium.close();
  await server.close();
}
