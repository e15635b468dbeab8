// The analysis panel in headless Chromium, driven by real mouse and keyboard
// events: its button, inputs and filters, the sweep in Web Workers against
// the native engine (the downloaded CSV byte for byte, computed in this run),
// cancel, progress, bad inputs, the diagram's menu, its read-out and a click
// that runs the page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { bytesOf, menuOpen, pasteInto } from './chart_helpers.mjs';
import { browserForTests, driverOutput, memoText, pageDir, StartTexts, nativeSweepDriver as sweepDriver } from './harness.mjs';

const session = browserForTests();
const Modes = { 'od pokoja': 0, 'nadväzne nahor': 1, 'nadväzne nadol': 2 };
const InputIds = ['SweepFrom', 'SweepTo', 'SweepCount', 'SweepSteps'];
// Files the page loads only when the panel first opens.
const AnalysisFiles = ['analysis.js', 'analysis_plot.js', 'diagram.js', 'map_run.js', 'map_view.js', 'module_texts.js', 'sweep_binding.js',
  'sweep_pool.js', 'sweep_worker.js', 'sweep.js', 'sweep.wasm'];

// The native engine's output ('csv' or 'texts') for the same texts.
function nativeSweep(command, mode, fields, sweep) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'oscilator-sweep-'));
  try {
    const out = path.join(dir, 'out');
    execFileSync(sweepDriver, [command, out, String(mode), ...fields, ...sweep]);
    return fs.readFileSync(out);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function openPanel() {
  const { page, errors } = await session.fresh();
  await page.click('#Button5');
  await page.waitForSelector('#Analysis[open]');
  return { page, errors };
}

async function setInputs(page, texts, mode = 'od pokoja') {
  for (let i = 0; i < texts.length; ++i) await pasteInto(page, InputIds[i], texts[i]);
  await page.selectOption('#SweepMode', { label: mode });
}

const sweepsDone = (page) => page.$eval('#Analysis', (d) => Number(d.dataset.sweeps));

// "Spustiť", then the diagram of the sweep.
async function runSweep(page) {
  const before = await sweepsDone(page);
  await page.click('#SweepStart');
  await page.waitForFunction((n) => Number(document.getElementById('Analysis').dataset.sweeps) > n, before, { timeout: 60_000 });
}

// Opens the diagram's menu: a right click at `at` (CSS pixels of the
// canvas), or with `key` on the focused diagram.
async function openDiagramMenu(page, { at = [300, 200], key = null } = {}) {
  if (key) {
    await page.focus('#Diagram');
    await page.keyboard.press(key);
  } else {
    const box = await page.locator('#Diagram').boundingBox();
    await page.mouse.click(box.x + at[0], box.y + at[1], { button: 'right' });
  }
}

// The menu's entries shown: [entry, enabled].
const shownEntries = (page) => page.$$eval('#ChartMenu [data-entry]', (items) => items
  .filter((item) => item.checkVisibility())
  .map((item) => [item.dataset.entry, item.getAttribute('aria-disabled') !== 'true']));

// Saves through `entry` of the diagram's menu, the save box confirmed with
// Enter after choosing `format`: the download's name and bytes.
async function saveFromDiagram(page, entry, format = null) {
  await openDiagramMenu(page);
  await page.click(`#ChartMenu [data-entry="${entry}"]`);
  await page.waitForSelector('#SaveBox[open]');
  if (format) await page.selectOption('#SaveBox [name="format"]', format);
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
  return { name: download.suggestedFilename(), bytes: await bytesOf(download) };
}

const downloadCsv = (page) => saveFromDiagram(page, 'savePoints');

const diagramState = (page) => page.$eval('#Diagram', (canvas) => ({ ...canvas.dataset }));

test('Analýza: below Pomoc and after it in the tab order; its panel with the inputs, hints and filters, the page usable beside it', async () => {
  const { page, errors } = await session.fresh();
  const box = await page.locator('#Button5').boundingBox();
  assert.deepEqual([box.x, box.y, box.width, box.height], [936, 488, 113, 25]);
  assert.equal(await page.textContent('#Button5'), 'Analýza');
  await page.focus('#Button4');
  for (const next of ['Button5', 'Button7', 'Button6', 'Button3']) {
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), next);
  }
  const hint = () => page.$eval('#Hint', (e) => (e.hidden ? null : e.textContent));
  await page.hover('#Button5');
  await page.waitForFunction(() => !document.getElementById('Hint').hidden);
  assert.equal(await hint(), 'Otvorí okno analýzy: pri ktorej rýchlosti pásu začínajú kmity.');
  // The panel's files come only when it first opens.
  const loadedBefore = new Set(session.server.requests);
  for (const name of AnalysisFiles) assert.ok(!loadedBefore.has(`/${name}`), name);

  await page.focus('#Button5');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#Analysis[open]');
  assert.equal(await page.$eval('#Analysis', (d) => d.matches(':modal')), false);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'SweepFrom');
  assert.deepEqual(await page.$$eval('#Analysis label', (all) => all.filter((l) => l.checkVisibility()).map((l) => l.textContent)),
    ['rýchlosť pásu od [m/s]:', 'rýchlosť pásu do [m/s]:', 'počet rýchlostí:', 'počet krokov na rýchlosť:', 'spôsob:']);
  assert.deepEqual(await Promise.all(InputIds.map((id) => page.inputValue(`#${id}`))), ['1', '30', '200', '100000']);
  assert.deepEqual(await page.$$eval('#SweepMode option', (all) => all.map((o) => o.textContent)), Object.keys(Modes));
  assert.deepEqual(await page.$eval('#SweepCancel', (b) => b.disabled), true);

  // The keystroke filters of the main fields: [input, start text, caret, keys, text afterwards].
  const cases = [
    ['SweepFrom', '1', 0, ['-'], '-1'],
    ['SweepFrom', '1', 1, ['-', 'a', ',', '.', '5', '.'], '1.5'],
    ['SweepTo', '30', 2, ['e', ' '], '30'],
    ['SweepCount', '200', 3, ['-', '.', '1'], '2001'],
    ['SweepSteps', '100000', 0, ['+', 'x'], '100000'],
  ];
  for (const [id, start, caret, keys, expected] of cases) {
    await pasteInto(page, id, start);
    await page.keyboard.press('Home');
    for (let i = 0; i < caret; ++i) await page.keyboard.press('ArrowRight');
    for (const key of keys) await page.keyboard.type(key);
    assert.equal(await page.inputValue(`#${id}`), expected, `${id} ${keys.join(' ')}`);
  }
  // Tab stays within the panel, as within a window of its own.
  await page.focus('#Diagram');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.closest('#Analysis') !== null), true);

  await page.mouse.move(0, 0);  // a new visit: the hint shows once per visit
  await page.hover('#SweepSteps');
  await page.waitForFunction(() => document.getElementById('Hint').textContent.startsWith('100000') && !document.getElementById('Hint').hidden);
  assert.equal(await hint(), '100000 <10; 10000000>');

  // Non-modal: the main page's fields and output area take input meanwhile.
  await pasteInto(page, 'Edit1', '7');
  assert.equal(await page.inputValue('#Edit1'), '7');
  await page.click('#Analysis .close');
  assert.equal(await page.$eval('#Analysis', (d) => d.open), false);
  await page.click('#Button5');
  await page.waitForSelector('#Analysis[open]');
  assert.equal(await page.$$eval('#Analysis', (all) => all.length), 1);
  assert.deepEqual(errors, []);
  await page.close();
});

// [what, main field changes, sweep texts, mode]
const SweepCases = [
  ['from rest, a partial lane group', {}, ['1', '30', '37', '3000'], 'od pokoja'],
  ['continued up', {}, ['20', '26', '7', '2000'], 'nadväzne nahor'],
  ['continued down', {}, ['20', '26', '7', '2000'], 'nadväzne nadol'],
  ['the main fields: mass 2.5, a backward step', { Edit2: '-0.07', Edit4: '2.5', Edit5: '3' }, ['-40', '40', '51', '1000'], 'od pokoja'],
  ['an overflow in some speeds', { Edit7: '-0.000001' }, ['1', '200', '5', '2000'], 'od pokoja'],
];

test('sweeps in the Web Workers: the downloaded CSV byte for byte as the native engine writes it', { timeout: 120_000 }, async () => {
  const { page, errors } = await openPanel();
  let fields = [...StartTexts];
  for (const [what, changes, sweep, mode] of SweepCases) {
    for (const [id, text] of Object.entries(changes)) await pasteInto(page, id, text);
    fields = StartTexts.map((text, i) => changes[`Edit${i + 1}`] ?? text);
    await setInputs(page, sweep, mode);
    await runSweep(page);
    const { name, bytes } = await downloadCsv(page);
    assert.match(name, /^Kde_zacinaju_kmity_x_min_a_x_max_podla_rychlosti_pasu_\d{6}_\d{6}\.csv$/);
    const native = nativeSweep('csv', Modes[mode], fields, sweep);
    assert.ok(bytes.equals(native), `${what}:\n${bytes.toString().slice(0, 400)}\n--- native ---\n${native.toString().slice(0, 400)}`);
    assert.equal((await diagramState(page)).rows, sweep[2], what);
    assert.equal(await page.$eval('#SweepProgress', (p) => p.value), 1000, what);
    for (const id of Object.keys(changes)) await pasteInto(page, id, StartTexts[Number(id.slice(4)) - 1]);
  }
  assert.ok(nativeSweep('csv', 0, fields, SweepCases[4][2]).includes(',,,,,,chyba\r\n'), 'the table reaches "chyba"');
  // Every file of the page's folder has now been asked for, but those that
  // are the browser's to ask for: its service worker (offline.test.mjs); and
  // the charts' SVG writer, which loads when an SVG is first saved (chart_menu.test.mjs);
  // and the mechanism panel's files, which load when it first opens (mechanism.test.mjs).
  const browsers = ['icon-192.png', 'icon-512.png', 'manifest.webmanifest', 'sw.js', 'chart_svg.js'];
  const files = fs.readdirSync(pageDir)
    .filter((name) => name !== 'index.html' && !browsers.includes(name) && !/^(mechanism|scene\.|gifenc)/.test(name));
  assert.deepEqual(files.filter((name) => !session.server.requests.includes(`/${name}`)), []);
  assert.deepEqual(errors, []);
  await page.close();
});

test('Zrušiť: the workers stop, the speeds finished stay, as the native engine computes them; the page answers meanwhile', { timeout: 120_000 }, async () => {
  const { page } = await openPanel();
  const sweep = ['1', '30', '2000', '200000'];
  await setInputs(page, sweep);
  const before = await sweepsDone(page);
  await page.click('#SweepStart');
  assert.equal(await page.$eval('#SweepStart', (b) => b.disabled), true);
  // The bar counts the parts under way too, two lane groups of 24 speeds at
  // most (24 of its 1000): beyond 40 a part is in.
  await page.waitForFunction(() => document.getElementById('SweepProgress').value > 40, null, { timeout: 60_000 });
  // The page's own thread answers: a field of the main page takes a paste.
  await pasteInto(page, 'Edit1', '9');
  assert.equal(await page.inputValue('#Edit1'), '9');
  assert.equal(await page.$eval('#Analysis', (d) => d.dataset.state), 'running');
  await page.click('#SweepCancel');
  await page.waitForFunction((n) => Number(document.getElementById('Analysis').dataset.sweeps) > n, before);
  assert.equal(await page.$eval('#SweepCancel', (b) => b.disabled), true);
  const rows = Number((await diagramState(page)).rows);
  assert.ok(rows > 0 && rows < 2000, `${rows} rows`);
  const progress = await page.$eval('#SweepProgress', (p) => p.value);
  assert.equal(progress, Math.floor((1000 * rows) / 2000));

  const { bytes } = await downloadCsv(page);
  const lines = bytes.toString().split('\r\n').slice(0, -1);
  assert.equal(lines.length, rows + 1);
  const native = new Set(nativeSweep('csv', 0, StartTexts, sweep).toString().split('\r\n'));
  for (const line of lines) assert.ok(native.has(line), line);

  // A new sweep runs to its end after a cancel.
  await setInputs(page, ['1', '30', '30', '1000']);
  await runSweep(page);
  assert.equal((await diagramState(page)).rows, '30');
  await page.close();
});

test('Zrušiť in a continued sweep keeps the stretches finished: the first speeds of the whole sweep going up, the last going down', { timeout: 120_000 }, async () => {
  const { page, errors } = await openPanel();
  const sweep = ['1', '30', '100', '100000'];
  for (const mode of ['nadväzne nahor', 'nadväzne nadol']) {
    await setInputs(page, sweep, mode);
    const before = await sweepsDone(page);
    await page.click('#SweepStart');
    // The bar counts the stretch under way too, 5 speeds (50 of its 1000).
    await page.waitForFunction(() => document.getElementById('SweepProgress').value > 200, null, { timeout: 60_000 });
    await page.click('#SweepCancel');
    await page.waitForFunction((n) => Number(document.getElementById('Analysis').dataset.sweeps) > n, before);
    const rows = Number((await diagramState(page)).rows);
    assert.ok(rows >= 15 && rows < 100, `${mode}: ${rows} rows`);
    assert.equal(await page.$eval('#SweepProgress', (p) => p.value), 10 * rows, mode);
    const { bytes } = await downloadCsv(page);
    const [head, ...lines] = nativeSweep('csv', Modes[mode], StartTexts, sweep).toString().split(/(?<=\r\n)/);
    const kept = mode === 'nadväzne nahor' ? lines.slice(0, rows) : lines.slice(100 - rows);
    assert.ok(bytes.equals(Buffer.from(head + kept.join(''))), `${mode}:\n${bytes.toString().slice(0, 300)}`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('the progress bar moves while a part runs, from rest and continued, and ends full', { timeout: 120_000 }, async () => {
  const { page } = await openPanel();
  // One lane group from rest, the least a bar of parts can show; ten speeds continued.
  for (const [sweep, mode] of [[['1', '30', '24', '400000'], 'od pokoja'], [['1', '30', '10', '100000'], 'nadväzne nahor']]) {
    await setInputs(page, sweep, mode);
    // The bar's value in every frame until the diagram shows the sweep.
    const values = await page.evaluate(() => new Promise((resolve) => {
      const dialog = document.getElementById('Analysis');
      const bar = document.getElementById('SweepProgress');
      const before = dialog.dataset.sweeps;
      const seen = [];
      const watch = () => {
        seen.push(bar.value);
        if (dialog.dataset.sweeps === before) requestAnimationFrame(watch);
        else resolve(seen);
      };
      document.getElementById('SweepStart').click();
      requestAnimationFrame(watch);
    }));
    const between = new Set(values.filter((v) => v > 0 && v < 1000));
    assert.ok(between.size >= 2, `${mode}: ${[...between]}`);
    assert.deepEqual(values, [...values].sort((a, b) => a - b), `${mode}: never back`);
    assert.equal(values.at(-1), 1000, mode);
  }
  await page.close();
});

test('the diagram\'s menu as the charts\': right click, menu key, Shift+F10; the picture as PNG or SVG, the CSV, the original view', { timeout: 60_000 }, async () => {
  const { page, errors } = await openPanel();
  const sweep = ['5', '25', '21', '2000'];
  await setInputs(page, sweep);
  await runSweep(page);
  const focused = () => page.evaluate(() => document.activeElement.dataset.entry ?? document.activeElement.id);
  // The window's four entries, without the main charts' checkable ones.
  await openDiagramMenu(page);
  assert.ok(await menuOpen(page));
  assert.deepEqual(await shownEntries(page),
    [['copyPicture', true], ['savePicture', true], ['savePoints', true], ['originalView', false]]);
  assert.equal(await page.$eval('#ChartMenu [role="separator"]', (e) => e.checkVisibility()), false);
  await page.keyboard.press('Escape');
  assert.equal(await menuOpen(page), false);
  assert.equal(await focused(), 'Diagram');
  // From the keyboard: the first entry active, the arrows over the entries shown.
  for (const key of ['ContextMenu', 'Shift+F10']) {
    await openDiagramMenu(page, { key });
    assert.ok(await menuOpen(page), key);
    const walk = [await focused()];
    for (const arrow of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowUp', 'End']) {
      await page.keyboard.press(arrow);
      walk.push(await focused());
    }
    assert.deepEqual(walk, ['copyPicture', 'savePicture', 'savePoints', 'copyPicture', 'savePoints', 'savePoints'], key);
    await page.keyboard.press('Tab');
    assert.equal(await menuOpen(page), false, key);
  }
  // A right drag pans and opens nothing.
  const box = await page.locator('#Diagram').boundingBox();
  await page.mouse.move(box.x + 300, box.y + 200);
  await page.mouse.down({ button: 'right' });
  await page.mouse.move(box.x + 250, box.y + 150, { steps: 4 });
  await page.mouse.up({ button: 'right' });
  assert.equal(await menuOpen(page), false);
  assert.equal((await diagramState(page)).auto, 'false');
  // "Pôvodné zobrazenie" returns to the automatic view.
  await openDiagramMenu(page);
  assert.deepEqual((await shownEntries(page))[3], ['originalView', true]);
  await page.click('#ChartMenu [data-entry="originalView"]');
  assert.equal((await diagramState(page)).auto, 'true');
  // The main charts' menu (the panel lies over them) has its checkable entries still.
  await page.focus('#Chart1');
  await page.keyboard.press('ContextMenu');
  assert.deepEqual((await shownEntries(page)).map(([entry]) => entry),
    ['copyPicture', 'savePicture', 'savePoints', 'originalView', 'keepPreviousRun', 'showRestState']);
  await page.keyboard.press('Escape');

  const named = /^Kde_zacinaju_kmity_x_min_a_x_max_podla_rychlosti_pasu_\d{6}_\d{6}\./;
  const csv = await saveFromDiagram(page, 'savePoints');
  assert.match(csv.name, named);
  assert.ok(csv.bytes.equals(nativeSweep('csv', 0, StartTexts, sweep)));
  const png = await saveFromDiagram(page, 'savePicture');
  assert.match(png.name, /\.png$/);
  assert.deepEqual([png.bytes.toString('latin1', 1, 4), png.bytes.readUInt32BE(16), png.bytes.readUInt32BE(20)], ['PNG', 1560, 1200]);
  const svg = await saveFromDiagram(page, 'savePicture', 'svg');
  assert.match(svg.name, named);
  assert.match(svg.name, /\.svg$/);
  const text = svg.bytes.toString('utf8');
  assert.ok(text.startsWith('<svg xmlns="http://www.w3.org/2000/svg" width="780" height="600"'), text.slice(0, 80));
  assert.equal(await page.evaluate((t) => new DOMParser().parseFromString(t, 'image/svg+xml').querySelector('parsererror'), text), null);
  // The title, the legend of each regime of the sweep and a mark's legend.
  const regimes = new Set(csv.bytes.toString().split('\r\n').slice(1, -1).map((line) => line.split(',')[6]));
  for (const shown of ['Kde začínajú kmity: x_min a x_max podľa rýchlosti pásu', ...regimes, 'x*(v₀): rovnovážna poloha'].map((t) => `>${t}</text>`)) {
    assert.ok(text.includes(shown), shown);
  }
  // The SVG drawn as a picture is the diagram on the screen, but for the
  // edges of shapes and glyphs: most of the pixels alike.
  const alike = await page.evaluate(async (t) => {
    const image = new Image();
    image.src = URL.createObjectURL(new Blob([t], { type: 'image/svg+xml' }));
    await image.decode();
    const canvas = document.getElementById('Diagram');
    const ratio = canvas.width / 780;
    const drawn = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
    drawn.drawImage(image, 0, 0, canvas.width, canvas.height);
    const a = drawn.getImageData(0, 0, canvas.width, canvas.height).data;
    const b = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let same = 0;
    for (let i = 0; i < a.length; i += 4) same += Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]) < 60;
    return { same: same / (a.length / 4), ratio };
  }, text);
  assert.ok(alike.same > 0.97, JSON.stringify(alike));
  assert.deepEqual(errors, []);
  await page.close();
});

test('bad inputs: the desktop\'s messages in the page\'s boxes, and nothing runs', async () => {
  const { page } = await openPanel();
  // [what, main field changes, sweep texts, box, text, the field text set apart in it]
  const cases = [
    ['from not below to', {}, ['30', '1', '200', '1000'], 'ErrorBox', 'Rýchlosť pásu „od“ musí byť menšia ako „do“.'],
    ['one speed', {}, ['1', '30', '1', '1000'], 'ErrorBox', 'Počet rýchlostí musí byť od 2 do 2000.'],
    ['too few steps', {}, ['1', '30', '200', '5'], 'ErrorBox', 'Počet krokov na rýchlosť musí byť od 10 do 10000000.'],
    ['too many steps', {}, ['1', '30', '200', '10000001'], 'ErrorBox', 'Počet krokov na rýchlosť musí byť od 10 do 10000000.'],
    ['a speed out of range', {}, ['1', '2000', '200', '1000'], 'ErrorBox', 'Rýchlosť pásu musí byť v rozsahu <-1000; 1000>.'],
    ['not a number', {}, ['1', '-', '200', '1000'], 'ErrorBox', "'-' is not a valid floating point value.", '-'],
    ['a count that is no integer', {}, ['1', '30', '', '1000'], 'ErrorBox', "'' is not a valid integer value.", ''],
    ['a mass of 0 in the main fields', { Edit4: '0' }, ['1', '30', '200', '1000'], 'ErrorBox', 'Floating point division by zero.'],
    ['the main fields\' range', { Edit2: '0.2' }, ['1', '30', '200', '1000'], 'MessageBox', 'Hodnota parametra je mimo rozsah!'],
    ['a main field that is no number', { Edit3: '12a' }, ['1', '30', '200', '1000'], 'ErrorBox', "'12a' is not a valid floating point value.", '12a'],
  ];
  for (const [what, changes, sweep, box, text, isolated = null] of cases) {
    for (const [id, value] of Object.entries(changes)) await pasteInto(page, id, value);
    await setInputs(page, sweep);
    await page.click('#SweepStart');
    const shown = await page.$eval(`#${box}`, (d) => ({
      open: d.open, text: d.querySelector('.text').textContent, isolated: d.querySelector('.text bdi')?.textContent ?? null,
    }));
    assert.deepEqual(shown, { open: true, text, isolated }, what);
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'SweepStart', what);
    assert.equal(await sweepsDone(page), 0, what);
    assert.equal(await page.$eval('#Analysis', (d) => d.dataset.state), 'idle', what);
    for (const id of Object.keys(changes)) await pasteInto(page, id, StartTexts[Number(id.slice(4)) - 1]);
  }
  assert.equal((await diagramState(page)).rows, undefined);
  assert.equal(await memoText(page), '');
  await page.close();
});

test('the diagram: the read-out of a speed, zoom and un-zoom, a click that puts the speed into the belt-speed field and runs', { timeout: 60_000 }, async () => {
  const { page } = await openPanel();
  const sweep = ['5', '25', '21', '2000'];
  await setInputs(page, sweep);
  await runSweep(page);
  const state = await diagramState(page);
  assert.equal(state.rows, '21');
  assert.equal(state.auto, 'true');
  const [left, top, width, height] = state.plot.split(' ').map(Number);
  const [x0, x1] = state.xRange.split(' ').map(Number);
  const canvas = await page.locator('#Diagram').boundingBox();
  // 12 m/s, the eighth speed, somewhat below the middle of the plot area.
  const at = { x: canvas.x + left + ((12 - x0) * width) / (x1 - x0), y: canvas.y + top + height * 0.6 };
  await page.mouse.move(at.x + 2, at.y);
  await page.waitForSelector('#Readout:not([hidden])');
  const texts = nativeSweep('texts', 0, StartTexts, sweep).toString().split('\n');
  assert.equal(await page.textContent('#Readout'), texts[7]);
  assert.match(texts[7], /^v₀ = 12, x_min = /);
  // Left of the plot area nothing is read out.
  await page.mouse.move(canvas.x + 4, at.y);
  await page.waitForTimeout(400);
  assert.equal(await page.$eval('#Readout', (e) => e.hidden), true);

  // A drag zooms as on the charts; up and left un-zooms.
  const drag = async (from, to) => {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 4 });
    await page.mouse.up();
  };
  await drag({ x: at.x - 100, y: at.y - 150 }, { x: at.x + 100, y: at.y + 50 });
  const zoomed = await diagramState(page);
  assert.equal(zoomed.auto, 'false');
  assert.ok(Number(zoomed.xRange.split(' ')[1]) - Number(zoomed.xRange.split(' ')[0]) < (x1 - x0) / 2);
  await drag({ x: at.x + 100, y: at.y + 50 }, { x: at.x - 100, y: at.y - 150 });
  assert.equal((await diagramState(page)).auto, 'true');

  // A step sequence under way; the click starts a whole run with 12 m/s, as if typed.
  await page.focus('#Button3');  // beneath the panel
  await page.keyboard.press('Enter');
  await page.mouse.click(at.x, at.y);
  await page.waitForFunction(() => document.getElementById('Memo1').value.includes('unášacia rýchlosť= 12 m/s'));
  assert.equal(await page.inputValue('#Edit3'), '12');
  const fields = StartTexts.map((text, i) => (i === 2 ? '12' : text));
  const log = Buffer.from((await memoText(page)).replace(/\n/g, '\r\n'), 'utf8');
  assert.ok(log.equals(driverOutput('native', ['full', ...fields])), 'the log of "Vykresli", not of a step');
  assert.equal((await diagramState(page)).auto, 'true');
  await page.close();
});
