// The mechanism panel in headless Chromium, driven by real keyboard, mouse
// and touch events: opened by "Mechanizmus", it plays the main run (space,
// the arrows, the slider; it follows "Vykresli" and "Krokuj"), the four
// charts ring the state shown while every download stays byte for byte what
// it is without the panel; "Prehrať" of the settled motion plays it, and its
// GIF has the frames the native rule gives, the loop's ends first and last;
// the shapes of the page's picture are the native scene's.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { bytesOf, chartPixels, chartState, pageDownloads, pasteInto, pixelOf } from './chart_helpers.mjs';
import { browserForTests, launchBrowser, memoText, openPage, servePage, StartTexts, nativeSweepDriver as sweepDriver } from './harness.mjs';

const session = browserForTests();
const Sweep = ['5', '25', '21', '30000'];  // 10 m/s (index 5) sticks

// The native mechanism: { frames, scenes } (sweep_csv_driver runscene / motionscene).
function nativeScene(args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'oscilator-scene-'));
  try {
    const out = path.join(dir, 'out');
    execFileSync(sweepDriver, [args[0], out, ...args.slice(1)]);
    return JSON.parse(fs.readFileSync(out, 'utf8'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const panel = (page) => page.$eval('#Mechanism', (d) => ({
  open: d.open, states: Number(d.dataset.states), step: Number(d.dataset.step), playing: d.dataset.playing === 'true',
  mainRun: d.dataset.mainRun === 'true', source: d.querySelector('#MechanismSource').textContent,
}));
const focused = (page) => page.evaluate(() => document.activeElement.id);
const pressOn = async (page, id, key = 'Enter') => {
  await page.focus(`#${id}`);
  await page.keyboard.press(key);
};
const playsOn = (page) => page.waitForFunction(() => {
  const d = document.getElementById('Mechanism');
  return d?.open && d.dataset.playing === 'true' && Number(d.dataset.step) > 0;
});

// The rings: for each chart whether it shows, and the values it rings.
const rings = (page) => page.$$eval('.ring', (all) => all.map((c) => ({ shown: !c.hidden, at: c.dataset.at })));

test('"Mechanizmus" beside "Kopírovať odkaz": the panel by the keyboard, space, the arrows and the slider; it follows "Vykresli" and "Krokuj"', { timeout: 120_000 }, async () => {
  const { page, errors } = await session.fresh();
  const box = await page.locator('#Button7').boundingBox();
  assert.deepEqual([box.x, box.y, box.width, box.height], [936, 520, 113, 25]);
  assert.equal(await page.textContent('#Button7'), 'Mechanizmus');
  assert.equal(await page.$('.ring'), null, 'nothing of the mechanism before it opens');
  await pressOn(page, 'Button1');
  await pressOn(page, 'Button5', 'Tab');
  assert.equal(await focused(page), 'Button7');
  await page.keyboard.press('Enter');
  await playsOn(page);
  assert.equal(await focused(page), 'MechanismPlay');
  let shown = await panel(page);
  assert.deepEqual([shown.states, shown.mainRun, shown.source], [501, true, 'Posledný beh hlavného okna']);
  assert.equal(await page.textContent('#MechanismPlay'), 'Pozastaviť');
  // Accessible names, the speed list at its default.
  assert.equal(await page.getAttribute('#MechanismStep', 'aria-label'), 'Krok');
  assert.equal(await page.getAttribute('#MechanismSpeed', 'aria-label'), 'Rýchlosť');
  assert.equal(await page.getAttribute('#MechanismView', 'aria-label'), 'Mechanizmus');
  assert.deepEqual(await page.$$eval('#MechanismSpeed option', (o) => o.map((e) => e.textContent)),
    ['0.25 s/s', '0.5 s/s', '1 s/s', '2 s/s', '3 s/s', '5 s/s', '10 s/s', '20 s/s', '50 s/s']);
  assert.equal(await page.$eval('#MechanismSpeed', (s) => s.selectedOptions[0].textContent), '3 s/s');

  // Space pauses and plays, once a press, on the focused button too.
  await page.keyboard.press(' ');
  shown = await panel(page);
  assert.equal(shown.playing, false);
  assert.equal(await page.textContent('#MechanismPlay'), 'Prehrať');
  await page.waitForTimeout(150);
  assert.equal((await panel(page)).step, shown.step, 'paused');
  // The arrows step while paused; the slider follows.
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowLeft');
  assert.equal((await panel(page)).step, shown.step + 1);
  assert.equal(Number(await page.inputValue('#MechanismStep')), shown.step + 1);
  // The slider: its keys move it over the steps.
  await pressOn(page, 'MechanismStep', 'End');
  assert.equal((await panel(page)).step, 500);
  await page.keyboard.press('Home');
  assert.equal((await panel(page)).step, 0);
  await page.keyboard.press(' ');
  await playsOn(page);

  // "Krokuj" shows its newest step, paused; "Vykresli" plays its run from the start.
  await pressOn(page, 'Button3');
  await page.waitForFunction(() => document.getElementById('Mechanism').dataset.states === '2');
  shown = await panel(page);
  assert.deepEqual([shown.step, shown.playing], [1, false]);
  await pressOn(page, 'Button3');
  await page.waitForFunction(() => document.getElementById('Mechanism').dataset.step === '2');
  await pressOn(page, 'Button1');
  await page.waitForFunction(() => document.getElementById('Mechanism').dataset.states === '501');
  await playsOn(page);
  // "×" closes it: it stops, and the charts lose their rings.
  await page.click('#Mechanism .close');
  shown = await panel(page);
  assert.deepEqual([shown.open, shown.playing], [false, false]);
  assert.ok((await rings(page)).every((r) => !r.shown));
  assert.deepEqual(errors, []);
  await page.close();
});

test('while it plays the main run each chart rings the state shown; "Ulož", the charts\' files and pixels stay the same', { timeout: 180_000 }, async () => {
  const { page, errors } = await session.fresh();
  await pressOn(page, 'Button1');
  const closed = { downloads: await pageDownloads(page), pixels: await chartPixels(page) };
  await page.click('#Button7');
  await playsOn(page);
  await page.keyboard.press(' ');
  const { step } = await panel(page);
  // The ring of each chart on the shown step's point: (t, x), (x, v), (t, v),
  // (v - v0, f) of the log's row of that step, whose numbers have 4 decimals.
  const at = (await rings(page)).map((r) => (assert.ok(r.shown), r.at.split(' ').map(Number)));
  const [t, x, v, f] = (await memoText(page)).split('\n').map((line) => line.trim().split(/\s+/).map(Number))
    .find((row) => row.length === 4 && Math.abs(row[0] - at[0][0]) < 1e-9);
  assert.ok(Math.abs(t - step / 10) < 1e-9, `${t} at step ${step}`);
  const expected = [[t, x], [x, v], [t, v], [v - 10, f]];
  for (const [i, [ax, ay]] of at.entries()) {
    const [ex, ey] = expected[i];
    assert.ok(Math.abs(ax - ex) <= 5e-5 && Math.abs(ay - ey) <= 5e-5 * Math.max(1, Math.abs(ey)), `Chart${i + 1}: ${ax} ${ay} against ${ex} ${ey}`);
  }
  // Round the point's marker on the chart, in the ring's colour, over the chart.
  for (const slot of [1, 2, 3, 4]) {
    const [ring, chart] = await Promise.all([page.locator(`#Chart${slot}Ring > div`).boundingBox(), page.locator(`#Chart${slot}`).boundingBox()]);
    const point = pixelOf(await chartState(page, slot), ...at[slot - 1]);
    const centre = [ring.x + ring.width / 2 - chart.x, ring.y + ring.height / 2 - chart.y];
    assert.ok(Math.abs(centre[0] - (Math.round(point.x) + 0.5)) < 0.01 && Math.abs(centre[1] - (Math.round(point.y) + 0.5)) < 0.01,
      `Chart${slot}: ring at ${centre}, point at ${point.x} ${point.y}`);
    assert.equal(ring.width, 16);
  }
  assert.equal(await page.$eval('#Chart1Ring > div', (r) => getComputedStyle(r).borderTopColor), 'rgb(230, 159, 0)');

  await page.keyboard.press(' ');
  await playsOn(page);
  const open = { downloads: await pageDownloads(page), pixels: await chartPixels(page) };
  assert.equal((await panel(page)).playing, true, 'it played throughout');
  assert.deepEqual(Object.keys(open.downloads).sort(), Object.keys(closed.downloads).sort());
  for (const name of Object.keys(closed.downloads)) assert.ok(open.downloads[name].equals(closed.downloads[name]), name);
  assert.deepEqual(open.pixels, closed.pixels, 'the charts\' own canvases');
  assert.deepEqual(errors, []);
  await page.close();
});

// The frames of a GIF: its size, loop count and each image's position in the bytes.
function gifFrames(bytes) {
  assert.equal(bytes.toString('latin1', 0, 6), 'GIF89a');
  const width = bytes.readUInt16LE(6);
  const height = bytes.readUInt16LE(8);
  const packed = bytes[10];
  let at = 13 + (packed & 0x80 ? 3 * (2 << (packed & 7)) : 0);
  const skipBlocks = () => {
    while (bytes[at] !== 0) at += bytes[at] + 1;
    at += 1;
  };
  let images = 0;
  let loop = null;
  for (;;) {
    const introducer = bytes[at];
    if (introducer === 0x3b) break;  // the trailer
    if (introducer === 0x21) {
      if (bytes[at + 1] === 0xff && bytes.toString('latin1', at + 3, at + 14) === 'NETSCAPE2.0') loop = bytes.readUInt16LE(at + 16);
      at += 2;
      skipBlocks();
    } else if (introducer === 0x2c) {
      const local = bytes[at + 9];
      at += 10 + (local & 0x80 ? 3 * (2 << (local & 7)) : 0) + 1;  // the descriptor, a colour table, the code size
      skipBlocks();
      ++images;
    } else {
      assert.fail(`byte ${introducer} at ${at}`);
    }
  }
  assert.equal(at, bytes.length - 1, 'the trailer ends the file');
  return { width, height, images, loop };
}

async function settledMotionPlayed(page) {
  await page.click('#Button5');
  await page.waitForSelector('#Analysis[open]');
  for (const [i, text] of Sweep.entries()) await pasteInto(page, ['SweepFrom', 'SweepTo', 'SweepCount', 'SweepSteps'][i], text);
  await page.click('#SweepStart');
  await page.waitForFunction(() => document.getElementById('Analysis').dataset.sweeps === '1', null, { timeout: 60_000 });
  const box = await page.locator('#Diagram').boundingBox();
  const state = await page.$eval('#Diagram', (c) => ({ ...c.dataset, width: parseFloat(c.style.width) }));
  const [left, top, width, height] = state.plot.split(' ').map(Number);
  const [x0, x1] = state.xRange.split(' ').map(Number);
  const scale = box.width / state.width;
  await page.mouse.click(box.x + (left + ((10 - x0) * width) / (x1 - x0)) * scale, box.y + (top + height / 2) * scale);
  await page.waitForFunction(() => !document.getElementById('SettledMotion').hidden);
  await page.click('#SettledPlay');
  await playsOn(page);
}

// The picture of frame `index` of the GIF `bytes`, and the panel's picture of
// the state shown with each pixel's colour the nearest of the GIF's: how many
// pixels differ.
const differingPixels = (page, bytes, index) => page.evaluate(async ([base64, frame]) => {
  const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const decoder = new ImageDecoder({ data, type: 'image/gif' });
  const { image } = await decoder.decode({ frameIndex: frame });
  const canvas = new OffscreenCanvas(image.displayWidth, image.displayHeight);
  const ctx = canvas.getContext('2d');
  ctx.drawImage(image, 0, 0);
  const gif = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
  const view = document.getElementById('MechanismView');
  const shown = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
  // The global colour table: 16 entries, after the screen descriptor.
  const palette = Array.from({ length: 16 }, (_, i) => [...data.subarray(13 + 3 * i, 16 + 3 * i)]);
  const nearest = (r, g, b) => palette.reduce((best, p) => {
    const d = (p[0] - r) ** 2 + (p[1] - g) ** 2 + (p[2] - b) ** 2;
    return d < best.d ? { p, d } : best;
  }, { p: null, d: Infinity }).p;
  let differing = 0;
  for (let i = 0; i < gif.length; i += 4) {
    if (nearest(shown[i], shown[i + 1], shown[i + 2]).some((value, c) => value !== gif[i + c])) ++differing;
  }
  return differing;
}, [bytes.toString('base64'), index]);

const showState = (page, index) => page.$eval('#MechanismStep', (slider, i) => {
  slider.value = i;
  slider.dispatchEvent(new Event('input'));
}, index);

test('"Prehrať" of the settled motion plays it, no rings; its GIF: the native frames at the speed, 640 × 270, looping, the loop\'s ends first and last', { timeout: 180_000 }, async () => {
  const { page, errors } = await session.fresh();
  await settledMotionPlayed(page);
  const shown = await panel(page);
  const native = nativeScene(['motionscene', '0', ...StartTexts, ...Sweep, '5', '2', '0']);
  assert.deepEqual([shown.mainRun, shown.source], [false, 'Ustálený pohyb pri v₀ = 10 m/s']);
  assert.ok(native.frames[native.frames.length - 1] < shown.states - 1, 'the loop\'s end is the first state again');
  assert.ok((await rings(page)).every((r) => !r.shown));

  await page.selectOption('#MechanismSpeed', '2');
  await pressOn(page, 'MechanismSave');
  await page.waitForSelector('#SaveBox[open]');
  assert.match(await page.inputValue('#SaveBox [name="name"]'), /^mechanizmus_\d{6}_\d{6}\.gif$/);
  assert.equal(await page.$eval('#SaveBox .caption', (c) => c.textContent), 'Uložiť animáciu');
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
  assert.match(download.suggestedFilename(), /^mechanizmus_\d{6}_\d{6}\.gif$/);
  const bytes = await bytesOf(download);
  assert.deepEqual(gifFrames(bytes), { width: 640, height: 270, images: native.frames.length, loop: 0 });
  assert.equal((await panel(page)).playing, true, 'it plays on after the save');
  await page.keyboard.press(' ');
  for (const frame of [0, native.frames.length - 1]) {
    await showState(page, native.frames[frame]);
    assert.equal(await differingPixels(page, bytes, frame), 0, `frame ${frame}`);
  }
  assert.ok(await differingPixels(page, bytes, 0) > 0, 'the frames differ');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a GIF that cannot be made: the error box, nothing downloaded', { timeout: 60_000 }, async () => {
  const { page } = await session.fresh();
  await page.route('**/gifenc.js', (route) => route.abort());
  await pressOn(page, 'Button1');
  await page.click('#Button7');
  await playsOn(page);
  const downloads = [];
  page.on('download', (download) => downloads.push(download));
  await pressOn(page, 'MechanismSave');
  await page.waitForSelector('#SaveBox[open]');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#ErrorBox[open]');
  await page.waitForTimeout(500);
  assert.deepEqual(downloads, []);
  await page.close();
});

test('the page\'s shapes of the main run and of a settled motion are the native scene\'s', { timeout: 120_000 }, async () => {
  const { page, errors } = await session.fresh();
  const [mainRun, motion] = await page.evaluate(async ([fields, sweep]) => {
    const { Core } = await import('./core_binding.js');
    const { SceneModule, lastRunStates, shapeRecords } = await import('./mechanism_binding.js');
    const { Sweep, compileSweepWasm } = await import('./sweep_binding.js');
    const [core, scene] = await Promise.all([Core.load(), SceneModule.load()]);
    const records = (states) => states.map((i) => shapeRecords(scene.scene(i), scene.tables));
    core.vykresli(fields, '');
    scene.playMainRun(lastRunStates(core), 500);
    const run = { frames: [...scene.animationFrames(3)], scenes: records([0, 1, 137, 500]) };
    const sweeper = await Sweep.load(await compileSweepWasm());
    const rows = sweeper.runPart(fields, sweep, 0, 0, 21);
    const settled = sweeper.settledMotion({ fieldTexts: fields, sweepTexts: sweep, mode: 0 }, rows[5]);
    const count = scene.playSettledMotion(settled);
    // A state carried by the belt, one slipping, and the last.
    const states = [settled.stuck.indexOf(1), settled.stuck.indexOf(0), count - 1];
    return [run, { frames: [...scene.animationFrames(2)], scenes: records(states), states }];
  }, [StartTexts, Sweep]);
  assert.deepEqual(mainRun, nativeScene(['runscene', ...StartTexts, '3', '0,1,137,500']));
  assert.ok(motion.states[0] >= 0 && motion.states[1] >= 0, 'a state carried by the belt and one slipping');
  assert.deepEqual(motion, { ...nativeScene(['motionscene', '0', ...StartTexts, ...Sweep, '5', '2', motion.states.join(',')]), states: motion.states });
  assert.deepEqual(errors, []);
  await page.close();
});

test('touch: a tap opens the panel, a tap pauses, a finger drags the slider', { timeout: 60_000 }, async () => {
  const server = await servePage();
  const browser = await launchBrowser({ hasTouch: true });
  try {
    const { page, errors } = await openPage(browser.context, server.url);
    await page.tap('#Button1');
    await page.tap('#Button7');
    await playsOn(page);
    await page.tap('#MechanismPlay');
    assert.equal((await panel(page)).playing, false);
    const height = await page.$eval('#MechanismPlay', (b) => b.getBoundingClientRect().height);
    assert.ok(height >= 24, `the button ${height} px high`);
    const box = await page.locator('#MechanismStep').boundingBox();
    const cdp = await browser.context.newCDPSession(page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y]) => ({ x, y })) });
    const y = box.y + box.height / 2;
    await touch('touchStart', [[box.x + 8, y]]);
    for (let i = 1; i <= 6; ++i) await touch('touchMove', [[box.x + 8 + (i * (box.width * 0.75 - 8)) / 6, y]]);
    await touch('touchEnd', []);
    const { step } = await panel(page);
    assert.ok(step > 300 && step < 450, `step ${step}`);
    assert.deepEqual(errors, []);
    await page.close();
  } finally {
    await browser.close();
    await server.close();
  }
});
