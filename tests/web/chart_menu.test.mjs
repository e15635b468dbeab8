// The charts' menu in the page, as the window's: how it opens (and a right
// drag that does not open it), the keyboard, its entries and the read-out of
// a resting pointer.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  bytesOf, chartState, choose, fieldsOf, menuEntries, menuOpen, openMenu, pixelOf, saveFromMenu, setFields,
} from './chart_helpers.mjs';
import { browserForTests, driverOutput } from './harness.mjs';

const session = browserForTests();

const focused = (page) => page.evaluate(() => document.activeElement.dataset.entry ?? document.activeElement.id);

async function drag(page, slot, from, to, button = 'left') {
  const box = await page.locator(`#Chart${slot}`).boundingBox();
  await page.mouse.move(box.x + from[0], box.y + from[1]);
  await page.mouse.down({ button });
  await page.mouse.move(box.x + to[0], box.y + to[1], { steps: 4 });
  await page.mouse.up({ button });
}

test('the menu opens by a right click that does not move and by the menu key or Shift+F10, not by a right drag, which pans', async () => {
  const { page, errors } = await session.fresh();
  await page.click('#Button1');
  const box = await page.locator('#Chart1').boundingBox();
  await openMenu(page, 1, { at: [200, 150] });
  assert.ok(await menuOpen(page));
  assert.deepEqual((await menuEntries(page)).map(({ text, enabled }) => [text, enabled]), [
    ['Kopírovať obrázok', true], ['Uložiť graf ako…', true], ['Uložiť body ako CSV…', true], ['Pôvodné zobrazenie', false],
    ['Ponechať predchádzajúci beh', true], ['Zobraziť rovnováhu', true],
  ]);
  const menuBox = await page.locator('#ChartMenu').boundingBox();
  assert.deepEqual([menuBox.x, menuBox.y], [box.x + 200, box.y + 150]);
  await page.keyboard.press('Escape');
  assert.equal(await menuOpen(page), false);
  assert.equal(await focused(page), 'Chart1');

  // A right drag pans and opens nothing; a press that moves a few pixels is still a click.
  const before = await chartState(page, 1);
  await drag(page, 1, [250, 200], [200, 150], 'right');
  assert.equal(await menuOpen(page), false);
  assert.notDeepEqual((await chartState(page, 1)).x, before.x);
  await drag(page, 1, [250, 200], [253, 203], 'right');
  assert.ok(await menuOpen(page));
  await page.mouse.click(box.x + 20, box.y + 20);  // a press elsewhere closes it
  assert.equal(await menuOpen(page), false);

  // From the keyboard: the first entry active; arrows skip a disabled entry and wrap around.
  // Chart2 is in the automatic view: "Pôvodné zobrazenie" is disabled.
  for (const key of ['ContextMenu', 'Shift+F10']) {
    await openMenu(page, 2, { key });
    assert.ok(await menuOpen(page), key);
    assert.equal(await focused(page), 'copyPicture', key);
    const walk = [];
    for (const arrow of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowUp', 'End', 'Home']) {
      await page.keyboard.press(arrow);
      walk.push(await focused(page));
    }
    assert.deepEqual(walk, ['savePicture', 'savePoints', 'keepPreviousRun', 'showRestState', 'copyPicture', 'savePicture',
      'copyPicture', 'showRestState', 'copyPicture'], key);
    await page.keyboard.press('Tab');
    assert.equal(await menuOpen(page), false);
    assert.equal(await focused(page), 'Chart2');
  }
  // Enter chooses the active entry.
  await openMenu(page, 2, { key: 'ContextMenu' });
  await page.keyboard.press('End');
  await page.keyboard.press('Enter');
  assert.equal(await menuOpen(page), false);
  assert.notEqual((await chartState(page, 2)).mark, null);
  assert.deepEqual(errors, []);
  await page.close();
});

test('Pôvodné zobrazenie and Escape on a focused chart return a zoomed chart to the automatic view', async () => {
  const { page } = await session.fresh();
  await page.click('#Button1');
  await drag(page, 3, [120, 100], [260, 220]);
  assert.equal((await chartState(page, 3)).auto, false);
  await openMenu(page, 3);
  assert.ok((await menuEntries(page))[3].enabled);
  await page.click('#ChartMenu [data-entry="originalView"]');
  assert.equal((await chartState(page, 3)).auto, true);
  await drag(page, 3, [120, 100], [260, 220]);
  await page.focus('#Chart3');
  await page.keyboard.press('Escape');
  const state = await chartState(page, 3);
  assert.equal(state.auto, true);
  assert.ok(state.x[1] > 50, 'the whole run in view');
  await page.close();
});

// A PNG's width and height.
const pngSize = (bytes) => [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];

test('Uložiť graf ako: a PNG at twice the size or an SVG, named after the chart; a typed extension chooses the format', async () => {
  const { page } = await session.fresh();
  await page.click('#Button1');
  const png = await saveFromMenu(page, 1, 'savePicture');
  assert.match(png.proposed, /^suradnica_vs_cas_\d{6}_\d{6}\.png$/);
  assert.equal(png.name, png.proposed);
  assert.equal(png.bytes.toString('latin1', 1, 4), 'PNG');
  assert.deepEqual(pngSize(png.bytes), [900, 700]);
  assert.equal(await focused(page), 'Chart1');
  // The PNG shows the chart as the screen does, at twice its pixels.
  const matches = await page.evaluate(async (base64) => {
    const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))]));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    const big = ctx.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const chart = document.getElementById('Chart1');
    const shown = chart.getContext('2d').getImageData(0, 0, chart.width, chart.height).data;
    // Within the plot area, where every pixel is decided exactly: each screen
    // pixel is a block of two by two.
    let differing = 0;
    for (let y = 45; y < 320; ++y) {
      for (let x = 60; x < 430; ++x) {
        if (shown[(y * chart.width + x) * 4] !== big[(2 * y * bitmap.width + 2 * x) * 4]) ++differing;
      }
    }
    return differing;
  }, png.bytes.toString('base64'));
  assert.equal(matches, 0);

  const svg = await saveFromMenu(page, 4, 'savePicture', 'svg');
  assert.match(svg.name, /^f_vs_rychlost_\d{6}_\d{6}\.svg$/);
  const text = svg.bytes.toString('utf8');
  assert.ok(text.startsWith('<svg xmlns="http://www.w3.org/2000/svg" width="450" height="350"'), text.slice(0, 80));
  assert.ok(text.includes('>f() vs. rýchlosť</text>'));
  assert.equal(text.split('h5v5h-5z').length - 1, 500, 'one square per point');
  assert.equal(await page.evaluate((t) => new DOMParser().parseFromString(t, 'image/svg+xml').querySelector('parsererror'), text), null);

  // The name's extension, if offered, chooses the format; else the selected one is added.
  for (const [typed, name, kind] of [['graf.SVG', 'graf.SVG', '<svg'], ['moj graf', 'moj graf.png', '\x89PNG']]) {
    await choose(page, 2, 'savePicture');
    await page.fill('#SaveBox [name="name"]', typed);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#SaveBox button[value="save"]')]);
    assert.equal(download.suggestedFilename(), name);
    assert.equal((await bytesOf(download)).toString('latin1', 0, 4), kind);
  }
  // Cancelled, nothing is saved.
  let downloads = 0;
  page.on('download', () => ++downloads);
  await choose(page, 2, 'savePicture');
  await page.waitForSelector('#SaveBox[open]');  // as a user sees it before pressing Escape
  await page.keyboard.press('Escape');
  await page.waitForTimeout(300);
  assert.equal(downloads, 0);
  assert.equal(await focused(page), 'Chart2');
  await page.close();
});

test('Uložiť body ako CSV: the native core\'s bytes for the points shown, named after the chart', async () => {
  const { page } = await session.fresh();
  await setFields(page, { Edit1: '40', Edit3: '-3.5' });
  await page.click('#Button1');
  for (const slot of [1, 4]) {
    const csv = await saveFromMenu(page, slot, 'savePoints');
    assert.match(csv.name, slot === 1 ? /^suradnica_vs_cas_\d{6}_\d{6}\.csv$/ : /^f_vs_rychlost_\d{6}_\d{6}\.csv$/);
    assert.ok(csv.bytes.equals(driverOutput('native', ['csv', String(slot), ...fieldsOf({ Edit1: '40', Edit3: '-3.5' })])), `Chart${slot}`);
  }
  await page.close();
});

test('Kopírovať obrázok puts the chart as shown onto the clipboard as PNG', async () => {
  const { page } = await session.fresh();
  await page.click('#Button1');
  await choose(page, 3, 'copyPicture');
  const copied = await page.evaluate(async () => {
    for (let i = 0; i < 50; ++i) {
      const items = await navigator.clipboard.read();
      if (items[0]?.types.includes('image/png')) {
        const bitmap = await createImageBitmap(await items[0].getType('image/png'));
        return [bitmap.width, bitmap.height];
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return null;
  });
  assert.deepEqual(copied, [450, 350]);
  await page.close();
});

test('resting on a point reads out its values after the hints\' delay; on the plot area away from points, nothing', async () => {
  const { page } = await session.fresh();
  await setFields(page, { Edit1: '3' });
  await page.click('#Button1');
  const state = await chartState(page, 1);
  const log = (await page.$eval('#Memo1', (memo) => memo.value)).split('\n');
  const time = Number(log[11].split(/\s+/)[0]);  // the second step's row
  assert.equal(time, 0.2);
  // The point's position from the CSV, whose numbers read back exactly.
  const csv = await saveFromMenu(page, 1, 'savePoints');
  const [, y] = csv.bytes.toString('utf8').split('\r\n')[2].split(',').map(Number);
  const at = pixelOf(state, time, y);
  const box = await page.locator('#Chart1').boundingBox();
  await page.evaluate(() => {
    const tip = document.getElementById('Readout');
    window.readoutShown = null;
    new MutationObserver(() => { if (!tip.hidden && !window.readoutShown) window.readoutShown = performance.now(); })
      .observe(tip, { attributes: true, attributeFilter: ['hidden'] });
  });
  const rest = await page.evaluate(() => performance.now());
  await page.mouse.move(box.x + at.x + 2, box.y + at.y - 2);
  await page.waitForSelector('#Readout:not([hidden])');
  assert.ok(await page.evaluate(() => window.readoutShown) - rest >= 250);
  assert.equal(await page.textContent('#Readout'), 'čas = 0.2, súradnica = 0.079364');
  await page.mouse.move(box.x + at.x + 20, box.y + at.y);  // away from it: gone
  assert.equal(await page.$eval('#Readout', (tip) => tip.hidden), true);
  await page.mouse.move(box.x + state.plot.left + 5, box.y + state.plot.top + 5);
  await page.waitForTimeout(600);
  assert.equal(await page.$eval('#Readout', (tip) => tip.hidden), true);
  await page.close();
});
