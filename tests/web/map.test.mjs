// The analysis panel's regime map in headless Chromium, driven by real mouse
// and keyboard events: the choice of "Mapa" and its inputs, maps in the Web
// Workers against the native engine (the downloaded CSV byte for byte,
// computed in this run), bad inputs, cancel, the menu, the read-out and a
// click on a cell that runs the page and shows the cell's settled motion.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { bytesOf, menuOpen, pasteInto } from './chart_helpers.mjs';
import { browserForTests, memoText, StartTexts, nativeSweepDriver as sweepDriver } from './harness.mjs';

const session = browserForTests();
const Modes = { 'od pokoja': 0, 'nadväzne nahor': 1, 'nadväzne nadol': 2 };
const Params = ['koeficient a', 'koeficient b', 'koeficient trenia', 'konštanta pružiny [N/m]', 'hmotnosť [kg]'];
const SweepIds = ['SweepFrom', 'SweepTo', 'SweepCount', 'SweepSteps'];
const MapIds = ['MapFrom', 'MapTo', 'MapCount'];

// The native engine's map CSV for the same texts.
function nativeMap(mode, param, fields, sweep, map) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'oscilator-map-'));
  try {
    const out = path.join(dir, 'out');
    execFileSync(sweepDriver, ['map', out, String(mode), String(param), ...fields, ...sweep, ...map]);
    return fs.readFileSync(out);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The native engine's settled motion of the map's cell (row, column), as CSV.
function nativeCellMotion(mode, param, fields, sweep, map, row, column) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'oscilator-map-'));
  try {
    const out = path.join(dir, 'out');
    execFileSync(sweepDriver, ['mapmotion', out, String(mode), String(param), ...fields, ...sweep, ...map, String(row), String(column)]);
    return fs.readFileSync(out);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function openMap() {
  const { page, errors } = await session.fresh();
  await page.click('#Button5');
  await page.waitForSelector('#Analysis[open]');
  await page.click('#ViewMap');
  return { page, errors };
}

async function setInputs(page, sweep, map, param = 0, mode = 'od pokoja') {
  for (let i = 0; i < sweep.length; ++i) await pasteInto(page, SweepIds[i], sweep[i]);
  await page.selectOption('#SweepMode', { label: mode });
  await page.selectOption('#MapParam', { label: Params[param] });
  for (let i = 0; i < map.length; ++i) await pasteInto(page, MapIds[i], map[i]);
}

const mapsDone = (page) => page.$eval('#Analysis', (d) => Number(d.dataset.maps));
const mapState = (page) => page.$eval('#Map', (canvas) => ({ ...canvas.dataset }));

async function runMap(page) {
  const before = await mapsDone(page);
  await page.click('#SweepStart');
  await page.waitForFunction((n) => Number(document.getElementById('Analysis').dataset.maps) > n, before, { timeout: 90_000 });
}

// The menu of the map (or of the chart `id`), opened within its plot area.
async function saveFromMap(page, entry, format = null, id = 'Map') {
  const box = await page.locator(`#${id}`).boundingBox();
  await page.mouse.click(box.x + Math.min(300, box.width / 2), box.y + Math.min(200, box.height / 2), { button: 'right' });
  await page.click(`#ChartMenu [data-entry="${entry}"]`);
  await page.waitForSelector('#SaveBox[open]');
  if (format) await page.selectOption('#SaveBox [name="format"]', format);
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
  return { name: download.suggestedFilename(), bytes: await bytesOf(download) };
}

test('Mapa: chosen above the inputs, its own inputs with their hints and filters, the diagram\'s inputs shared', async () => {
  const { page, errors } = await session.fresh();
  await page.click('#Button5');
  await page.waitForSelector('#Analysis[open]');
  assert.deepEqual(await page.$$eval('#SweepView [role="tab"]', (all) => all.map((t) => [t.textContent, t.getAttribute('aria-selected')])),
    [['Diagram', 'true'], ['Mapa', 'false']]);
  assert.equal(await page.$eval('#MapFrom', (i) => i.checkVisibility()), false);
  assert.equal(await page.$eval('#Map', (c) => c.checkVisibility()), false);
  await page.focus('#ViewMap');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#Analysis', (d) => d.dataset.view), '1');
  assert.equal(await page.$eval('#Diagram', (c) => c.checkVisibility()), false);
  assert.equal(await page.$eval('#Map', (c) => c.checkVisibility()), true);
  const visibleLabels = () => page.$$eval('#Analysis label', (all) => all.filter((l) => l.checkVisibility()).map((l) => l.textContent));
  assert.deepEqual((await visibleLabels()).slice(5),
    ['parameter mapy:', 'parameter od:', 'parameter do:', 'počet hodnôt parametra:']);
  assert.deepEqual(await page.$$eval('#MapParam option', (all) => all.map((o) => o.textContent)), Params);
  assert.deepEqual(await Promise.all(MapIds.map((id) => page.inputValue(`#${id}`))), ['0.0005', '0.004', '25']);
  const hint = async (id) => {
    await page.mouse.move(0, 0);
    await page.hover(`#${id}`);
    await page.waitForFunction(() => !document.getElementById('Hint').hidden);
    return page.textContent('#Hint');
  };
  assert.equal(await hint('MapFrom'), '0.0005 <-1; 1>');
  await page.selectOption('#MapParam', { label: 'hmotnosť [kg]' });
  assert.equal(await hint('MapTo'), '0.004 (-∞; 10000>');
  // The filters: from and to signed decimals, the count digits.
  for (const [id, keys, expected] of [['MapFrom', ['-', 'a', '1', '.', '5'], '-1.5'], ['MapCount', ['-', '1', '.', '2'], '12']]) {
    await pasteInto(page, id, '');
    for (const key of keys) await page.keyboard.type(key);
    assert.equal(await page.inputValue(`#${id}`), expected, id);
  }
  // Tab runs over the inputs shown only.
  await page.focus('#MapCount');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'SweepStart');
  assert.deepEqual(errors, []);
  await page.close();
});

// [what, main field changes, sweep texts, mode, parameter, map texts]
const MapCases = [
  ['a from rest, partial lane groups', {}, ['1', '30', '37', '3000'], 'od pokoja', 0, ['0.0005', '0.004', '10']],
  ['k continued up', {}, ['20', '26', '7', '2000'], 'nadväzne nahor', 3, ['0.5', '2', '4']],
  ['m continued down, a backward step', { Edit2: '-0.07' }, ['20', '26', '7', '2000'], 'nadväzne nadol', 4, ['0.5', '3', '3']],
  ['b with overflowing cells', {}, ['1', '200', '5', '2000'], 'od pokoja', 1, ['-0.000001', '0.000001', '3']],
];

test('maps in the Web Workers: the downloaded CSV byte for byte as the native engine writes it', { timeout: 180_000 }, async () => {
  const { page, errors } = await openMap();
  for (const [what, changes, sweep, mode, param, map] of MapCases) {
    for (const [id, text] of Object.entries(changes)) await pasteInto(page, id, text);
    const fields = StartTexts.map((text, i) => changes[`Edit${i + 1}`] ?? text);
    await setInputs(page, sweep, map, param, mode);
    await runMap(page);
    const { name, bytes } = await saveFromMap(page, 'savePoints');
    assert.match(name, /^Mapa_rezimov_podla_rychlosti_pasu_a_parametra_\d{6}_\d{6}\.csv$/);
    const native = nativeMap(Modes[mode], param, fields, sweep, map);
    assert.ok(bytes.equals(native), `${what}:\n${bytes.toString().slice(0, 300)}\n--- native ---\n${native.toString().slice(0, 300)}`);
    assert.equal((await mapState(page)).cells, String(Number(sweep[2]) * Number(map[2])), what);
    assert.equal(await page.$eval('#SweepProgress', (p) => p.value), 1000, what);
    for (const id of Object.keys(changes)) await pasteInto(page, id, StartTexts[Number(id.slice(4)) - 1]);
  }
  assert.ok(nativeMap(0, 1, StartTexts, MapCases[3][2], MapCases[3][5]).includes(',,,,,,chyba\r\n'), 'the table reaches "chyba"');
  assert.deepEqual(errors, []);
  await page.close();
});

test('bad map inputs: the desktop\'s messages in the page\'s boxes, and nothing runs', async () => {
  const { page } = await openMap();
  const sweep = ['1', '30', '20', '1000'];
  const cases = [
    [0, ['0.0005', '0.004', '1'], 'Počet hodnôt parametra musí byť od 2 do 500.'],
    [0, ['-2', '0.004', '5'], 'Hodnota parametra „koeficient a“ musí byť v rozsahu <-1; 1>.'],
    [3, ['4', '1', '5'], 'Hodnota parametra „od“ musí byť menšia ako „do“.'],
    [4, ['-1', '1', '5'], 'Floating point division by zero.'],
  ];
  for (const [param, map, text] of cases) {
    await setInputs(page, sweep, map, param);
    await page.click('#SweepStart');
    const shown = await page.$eval('#ErrorBox', (d) => ({ open: d.open, text: d.querySelector('.text').textContent }));
    assert.deepEqual(shown, { open: true, text }, text);
    await page.keyboard.press('Enter');
    assert.equal(await mapsDone(page), 0, text);
    assert.equal(await page.$eval('#Analysis', (d) => d.dataset.state), 'idle', text);
  }
  assert.equal((await mapState(page)).cells, undefined);
  await page.close();
});

test('Zrušiť: the cells finished stay, drawn, in the CSV and equal to the native engine\'s', { timeout: 120_000 }, async () => {
  const { page, errors } = await openMap();
  await setInputs(page, ['1', '30', '48', '400000'], ['0.0005', '0.004', '16']);
  const before = await mapsDone(page);
  await page.click('#SweepStart');
  await page.waitForFunction(() => Number(document.getElementById('Map').dataset.cells) >= 24, null, { timeout: 60_000 });
  await page.click('#SweepCancel');
  await page.waitForFunction((n) => Number(document.getElementById('Analysis').dataset.maps) > n, before);
  const cells = Number((await mapState(page)).cells);
  assert.ok(cells >= 24 && cells < 48 * 16, `${cells} cells`);
  const { bytes } = await saveFromMap(page, 'savePoints');
  const lines = bytes.toString().split('\r\n').slice(0, -1);
  assert.equal(lines.length, cells + 1);
  // The coarse row 0 came first: its cells as the native engine computes them.
  const native = new Set(nativeMap(0, 0, StartTexts, ['1', '30', '48', '400000'], ['0.0005', '0.004', '2']).toString().split('\r\n'));
  const firstRow = lines.filter((line) => line.split(',')[1] === '5e-04');
  assert.ok(firstRow.length >= 6, `${firstRow.length} cells of the first row`);
  for (const line of firstRow) assert.ok(native.has(line), line);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the map: read-out of a cell, menu by key and right click, picture as PNG and SVG, a click that types the cell, runs and shows its settled motion', { timeout: 120_000 }, async () => {
  const { page, errors } = await openMap();
  const sweep = ['5', '25', '21', '2000'];
  const map = ['0.0000002', '0.000003', '8'];
  await setInputs(page, sweep, map, 1);
  await runMap(page);
  const state = await mapState(page);
  const [left, top, width, height] = state.plot.split(' ').map(Number);
  const [x0, x1] = state.xRange.split(' ').map(Number);
  const [y0, y1] = state.yRange.split(' ').map(Number);
  const canvas = await page.locator('#Map').boundingBox();
  // The cell of 12 m/s (column 7) and of the fourth value (row 3: 0.0000014).
  const at = { x: canvas.x + left + ((12 - x0) * width) / (x1 - x0), y: canvas.y + top + ((y1 - 0.0000014) * height) / (y1 - y0) };
  await page.mouse.move(at.x + 1, at.y);
  await page.waitForSelector('#Readout:not([hidden])');
  assert.match(await page.textContent('#Readout'), /^v₀ = 12, b = 1\.4e-06, x_min = /);

  await page.focus('#Map');
  await page.keyboard.press('ContextMenu');
  assert.ok(await menuOpen(page));
  await page.keyboard.press('Escape');
  const png = await saveFromMap(page, 'savePicture');
  assert.deepEqual([png.bytes.toString('latin1', 1, 4), png.bytes.readUInt32BE(16), png.bytes.readUInt32BE(20)], ['PNG', 1560, 1200]);
  const svg = (await saveFromMap(page, 'savePicture', 'svg')).bytes.toString('utf8');
  assert.equal(await page.evaluate((t) => new DOMParser().parseFromString(t, 'image/svg+xml').querySelector('parsererror'), svg), null);
  for (const shown of ['Mapa režimov podľa rýchlosti pásu a parametra', 'koeficient b', 'v_H: pod touto rýchlosťou je pokoj nestabilný',
    'amplitúda A2 [m]: svetlejšie menšia, tmavšie väčšia']) assert.ok(svg.includes(`>${shown}</text>`), shown);

  // A left drag zooms, Escape on the focused map returns to the automatic view.
  await page.mouse.move(canvas.x + left + 20, canvas.y + top + 20);
  await page.mouse.down();
  await page.mouse.move(canvas.x + left + 200, canvas.y + top + 150, { steps: 4 });
  await page.mouse.up();
  assert.equal((await mapState(page)).auto, 'false');
  await page.focus('#Map');
  await page.keyboard.press('Escape');
  assert.equal((await mapState(page)).auto, 'true');

  await page.mouse.click(at.x + 1, at.y);
  await page.waitForFunction(() => document.getElementById('Memo1').value !== '');
  assert.equal(await page.inputValue('#Edit3'), '12');
  assert.equal(await page.inputValue('#Edit7'), '0.0000014');
  assert.match(await memoText(page), /unášacia rýchlosť= 12 m\/s/);

  // Beside the map, the cell's settled motion: the native engine's, of the
  // sweep of the cell's row; a new map takes it away.
  await page.waitForFunction(() => !document.getElementById('SettledMotion').hidden);
  // Laid out: two frames later nothing moves any more.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  assert.equal(await page.textContent('#SettledHeading'), 'Ustálený pohyb pri v₀ = 12 m/s');
  const motion = await saveFromMap(page, 'savePoints', null, 'SettledPhase');
  assert.ok(motion.bytes.equals(nativeCellMotion(0, 1, StartTexts, sweep, map, 3, 7)));
  await runMap(page);
  assert.equal(await page.$eval('#SettledMotion', (s) => s.hidden), true);
  assert.deepEqual(errors, []);
  await page.close();
});
