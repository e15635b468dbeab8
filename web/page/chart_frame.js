// The frame the analysis panel's charts share (the diagram and the regime
// map, analysis_plot.js, and the settled motion's two charts,
// settled_chart.js): the title above, the plot area with its dotted grid, the
// frame, ticks and tick labels, an axis title below and one to the left, and
// room for a legend at the bottom; the pens they draw with. Each chart paints
// its own content between paintBackdrop and paintAxes.
import { Look } from './chart_paint.js';
import { ticks } from './chart_ticks.js';

const Top = 36;         // px above the plot area: the title
export const AxisBelow = 40;  // px below it: the x tick labels and the axis title
const AxisLeft = 22;    // px left of the y tick labels: the axis title
const Right = 14;

export const PenWidth = 1.5;
export const Dashed = [6, 3];              // Qt's dash line at the pen's width
export const DashDotted = [6, 3, 1.5, 3];  // Qt's dash-dot line

// A point the canvas can take, however far off a deeply zoomed view it lies.
export const clamp = (p) => Math.max(-1e6, Math.min(1e6, p));

// The plot area of `chart` above a legend `legendHeight` px high, its ranges
// fitted (under automatic scaling) to the values of the lists `xLists` and
// `yLists`, and the ticks with their labels.
export function frameLayout(chart, ctx, legendHeight, xLists, yLists) {
  const height = chart.height - Top - AxisBelow - legendHeight;
  if (chart.auto) chart.view.y = chart.fitAll(yLists, height);
  const yTicks = ticks(chart.view.y, height, 50);
  const yLabels = chart.core.tickLabels(yTicks);
  ctx.font = chart.tickFont;
  const labelWidth = Math.max(6, ...yLabels.map((text) => ctx.measureText(text).width));
  const left = Math.ceil(AxisLeft + labelWidth + 8);
  chart.plot = { left, top: Top, width: chart.width - left - Right, height };
  if (chart.auto) chart.view.x = chart.fitAll(xLists, chart.plot.width);
  const xTicks = ticks(chart.view.x, chart.plot.width, 60);
  return { xTicks, yTicks, xLabels: chart.core.tickLabels(xTicks), yLabels };
}

// White, the title and the dotted grid, as in the charts.
export function paintBackdrop(chart, ctx, { xTicks, yTicks }) {
  const { left, top, width, height } = chart.plot;
  const bottom = top + height;
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, chart.width, chart.height);
  ctx.fillStyle = '#000';
  ctx.font = Look.titleFont;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'top';
  ctx.fillText(chart.row.title, chart.width / 2, 8);

  ctx.strokeStyle = '#c8c8c8';
  ctx.lineWidth = 1;
  ctx.setLineDash([1, 2]);
  ctx.beginPath();
  for (const v of xTicks) ctx.moveTo(Math.round(chart.px(v)) + 0.5, top), ctx.lineTo(Math.round(chart.px(v)) + 0.5, bottom);
  for (const v of yTicks) ctx.moveTo(left, Math.round(chart.py(v)) + 0.5), ctx.lineTo(left + width, Math.round(chart.py(v)) + 0.5);
  ctx.stroke();
  ctx.setLineDash([]);
}

// What follows is drawn within the plot area (and its frame's line), until
// the caller's ctx.restore().
export function clipToPlot(chart, ctx) {
  const { left, top, width, height } = chart.plot;
  ctx.save();
  ctx.beginPath();
  ctx.rect(left, top, width + 1, height + 1);
  ctx.clip();
}

// The frame, the ticks, their labels and the two axis titles.
export function paintAxes(chart, ctx, { xTicks, yTicks, xLabels, yLabels }, xTitle, yTitle) {
  const { left, top, width, height } = chart.plot;
  const bottom = top + height;
  ctx.fillStyle = '#000';
  ctx.font = chart.tickFont;
  ctx.lineWidth = 1;
  ctx.strokeStyle = '#000';
  ctx.beginPath();
  ctx.rect(left + 0.5, top + 0.5, width, height);
  for (const v of xTicks) ctx.moveTo(Math.round(chart.px(v)) + 0.5, bottom), ctx.lineTo(Math.round(chart.px(v)) + 0.5, bottom + 5);
  for (const v of yTicks) ctx.moveTo(left - 4, Math.round(chart.py(v)) + 0.5), ctx.lineTo(left, Math.round(chart.py(v)) + 0.5);
  ctx.stroke();
  ctx.textAlign = 'center';
  ctx.textBaseline = 'top';
  xTicks.forEach((v, i) => ctx.fillText(xLabels[i], Math.round(chart.px(v)), bottom + 6));
  ctx.fillText(xTitle, left + width / 2, bottom + 23);
  ctx.textAlign = 'right';
  ctx.textBaseline = 'middle';
  yTicks.forEach((v, i) => ctx.fillText(yLabels[i], left - 6, Math.round(chart.py(v))));
  ctx.save();
  ctx.translate(6, top + height / 2);
  ctx.rotate(-Math.PI / 2);
  ctx.textAlign = 'center';
  ctx.textBaseline = 'top';
  ctx.fillText(yTitle, 0, 0);
  ctx.restore();
}

// A line of `colour` and dash pattern `dash` through the points [x, y].
export function strokeLine(ctx, colour, width, dash, points) {
  ctx.strokeStyle = colour;
  ctx.lineWidth = width;
  ctx.setLineDash(dash);
  ctx.beginPath();
  points.forEach(([x, y], i) => (i ? ctx.lineTo(x, y) : ctx.moveTo(x, y)));
  ctx.stroke();
  ctx.setLineDash([]);
}
