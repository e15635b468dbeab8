// Benchmark of the browser edition in headless Chromium (not a test). Medians of
//   - "Krokuj" with N = 1000 under Chromium's 4x CPU slow-down (DevTools'
//     Emulation.setCPUThrottlingRate), over whole step sequences: per click
//     index the median over the sequences; reported are clicks 1, 500 and
//     1000, the slowest index and the median of all clicks. Target: every
//     index within one 60 Hz frame, 16.7 ms;
//   - "Vykresli" with N = 1000 under the same slow-down; the step size
//     alternates between two values, so that every run shows a log the area
//     has not shown. Target: 100 ms;
//   - a drop of a 64 KB text onto the output area against a keyboard paste
//     of the same text at the same place (no slow-down). Target: the drop
//     costs what the paste costs;
//   - page load from the local server to ready (navigation start to the mark
//     the page sets once the core has started and the controls exist);
//   - "Vykresli" and "Krokuj" as above with both checkable entries of the
//     charts' menu on: the previous run kept beneath each new one, the rest
//     state marked (fewer runs and sequences). Same targets.
// A click counts from the click to the end of the frame that shows it: the
// handler's work, a forced layout of the output area and a forced read-back
// of each canvas, then the next frame's style, layout and paint (the time
// waiting for that frame left out). A drop or paste counts from its event to
// the end of the frame after the text arrived.
// Given a second page folder, it compares the two pages instead: "Vykresli"
// and whole "Krokuj" sequences under the slow-down, a block of each on one
// page and then on the other, in turns, and the page load; the medians of
// each and their ratios (an interleaved A/B of a change).
// Needs the built page (scripts/web_build.sh) and `npm ci`.
// Usage: node bench/web_bench.mjs [sequences of Krokuj, default 7] [page folder, default build-web/page]
//        [another page folder]
import path from 'node:path';
import { launchBrowser, openPage, servePage } from '../tests/web/harness.mjs';
import { median, ms, timeDropAndPaste } from './web_bench_helpers.mjs';

const Throttling = 4;
const FrameBudget = 1000 / 60;
const sequences = Number(process.argv[2] || 7);

// Clicks `id` `count` times, each click a task of its own, and returns the
// milliseconds of each until shown; before each click (untimed) the step size
// takes the next of `stepSizes`. The next frame's rendering is timed from its
// animation-frame callback to a message posted there, which runs once the
// frame is done.
function timeClicks(page, id, count, stepSizes = ['0.1']) {
  return page.evaluate(async ({ id, count, stepSizes }) => {
    const button = document.getElementById(id);
    const memo = document.getElementById('Memo1');
    const stepSize = document.getElementById('Edit2');
    const charts = [1, 2, 3, 4].map((slot) => document.getElementById(`Chart${slot}`).getContext('2d'));
    const renderNextFrame = () => new Promise((resolve) => requestAnimationFrame(() => {
      const start = performance.now();
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now() - start);
      channel.port2.postMessage(null);
    }));
    const times = [];
    for (let i = 0; i < count; ++i) {
      stepSize.value = stepSizes[i % stepSizes.length];
      await new Promise((resolve) => setTimeout(resolve, 0));
      const start = performance.now();
      button.click();
      void memo.scrollHeight;
      for (const chart of charts) chart.getImageData(0, 0, 1, 1);
      const handled = performance.now() - start;
      times.push(handled + await renderNextFrame());
    }
    return times;
  }, { id, count, stepSizes });
}

// Both checkable entries of the charts' menu switched on, through the menu.
async function switchOverlaysOn(page) {
  const box = await page.locator('#Chart2').boundingBox();
  for (const entry of ['keepPrevious', 'showRestState']) {
    await page.mouse.click(box.x + 200, box.y + 200, { button: 'right' });
    await page.click(`#ChartMenu [data-entry="${entry}"]`);
  }
  await page.mouse.move(0, 0);
}

// Whole step sequences of `stepCount` clicks: per click index the median.
async function timeStepSequences(page, stepCount, count) {
  const perIndex = Array.from({ length: stepCount }, () => []);
  for (let s = 0; s < count; ++s) {
    const times = await timeClicks(page, 'Button3', stepCount);
    times.forEach((ms, i) => perIndex[i].push(ms));
  }
  return perIndex.map(median);
}

// The page's load to ready (navigation start to the mark the page sets once
// the core has started and the controls exist) at `url`, in ms.
async function loadTime(browser, url) {
  const { page } = await openPage(browser.context, url);
  const ready = await page.evaluate(() => performance.getEntriesByName('oscilator-ready')[0].startTime);
  await page.close();
  return ready;
}

// The A/B of the pages in `folders` (two): both open side by side, the CPU
// slowed down, the blocks of each in turns, the first of a turn alternating.
async function compare(folders) {
  const servers = await Promise.all(folders.map((dir) => servePage(path.resolve(dir))));
  const browser = await launchBrowser();
  const alternating = ['0.1', '0.0999'];
  try {
    const sides = [];
    for (const server of servers) {
      const { page } = await openPage(browser.context, server.url);
      await page.fill('#Edit1', '1000');
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: Throttling });
      await timeClicks(page, 'Button1', 5, alternating);  // warm-up
      await page.fill('#Edit2', '0.1');
      await timeClicks(page, 'Button3', 1000);
      sides.push({ page, server, loads: [], vykresli: [], krokuj: Array.from({ length: 1000 }, () => []) });
    }
    for (let turn = 0; turn < sequences; ++turn) {
      for (const side of turn % 2 ? [...sides].reverse() : sides) {
        await side.page.bringToFront();
        side.vykresli.push(...await timeClicks(side.page, 'Button1', 7, alternating));
        await side.page.fill('#Edit2', '0.1');
        (await timeClicks(side.page, 'Button3', 1000)).forEach((t, i) => side.krokuj[i].push(t));
        for (let i = 0; i < 3; ++i) side.loads.push(await loadTime(browser, side.server.url));
      }
    }
    const figures = sides.map((side) => {
      const krokuj = side.krokuj.map(median);
      return { vykresli: median(side.vykresli), click1: krokuj[0], click500: krokuj[499], click1000: krokuj[999], all: median(krokuj), load: median(side.loads) };
    });
    console.log(`A: ${folders[0]}, B: ${folders[1]}; under ${Throttling}x CPU slow-down, ${sequences} turns:`);
    for (const [key, what] of [['vykresli', 'Vykresli, N = 1000'], ['click1', 'Krokuj, click 1'], ['click500', 'Krokuj, click 500'],
      ['click1000', 'Krokuj, click 1000'], ['all', 'Krokuj, all clicks'], ['load', 'page load (no slow-down)']]) {
      const [a, b] = figures.map((f) => f[key]);
      console.log(`  ${what.padEnd(26)}: A ${ms(a)}, B ${ms(b)}, B / A = ${(b / a).toFixed(3)}`);
    }
  } finally {
    await browser.close();
    for (const server of servers) await server.close();
  }
}

if (process.argv[4]) {
  await compare([process.argv[3], process.argv[4]]);
  process.exit(0);
}

const server = await servePage(process.argv[3] && path.resolve(process.argv[3]));
const browser = await launchBrowser();
try {
  await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url.slice(0, -1) });
  const loads = [];
  for (let i = 0; i < 31; ++i) loads.push(await loadTime(browser, server.url));

  const { page } = await openPage(browser.context, server.url);
  await page.fill('#Edit1', '1000');
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: Throttling });
  const alternating = ['0.1', '0.0999'];
  await timeClicks(page, 'Button1', 5, alternating);  // warm-up
  const vykresli = median(await timeClicks(page, 'Button1', 31, alternating));
  await page.fill('#Edit2', '0.1');
  await timeClicks(page, 'Button3', 1000);  // warm-up: one whole sequence
  const krokuj = await timeStepSequences(page, 1000, sequences);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await switchOverlaysOn(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: Throttling });
  const overlaidSequences = Math.max(1, Math.ceil(sequences / 3));
  const vykresliOverlaid = median(await timeClicks(page, 'Button1', 15, alternating));
  await page.fill('#Edit2', '0.1');
  const krokujOverlaid = await timeStepSequences(page, 1000, overlaidSequences);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await cdp.detach();
  const slowest = krokuj.indexOf(Math.max(...krokuj));
  const slowestOverlaid = krokujOverlaid.indexOf(Math.max(...krokujOverlaid));

  console.log(`Under ${Throttling}x CPU slow-down, until the frame that shows the click is done:`);
  console.log(`  Vykresli, N = 1000          : median ${ms(vykresli)} (31 runs; target 100 ms)`);
  console.log(`  Krokuj, N = 1000, click 1   : median ${ms(krokuj[0])} (${sequences} sequences)`);
  console.log(`  Krokuj, click 500 / 1000    : median ${ms(krokuj[499])} / ${ms(krokuj[999])}`);
  console.log(`  Krokuj, slowest click index : ${slowest + 1}, median ${ms(krokuj[slowest])} (target ${ms(FrameBudget)})`);
  const over = krokuj.map((t, i) => [i + 1, t]).filter(([, t]) => t > FrameBudget);
  console.log(`  Krokuj, indices over target : ${over.length}${over.length ? ': ' + over.slice(0, 12).map(([i, t]) => `${i} (${t.toFixed(1)})`).join(', ') : ''}`);
  console.log(`  Krokuj, all clicks          : median ${ms(median(krokuj))}`);
  console.log('  With both entries of the charts\' menu on (previous run kept, rest state marked):');
  console.log(`  Vykresli, N = 1000          : median ${ms(vykresliOverlaid)} (15 runs)`);
  console.log(`  Krokuj, click 1 / 500 / 1000: median ${ms(krokujOverlaid[0])} / ${ms(krokujOverlaid[499])} / ` +
    `${ms(krokujOverlaid[999])} (${overlaidSequences} sequences)`);
  console.log(`  Krokuj, slowest click index : ${slowestOverlaid + 1}, median ${ms(krokujOverlaid[slowestOverlaid])}`);

  const text = Array.from({ length: 2048 }, (_, i) => `riadok ${String(i).padStart(5, '0')} vloženého textu\n`).join('').slice(0, 65536);
  const { drops, pastes } = await timeDropAndPaste(page, text, 11);
  console.log('Without slow-down, 64 KB onto the output area, until the frame after it is done:');
  console.log(`  drop ${ms(median(drops))}, keyboard paste ${ms(median(pastes))}: ` +
    `drop / paste = ${(median(drops) / median(pastes)).toFixed(2)} (11 each, alternately)`);
  console.log(`Page load to ready: median ${median(loads).toFixed(1)} ms (${loads.length} loads)`);
} finally {
  await browser.close();
  await server.close();
}
