// Benchmark of the browser edition in headless Chromium (not a test): medians of
//   - "Vykresli" with N = 1000, from the click to the log and the four charts
//     shown: the handler's work, a forced layout of the output area and a
//     forced read-back of each canvas, then the next frame's style, layout and
//     paint (the time waiting for that frame left out). The step size
//     alternates between two values, so that every run shows a log the area
//     has not shown;
//   - one "Krokuj" click with N = 1000, measured the same way, over whole step
//     sequences (the output area holds 11 to 1010 lines);
//   - page load from the local server to ready (navigation start to the mark
//     the page sets once the core has started and the controls exist).
// Each click runs as a task of its own; besides its wall time the benchmark
// reports the main thread's CPU time for that task and the frame after it
// (from Chromium's trace), which other processes on a busy machine disturb
// far less.
// Needs the built page (scripts/web_build.sh) and `npm ci`.
// Usage: node bench/web_bench.mjs
import { launchBrowser, openPage, servePage } from '../tests/web/harness.mjs';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Clicks `id` `count` times, each click a task of its own, and returns the
// wall and CPU milliseconds of each until shown; before each click (untimed)
// the step size takes the next of `stepSizes`. The next frame's rendering is
// timed from its animation-frame callback to a message posted there, which
// runs once the frame is done.
async function timeClicks(page, id, count, stepSizes = ['0.1']) {
  const cdp = await page.context().newCDPSession(page);
  const events = [];
  cdp.on('Tracing.dataCollected', (event) => events.push(...event.value));
  const complete = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.start', { traceConfig: { includedCategories: ['toplevel', 'blink.user_timing'] } });
  const wall = await page.evaluate(async ({ id, count, stepSizes }) => {
    const button = document.getElementById(id);
    const memo = document.getElementById('Memo1');
    const stepSize = document.getElementById('Edit2');
    const charts = [1, 2, 3, 4].map((slot) => document.getElementById(`Chart${slot}`).getContext('2d'));
    const renderNextFrame = () => new Promise((resolve) => requestAnimationFrame(() => {
      performance.mark('bench-frame');
      const start = performance.now();
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now() - start);
      channel.port2.postMessage(null);
    }));
    const times = [];
    for (let i = 0; i < count; ++i) {
      stepSize.value = stepSizes[i % stepSizes.length];
      await new Promise((resolve) => setTimeout(resolve, 0));
      performance.mark('bench-click');
      const start = performance.now();
      button.click();
      void memo.scrollHeight;
      for (const chart of charts) chart.getImageData(0, 0, 1, 1);
      const handled = performance.now() - start;
      times.push(handled + await renderNextFrame());
    }
    return times;
  }, { id, count, stepSizes });
  await cdp.send('Tracing.end');
  await complete;
  await cdp.detach();
  const tasks = events.filter((e) => e.ph === 'X' && e.cat.includes('toplevel') && e.tdur !== undefined);
  const taskCpu = (mark) => {
    const task = tasks
      .filter((t) => t.pid === mark.pid && t.tid === mark.tid && t.ts <= mark.ts && mark.ts <= t.ts + t.dur)
      .sort((a, b) => b.dur - a.dur)[0];
    return task.tdur / 1000;
  };
  const clicks = events.filter((e) => e.name === 'bench-click');
  const frames = events.filter((e) => e.name === 'bench-frame');
  const cpu = clicks.map((mark, i) => taskCpu(mark) + taskCpu(frames[i]));
  return { wall, cpu };
}

const report = (what, { wall, cpu }) =>
  console.log(`${what}: median ${median(wall).toFixed(2)} ms, CPU ${median(cpu).toFixed(2)} ms (${wall.length} clicks)`);

const server = await servePage();
const browser = await launchBrowser();
try {
  const loads = [];
  for (let i = 0; i < 31; ++i) {
    const { page } = await openPage(browser.context, server.url);
    loads.push(await page.evaluate(() => performance.getEntriesByName('oscilator-ready')[0].startTime));
    await page.close();
  }

  const { page } = await openPage(browser.context, server.url);
  await page.fill('#Edit1', '1000');
  const alternating = ['0.1', '0.0999'];
  await timeClicks(page, 'Button1', 10, alternating);  // warm-up
  report('Vykresli, N = 1000, until shown', await timeClicks(page, 'Button1', 101, alternating));
  await timeClicks(page, 'Button3', 1000);  // warm-up: one whole sequence
  report('Krokuj, N = 1000, one click    ', await timeClicks(page, 'Button3', 2000));
  console.log(`Page load to ready             : median ${median(loads).toFixed(1)} ms (${loads.length} loads)`);
} finally {
  await browser.close();
  await server.close();
}
