// Benchmark of the analysis panel's sweep in headless Chromium (not a test),
// beside the native engine measured in the same run, alternately:
//   - 200 speeds x 20,000 steps from rest: the page (Web Workers, one per
//     core, WebAssembly SIMD) from the click on "Spustiť" until the frame
//     that shows the diagram is done (the wait for that frame left out), against the native RunSweep on every
//     core (tests/web/sweep_csv_driver, which times RunSweep alone). Target:
//     the page within 4x the native time;
//   - the default sweep, 200 speeds x 100,000 steps, the same way; the page's
//     time split into the workers' part (the click until the last rows are
//     in) and the diagram's.
// Medians; lane-steps per second beside them.
// Needs the built page (scripts/web_build.sh), the native driver
// (scripts/web_test.sh builds it in build-web-native) and `npm ci`.
// Usage: node bench/web_sweep_bench.mjs [runs, default 15] [page folder, default build-web/page]
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { launchBrowser, openPage, root, servePage, StartTexts } from '../tests/web/harness.mjs';

const runs = Number(process.argv[2] || 15);
const nativeDriver = path.join(root, 'build-web-native/tests/web/sweep_csv_driver');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// One native sweep from rest on every core: its milliseconds.
function nativeMs(steps) {
  const out = execFileSync(nativeDriver, ['time', '1', '0', ...StartTexts, '1', '30', '200', String(steps)]);
  return Number(out.toString().split(' ')[0]);
}

// One sweep in the page: the click until the diagram is drawn and the frame
// that shows it is done (timed from its animation-frame callback to a
// message posted there, the wait for that frame left out, as in
// web_bench.mjs); and of it, the click until the workers' last rows are in.
function pageSweep(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const dialog = document.getElementById('Analysis');
    const before = dialog.dataset.sweeps;
    performance.clearMarks();
    const observer = new MutationObserver(() => {
      if (dialog.dataset.sweeps === before) return;
      observer.disconnect();
      const drawn = performance.now() - start;
      requestAnimationFrame(() => {
        const frameStart = performance.now();
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
          const rows = performance.getEntriesByName('sweep-rows')[0].startTime - start;
          resolve({ total: drawn + performance.now() - frameStart, rows });
        };
        channel.port2.postMessage(null);
      });
    });
    observer.observe(dialog, { attributes: true });
    const start = performance.now();
    document.getElementById('SweepStart').click();
  }));
}

const server = await servePage(process.argv[3] && path.resolve(process.argv[3]));
const browser = await launchBrowser();
try {
  const { page } = await openPage(browser.context, server.url);
  const workers = await page.evaluate(() => navigator.hardwareConcurrency);
  await page.click('#Button5');
  await page.waitForSelector('#Analysis[open]');

  const measure = async (steps) => {
    await page.fill('#SweepSteps', String(steps));
    for (let i = 0; i < 3; ++i) await pageSweep(page), nativeMs(steps);  // warm-up
    const native = [];
    const inPage = [];
    for (let i = 0; i < runs; ++i) {
      native.push(nativeMs(steps));
      inPage.push(await pageSweep(page));
    }
    return { native: median(native), total: median(inPage.map((r) => r.total)), rows: median(inPage.map((r) => r.rows)) };
  };
  const rate = (steps, ms) => `${((200 * steps) / ms / 1000).toFixed(0)} M lane-steps/s`;
  const ms = (value) => `${value.toFixed(1)} ms`;

  console.log(`Analysis panel, ${workers} Web Workers, against the native engine on every core; medians of ${runs}, alternately:`);
  const small = await measure(20000);
  console.log('  200 speeds x 20,000 steps from rest:');
  console.log(`    native RunSweep               : ${ms(small.native)} (${rate(20000, small.native)})`);
  console.log(`    page, click to diagram shown  : ${ms(small.total)} (${rate(20000, small.total)}); ` +
    `page / native = ${(small.total / small.native).toFixed(2)} (target 4)`);
  console.log(`    page, click to the last rows  : ${ms(small.rows)}; page / native = ${(small.rows / small.native).toFixed(2)}`);
  const large = await measure(100000);
  console.log('  default sweep, 200 speeds x 100,000 steps from rest:');
  console.log(`    native RunSweep               : ${ms(large.native)} (${rate(100000, large.native)})`);
  console.log(`    page, click to diagram shown  : ${ms(large.total)} (${rate(100000, large.total)}); ` +
    `page / native = ${(large.total / large.native).toFixed(2)}`);
  console.log(`    page, click to the last rows  : ${ms(large.rows)}`);
} finally {
  await browser.close();
  await server.close();
}
