// What the tests of the page on other screens share: the screens, and
// whether the layout's parts lie inside the viewport, apart and reachable.
import assert from 'node:assert/strict';

// The screens of a classroom: a projector, a Chromebook, a laptop, a desktop, a tablet upright.
export const Screens = [[1024, 768], [1280, 720], [1366, 768], [1920, 1080], [768, 1024]];

// Waits until the viewport is `width` CSS pixels wide and the page has fitted
// itself to it: the browser reports a resize with its next frame, after the
// new width can already be read.
export async function viewportIs(page, width) {
  await page.waitForFunction((w) => innerWidth === w, width);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

// The layout's parts: what may not overlap, each as its viewport box, and
// whether the element found at the box's centre is it (or inside it).
export const layoutBoxes = (page) => page.evaluate(() => [...document.querySelectorAll('#Form1 > *')]
  .filter((e) => e.offsetParent !== null)
  .map((e) => {
    const r = e.getBoundingClientRect();
    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return { id: e.id, tag: e.tagName, x: r.left, y: r.top, width: r.width, height: r.height, reachable: !!hit && e.contains(hit) };
  }));

// Every box within the viewport, no two overlapping, each reachable at its
// centre. `scale`: the layout's; the window's own layout lets the belt-speed
// field reach one pixel into the output area.
export function assertLaidOut(boxes, [width, height], scale, what) {
  const slack = 1.01 * scale;
  for (const b of boxes) {
    assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.width <= width + 0.01 && b.y + b.height <= height + 0.01,
      `${what}: ${b.id} ${JSON.stringify(b)} outside`);
    assert.ok(b.reachable, `${what}: ${b.id} not reachable at its centre`);
  }
  for (const [i, a] of boxes.entries()) {
    for (const b of boxes.slice(i + 1)) {
      const apart = a.x + a.width <= b.x + slack || b.x + b.width <= a.x + slack ||
        a.y + a.height <= b.y + slack || b.y + b.height <= a.y + slack;
      assert.ok(apart, `${what}: ${a.id} and ${b.id} overlap`);
    }
  }
}
