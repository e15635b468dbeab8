// Benchmark of the analysis panel's sweep in headless Chromium (not a test),
// beside the native engine measured in the same run, alternately:
//   - 200 speeds x 20,000 steps from rest: the page (Web Workers, one per
//     core, WebAssembly SIMD) from the click on "Spustiť" until the frame
//     that shows the diagram is done (the wait for that frame left out), against the native RunSweep on every
//     core (tests/web/sweep_csv_driver, which times RunSweep alone), and
//     against the same driver built for the baseline x86-64 instructions
//     (SSE2: 128-bit vectors, the width of WebAssembly SIMD; the bench builds
//     it in build-web-baseline). Target: the page within 1.5x the baseline
//     build; the ratio to the build for this processor is reported;
//   - the default sweep, 200 speeds x 100,000 steps, the same way; the page's
//     time split into the workers' part (the click until the last rows are
//     in) and the diagram's;
//   - 200 speeds x 20,000 steps continued up (one worker, a stretch of speeds
//     at a time), against the native continued sweep (one thread);
//   - how often the progress bar moved during each sweep in the page;
//   - the regime map of the numba peer's job (a from 0.0005 to 0.004 in 80
//     rows, 120 speeds 1 ... 30, 20,000 steps from rest): the page from the
//     click until the map is drawn, against the native map on every core
//     built for the baseline x86-64 instructions (the baseline driver above:
//     two doubles to a vector, as wasm SIMD) and as the desktop runs it (this
//     processor's widest vectors). Target: the page within 1.5x the baseline.
// Medians; lane-steps per second beside them.
// Needs the built page (scripts/web_build.sh), the native driver
// (scripts/web_test.sh builds it, in build-web-native unless OSCILATOR_NATIVE_BUILD
// names another build) and `npm ci`.
// Usage: node bench/web_sweep_bench.mjs [runs, default 15] [page folder, default build-web/page] [another page folder]
// With another page folder (say, a build from before a change), its page's
// sweeps alternate with the first page's, for an interleaved A/B.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { launchBrowser, nativeSweepDriver as nativeDriver, openPage, root, servePage, StartTexts } from '../tests/web/harness.mjs';

const runs = Number(process.argv[2] || 15);
const baselineDriver = path.join(root, 'build-web-baseline/tests/web/sweep_csv_driver');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The engine with one version for the compiler's default target (the
// per-processor versions left out), as WebAssembly has one.
function buildBaselineDriver() {
  const dir = path.join(root, 'build-web-baseline');
  execFileSync('cmake', ['-S', root, '-B', dir, '-DCMAKE_BUILD_TYPE=Release', '-DCMAKE_CXX_FLAGS=-DSWEEP_CLONES=',
    '-DOSCILATOR_BUILD_UI=OFF', '-DOSCILATOR_BUILD_TESTS=ON', '-DOSCILATOR_BUILD_BENCH=OFF'], { stdio: 'ignore' });
  execFileSync('cmake', ['--build', dir, '--target', 'sweep_csv_driver', '-j2'], { stdio: 'ignore' });
}

// One native sweep (mode 0 from rest on every core, 1 continued up): its milliseconds.
function nativeMs(steps, mode, driver = nativeDriver) {
  const out = execFileSync(driver, ['time', '1', String(mode), ...StartTexts, '1', '30', '200', String(steps)]);
  return Number(out.toString().split(' ')[0]);
}

// One sweep in the page: the click until the diagram is drawn and the frame
// that shows it is done (timed from its animation-frame callback to a
// message posted there, the wait for that frame left out, as in
// web_bench.mjs); and of it, the click until the workers' last rows are in;
// and how many times the progress bar took a new value.
async function pageSweep(page) {
  await page.bringToFront();  // a page behind another gets no frames
  return page.evaluate(() => new Promise((resolve) => {
    const dialog = document.getElementById('Analysis');
    const bar = document.getElementById('SweepProgress');
    const before = dialog.dataset.sweeps;
    performance.clearMarks();
    // The bar's value as each frame finds it.
    let moves = 0;
    let shown = bar.value;
    const watch = () => {
      if (bar.value !== shown) ++moves, shown = bar.value;
      if (dialog.dataset.sweeps === before) requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
    const observer = new MutationObserver(() => {
      if (dialog.dataset.sweeps === before) return;
      observer.disconnect();
      const drawn = performance.now() - start;
      requestAnimationFrame(() => {
        const frameStart = performance.now();
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
          const rows = performance.getEntriesByName('sweep-rows')[0].startTime - start;
          resolve({ total: drawn + performance.now() - frameStart, rows, moves });
        };
        channel.port2.postMessage(null);
      });
    });
    observer.observe(dialog, { attributes: true });
    const start = performance.now();
    document.getElementById('SweepStart').click();
  }));
}

// The peer's map: the sweep's texts and the map's (a, from, to, rows).
const MapSweep = ['1', '30', '120', '20000'];
const MapTexts = ['0.0005', '0.004', '80'];
const MapLaneSteps = 120 * 80 * 20000;

// One native map of the peer's job on every core: its milliseconds.
function nativeMapMs(driver) {
  const out = execFileSync(driver, ['maptime', '1', '0', '0', ...StartTexts, ...MapSweep, ...MapTexts]);
  return Number(out.toString().split(' ')[0]);
}

// One map in the page: the click until its last cells are drawn (the panel
// counts the map when they are) and the frame that shows them is done.
async function pageMap(page) {
  await page.bringToFront();
  return page.evaluate(() => new Promise((resolve) => {
    const dialog = document.getElementById('Analysis');
    const before = dialog.dataset.maps;
    const observer = new MutationObserver(() => {
      if (dialog.dataset.maps === before) return;
      observer.disconnect();
      const drawn = performance.now() - start;
      requestAnimationFrame(() => {
        const frameStart = performance.now();
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve(drawn + performance.now() - frameStart);
        channel.port2.postMessage(null);
      });
    });
    observer.observe(dialog, { attributes: true });
    const start = performance.now();
    document.getElementById('SweepStart').click();
  }));
}

buildBaselineDriver();
const folders = [process.argv[3], process.argv[4]].filter(Boolean).map((folder) => path.resolve(folder));
const servers = await Promise.all((folders.length ? folders : [undefined]).map((folder) => servePage(folder)));
const browser = await launchBrowser();
try {
  const pages = [];
  for (const server of servers) {
    const { page } = await openPage(browser.context, server.url);
    await page.click('#Button5');
    await page.waitForSelector('#Analysis[open]');
    pages.push(page);
  }
  const workers = await pages[0].evaluate(() => navigator.hardwareConcurrency);

  // Native and each page in turn, the pages' order swapped at every run.
  const measure = async (steps, mode = 0) => {
    for (const page of pages) {
      await page.fill('#SweepSteps', String(steps));
      await page.selectOption('#SweepMode', { index: mode });
    }
    for (let i = 0; i < 3; ++i) {  // warm-up
      for (const page of pages) await pageSweep(page);
      nativeMs(steps, mode);
      nativeMs(steps, mode, baselineDriver);
    }
    const native = [];
    const baseline = [];
    const inPages = pages.map(() => []);
    for (let i = 0; i < runs; ++i) {
      native.push(nativeMs(steps, mode));
      baseline.push(nativeMs(steps, mode, baselineDriver));
      const order = i % 2 ? [...pages.keys()].reverse() : [...pages.keys()];
      for (const p of order) inPages[p].push(await pageSweep(pages[p]));
    }
    return {
      native: median(native),
      baseline: median(baseline),
      pages: inPages.map((results) => {
        const of = (key) => median(results.map((r) => r[key]));
        return { total: of('total'), rows: of('rows'), moves: of('moves') };
      }),
    };
  };
  const rate = (steps, ms) => `${((200 * steps) / ms / 1000).toFixed(0)} M lane-steps/s`;
  const ms = (value) => `${value.toFixed(1)} ms`;
  const names = pages.length > 1 ? ['page', 'other page'] : ['page'];
  const report = (title, steps, result, nativeName, target = '') => {
    console.log(`  ${title}:`);
    console.log(`    ${nativeName.padEnd(36)}: ${ms(result.native)} (${rate(steps, result.native)})`);
    console.log(`    ${`${nativeName}, baseline x86-64`.padEnd(36)}: ${ms(result.baseline)} (${rate(steps, result.baseline)})`);
    result.pages.forEach((r, i) => {
      console.log(`    ${`${names[i]}, click to diagram shown`.padEnd(36)}: ${ms(r.total)} (${rate(steps, r.total)}); ` +
        `${names[i]} / baseline = ${(r.total / result.baseline).toFixed(2)}${target}, ` +
        `${names[i]} / native = ${(r.total / result.native).toFixed(2)}`);
      console.log(`    ${`${names[i]}, click to the last rows`.padEnd(36)}: ${ms(r.rows)}; ` +
        `${names[i]} / native = ${(r.rows / result.native).toFixed(2)}`);
      console.log(`    ${`${names[i]}, progress bar moves`.padEnd(36)}: ${r.moves}`);
    });
  };

  console.log(`Analysis panel, ${workers} Web Workers, against the native engine on every core; medians of ${runs}, alternately` +
    `${pages.length > 1 ? `; page: ${folders[0]}, other page: ${folders[1]}` : ''}:`);
  report('200 speeds x 20,000 steps from rest', 20000, await measure(20000), 'native RunSweep', ' (target 1.5)');
  report('default sweep, 200 speeds x 100,000 steps from rest', 100000, await measure(100000), 'native RunSweep', ' (target 1.5)');
  report('200 speeds x 20,000 steps continued up', 20000, await measure(20000, 1), 'native RunSweep, one thread');

  // The map: each page on "Mapa" with the peer's job, then native (baseline,
  // this processor's) and the pages in turn.
  for (const page of pages) {
    await page.click('#ViewMap');
    await page.selectOption('#SweepMode', { index: 0 });
    await page.selectOption('#MapParam', { index: 0 });
    for (const [id, text] of [['SweepFrom', MapSweep[0]], ['SweepTo', MapSweep[1]], ['SweepCount', MapSweep[2]],
      ['SweepSteps', MapSweep[3]], ['MapFrom', MapTexts[0]], ['MapTo', MapTexts[1]], ['MapCount', MapTexts[2]]]) {
      await page.fill(`#${id}`, text);
    }
    await pageMap(page);  // warm-up
  }
  const baseline = [], widest = [], inPages = pages.map(() => []);
  for (let i = 0; i < runs; ++i) {
    baseline.push(nativeMapMs(baselineDriver));
    widest.push(nativeMapMs(nativeDriver));
    const order = i % 2 ? [...pages.keys()].reverse() : [...pages.keys()];
    for (const p of order) inPages[p].push(await pageMap(pages[p]));
  }
  const mapRate = (value) => `${(MapLaneSteps / value / 1000).toFixed(0)} M lane-steps/s`;
  const base = median(baseline), wide = median(widest);
  console.log('  regime map, a in 80 rows x 120 speeds x 20,000 steps from rest:');
  console.log(`    ${'native, baseline x86-64'.padEnd(36)}: ${ms(base)} (${mapRate(base)})`);
  console.log(`    ${'native, this processor (AVX-512)'.padEnd(36)}: ${ms(wide)} (${mapRate(wide)})`);
  inPages.forEach((results, i) => {
    const total = median(results);
    console.log(`    ${`${names[i]}, click to map drawn`.padEnd(36)}: ${ms(total)} (${mapRate(total)}); ` +
      `${names[i]} / baseline = ${(total / base).toFixed(2)} (target 1.5), ${names[i]} / AVX-512 = ${(total / wide).toFixed(2)}`);
  });
} finally {
  await browser.close();
  for (const server of servers) await server.close();
}
