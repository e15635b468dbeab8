// The charts' two checkable entries in the page, as the window has them: the
// previous run kept in grey for comparison, and the rest state marked in the
// phase plane. The points, CSV bytes and rest states are the native core's,
// computed in this run.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  chartPixels, chartState, choose, fieldsOf, greyAt, menuEntries, openMenu, pixelOf, saveFromMenu, setFields, ulozDownloads,
} from './chart_helpers.mjs';
import { browserForTests, driverOutput, memoText } from './harness.mjs';

const session = browserForTests();

// The CSV of chart `slot` after "Vykresli" with `changes`, with the points
// of a "Vykresli" with `previous` kept beneath them.
const nativeCsv = (slot, changes, previous = null) =>
  driverOutput('native', ['csv', String(slot), ...fieldsOf(changes), ...(previous ? fieldsOf(previous) : [])]);

async function vykresli(page, changes) {
  await setFields(page, changes);
  await page.click('#Button1');
}

test('both entries are in every chart\'s menu, off at start, and apply to all four charts', async () => {
  const { page, errors } = await session.fresh();
  for (let slot = 1; slot <= 4; ++slot) {
    await openMenu(page, slot);
    const entries = await menuEntries(page);
    assert.deepEqual(entries.slice(4).map(({ text, checked }) => [text, checked]),
      [['Ponechať predchádzajúci beh', 'false'], ['Zobraziť rovnováhu', 'false']], `Chart${slot}`);
    await page.keyboard.press('Escape');
  }
  await choose(page, 3, 'keepPreviousRun');
  await choose(page, 4, 'showRestState');
  for (const slot of [1, 2]) {
    await openMenu(page, slot);
    assert.deepEqual((await menuEntries(page)).slice(4).map(({ checked }) => checked), ['true', 'true']);
    await page.keyboard.press('Escape');
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('the next Vykresli keeps the run shown as the previous until a third replaces it; Krokuj keeps nothing', async () => {
  const { page } = await session.fresh();
  await choose(page, 1, 'keepPreviousRun');
  await vykresli(page, { Edit3: '10' });
  for (let slot = 1; slot <= 4; ++slot) {
    const state = await chartState(page, slot);
    assert.deepEqual([state.points, state.previousPoints, state.legend], [500, 0, ''], 'nothing shown before the first run');
  }
  await vykresli(page, { Edit3: '24' });
  for (let slot = 1; slot <= 4; ++slot) {
    const state = await chartState(page, slot);
    assert.deepEqual([state.points, state.previousPoints, state.legend], [500, 500, 'v₀ = 10 → 24'], `Chart${slot}`);
    // The previous run's points exactly, in the CSV's further columns.
    const { bytes } = await saveFromMenu(page, slot, 'savePoints');
    assert.ok(bytes.equals(nativeCsv(slot, { Edit3: '24' }, { Edit3: '10' })), `Chart${slot} CSV`);
  }

  // Step mode leaves the previous run where it is.
  await page.click('#Button3');
  await page.click('#Button3');
  assert.deepEqual(await chartState(page, 1).then((s) => [s.points, s.previousPoints, s.legend]), [2, 500, 'v₀ = 10 → 24']);

  // A third run replaces it with what was on screen: here the two steps.
  await vykresli(page, { Edit1: '300', Edit3: '24', Edit6: '0.003' });
  for (let slot = 1; slot <= 4; ++slot) {
    const state = await chartState(page, slot);
    assert.deepEqual([state.points, state.previousPoints, state.legend], [300, 2, 'N = 500 → 300, a = 0.002 → 0.003'], `Chart${slot}`);
  }
  await page.close();
});

test('the legend names two differences at most, and a repeated run as such', async () => {
  const { page } = await session.fresh();
  await choose(page, 2, 'keepPreviousRun');
  await page.click('#Button1');
  await page.click('#Button1');
  assert.equal((await chartState(page, 2)).legend, 'predchádzajúci beh');
  await vykresli(page, { Edit4: '2' });
  assert.equal((await chartState(page, 2)).legend, 'm = 1 → 2');
  await vykresli(page, { Edit4: '1', Edit5: '3', Edit8: '5' });
  assert.equal((await chartState(page, 2)).legend, 'm = 2 → 1, k = 1 → 3, …');
  await page.close();
});

test('switched off, the charts show and save what a page whose entries were never touched does', { timeout: 60_000 }, async () => {
  const reference = await session.fresh();
  await reference.page.click('#Button1');
  const referenceFiles = await ulozDownloads(reference.page);
  const referencePixels = await chartPixels(reference.page);
  const referenceCsv = (await saveFromMenu(reference.page, 2, 'savePoints')).bytes;

  const { page } = await session.fresh();
  await choose(page, 1, 'keepPreviousRun');
  await choose(page, 1, 'showRestState');
  await vykresli(page, { Edit3: '24' });
  await vykresli(page, { Edit3: '10' });
  assert.equal((await chartState(page, 1)).previousPoints, 500);
  assert.notEqual((await chartState(page, 2)).mark, null);
  assert.notDeepEqual(await chartPixels(page), referencePixels);
  await choose(page, 3, 'keepPreviousRun');
  await choose(page, 3, 'showRestState');
  for (let slot = 1; slot <= 4; ++slot) {
    const state = await chartState(page, slot);
    assert.deepEqual([state.previousPoints, state.legend, state.mark], [0, '', null], `Chart${slot}`);
  }
  assert.deepEqual(await chartPixels(page), referencePixels);
  const files = await ulozDownloads(page);
  assert.deepEqual(Object.keys(files).sort(), Object.keys(referenceFiles).sort());
  for (const [name, bytes] of Object.entries(referenceFiles)) assert.ok(files[name].equals(bytes), name);
  assert.ok((await saveFromMenu(page, 2, 'savePoints')).bytes.equals(referenceCsv));
  await reference.page.close();
  await page.close();
});

test('the automatic view takes in both runs; the CSV has the previous run in two more columns, blank below its end', async () => {
  const { page } = await session.fresh();
  await choose(page, 4, 'keepPreviousRun');
  await vykresli(page, { Edit1: '3' });
  await vykresli(page, { Edit1: '2', Edit3: '-300' });
  const { bytes } = await saveFromMenu(page, 4, 'savePoints');
  assert.ok(bytes.equals(nativeCsv(4, { Edit1: '2', Edit3: '-300' }, { Edit1: '3' })));
  const [header, ...rows] = bytes.toString('utf8').split('\r\n').slice(0, -1);
  assert.equal(header, 'rýchlosť,f(),predchádzajúci beh: rýchlosť,predchádzajúci beh: f()');
  assert.equal(rows.length, 3);
  assert.ok(rows[2].startsWith(',,'), rows[2]);
  const { x, y } = await chartState(page, 4);
  for (const row of rows) {
    const cells = row.split(',').filter((cell) => cell !== '').map(Number);
    for (let i = 0; i < cells.length; i += 2) {
      assert.ok(cells[i] > x[0] && cells[i] < x[1], `${cells[i]} within ${x}`);
      assert.ok(cells[i + 1] > y[0] && cells[i + 1] < y[1], `${cells[i + 1]} within ${y}`);
    }
  }
  await page.close();
});

// The phase plane marks (x*, 0) of the parameters the last run read: filled
// when the rest state is stable, hollow when not, its verdict as read-out.
test('the rest state is marked where it is, with its verdict, on a table of parameter sets', { timeout: 90_000 }, async () => {
  const { page } = await session.fresh();
  await choose(page, 2, 'showRestState');
  const start = driverOutput('native', ['rest', ...fieldsOf({})]).toString('utf8').split('\t');
  assert.deepEqual((await chartState(page, 2)).mark, { x: Buffer.from(start[0], 'hex').readDoubleBE(0), y: 0, filled: false },
    'the start values, read at start');
  const cases = [
    [{ Edit3: '10' }, 'rovnováha x* = 3.981, nestabilná: kmity narastajú'],
    [{ Edit3: '28' }, 'rovnováha x* = 3.965952, stabilná: kmity doznievajú'],
    [{ Edit6: '0' }, 'rovnováha x* = 4.001, stabilná: kmity doznievajú'],   // a = 0
    [{ Edit7: '0' }, 'rovnováha x* = 3.98, nestabilná: kmity narastajú'],   // b = 0
    [{ Edit7: '-0.000001' }, 'rovnováha x* = 3.979, nestabilná: kmity narastajú'],
    [{ Edit3: '2', Edit6: '3', Edit7: '0.25' }, 'rovnováha x* = 0, na hranici stability: kmity sa nemenia'],
    [{ Edit4: '0' }, null],  // no mass: no rest state (and the run stops at an error)
  ];
  for (const [changes, readout] of cases) {
    const what = JSON.stringify(changes);
    await vykresli(page, changes);
    if (await page.$('dialog[open]')) await page.keyboard.press('Enter');
    const native = driverOutput('native', ['rest', ...fieldsOf(changes)]).toString('utf8').trim();
    const state = await chartState(page, 2);
    if (native === 'none') {
      assert.equal(readout, null, what);
      assert.equal(state.mark, null, what);
      continue;
    }
    const [hex, fill, text] = native.split('\t');
    assert.equal(text, readout, what);
    assert.ok(state.mark.x === Buffer.from(hex, 'hex').readDoubleBE(0), `${what}: ${state.mark.x}`);
    assert.deepEqual([state.mark.y, state.mark.filled], [0, fill === 'filled'], what);
    for (const slot of [1, 3, 4]) assert.equal((await chartState(page, slot)).mark, null, `${what} Chart${slot}`);
    // On screen where (x*, 0) is: the circle's edge dark, its inside black or white.
    const at = pixelOf(state, state.mark.x, 0);
    const centre = { x: Math.round(at.x), y: Math.round(at.y) };
    assert.ok(await greyAt(page, 2, centre.x + 4, centre.y) < 96, `${what} edge`);
    assert.equal(await greyAt(page, 2, centre.x, centre.y) < 64, state.mark.filled, `${what} inside`);
    // Read out there, over the points.
    const box = await page.locator('#Chart2').boundingBox();
    await page.mouse.move(box.x + centre.x + 1, box.y + centre.y + 1);
    await page.waitForSelector('#Readout:not([hidden])');
    assert.equal(await page.textContent('#Readout'), readout, what);
    await page.mouse.move(0, 0);
  }

  // A step reads the parameters too; the mark is neither a point nor a log line.
  await vykresli(page, { Edit3: '24' });
  const log = await memoText(page);
  await page.click('#Button3');
  const state = await chartState(page, 2);
  assert.equal(state.mark.filled, false);
  assert.equal(state.points, 1);
  assert.ok(!log.includes('rovnováha') && !(await memoText(page)).includes('rovnováha'));
  const { bytes } = await saveFromMenu(page, 2, 'savePoints');
  assert.equal(bytes.toString('utf8').split('\r\n').length, 3, 'the header and one point');
  await page.close();
});

test('with the legend and the mark shown, a step sequence gives the pixels of a whole painting, markers beneath them', { timeout: 60_000 }, async () => {
  const { page } = await session.fresh();
  await choose(page, 1, 'keepPreviousRun');
  await choose(page, 1, 'showRestState');
  await vykresli(page, { Edit3: '24' });
  await vykresli(page, { Edit3: '10' });
  // The previous run holds the ranges, so the steps' markers are written onto the picture.
  await page.evaluate(() => { for (let i = 0; i < 500; ++i) document.getElementById('Button3').click(); });
  const stepped = await chartPixels(page);
  for (let slot = 1; slot <= 4; ++slot) {  // un-zoom paints the same view as a whole
    const box = await page.locator(`#Chart${slot}`).boundingBox();
    await page.mouse.move(box.x + 300, box.y + 250);
    await page.mouse.down();
    await page.mouse.move(box.x + 200, box.y + 150, { steps: 2 });
    await page.mouse.up();
  }
  const whole = await chartPixels(page);
  for (let slot = 0; slot < 4; ++slot) assert.ok(stepped[slot] === whole[slot], `Chart${slot + 1}`);
  await page.close();
});
