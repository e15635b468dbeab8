// What a chart reads out at a resting pointer: the mark's read-out, or the
// values of the point drawn nearest, within a few pixels.

// How far from a point's centre, in CSS pixels, the pointer still reads it:
// a little beyond the marker's own 2 pixels, as in the window.
export const ReadoutRadius = 6;

// The read-out of `chart` at CSS pixel `p`: the mark's, where the mark is
// within reach (it lies over the points), else that of the point drawn
// nearest within reach, among the points inside the plot area; of equally
// near points the one drawn last. Null where none is near.
export function readoutAt(chart, p) {
  if (chart.mark) {
    const x = chart.px(chart.mark.x);
    const y = chart.py(chart.mark.y);
    if (Math.hypot(x - p.x, y - p.y) <= ReadoutRadius) return chart.mark.readout;
  }
  const { xs, ys, plot } = chart;
  const a = chart.xOf(p.x - ReadoutRadius);
  const b = chart.xOf(p.x + ReadoutRadius);
  const [lowX, highX] = [Math.min(a, b), Math.max(a, b)];
  let lo = 0;
  let hi = xs.length;
  while (lo < hi) {  // the first point at or right of lowX
    const mid = (lo + hi) >> 1;
    if (xs[mid] < lowX) lo = mid + 1;
    else hi = mid;
  }
  let nearest = -1;
  let nearestDistance = ReadoutRadius;
  for (let i = lo; i < xs.length && !(xs[i] > highX); ++i) {
    const x = chart.px(xs[i]);
    const y = chart.py(ys[i]);
    if (!(x >= plot.left && x <= plot.left + plot.width + 1 && y >= plot.top && y <= plot.top + plot.height + 1)) continue;
    const distance = Math.hypot(x - p.x, y - p.y);
    if (distance <= nearestDistance) {
      nearest = i;
      nearestDistance = distance;
    }
  }
  return nearest < 0 ? null : chart.core.pointReadout(chart.row.slot, xs[nearest], ys[nearest]);
}
