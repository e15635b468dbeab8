// What the analysis panel's two pictures share (the diagram, diagram.js, and
// the regime map, map_view.js): a chart of the page (chart.js: automatic
// scaling, zoom, un-zoom and pan, the charts' menu and read-out) with a title,
// a dotted grid, a plot area whose content each paints itself, framed axes
// with their ticks and titles (chart_frame.js, shared with the settled
// motion's charts), and a legend below, two entries to a row. Its SVG is its
// canvas painting written down through the SVG context.
import { Chart } from './chart.js';
import { AxisBelow, clipToPlot, PenWidth, clamp, frameLayout, paintAxes, paintBackdrop, strokeLine } from './chart_frame.js';
import { ClickDistance } from './chart_gestures.js';
import { SvgContext } from './svg_context.js';

const LegendRow = 19;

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

  // The lists of values the automatic view takes in on axis 'x' or 'y'.
  autoLists(axis) { return [axis === 'x' ? this.xs : this.ys]; }

  // The automatic view covers what autoLists names; the legend's rows take
  // their height from the plot area.
  layout(ctx) {
    return frameLayout(this, ctx, this.legendHeight() + this.extraHeight(), this.autoLists('x'), this.autoLists('y'));
  }

  line(ctx, colour, dash, points) { strokeLine(ctx, colour, PenWidth, dash, points); }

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
    paintBackdrop(this, ctx, laidOut);
    const { top, height } = this.plot;
    clipToPlot(this, ctx);
    this.paintPlotArea(ctx, ratio);
    ctx.restore();
    paintAxes(this, ctx, laidOut, this.axes.x, this.axes.y);
    this.paintLegend(ctx, top + height + AxisBelow + 4);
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
