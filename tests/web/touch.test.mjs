// The page on a touch screen, with real touch input (DevTools'
// Input.dispatchTouchEvent): one finger zooms and un-zooms as the left
// mouse button does, two fingers pan as the right button does, a long press
// opens the chart's menu, a resting finger reads out (the charts, the
// analysis diagram and the regime map alike); the fields and buttons
// are at least 24 x 24 CSS pixels as shown, apart and reachable, on every
// screen of screens.test.mjs.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { chartState, menuOpen } from './chart_helpers.mjs';
import { launchBrowser, openPage, servePage } from './harness.mjs';
import { assertLaidOut, layoutBoxes, Screens, viewportIs } from './screen_helpers.mjs';

let server = null;
let browser = null;
test.before(async () => {
  server = await servePage();
  browser = await launchBrowser({ hasTouch: true });
});
test.after(async () => {
  await browser?.close();
  await server?.close();
});

// A page at viewport `size` with "Vykresli" done; `at(slot, x, y)` is CSS
// pixel (x, y) of a chart on the screen, `touch(...)` sends touch events.
async function touchPage(size) {
  const { page, errors } = await openPage(browser.context, server.url);
  await page.setViewportSize({ width: size[0], height: size[1] });
  await viewportIs(page, size[0]);
  await page.click('#Button1');
  const scale = Number(await page.evaluate(() => document.documentElement.dataset.pageScale));
  const boxes = {};
  for (const slot of [1, 2, 3, 4]) boxes[slot] = await page.locator(`#Chart${slot}`).boundingBox();
  const at = (slot, x, y) => ({ x: boxes[slot].x + x * scale, y: boxes[slot].y + y * scale });
  const cdp = await browser.context.newCDPSession(page);
  // `fingers`: the points of the touches down, [] when all are lifted.
  const touch = (type, fingers) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: fingers.map((p, id) => ({ x: p.x, y: p.y, id })),
  });
  return { page, errors, scale, at, touch };
}

// Fingers moved from `from` to `to` (one point each) in `steps` steps.
async function fingerDrag(touch, from, to, steps = 4) {
  await touch('touchStart', [from[0]]);
  if (from.length > 1) await touch('touchStart', from);
  for (let i = 1; i <= steps; ++i) {
    await touch('touchMove', from.map((p, k) => ({ x: p.x + ((to[k].x - p.x) * i) / steps, y: p.y + ((to[k].y - p.y) * i) / steps })));
  }
  await touch('touchEnd', []);
}

async function mouseDrag(page, from, to, button = 'left') {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down({ button });
  await page.mouse.move(to.x, to.y, { steps: 4 });
  await page.mouse.up({ button });
}

async function backToAutomatic(page, slot) {
  await page.focus(`#Chart${slot}`);
  await page.keyboard.press('Escape');
  assert.equal((await chartState(page, slot)).auto, true);
}

const shift = (p, dx, dy) => ({ x: p.x + dx, y: p.y + dy });

for (const size of [[1400, 803], [1024, 768]]) {
  test(`at ${size[0]}x${size[1]} one finger zooms, un-zooms and keeps the threshold, two fingers pan: as the mouse drags do`,
    { timeout: 120_000 }, async () => {
      const { page, errors, at, touch } = await touchPage(size);
      // [what, from, to in chart pixels, the mouse button], each from the automatic view.
      const cases = [
        ['zoom', [[120, 100]], [[260, 220]], 'left'],
        ['within the threshold: nothing', [[150, 150]], [[167, 166]], 'left'],
        ['pan', [[230, 200], [270, 200]], [[180, 150], [220, 150]], 'right'],
      ];
      for (const [what, from, to, button] of cases) {
        const mid = (points) => ({ x: points.reduce((s, p) => s + p[0], 0) / points.length, y: points.reduce((s, p) => s + p[1], 0) / points.length });
        await mouseDrag(page, at(3, mid(from).x, mid(from).y), at(3, mid(to).x, mid(to).y), button);
        const byMouse = await chartState(page, 3);
        await backToAutomatic(page, 3);
        await fingerDrag(touch, from.map((p) => at(3, ...p)), to.map((p) => at(3, ...p)));
        const byTouch = await chartState(page, 3);
        assert.deepEqual(byTouch, byMouse, what);
        assert.equal(byTouch.auto, what.startsWith('within'), what);
        await backToAutomatic(page, 3);
      }
      // Dragged another way after a zoom: the automatic view, as with the mouse.
      await fingerDrag(touch, [at(3, 120, 100)], [at(3, 260, 220)]);
      assert.equal((await chartState(page, 3)).auto, false);
      await fingerDrag(touch, [at(3, 260, 220)], [at(3, 120, 100)]);
      assert.equal((await chartState(page, 3)).auto, true);
      // A second finger ends a one-finger drag: no zoom when they lift.
      await touch('touchStart', [at(3, 120, 100)]);
      await touch('touchMove', [at(3, 200, 180)]);
      await touch('touchStart', [at(3, 200, 180), at(3, 240, 180)]);
      await touch('touchEnd', []);
      assert.equal((await chartState(page, 3)).auto, true);
      assert.deepEqual(errors, []);
      await page.close();
    });
}

test('a long press opens the chart\'s menu at the finger; a shorter press, or one that moves, does not; a resting finger reads out',
  { timeout: 60_000 }, async () => {
    const { page, errors, at, touch } = await touchPage([1024, 768]);
    const finger = at(1, 200, 150);
    await touch('touchStart', [finger]);
    await page.waitForTimeout(250);
    assert.equal(await menuOpen(page), false);
    await page.waitForTimeout(400);
    assert.equal(await menuOpen(page), true);
    await touch('touchEnd', []);
    assert.equal(await menuOpen(page), true);
    const menu = await page.locator('#ChartMenu').boundingBox();
    assert.ok(Math.abs(menu.x - finger.x) < 1 && Math.abs(menu.y - finger.y) < 1, JSON.stringify(menu));
    assert.equal((await chartState(page, 1)).auto, true);  // the press zoomed nothing
    // Its entries are touch targets; one chosen by a tap.
    const heights = await page.$$eval('#ChartMenu [data-entry]', (items) => items.map((item) => item.getBoundingClientRect().height));
    assert.ok(heights.every((h) => h >= 24), String(heights));
    await page.tap('#ChartMenu [data-entry="showRestState"]');
    assert.equal(await menuOpen(page), false);
    assert.notEqual((await chartState(page, 2)).mark, null);

    // Moving beyond a click's distance before the half second: a drag, no menu.
    await touch('touchStart', [finger]);
    await touch('touchMove', [shift(finger, 8, 8)]);
    await page.waitForTimeout(650);
    await touch('touchEnd', []);
    assert.equal(await menuOpen(page), false);
    // A short press: nothing either.
    await touch('touchStart', [finger]);
    await page.waitForTimeout(200);
    await touch('touchEnd', []);
    await page.waitForTimeout(450);
    assert.equal(await menuOpen(page), false);

    // A finger resting on a point shows its values above it, as the mouse
    // does below the pointer, and they stay when it lifts.
    const [time, y] = (await page.$eval('#Memo1', (memo) => memo.value)).split('\n')[11].trim().split(/\s+/).map(Number);
    const state = await chartState(page, 1);
    const point = at(1, state.plot.left + ((time - state.x[0]) * state.plot.width) / (state.x[1] - state.x[0]),
      state.plot.top + state.plot.height - ((y - state.y[0]) * state.plot.height) / (state.y[1] - state.y[0]));
    await page.mouse.move(point.x, point.y);
    await page.waitForSelector('#Readout:not([hidden])');
    const byMouse = await page.textContent('#Readout');
    await page.mouse.move(5, 5);
    await touch('touchStart', [point]);
    await page.waitForSelector('#Readout:not([hidden])');
    assert.equal(await page.textContent('#Readout'), byMouse);
    const readout = await page.locator('#Readout').boundingBox();
    assert.ok(readout.y + readout.height < point.y && Math.abs(readout.x - point.x) < 1, JSON.stringify(readout));
    await touch('touchEnd', []);
    await page.waitForTimeout(100);
    assert.equal(await page.$eval('#Readout', (tip) => tip.hidden), false);
    assert.deepEqual(errors, []);
    await page.close();
  });

test('on a touch screen every field and button is at least 24 x 24 CSS pixels as shown, inside, apart and reachable, on the five screens',
  { timeout: 120_000 }, async () => {
    for (const size of Screens) {
      const what = `${size[0]}x${size[1]}`;
      const { page, errors } = await openPage(browser.context, server.url);
      await page.setViewportSize({ width: size[0], height: size[1] });
      await viewportIs(page, size[0]);
      assert.ok(await page.evaluate(() => matchMedia('(any-pointer: coarse)').matches));
      const scale = Number(await page.evaluate(() => document.documentElement.dataset.pageScale));
      const boxes = await layoutBoxes(page);
      const targets = boxes.filter((b) => b.tag === 'INPUT' || b.tag === 'BUTTON');
      assert.ok(targets.length >= 13, what);
      for (const b of targets) assert.ok(b.width >= 24 && b.height >= 24, `${what}: ${b.id} ${b.width} x ${b.height}`);
      assertLaidOut(boxes, size, scale, what);
      // A tap on a field reaches it.
      await page.tap('#Edit8');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'Edit8', what);
      assert.deepEqual(errors, [], what);
      await page.close();
    }
  });


// On the analysis panel's chart `selector` (the diagram or the map): a finger
// dragged down-right zooms and back up-left returns to the automatic view; a
// long press opens the menu and runs nothing (closed again by Escape). Gives
// the chart's plot area and scale for taps.
async function zoomAndLongPress(page, touch, selector) {
  const box = await page.locator(selector).boundingBox();
  const scale = box.width / (await page.$eval(selector, (c) => parseFloat(c.style.width)));
  const [left, top, width, height] = (await page.$eval(selector, (c) => c.dataset.plot)).split(' ').map(Number);
  const at = (fx, fy) => ({ x: box.x + (left + fx * width) * scale, y: box.y + (top + fy * height) * scale });
  const automatic = () => page.$eval(selector, (c) => c.dataset.auto === 'true');

  await fingerDrag(touch, [at(0.2, 0.2)], [at(0.6, 0.7)]);
  assert.equal(await automatic(), false);
  await fingerDrag(touch, [at(0.6, 0.7)], [at(0.2, 0.2)]);
  assert.equal(await automatic(), true);

  await touch('touchStart', [at(0.5, 0.5)]);
  await page.waitForTimeout(650);
  await touch('touchEnd', []);
  assert.equal(await menuOpen(page), true);
  await page.waitForTimeout(200);
  assert.equal(await page.$eval('#Memo1', (memo) => memo.value), '');
  await page.keyboard.press('Escape');
  return { left, top, width, height, scale };
}

test('the analysis diagram answers the same touches: one finger zooms, a long press opens the menu and names no speed, a tap names one',
  { timeout: 120_000 }, async () => {
    const { page, errors } = await openPage(browser.context, server.url);
    await page.setViewportSize({ width: 1024, height: 768 });
    await viewportIs(page, 1024);
    const cdp = await browser.context.newCDPSession(page);
    const touch = (type, fingers) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: fingers.map((p, id) => ({ x: p.x, y: p.y, id })),
    });
    await page.tap('#Button5');
    await page.waitForSelector('#Analysis[open]');
    await page.tap('#SweepStart');
    await page.waitForFunction(() => document.getElementById('Analysis').dataset.sweeps === '1', null, { timeout: 90_000 });
    const { left, top, width, height, scale } = await zoomAndLongPress(page, touch, '#Diagram');
    await page.tap('#Diagram', { position: { x: (left + 0.5 * width) * scale, y: (top + 0.5 * height) * scale } });
    await page.waitForFunction(() => document.getElementById('Memo1').value !== '');
    assert.deepEqual(errors, []);
    await page.close();
  });

test('the regime map answers them too: one finger zooms, a long press opens the menu and names no cell, a tap types its cell, runs and shows its settled motion',
  { timeout: 120_000 }, async () => {
    const { page, errors } = await openPage(browser.context, server.url);
    await page.setViewportSize({ width: 1024, height: 768 });
    await viewportIs(page, 1024);
    const cdp = await browser.context.newCDPSession(page);
    const touch = (type, fingers) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: fingers.map((p, id) => ({ x: p.x, y: p.y, id })),
    });
    await page.tap('#Button5');
    await page.waitForSelector('#Analysis[open]');
    await page.tap('#ViewMap');
    // A small map: 8 speeds 5 ... 26 over 4 values of a, 2000 steps each.
    for (const [id, text] of [['SweepFrom', '5'], ['SweepTo', '26'], ['SweepCount', '8'], ['SweepSteps', '2000'], ['MapCount', '4']]) {
      await page.fill(`#${id}`, text);
    }
    await page.tap('#SweepStart');
    await page.waitForFunction(() => document.getElementById('Analysis').dataset.maps === '1', null, { timeout: 90_000 });
    const { left, top, width, height, scale } = await zoomAndLongPress(page, touch, '#Map');
    const fields = () => Promise.all(['#Edit3', '#Edit6'].map((id) => page.inputValue(id)));
    const before = await fields();
    await page.tap('#Map', { position: { x: (left + 0.45 * width) * scale, y: (top + 0.45 * height) * scale } });
    await page.waitForFunction(() => document.getElementById('Memo1').value !== '');
    const after = await fields();
    assert.notEqual(after[0], before[0]);  // the cell's speed and value, not the start texts
    assert.notEqual(after[1], before[1]);
    // Its settled motion beside the map, at the cell's speed.
    assert.equal(await page.$eval('#SettledMotion', (s) => !s.hidden), true);
    assert.ok((await page.textContent('#SettledHeading')).endsWith(`${after[0]} m/s`));
    assert.deepEqual(errors, []);
    await page.close();
  });
