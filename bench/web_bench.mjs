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
// Needs the built page (scripts/web_build.sh) and `npm ci`.
// Usage: node bench/web_bench.mjs [sequences of Krokuj, default 7] [page folder, default build-web/page]
import path from 'node:path';
import { launchBrowser, openPage, servePage } from '../tests/web/harness.mjs';

const Throttling = 4;
const FrameBudget = 1000 / 60;
const sequences = Number(process.argv[2] || 7);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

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

// Arms the page to time the next `eventType` event ('drop' or 'paste') on
// the output area until the frame after its text arrived; `result()` waits
// for the milliseconds.
async function armTimer(page, eventType) {
  await page.evaluate((eventType) => {
    const memo = document.getElementById('Memo1');
    window.benchTime = new Promise((resolve) => {
      memo.addEventListener(eventType, () => {
        const start = performance.now();
        memo.addEventListener('input', () => requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => resolve(performance.now() - start);
          channel.port2.postMessage(null);
        }), { once: true });
      }, { once: true, capture: true });
    });
  }, eventType);
  return { result: () => page.evaluate(() => window.benchTime) };
}

// The output area holding `log`; focused, with the caret at `at`, or not.
const resetArea = (page, log, at, focus) => page.evaluate(({ log, at, focus }) => {
  const memo = document.getElementById('Memo1');
  memo.value = log;
  memo.scrollTop = 0;
  if (!focus) return;
  memo.focus();
  const walker = document.createTreeWalker(memo, NodeFilter.SHOW_TEXT);
  while (walker.nextNode() && at > walker.currentNode.length) at -= walker.currentNode.length;
  getSelection().collapse(walker.currentNode, at);
}, { log, at, focus });

// A 64 KB text dropped onto the output area (as from another program) and
// pasted with the keyboard at the same place, alternately.
async function timeDropAndPaste(page, runs) {
  const text = Array.from({ length: 2048 }, (_, i) => `riadok ${String(i).padStart(5, '0')} vloženého textu\n`).join('').slice(0, 65536);
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.click('#Button1');
  const log = await page.$eval('#Memo1', (memo) => memo.value);
  const lineTop = await page.$eval('#Memo1', (memo) => {
    const style = getComputedStyle(memo);
    return parseFloat(style.borderTopWidth) + parseFloat(style.paddingTop);
  });
  const box = await page.locator('#Memo1').boundingBox();
  const cdp = await page.context().newCDPSession(page);
  // The drop lands at the end of the area's first line.
  const at = log.indexOf('\n');
  const drag = { items: [{ mimeType: 'text/plain', data: text }], dragOperationsMask: 1 };
  const drops = [];
  const pastes = [];
  for (let i = 0; i < runs; ++i) {
    await resetArea(page, log, at, false);
    let timer = await armTimer(page, 'drop');
    const point = { x: box.x + box.width - 30, y: box.y + lineTop + 4 };
    for (const type of ['dragEnter', 'dragOver', 'drop']) await cdp.send('Input.dispatchDragEvent', { type, ...point, data: drag });
    drops.push(await timer.result());
    const dropped = await page.$eval('#Memo1', (memo) => memo.value);
    if (dropped !== log.slice(0, at) + text + log.slice(at)) throw new Error('the drop did not insert the text at the end of the first line');

    await resetArea(page, log, at, true);
    timer = await armTimer(page, 'paste');
    await page.keyboard.press('Control+V');
    pastes.push(await timer.result());
    if (await page.$eval('#Memo1', (memo) => memo.value) !== dropped) throw new Error('the paste gave another text than the drop');
  }
  await cdp.detach();
  return { drops, pastes };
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

const ms = (value) => `${value.toFixed(2)} ms`;

const server = await servePage(process.argv[3] && path.resolve(process.argv[3]));
const browser = await launchBrowser();
try {
  await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url.slice(0, -1) });
  const loads = [];
  for (let i = 0; i < 31; ++i) {
    const { page } = await openPage(browser.context, server.url);
    loads.push(await page.evaluate(() => performance.getEntriesByName('oscilator-ready')[0].startTime));
    await page.close();
  }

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

  const { drops, pastes } = await timeDropAndPaste(page, 11);
  console.log('Without slow-down, 64 KB onto the output area, until the frame after it is done:');
  console.log(`  drop ${ms(median(drops))}, keyboard paste ${ms(median(pastes))}: ` +
    `drop / paste = ${(median(drops) / median(pastes)).toFixed(2)} (11 each, alternately)`);
  console.log(`Page load to ready: median ${median(loads).toFixed(1)} ms (${loads.length} loads)`);
} finally {
  await browser.close();
  await server.close();
}
