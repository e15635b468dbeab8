// The page on the screens of a classroom, with a mouse: the layout scaled as
// one to fit a smaller viewport, at its size and centred on a larger one;
// every control inside the viewport, apart from the others and reachable;
// the charts drawn at device resolution for the scale; pointer coordinates
// right under the scale; the analysis panel within the viewport.
// OSCILATOR_WEB_SCREENSHOTS=1 writes each screen's picture to docs/ for the README.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { chartState, pixelOf } from './chart_helpers.mjs';
import { launchBrowser, openPage, root, servePage } from './harness.mjs';
import { assertLaidOut, layoutBoxes, Screens, viewportIs } from './screen_helpers.mjs';

const Layout = { width: 1400, height: 803 };
const saveScreenshots = process.env.OSCILATOR_WEB_SCREENSHOTS === '1';

// The scale the layout is shown at on a viewport of this size.
const expectedScale = ([width, height]) => Math.min(1, width / Layout.width, height / Layout.height);

// Each chart's backing store: its canvas size, shown size and the device pixel ratio.
const backingStores = (page) => page.$$eval('canvas.chart', (canvases) => canvases.map((c) => {
  const r = c.getBoundingClientRect();
  return {
    id: c.id, width: c.width, height: c.height, cssWidth: parseFloat(c.style.width), cssHeight: parseFloat(c.style.height),
    shownWidth: r.width, ratio: devicePixelRatio,
  };
}));

// Each canvas shown at its CSS size times the scale, its backing store that
// size times the device pixel ratio.
function assertSharp(stores, scale, what) {
  for (const s of stores) {
    assert.ok(Math.abs(s.shownWidth - s.cssWidth * scale) < 0.5, `${what}: ${s.id} shown ${s.shownWidth}`);
    assert.deepEqual([s.width, s.height], [Math.round(s.cssWidth * s.ratio * scale), Math.round(s.cssHeight * s.ratio * scale)],
      `${what}: ${s.id}`);
  }
}

let server = null;
test.before(async () => (server = await servePage()));
test.after(async () => server?.close());

for (const ratio of [1, 2]) {
  test(`the five screens at device pixel ratio ${ratio}: the layout fits, each control inside, apart and reachable, the charts sharp, the analysis panel inside`,
    { timeout: 240_000 }, async () => {
      const browser = await launchBrowser({ deviceScaleFactor: ratio });
      try {
        for (const size of Screens) {
          const [width, height] = size;
          const what = `${width}x${height}@${ratio}`;
          const { page, errors } = await openPage(browser.context, server.url);
          await page.setViewportSize({ width, height });
          await viewportIs(page, width);
          await page.click('#Button1');
          const scale = expectedScale(size);
          const shown = Number(await page.evaluate(() => document.documentElement.dataset.pageScale));
          assert.ok(shown <= scale && shown > scale - 0.002, `${what}: scale ${shown}`);
          // Scaled as one: the form's box is the layout times the scale, at
          // the top, centred across; nothing scrolls.
          const form = await page.locator('#Form1').boundingBox();
          assert.ok(Math.abs(form.width - Layout.width * shown) < 0.5 && Math.abs(form.height - Layout.height * shown) < 0.5, what);
          assert.ok(Math.abs(form.x - (width - form.width) / 2) < 1 && form.y === 0, `${what}: ${JSON.stringify(form)}`);
          assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth &&
            document.documentElement.scrollHeight <= innerHeight), `${what} scrolls`);
          const boxes = await layoutBoxes(page);
          assert.ok(boxes.length >= 30, `${what}: ${boxes.length} parts`);
          assertLaidOut(boxes, size, shown, what);
          assertSharp(await backingStores(page), shown, what);
          if (shown === 1) {  // at its size, exactly the window's places, moved across
            const chart = boxes.find((b) => b.id === 'Chart4');
            assert.deepEqual([chart.x - form.x, chart.y, chart.width, chart.height], [480, 408, 450, 350], what);
          }
          if (ratio === 1 && saveScreenshots) await page.screenshot({ path: path.join(root, `docs/page-${width}x${height}.png`) });

          // The analysis panel and its diagram, within the viewport and sharp.
          await page.click('#Button5');
          await page.waitForSelector('#Analysis[open]');
          // What the panel shows: the map's inputs are hidden while the diagram is chosen.
          const panel = await page.evaluate(() => [...document.querySelectorAll('#Analysis, #Analysis input, #Analysis select, #Analysis button, #Diagram')]
            .filter((e) => e.getClientRects().length > 0)
            .map((e) => {
              const r = e.getBoundingClientRect();
              const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
              return { id: e.id || e.tagName, x: r.left, y: r.top, width: r.width, height: r.height, reachable: !!hit && e.contains(hit) };
            }));
          for (const b of panel) {
            assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.width <= width && b.y + b.height <= height, `${what}: panel's ${b.id} outside`);
            assert.ok(b.reachable, `${what}: panel's ${b.id} not reachable`);
          }
          assertSharp((await backingStores(page)).filter((s) => s.id === 'Diagram'), shown, what);
          assert.deepEqual(errors, [], what);
          await page.close();
        }
      } finally {
        await browser.close();
      }
    });
}

// Value of CSS pixel (x, y) of a chart in `state`: pixelOf's inverse.
const valueAt = (state, x, y) => ({
  x: state.x[0] + ((x - state.plot.left) * (state.x[1] - state.x[0])) / state.plot.width,
  y: state.y[0] + ((state.plot.top + state.plot.height - y) * (state.y[1] - state.y[0])) / state.plot.height,
});

// Within a twentieth of a chart pixel (the page's boxes are laid out in
// sixty-fourths of a pixel), on an axis of `range` over `pixels`.
const near = (a, b, range, pixels) => Math.abs(a - b) <= (0.05 * Math.abs(range)) / pixels;

test('under the scale the pointer is where it points: zoom rectangle, pan, read-out, the menu at the pointer and from the keyboard',
  { timeout: 120_000 }, async () => {
    const browser = await launchBrowser({ viewport: { width: 1024, height: 768 } });
    try {
      const { page, errors } = await openPage(browser.context, server.url);
      await page.click('#Edit1');
      await page.keyboard.press('End');
      await page.keyboard.press('Shift+Home');
      await page.keyboard.type('3');
      await page.click('#Button1');
      const scale = Number(await page.evaluate(() => document.documentElement.dataset.pageScale));
      assert.ok(scale < 0.75);
      const box = await page.locator('#Chart3').boundingBox();
      // CSS pixel (x, y) of the chart, on the screen.
      const at = (x, y) => [box.x + x * scale, box.y + y * scale];
      const drag = async (from, to, button = 'left') => {
        await page.mouse.move(...at(...from));
        await page.mouse.down({ button });
        await page.mouse.move(...at(...to), { steps: 4 });
        await page.mouse.up({ button });
      };

      // A zoom drag gives the values under its corners, as at full size.
      const before = await chartState(page, 3);
      await drag([120, 100], [260, 220]);
      const zoomed = await chartState(page, 3);
      const [a, b] = [valueAt(before, 120, 100), valueAt(before, 260, 220)];
      assert.equal(zoomed.auto, false);
      const [xs, ys] = [[before.x[1] - before.x[0], before.plot.width], [before.y[1] - before.y[0], before.plot.height]];
      for (const [value, expected, axis] of [[zoomed.x[0], a.x, xs], [zoomed.x[1], b.x, xs], [zoomed.y[0], b.y, ys], [zoomed.y[1], a.y, ys]]) {
        assert.ok(near(value, expected, ...axis), `${value} against ${expected}`);
      }
      // The thresholds are the chart's pixels, not the screen's: 17 right and
      // 16 down changes nothing, though the screen moved less.
      await drag([150, 150], [167, 166]);
      assert.deepEqual(await chartState(page, 3), zoomed);
      // A right drag moves the view by the chart pixels dragged.
      await drag([250, 200], [200, 150], 'right');
      const panned = await chartState(page, 3);
      const width = zoomed.x[1] - zoomed.x[0];
      assert.ok(near(panned.x[0] - zoomed.x[0], (50 * width) / zoomed.plot.width, width, zoomed.plot.width), `${panned.x[0] - zoomed.x[0]}`);
      await drag([260, 220], [120, 100]);  // any other way: the automatic view
      assert.equal((await chartState(page, 3)).auto, true);

      // The read-out of the point under the pointer, just below the pointer:
      // the second step's (its row of the log).
      const state = await chartState(page, 1);
      const chart1 = await page.locator('#Chart1').boundingBox();
      const [time, y] = (await page.$eval('#Memo1', (memo) => memo.value)).split('\n')[11].trim().split(/\s+/).map(Number);
      const p = pixelOf(state, time, y);
      const pointer = [chart1.x + (p.x + 2) * scale, chart1.y + (p.y - 2) * scale];
      await page.mouse.move(...pointer);
      await page.waitForSelector('#Readout:not([hidden])');
      assert.equal(await page.textContent('#Readout'), 'čas = 0.2, súradnica = 0.079364');
      const readout = await page.locator('#Readout').boundingBox();
      assert.ok(Math.abs(readout.x - pointer[0]) < 1 && Math.abs(readout.y - pointer[1] - 20) < 1, JSON.stringify(readout));

      // The menu at the pointer, and from the keyboard at the plot area's centre.
      await page.mouse.click(...at(200, 150), { button: 'right' });
      let menu = await page.locator('#ChartMenu').boundingBox();
      assert.ok(Math.abs(menu.x - at(200, 150)[0]) < 1 && Math.abs(menu.y - at(200, 150)[1]) < 1);
      await page.keyboard.press('Escape');
      await page.focus('#Chart3');
      await page.keyboard.press('ContextMenu');
      const plot = (await chartState(page, 3)).plot;
      menu = await page.locator('#ChartMenu').boundingBox();
      const centre = at(plot.left + plot.width / 2, plot.top + plot.height / 2);
      assert.ok(Math.abs(menu.x - centre[0]) < 1 && Math.abs(menu.y - centre[1]) < 1, `${JSON.stringify(menu)} ${centre}`);
      await page.keyboard.press('Escape');
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
    }
  });

test('the browser\'s zoom: the fit follows, and the charts are drawn again for the new device pixel ratio', { timeout: 60_000 }, async () => {
  const browser = await launchBrowser({ viewport: { width: 1366, height: 768 } });
  try {
    const { page, errors } = await openPage(browser.context, server.url);
    await page.click('#Button1');
    const cdp = await browser.context.newCDPSession(page);
    // Zoomed in to 150 %: the viewport is two thirds as many CSS pixels, and a CSS pixel 1.5 device pixels.
    for (const zoom of [1.5, 0.8, 1]) {
      await cdp.send('Emulation.setDeviceMetricsOverride', {
        width: Math.round(1366 / zoom), height: Math.round(768 / zoom), deviceScaleFactor: zoom, mobile: false,
      });
      await viewportIs(page, Math.round(1366 / zoom));
      const size = [Math.round(1366 / zoom), Math.round(768 / zoom)];
      const shown = Number(await page.evaluate(() => document.documentElement.dataset.pageScale));
      assert.ok(shown <= expectedScale(size) && shown > expectedScale(size) - 0.002, `${zoom}: ${shown}`);
      assertLaidOut(await layoutBoxes(page), size, shown, `zoom ${zoom}`);
      assertSharp(await backingStores(page), shown, `zoom ${zoom}`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
