// The settled-motion part of the analysis panel in headless Chromium, driven
// by real mouse, keyboard and touch events: a click on a speed shows it (and
// still runs the page), its numbers against the native engine (the
// downloaded CSV byte for byte, computed in this run), its read-outs, the
// charts' menu and read-out, the keys and touches of the diagram, an
// overflowing speed, a new sweep that takes it away, and the page's other
// downloads the same bytes with the part shown.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { bytesOf, fieldsOf, menuOpen, pageDownloads, pasteInto } from './chart_helpers.mjs';
import { browserForTests, launchBrowser, memoText, openPage, servePage, StartTexts, nativeSweepDriver as sweepDriver } from './harness.mjs';

const session = browserForTests();
const InputIds = ['SweepFrom', 'SweepTo', 'SweepCount', 'SweepSteps'];
const Sweep = ['5', '25', '21', '30000'];  // 10 m/s (index 5) sticks, 24 m/s (index 19) slides

// The native engine's settled motion at speed `index` of the sweep, as CSV.
function nativeMotion(fields, sweep, index) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'oscilator-motion-'));
  try {
    const out = path.join(dir, 'out');
    execFileSync(sweepDriver, ['motion', out, '0', ...fields, ...sweep, String(index)]);
    return fs.readFileSync(out);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function sweepIn(page, sweep, tap = false) {
  if (!(await page.$('#Analysis[open]'))) {
    await (tap ? page.tap('#Button5') : page.click('#Button5'));
    await page.waitForSelector('#Analysis[open]');
  }
  for (let i = 0; i < sweep.length; ++i) await pasteInto(page, InputIds[i], sweep[i]);
  const before = await page.$eval('#Analysis', (d) => Number(d.dataset.sweeps));
  await (tap ? page.tap('#SweepStart') : page.click('#SweepStart'));
  await page.waitForFunction((n) => Number(document.getElementById('Analysis').dataset.sweeps) > n, before, { timeout: 60_000 });
}

// The page point of `speed` on the diagram, halfway up the plot area.
async function speedPoint(page, speed) {
  const box = await page.locator('#Diagram').boundingBox();
  const state = await page.$eval('#Diagram', (c) => ({ ...c.dataset, width: parseFloat(c.style.width) }));
  const scale = box.width / state.width;
  const [left, top, width, height] = state.plot.split(' ').map(Number);
  const [x0, x1] = state.xRange.split(' ').map(Number);
  return { x: box.x + (left + ((speed - x0) * width) / (x1 - x0)) * scale, y: box.y + (top + height / 2) * scale };
}

// The part shown, and laid out: two frames later nothing moves any more.
async function partShown(page) {
  await page.waitForFunction(() => !document.getElementById('SettledMotion').hidden);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

const settledShown = (page) => page.$eval('#SettledMotion', (s) => !s.hidden && s.checkVisibility());

async function clickSpeed(page, speed) {
  const at = await speedPoint(page, speed);
  await page.mouse.click(at.x, at.y);
  await partShown(page);
}

// A download through `entry` of the menu of canvas `id`, opened by a right
// click in its middle; `format` chosen in the save box.
async function saveFrom(page, id, entry, format = null) {
  const box = await page.locator(`#${id}`).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2, { button: 'right' });
  await page.click(`#ChartMenu [data-entry="${entry}"]`);
  await page.waitForSelector('#SaveBox[open]');
  if (format) await page.selectOption('#SaveBox [name="format"]', format);
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
  return { name: download.suggestedFilename(), bytes: await bytesOf(download) };
}

test('a click on a speed shows its settled motion, the native engine\'s numbers byte for byte, and still runs the page', { timeout: 120_000 }, async () => {
  const { page, errors } = await session.fresh();
  await sweepIn(page, Sweep);
  assert.equal(await settledShown(page), false, 'nothing clicked yet');
  await clickSpeed(page, 10);
  await page.waitForFunction(() => document.getElementById('Memo1').value !== '');
  assert.match(await memoText(page), /unášacia rýchlosť= 10 m\/s/);
  assert.equal(await settledShown(page), true);
  assert.equal(await page.textContent('#SettledHeading'), 'Ustálený pohyb pri v₀ = 10 m/s');
  const readouts = (await page.$eval('#SettledReadouts', (e) => e.textContent)).split('\n');
  assert.match(readouts[0], /^perióda T = [0-9.]+ s$/);
  assert.match(readouts[2], /^unášaná pásom: [0-9.]+ % periódy$/);
  assert.equal(await page.$eval('#SettledPlay', (b) => b.hidden), false, 'the mechanism panel plays it (mechanism.test.mjs)');

  const native = nativeMotion(StartTexts, Sweep, 5);
  const csv = await saveFrom(page, 'SettledPhase', 'savePoints');
  assert.match(csv.name, /^ustaleny_pohyb_v_x_\d{6}_\d{6}\.csv$/);
  assert.ok(csv.bytes.equals(native), `${csv.bytes.length} against ${native.length} bytes`);
  const states = native.toString().split('\r\n').length - 2;
  assert.equal(await page.$eval('#SettledMotion', (s) => Number(s.dataset.states)), states);
  assert.equal(await page.$eval('#SettledTime', (c) => Number(c.dataset.points)), states);
  assert.ok((await saveFrom(page, 'SettledTime', 'savePoints')).bytes.equals(native));
  const png = await saveFrom(page, 'SettledTime', 'savePicture');
  assert.deepEqual([png.bytes.toString('latin1', 1, 4), png.bytes.readUInt32BE(16), png.bytes.readUInt32BE(20)], ['PNG', 580, 500]);
  const svg = (await saveFrom(page, 'SettledPhase', 'savePicture', 'svg')).bytes.toString('utf8');
  assert.equal(await page.evaluate((t) => new DOMParser().parseFromString(t, 'image/svg+xml').querySelector('parsererror'), svg), null);
  for (const text of ['ustálený pohyb v(x)', 'kĺže', 'unášaná pásom', 'x*']) assert.ok(svg.includes(`>${text}</text>`), text);

  // Pure slip at 24 m/s: never carried, the averaging estimate beside the amplitude.
  await clickSpeed(page, 24);
  await page.waitForFunction(() => document.getElementById('SettledHeading').textContent.endsWith('24 m/s'));
  const slip = (await page.$eval('#SettledReadouts', (e) => e.textContent)).split('\n');
  assert.equal(slip[2], 'unášaná pásom: 0 % periódy');
  assert.match(slip[3], /^A\(v₀\) podľa metódy stredovania = [0-9.]+ m$/);
  assert.ok((await saveFrom(page, 'SettledPhase', 'savePoints')).bytes.equals(nativeMotion(StartTexts, Sweep, 19)));

  // A new sweep takes the part away: it belonged to the diagram before.
  await sweepIn(page, ['5', '25', '21', '2000']);
  assert.equal(await settledShown(page), false);
  assert.deepEqual(errors, []);
  await page.close();
});

// Every download of the page but the part's: the main window's and the
// diagram's PNG, SVG and CSV. The panel lies over the main window: its
// buttons and charts are reached by the keyboard.
async function otherDownloads(page) {
  const files = await pageDownloads(page);
  for (const [entry, format] of [['savePicture', null], ['savePicture', 'svg'], ['savePoints', null]]) {
    files[`Diagram ${entry} ${format}`] = (await saveFrom(page, 'Diagram', entry, format)).bytes;
  }
  return files;
}

test('with the part shown, "Ulož" and the downloads of the charts and the diagram keep their bytes', { timeout: 120_000 }, async () => {
  const { page, errors } = await session.fresh();
  await sweepIn(page, Sweep);
  await pasteInto(page, 'Edit3', '10');
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /unášacia rýchlosť= 10 m\/s/.test(document.getElementById('Memo1').value));
  const before = await otherDownloads(page);
  assert.equal(Object.keys(before).length, 5 + 3 * 5);
  assert.equal(await settledShown(page), false);

  await clickSpeed(page, 10);  // the page runs 10 m/s again
  await page.waitForFunction(() => document.getElementById('SettledHeading').textContent.endsWith('10 m/s'));
  const after = await otherDownloads(page);
  assert.equal(await settledShown(page), true);
  assert.deepEqual(Object.keys(after).sort(), Object.keys(before).sort());
  for (const name of Object.keys(before)) assert.ok(after[name].equals(before[name]), name);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the part\'s charts: read-out, keys as the diagram\'s, Tab through the panel, and an overflowing speed', { timeout: 120_000 }, async () => {
  const { page, errors } = await session.fresh();
  await sweepIn(page, Sweep);
  await clickSpeed(page, 10);
  const box = await page.locator('#SettledPhase').boundingBox();
  // The rest state's mark: x* = 3.981 at v = 0.
  const [left, top, width, height] = (await page.$eval('#SettledPhase', (c) => c.dataset.plot)).split(' ').map(Number);
  const range = async (name) => (await page.$eval('#SettledPhase', (c, n) => c.dataset[n], name)).split(' ').map(Number);
  const [x0, x1] = await range('xRange');
  const [y0, y1] = await range('yRange');
  await page.mouse.move(box.x + left + ((3.981 - x0) * width) / (x1 - x0), box.y + top + height - ((0 - y0) * height) / (y1 - y0));
  await page.waitForSelector('#Readout:not([hidden])');
  assert.equal(await page.textContent('#Readout'), 'x* = 3.981');
  // A state a third of the way round the portrait, which is in no order of x.
  const states = nativeMotion(StartTexts, Sweep, 5).toString().split('\r\n').slice(1, -1).map((row) => row.split(',').map(Number));
  const [, sx, sv] = states[Math.floor(states.length / 3)];
  await page.mouse.move(box.x + left + ((sx - x0) * width) / (x1 - x0), box.y + top + height - ((sv - y0) * height) / (y1 - y0));
  await page.waitForFunction(() => /^t = .*, (kĺže|unášaná pásom)$/.test(document.getElementById('Readout').textContent));

  await page.focus('#SettledPhase');
  await page.keyboard.press('Shift+F10');
  assert.equal(await menuOpen(page), true);
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'SettledPhase');
  await page.mouse.move(box.x + left + 10, box.y + top + 10);
  await page.mouse.down();
  await page.mouse.move(box.x + left + width - 10, box.y + top + height - 10, { steps: 4 });
  await page.mouse.up();
  assert.equal(await page.$eval('#SettledPhase', (c) => c.dataset.auto), 'false');
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#SettledPhase', (c) => c.dataset.auto), 'true');
  // Tab goes from the diagram through the part's charts and wraps around.
  await page.focus('#Diagram');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'SettledPhase');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'SettledTime');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.closest('#Analysis') !== null), true, 'wraps within the panel');

  // A spring that pushes the mass away: every speed overflows, and the part says so.
  await page.click('#Analysis .close');
  await pasteInto(page, 'Edit5', '-1');
  await sweepIn(page, ['5', '25', '21', '10000']);
  await clickSpeed(page, 10);
  // The page's own run of that speed overflows as well: its box, as without the part.
  await page.waitForSelector('#ErrorBox[open]');
  assert.equal(await page.$eval('#ErrorBox .text', (e) => e.textContent), 'Floating point overflow.');
  await page.keyboard.press('Enter');
  assert.equal(await page.textContent('#SettledReadouts'), 'chyba: Floating point overflow');
  assert.equal(await page.$eval('#SettledMotion', (s) => s.dataset.states), '0');
  const csv = await saveFrom(page, 'SettledTime', 'savePoints');
  assert.equal(csv.bytes.toString(), 't,x,v,stuck\r\n');
  assert.ok(csv.bytes.equals(nativeMotion(fieldsOf({ Edit5: '-1' }), ['5', '25', '21', '10000'], 5)));
  assert.deepEqual(errors, []);
  await page.close();
});

test('touch: a tap on a speed shows the part; a finger zooms its chart and a long press opens the menu', { timeout: 120_000 }, async () => {
  const server = await servePage();
  const browser = await launchBrowser({ hasTouch: true });
  try {
    await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url.slice(0, -1) });
    const { page, errors } = await openPage(browser.context, server.url);
    await sweepIn(page, Sweep, true);
    const at = await speedPoint(page, 10);
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForFunction(() => document.getElementById('Memo1').value !== '');
    await partShown(page);
    const cdp = await browser.context.newCDPSession(page);
    const touch = (type, fingers) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: fingers.map((p, id) => ({ x: p.x, y: p.y, id })),
    });
    const box = await page.locator('#SettledTime').boundingBox();
    const scale = box.width / (await page.$eval('#SettledTime', (c) => parseFloat(c.style.width)));
    const [left, top, width, height] = (await page.$eval('#SettledTime', (c) => c.dataset.plot)).split(' ').map(Number);
    const point = (fx, fy) => ({ x: box.x + (left + fx * width) * scale, y: box.y + (top + fy * height) * scale });
    await touch('touchStart', [point(0.2, 0.2)]);
    for (let i = 1; i <= 4; ++i) await touch('touchMove', [point(0.2 + 0.1 * i, 0.2 + 0.12 * i)]);
    await touch('touchEnd', []);
    assert.equal(await page.$eval('#SettledTime', (c) => c.dataset.auto), 'false');
    await touch('touchStart', [point(0.5, 0.5)]);
    await page.waitForTimeout(650);
    await touch('touchEnd', []);
    assert.equal(await menuOpen(page), true);
    assert.deepEqual(errors, []);
    await page.close();
  } finally {
    await browser.close();
    await server.close();
  }
});
