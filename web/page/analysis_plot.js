// What the analysis panel's two pictures share (the diagram, diagram.js, and
// the regime map, map_view.js): a chart of the page (chart.js: automatic
// scaling, zoom, un-zoom and pan, the charts' menu and read-out) with a title,
// a dotted grid, a plot area whose content each paints itself, framed axes
// with their ticks and titles, and a legend below, two entries to a row. Its
// SVG is its canvas painting written down through the SVG context.
import { Chart } from './chart.js';
import { ClickDistance } from './chart_gestures.js';
import { Look } from './chart_paint.js';
import { tickLabel, ticks } from './chart_ticks.js';
import { SvgContext } from './svg_context.js';

const Top = 36;         // px above the plot area: the title
export const AxisBelow = 40;  // px below it: the x tick labels and the axis title
const AxisLeft = 22;    // px left of the y tick labels: the axis title
const Right = 14;
export const LegendRow = 19;
export const PenWidth = 1.5;
export const Dashed = [6, 3];              // Qt's dash line at the pen's width
export const DashDotted = [6, 3, 1.5, 3];  // Qt's dash-dot line

// A point the canvas can take, however far off a deeply zoomed view it lies.
export const clamp = (p) => Math.max(-1e6, Math.min(1e6, p));

export class AnalysisPlot extends Chart {
  // As a Chart; `axes`: the axis titles { x, y }.
  constructor(canvas, row, table, core, axes) {
    super(canvas, row, table, core);
    this.axes = axes;
    this.checkableEntries = false;  // the charts' menu without them
    this.legend = [];               // { text, colour, dash? , ... } each
  }

  // Below the plot area: the axis, the legend's rows and whatever else a
  // picture puts there (extraHeight).
  legendHeight() { return this.legend.length ? Math.ceil(this.legend.length / 2) * LegendRow + 6 : 0; }
  extraHeight() { return 0; }

  // The values the automatic view takes in on axis 'x' or 'y'.
  autoValues(axis) { return axis === 'x' ? this.xs : this.ys; }

  // The automatic view covers what autoValues names; the legend's rows take
  // their height from the plot area.
  layout(ctx) {
    const height = this.height - Top - AxisBelow - this.legendHeight() - this.extraHeight();
    if (this.auto) this.view.y = this.fit(this.autoValues('y'), height);
    const yTicks = ticks(this.view.y, height, 50);
    const yLabels = yTicks.map(tickLabel);
    ctx.font = this.tickFont;
    const labelWidth = Math.max(6, ...yLabels.map((text) => ctx.measureText(text).width));
    const left = Math.ceil(AxisLeft + labelWidth + 8);
    this.plot = { left, top: Top, width: this.width - left - Right, height };
    if (this.auto) this.view.x = this.fit(this.autoValues('x'), this.plot.width);
    const xTicks = ticks(this.view.x, this.plot.width, 60);
    return { xTicks, yTicks, xLabels: xTicks.map(tickLabel), yLabels };
  }

  line(ctx, colour, dash, points) {
    ctx.strokeStyle = colour;
    ctx.lineWidth = PenWidth;
    ctx.setLineDash(dash);
    ctx.beginPath();
    points.forEach(([x, y], i) => (i ? ctx.lineTo(x, y) : ctx.moveTo(x, y)));
    ctx.stroke();
    ctx.setLineDash([]);
  }

  // A curve through the points (xs[i], ys[i]), broken where one does not
  // exist (is not finite).
  curve(ctx, colour, dash, xs, ys) {
    ctx.strokeStyle = colour;
    ctx.lineWidth = PenWidth;
    ctx.setLineDash(dash);
    ctx.beginPath();
    let open = false;
    for (let i = 0; i < xs.length; ++i) {
      if (!Number.isFinite(xs[i]) || !Number.isFinite(ys[i])) {
        open = false;
        continue;
      }
      const p = [clamp(this.px(xs[i])), clamp(this.py(ys[i]))];
      if (open) ctx.lineTo(...p);
      else ctx.moveTo(...p);
      open = true;
    }
    ctx.stroke();
    ctx.setLineDash([]);
  }

  // What the plot area shows, clipped to it (each picture its own).
  paintPlotArea() {}

  paint(ctx, image, ratio, laidOut = this.layout(ctx)) {
    const { xTicks, yTicks, xLabels, yLabels } = laidOut;
    const { left, top, width, height } = this.plot;
    const bottom = top + height;
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, this.width, this.height);
    ctx.fillStyle = '#000';
    ctx.font = Look.titleFont;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'top';
    ctx.fillText(this.row.title, this.width / 2, 8);

    // The grid, dotted as in the charts.
    ctx.strokeStyle = '#c8c8c8';
    ctx.lineWidth = 1;
    ctx.setLineDash([1, 2]);
    ctx.beginPath();
    for (const v of xTicks) ctx.moveTo(Math.round(this.px(v)) + 0.5, top), ctx.lineTo(Math.round(this.px(v)) + 0.5, bottom);
    for (const v of yTicks) ctx.moveTo(left, Math.round(this.py(v)) + 0.5), ctx.lineTo(left + width, Math.round(this.py(v)) + 0.5);
    ctx.stroke();
    ctx.setLineDash([]);

    ctx.save();
    ctx.beginPath();
    ctx.rect(left, top, width + 1, height + 1);
    ctx.clip();
    this.paintPlotArea(ctx, ratio);
    ctx.restore();

    ctx.fillStyle = '#000';
    ctx.font = this.tickFont;
    ctx.lineWidth = 1;
    ctx.strokeStyle = '#000';
    ctx.beginPath();
    ctx.rect(left + 0.5, top + 0.5, width, height);
    for (const v of xTicks) ctx.moveTo(Math.round(this.px(v)) + 0.5, bottom), ctx.lineTo(Math.round(this.px(v)) + 0.5, bottom + 5);
    for (const v of yTicks) ctx.moveTo(left - 4, Math.round(this.py(v)) + 0.5), ctx.lineTo(left, Math.round(this.py(v)) + 0.5);
    ctx.stroke();
    ctx.textAlign = 'center';
    ctx.textBaseline = 'top';
    xTicks.forEach((v, i) => ctx.fillText(xLabels[i], Math.round(this.px(v)), bottom + 6));
    ctx.fillText(this.axes.x, left + width / 2, bottom + 23);
    ctx.textAlign = 'right';
    ctx.textBaseline = 'middle';
    yTicks.forEach((v, i) => ctx.fillText(yLabels[i], left - 6, Math.round(this.py(v))));
    ctx.save();
    ctx.translate(6, top + height / 2);
    ctx.rotate(-Math.PI / 2);
    ctx.textAlign = 'center';
    ctx.textBaseline = 'top';
    ctx.fillText(this.axes.y, 0, 0);
    ctx.restore();
    this.paintLegend(ctx, bottom + AxisBelow + 4);
  }

  // An entry's key, 30 px wide from x: a line where it has a dash, else the
  // picture's own (legendKey).
  legendKey() {}

  // The legend's lines, two to a row, from `y` down.
  paintLegend(ctx, y) {
    ctx.font = this.tickFont;
    ctx.textAlign = 'left';
    ctx.textBaseline = 'middle';
    this.legend.forEach((entry, i) => {
      const x = 10 + (i % 2) * Math.round(this.width / 2);
      const middle = y + Math.floor(i / 2) * LegendRow + LegendRow / 2;
      if (entry.dash) this.line(ctx, entry.colour, entry.dash, [[x, middle], [x + 30, middle]]);
      else this.legendKey(ctx, entry, x, middle);
      ctx.fillStyle = '#000';
      ctx.fillText(entry.text, x + 38, middle);
    });
  }

  // `click(p)` for a left click that is not a drag, at CSS pixel p. Only a
  // lone pointer clicks: a second finger makes a pan of it, and a finger held
  // for the menu names nothing when it lifts.
  attachClicks(click) {
    const { canvas } = this;
    let pressedAt = null;
    canvas.addEventListener('pointerdown', (event) => {
      pressedAt = event.button === 0 && event.isPrimary ? this.pointOf(event) : null;
    });
    canvas.addEventListener('chartlongpress', () => (pressedAt = null));
    canvas.addEventListener('pointerup', (event) => {
      if (event.button !== 0 || !pressedAt) return;
      const p = this.pointOf(event);
      const moved = Math.abs(p.x - pressedAt.x) + Math.abs(p.y - pressedAt.y);
      pressedAt = null;
      if (moved <= ClickDistance) click(p);
    });
  }

  // The picture as shown, as an SVG document of the same size: the canvas's
  // own painting, written down as SVG elements.
  svg() {
    const ctx = new SvgContext();
    this.paint(ctx, null, 1);
    return ctx.document(this.width, this.height);
  }
}
