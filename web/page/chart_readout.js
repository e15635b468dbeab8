// What a chart reads out at a resting pointer: the mark's read-out, or the
// values of the point drawn nearest, within a few pixels (the core's rule,
// model/chart_readout.h).

// The read-out of `chart` at CSS pixel `p`, or null where none is near.
export function readoutAt(chart, p) {
  const { plot, xs, ys, core } = chart;
  // The points drawn on the plot area's right and bottom frame count too.
  const readable = [plot.left, plot.top, plot.left + plot.width + 1, plot.top + plot.height + 1];
  const target = core.readTarget(chart.xScale(), chart.yScale(), readable, chart.mark, xs, ys, p);
  if (target === -2) return chart.mark.readout;
  return target < 0 ? null : core.pointReadout(chart.row.slot, xs[target], ys[target]);
}
