// The page on any screen: the window's layout (#Form1, 1400 x 803 CSS
// pixels) scaled as one to fit the browser's viewport when the viewport is
// smaller in either direction, at its size and centred when it is larger
// (page.css centres it and applies --page-scale as `zoom`). The charts draw
// at device resolution for the scale, so they stay sharp; the browser's zoom
// changes the viewport and the device pixel ratio, and the fit follows.
// On a touch screen the fields and buttons are at least 24 x 24 CSS pixels
// as shown: they grow, and the column of controls spreads downwards so that
// they stay apart.
import { Chart } from './chart.js';

const TouchTarget = 24;  // CSS pixels as shown (WCAG 2.2 target size, minimum)
const RowGap = 3;        // px between grown controls

// The controls' places in the window's layout, before any touch spread.
const original = new Map();
let spread = false;  // whether they are placed for touch

// The fields and buttons of `form`, with the labels on their rows, placed
// for a touch screen at `scale` (or as in the window, when not `touch`).
function placeControls(form, scale, touch) {
  if (!touch && !spread) return;  // nothing to measure: the page starts no later for it
  const controls = [...form.querySelectorAll(':scope > input, :scope > button')];
  const labels = [...form.querySelectorAll(':scope > .label')];
  for (const e of [...controls, ...labels]) {
    if (!original.has(e)) original.set(e, { top: e.offsetTop, height: e.offsetHeight });
  }
  const rows = [...new Set(controls.map((c) => original.get(c).top))].sort((a, b) => a - b);
  const onRow = (top) => labels.filter((label) => original.get(label).top === top);
  if (!touch || rows.length === 0) {
    for (const e of [...controls, ...labels]) e.style.top = `${original.get(e).top}px`;
    for (const c of controls) c.style.height = '';
    spread = false;
    return;
  }
  spread = true;
  // Each row as high as a target and its tallest control; the rows keep the
  // window's spacing where it is wider, and close up where the form would
  // overflow; on a very small screen the targets shrink to what fits.
  const tallest = (top) => Math.max(...controls.filter((c) => original.get(c).top === top).map((c) => original.get(c).height));
  const room = parseFloat(getComputedStyle(form).height) - RowGap - rows[0];
  let height = Math.ceil(TouchTarget / scale);
  const pitches = (spread) => rows.slice(1).map((top, i) =>
    Math.max(spread ? top - rows[i] : 0, Math.max(height, tallest(rows[i])) + RowGap));
  const extent = (p) => p.reduce((sum, pitch) => sum + pitch, 0) + Math.max(height, tallest(rows[rows.length - 1]));
  let pitch = pitches(true);
  if (extent(pitch) > room) pitch = pitches(false);
  if (extent(pitch) > room) {
    height = Math.floor((room + RowGap) / rows.length) - RowGap;
    pitch = pitches(false);
  }
  let y = rows[0];
  rows.forEach((top, i) => {
    if (i > 0) y += pitch[i - 1];
    const rowHeight = Math.max(height, tallest(top));
    for (const c of controls.filter((c) => original.get(c).top === top)) {
      c.style.top = `${y}px`;
      c.style.height = `${rowHeight}px`;
    }
    for (const label of onRow(top)) label.style.top = `${y + Math.round((rowHeight - original.get(label).height) / 2)}px`;
  });
}

// Fits `form` to the viewport now and whenever the viewport or the kind of
// pointer changes; `redraw()` draws the charts again afterwards.
export function fitPage(form, redraw) {
  const touch = matchMedia('(any-pointer: coarse)');
  // The layout's size as the stylesheet gives it (read without laying out the page).
  const style = getComputedStyle(form);
  const width = parseFloat(style.width);
  const height = parseFloat(style.height);
  const fit = () => {
    // A little under the exact ratio, so rounding never makes the page scroll.
    const scale = Math.min(1, Math.floor((1024 * innerWidth) / width) / 1024, Math.floor((1024 * innerHeight) / height) / 1024);
    document.documentElement.style.setProperty('--page-scale', String(scale));
    document.documentElement.dataset.pageScale = scale;
    Chart.pageScale = scale;
    placeControls(form, scale, touch.matches);
    redraw();
  };
  window.addEventListener('resize', fit);
  touch.addEventListener('change', fit);
  fit();
}
