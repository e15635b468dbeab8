// Benchmark of the mechanism panel in headless Chromium (not a test):
//   - frames: under Chromium's 4x CPU slow-down (DevTools'
//     Emulation.setCPUThrottlingRate), the panel playing the main run
//     (N = 1000, h = 0.1) at 10 s/s, so that each frame shows a new state,
//     with the four charts' rings: per frame, from a DevTools trace, the
//     renderer's main-thread task that ran the frame's animation callbacks
//     (the playhead, the picture painted, the rings drawn) and then the
//     frame's style, layout, paint and commit; beside it the callbacks
//     alone. Targets: median at most 8 ms, 95th percentile within 16.7 ms;
//   - "Uložiť animáciu…" of a 10-second settled motion (k = 3.5531, three
//     periods of about 3.33 s in pure slip at v0 = 24, h = 0.1) at 1 s/s:
//     250 frames at 25 a second, from Enter in the save box until the
//     download arrives, without slow-down, against the desktop's
//     `mechanism_bench` figure for a 10-second loop of 250 frames, run from
//     here in the same run. Target: the page within 4x the desktop.
// Medians; the machine's load average is printed beside them.
// Needs the built page (scripts/web_build.sh), the native sweep driver
// (scripts/web_test.sh) and the desktop build with its benchmarks (build/bench/mechanism_bench).
// Usage: node bench/web_mechanism_bench.mjs [GIF runs, default 5] [page folder, default build-web/page]
import { execFileSync } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser, openPage, root, servePage } from '../tests/web/harness.mjs';
import { median, ms } from './web_bench_helpers.mjs';

const gifRuns = Number(process.argv[2] || 5);
const pageDir = process.argv[3] ? path.resolve(process.argv[3]) : undefined;
const nativeBench = path.join(root, 'build/bench/mechanism_bench');
const Throttling = 4;
const FrameBudget = 1000 / 60;
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(p * values.length))];
const load = () => os.loadavg().map((l) => l.toFixed(1)).join(' / ');

async function paste(page, id, text) {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.click(`#${id}`);
  await page.keyboard.press('End');
  await page.keyboard.press('Shift+Home');
  await page.keyboard.press('Shift+Insert');
}

// The trace's complete events of the renderer's main thread that ran
// animation-frame callbacks: the whole task of each such frame, and the
// callbacks within it, in milliseconds.
function frameWork(events) {
  const complete = events.filter((e) => e.ph === 'X');
  const fired = complete.filter((e) => e.name === 'FireAnimationFrame');
  const thread = (e) => `${e.pid}:${e.tid}`;
  const tasks = complete.filter((e) => e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask');
  const frames = new Map();
  for (const f of fired) {
    const task = tasks.find((t) => thread(t) === thread(f) && t.ts <= f.ts && t.ts + t.dur >= f.ts + f.dur);
    if (!task) continue;
    const frame = frames.get(task) ?? { task: task.dur / 1000, callbacks: 0 };
    frame.callbacks += f.dur / 1000;
    frames.set(task, frame);
  }
  return [...frames.values()];
}

async function frames(browser, url) {
  const { page } = await openPage(browser.context, url);
  await paste(page, 'Edit1', '1000');
  await page.click('#Button1');
  await page.click('#Button7');
  await page.waitForFunction(() => document.getElementById('Mechanism')?.dataset.playing === 'true');
  await page.selectOption('#MechanismSpeed', '10');
  // The panel moved off the charts' middle, as a user would, so that the rings show.
  await page.evaluate(() => Object.assign(document.getElementById('Mechanism').style, { right: '0px', bottom: '0px' }));
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: Throttling });
  await page.waitForTimeout(1000);
  const events = [];
  cdp.on('Tracing.dataCollected', ({ value }) => events.push(...value));
  const complete = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.start', { categories: 'devtools.timeline,toplevel', transferMode: 'ReportEvents' });
  await page.waitForTimeout(6000);
  await cdp.send('Tracing.end');
  await complete;
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const states = await page.$eval('#Mechanism', (d) => d.dataset.playing === 'true' && document.getElementById('Chart1Ring').hidden === false);
  if (!states) throw new Error('the panel did not play the main run with its rings');
  await page.close();
  return frameWork(events);
}

// "Uložiť animáciu…" of the settled motion, `runs` times: milliseconds, frames, bytes.
async function pageGif(browser, url, runs) {
  const { page } = await openPage(browser.context, url);
  await paste(page, 'Edit5', '3.5531');
  await page.click('#Button5');
  await page.waitForSelector('#Analysis[open]');
  for (const [id, text] of [['SweepFrom', '24'], ['SweepTo', '25'], ['SweepCount', '2'], ['SweepSteps', '30000']]) await paste(page, id, text);
  await page.click('#SweepStart');
  await page.waitForFunction(() => document.getElementById('Analysis').dataset.sweeps === '1');
  const box = await page.locator('#Diagram').boundingBox();
  const state = await page.$eval('#Diagram', (c) => ({ ...c.dataset, width: parseFloat(c.style.width) }));
  const [left, top, width, height] = state.plot.split(' ').map(Number);
  const [x0, x1] = state.xRange.split(' ').map(Number);
  const scale = box.width / state.width;
  await page.mouse.click(box.x + (left + ((24 - x0) * width) / (x1 - x0)) * scale, box.y + (top + height / 2) * scale);
  await page.waitForFunction(() => !document.getElementById('SettledMotion').hidden);
  await page.click('#SettledPlay');
  await page.waitForFunction(() => document.getElementById('Mechanism')?.dataset.playing === 'true');
  await page.selectOption('#MechanismSpeed', '1');
  const times = [];
  let size = 0;
  let frameCount = 0;
  for (let i = 0; i < runs; ++i) {
    await page.focus('#MechanismSave');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#SaveBox[open]');
    const start = Date.now();
    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
    times.push(Date.now() - start);
    const chunks = [];
    for await (const chunk of await download.createReadStream()) chunks.push(chunk);
    const bytes = Buffer.concat(chunks);
    size = bytes.length;
    frameCount = 0;
    for (let at = bytes.indexOf(0x2c); at >= 0; at = bytes.indexOf(0x2c, at + 1)) {
      // An image descriptor at full size: 640 x 270 at (0, 0).
      if (bytes.readUInt32LE(at + 1) === 0 && bytes.readUInt16LE(at + 5) === 640 && bytes.readUInt16LE(at + 7) === 270) ++frameCount;
    }
  }
  await page.close();
  return { times, size, frameCount };
}

// The desktop's figure: "10-second loop saved as a GIF (250 frames, … bytes): median 1.234 s; …".
function nativeGif() {
  const out = execFileSync(nativeBench, { encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  const match = out.match(/saved as a GIF \((\d+) frames, (\d+) bytes\): median ([0-9.]+) s/);
  if (!match) throw new Error(`mechanism_bench said: ${out}`);
  return { frames: Number(match[1]), bytes: Number(match[2]), ms: 1000 * Number(match[3]) };
}

const server = await servePage(pageDir);
const browser = await launchBrowser();
try {
  await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url.slice(0, -1) });
  console.log(`load average before: ${load()}`);
  const work = await frames(browser, server.url);
  const tasks = work.map((f) => f.task);
  const callbacks = work.map((f) => f.callbacks);
  console.log(`Mechanism playing the main run (N = 1000) at 10 s/s with the four rings, ${Throttling}x CPU slow-down, ${work.length} frames:`);
  console.log(`  frame task (callbacks, style, layout, paint, commit): median ${ms(median(tasks))}, 95th percentile ${ms(percentile(tasks, 0.95))} (targets 8 ms, ${ms(FrameBudget)})`);
  console.log(`  animation-frame callbacks alone                    : median ${ms(median(callbacks))}, 95th percentile ${ms(percentile(callbacks, 0.95))}`);
  console.log(`  load average: ${load()}`);

  const page = await pageGif(browser, server.url, gifRuns);
  const native = nativeGif();
  const pageMs = median(page.times);
  console.log(`"Uložiť animáciu…" of a 10-second settled motion at 1 s/s (${page.frameCount} frames, ${page.size} bytes):`);
  console.log(`  page: median ${ms(pageMs)} of ${gifRuns}; desktop (mechanism_bench, ${native.frames} frames, ${native.bytes} bytes): ${ms(native.ms)}`);
  console.log(`  ratio ${(pageMs / native.ms).toFixed(2)} (target 4); per frame ${(pageMs / page.frameCount / (native.ms / native.frames)).toFixed(2)}`);
  console.log(`  load average: ${load()}`);
} finally {
  await browser.close();
  await server.close();
}
