// Benchmark of the page on hostile input in headless Chromium (not a test),
// without CPU slow-down; medians of
//   - a link whose value for a field is long (10 kB, 100 kB, 300 kB of
//     digits: more than a field can use, so refused): the page's own handling
//     of it (link.js: the values into the fields, the notice) for a field's
//     key and for an analysis input's (as when the panel opens), against a
//     short value; and navigation to ready (the mark the page sets once the
//     core has started and the controls exist) against a short value, which
//     also holds what the browser and this harness do with a long address;
//   - a link with 1,000 unknown keys: the same, and the notice's height
//     against the window's;
//   - 60,000 lines dropped onto the output area and pasted there with the
//     keyboard, with a U+202E at the start of each line and without. Target:
//     with the marks within twice the time without.
// A case that takes longer than a minute is reported as such.
// Needs the built page (scripts/web_build.sh) and `npm ci`.
// Usage: node bench/web_input_bench.mjs [runs, default 7] [page folder, default build-web/page]
import path from 'node:path';
import { launchBrowser, servePage } from '../tests/web/harness.mjs';
import { median, ms, timeDropAndPaste } from './web_bench_helpers.mjs';

const runs = Number(process.argv[2] || 7);
const Timeout = 60_000;
const server = await servePage(process.argv[3] && path.resolve(process.argv[3]));
const browser = await launchBrowser({ viewport: { width: 1400, height: 803 } });

// The page opened at `query`: the ms from navigation to ready, or null after Timeout.
async function readyAt(query) {
  const page = await browser.context.newPage();
  try {
    await page.goto(server.url + query, { timeout: Timeout });
    await page.waitForSelector('html[data-ready="true"]', { timeout: Timeout });
    return { page, ms: await page.evaluate(() => performance.getEntriesByName('oscilator-ready')[0].startTime) };
  } catch {
    await page.close();
    return { page: null, ms: null };
  }
}

// The page's own handling of the link `query` on `page`: a link of the
// page's own module applied to the page's core and to stand-ins of the fields
// and of the analysis panel's inputs; the ms, the notice included.
const linkHandling = (page, query) => page.evaluate(async (query) => {
  const { Core } = await import('./core_binding.js');
  const { ExerciseLink } = await import('./link.js');
  window.benchCore ??= await Core.load();
  const core = window.benchCore;
  const mode = document.createElement('select');
  mode.append(...['od pokoja', 'nadväzne nahor', 'nadväzne nadol'].map((name) => new Option(name)));
  const panel = {
    inputs: [1, 2, 3, 4].map(() => ({ value: '1' })), mode, inputRows: [1, 2, 3, 4].map(() => ({ label: 'vstup:', startText: '1' })),
  };
  const start = performance.now();
  const link = new ExerciseLink(core, core.fields.map((row) => ({ value: row.startText })), query);
  link.applyToFields();
  link.applyToSweep(panel);
  return performance.now() - start;
}, query);

const shown = (values) => (values.includes(null) ? `over ${Timeout / 1000} s` : ms(median(values)));

try {
  await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url.slice(0, -1) });
  const { page: handling } = await readyAt('');
  console.log(`A long value in a link (refused), ${runs} runs each, alternately with a short one:`);
  for (const size of [10_000, 100_000, 300_000]) {
    const long = '7'.repeat(size);
    const loads = { short: [], long: [] };
    const handled = { short: [], long: [] };
    for (let i = 0; i < runs; ++i) {
      for (const [kind, value] of [['short', '24'], ['long', long]]) {
        const { page, ms: ready } = await readyAt(`?TransportVelocity=${value}`);
        await page?.close();
        loads[kind].push(ready);
        handled[kind].push(await linkHandling(handling, `?TransportVelocity=${value}&SweepFrom=${value}`));
      }
    }
    console.log(`  ${size / 1000} kB: the page's handling of it in a field's and an input's key ${shown(handled.long)} ` +
      `against ${shown(handled.short)}; navigation to ready ${shown(loads.long)} against ${shown(loads.short)}`);
  }

  const keys = Array.from({ length: 1000 }, (_, i) => `kluc${i}=${i}`).join('&');
  const noticed = { short: [], many: [] };
  const handled = { short: [], many: [] };
  let height = null;
  for (let i = 0; i < runs; ++i) {
    for (const [kind, query] of [['short', '?Rychlost=24'], ['many', `?${keys}`]]) {
      const { page, ms: ready } = await readyAt(query);
      noticed[kind].push(ready);
      if (page && kind === 'many') height = await page.$eval('#Notice', (notice) => [notice.getBoundingClientRect().height, innerHeight]);
      await page?.close();
      handled[kind].push(await linkHandling(handling, query));
    }
  }
  await handling.close();
  console.log(`A link with 1,000 unknown keys: the page's handling of it ${shown(handled.many)} against one unknown key ` +
    `${shown(handled.short)}; navigation to ready ${shown(noticed.many)} against ${shown(noticed.short)}; ` +
    `the notice ${height ? `${height[0].toFixed(0)} px high in a window of ${height[1]} px` : 'not shown'}`);

  const { page } = await readyAt('');
  const lines = (mark) => Array.from({ length: 60_000 }, (_, i) => `${mark}riadok ${String(i).padStart(5, '0')} vloženého textu\n`).join('');
  const results = {};
  for (const [kind, mark] of [['plain', ''], ['marks', '\u202E']]) results[kind] = await timeDropAndPaste(page, lines(mark), runs);
  console.log(`60,000 lines onto the output area (${runs} each, alternately), until the frame after they arrived:`);
  for (const way of ['drops', 'pastes']) {
    const [plain, marks] = [median(results.plain[way]), median(results.marks[way])];
    console.log(`  ${way === 'drops' ? 'drop ' : 'paste'}: with a U+202E on each line ${ms(marks)}, without ${ms(plain)}: ` +
      `${(marks / plain).toFixed(2)} (target 2)`);
  }
  await page.close();
} finally {
  await browser.close();
  await server.close();
}
