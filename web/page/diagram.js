// The analysis diagram on a canvas, as the desktop's: x_min and x_max of each
// speed of a sweep as discs coloured by regime, the analytic marks (x* and
// x* ± A as curves, v_H and v_S as vertical lines) and a line of legend for
// each, two to a row below the plot. A chart of the page (chart.js): the same
// automatic scaling, zoom, un-zoom and pan, and the charts' menu and read-out
// (chart_menu.js) with the sweep's CSV and no checkable entries, as in the
// window. A left click on a speed (not a drag) names the speed.
import { Chart } from './chart.js';
import { AxisBelow, clamp, frameLayout, paintAxes, paintBackdrop, strokeLine } from './chart_frame.js';
import { ClickDistance, attachDragGestures } from './chart_gestures.js';
import { SvgContext } from './svg_context.js';

const LegendRow = 19;
const PenWidth = 1.5;
const Dashed = [6, 3];              // Qt's dash line at the pen's width
const DashDotted = [6, 3, 1.5, 3];  // Qt's dash-dot line
const DiscRadius = 2.5;
const CrossHalf = 3.5;

export class SweepDiagram extends Chart {
  // `tables`: the sweep module's tables; `chartTable`: the core's chart table
  // (thresholds); `core`: for the automatic range and the zoom rule;
  // `rowText(row)`: a row's read-out; `csv(rows)`: the CSV of rows;
  // `onSpeed(speed)`: a click on a speed.
  constructor(canvas, { tables, chartTable, core, rowText, csv, onSpeed }) {
    super(canvas, { title: tables.title, markerColour: '#000000' },
      { ...chartTable, width: tables.width, height: tables.height }, core);
    Object.assign(this, { tables, rowText, csv, onSpeed });
    this.checkableEntries = false;  // the charts' menu without them
    this.rows = [];      // the finished rows shown: { speed, values, regime, message }
    this.pointRows = [];
    this.marks = null;   // { vH, vS, curves } of the sweep shown
    this.legend = [];
    this.styles = new Map(tables.regimes.map((style) => [style.regime, style]));
    attachDragGestures(this);
    this.attachPointer();
  }

  // The finished rows of a sweep (ascending speed) and its marks (MarkCurves).
  show(rows, marks) {
    const errorRegime = this.tables.errorRegime;
    this.rows = rows;
    this.marks = { vH: marks[0], vS: marks[1], curves: marks.subarray(2) };
    this.clear();
    this.pointRows = [];  // the row of each point
    rows.forEach((row, r) => {
      // An error row has no extremes: it is drawn where its speed is.
      const ys = row.regime === errorRegime ? [0] : [row.values[1], row.values[2]];
      for (const y of ys) this.xs.push(row.speed), this.ys.push(y), this.pointRows.push(r);
    });
    const { marks: m } = this.tables;
    const curve = (column) => this.curvePoints(column).length > 0;
    this.legend = [
      ...this.tables.regimes.filter((style) => rows.some((row) => row.regime === style.regime))
        .map((style) => ({ text: style.name, colour: style.colour, regime: style.regime })),
      ...(curve(1) ? [{ text: m.equilibrium.legend, colour: m.equilibrium.colour, dash: [] }] : []),
      ...(curve(2) ? [{ text: m.amplitude.legend, colour: m.amplitude.colour, dash: Dashed }] : []),
      ...(Number.isFinite(this.marks.vH) ? [{ text: m.instability.legend, colour: m.instability.colour, dash: DashDotted }] : []),
      ...(Number.isFinite(this.marks.vS) ? [{ text: m.stickSlip.legend, colour: m.stickSlip.colour, dash: DashDotted }] : []),
    ];
    this.canvas.dataset.rows = rows.length;
    this.draw();
  }

  // The points [v0, value] of one curve of the marks where it exists:
  // column 1 x*, 2 x* + A, 3 x* - A.
  curvePoints(column) {
    const points = [];
    const curves = this.marks?.curves ?? [];
    for (let i = 0; i < curves.length; i += 4) if (Number.isFinite(curves[i + column])) points.push([curves[i], curves[i + column]]);
    return points;
  }

  // The automatic view covers the points and the curves; the legend's rows
  // take their height from the plot area.
  layout(ctx) {
    const legendHeight = this.legend.length ? Math.ceil(this.legend.length / 2) * LegendRow + 6 : 0;
    const curves = [1, 2, 3].flatMap((column) => this.curvePoints(column));
    return frameLayout(this, ctx, legendHeight, [this.xs, curves.map((p) => p[0])], [this.ys, curves.map((p) => p[1])]);
  }

  line(ctx, colour, dash, points) { strokeLine(ctx, colour, PenWidth, dash, points); }

  // A curve of the marks, broken where it does not exist.
  curve(ctx, column, colour, dash) {
    const curves = this.marks.curves;
    ctx.strokeStyle = colour;
    ctx.lineWidth = PenWidth;
    ctx.setLineDash(dash);
    ctx.beginPath();
    let open = false;
    for (let i = 0; i < curves.length; i += 4) {
      const y = curves[i + column];
      if (!Number.isFinite(y)) {
        open = false;
        continue;
      }
      const p = [clamp(this.px(curves[i])), clamp(this.py(y))];
      if (open) ctx.lineTo(...p);
      else ctx.moveTo(...p);
      open = true;
    }
    ctx.stroke();
    ctx.setLineDash([]);
  }

  marker(ctx, regime, colour, x, y) {
    if (regime === this.tables.errorRegime) {
      this.line(ctx, colour, [], [[x - CrossHalf, y - CrossHalf], [x + CrossHalf, y + CrossHalf]]);
      this.line(ctx, colour, [], [[x - CrossHalf, y + CrossHalf], [x + CrossHalf, y - CrossHalf]]);
      return;
    }
    ctx.fillStyle = colour;
    ctx.beginPath();
    ctx.arc(x, y, DiscRadius, 0, 2 * Math.PI);
    ctx.fill();
  }

  paint(ctx, image, ratio, laidOut = this.layout(ctx)) {
    paintBackdrop(this, ctx, laidOut);
    const { left, top, width, height } = this.plot;
    const bottom = top + height;

    // Curves beneath the points, lines over them, all within the plot area.
    ctx.save();
    ctx.beginPath();
    ctx.rect(left, top, width + 1, height + 1);
    ctx.clip();
    const { marks } = this.tables;
    if (this.marks) {
      this.curve(ctx, 1, marks.equilibrium.colour, []);
      this.curve(ctx, 2, marks.amplitude.colour, Dashed);
      this.curve(ctx, 3, marks.amplitude.colour, Dashed);
    }
    for (const style of this.tables.regimes) {
      for (let i = 0; i < this.xs.length; ++i) {
        const row = this.rows[this.pointRows[i]];
        if (row.regime === style.regime) this.marker(ctx, style.regime, style.colour, clamp(this.px(this.xs[i])), clamp(this.py(this.ys[i])));
      }
    }
    if (this.marks) {
      for (const [speed, mark] of [[this.marks.vH, marks.instability], [this.marks.vS, marks.stickSlip]]) {
        if (Number.isFinite(speed)) this.line(ctx, mark.colour, DashDotted, [[clamp(this.px(speed)), top], [clamp(this.px(speed)), bottom]]);
      }
    }
    ctx.restore();

    paintAxes(this, ctx, laidOut, this.tables.axisSpeed, this.tables.axisPosition);
    this.paintLegend(ctx, bottom + AxisBelow + 4);
  }

  // The legend's lines, two to a row, from `y` down.
  paintLegend(ctx, y) {
    ctx.font = this.tickFont;
    ctx.textAlign = 'left';
    ctx.textBaseline = 'middle';
    this.legend.forEach((entry, i) => {
      const x = 10 + (i % 2) * Math.round(this.width / 2);
      const middle = y + Math.floor(i / 2) * LegendRow + LegendRow / 2;
      if (entry.dash) this.line(ctx, entry.colour, entry.dash, [[x, middle], [x + 30, middle]]);
      else this.marker(ctx, entry.regime, entry.colour, x + 15, middle);
      ctx.fillStyle = '#000';
      ctx.fillText(entry.text, x + 38, middle);
    });
  }

  // The finished row drawn nearest to CSS pixel `x` along the speed axis,
  // within the read-out's reach; of two as near, the later (the core's rule).
  rowAt(x) {
    const nearest = this.core.nearestAlong(this.rows.map((row) => this.px(row.speed)), x);
    return nearest < 0 ? null : this.rows[nearest];
  }

  // The charts' menu: "Uložiť body ako CSV…" writes the rows shown.
  pointsCsv() { return this.csv(this.rows); }

  // The read-out at CSS pixel `p`: the values of the speed nearest along
  // the speed axis, within the plot area; null where none is near.
  readoutAt(p) {
    const row = this.inPlot(p) ? this.rowAt(p.x) : null;
    return row ? this.rowText(row) : null;
  }

  // A left click (not a drag) on a speed names it.
  attachPointer() {
    const { canvas } = this;
    let pressedAt = null;
    // Only a lone pointer clicks: a second finger makes a pan of it, and a
    // finger held for the menu names nothing when it lifts.
    canvas.addEventListener('pointerdown', (event) => {
      pressedAt = event.button === 0 && event.isPrimary ? this.pointOf(event) : null;
    });
    canvas.addEventListener('chartlongpress', () => (pressedAt = null));
    canvas.addEventListener('pointerup', (event) => {
      if (event.button !== 0 || !pressedAt) return;
      const p = this.pointOf(event);
      const moved = Math.abs(p.x - pressedAt.x) + Math.abs(p.y - pressedAt.y);
      pressedAt = null;
      const row = moved <= ClickDistance && this.inPlot(p) ? this.rowAt(p.x) : null;
      if (row) this.onSpeed(row.speed);
    });
  }

  // The diagram as shown, as an SVG document of the same size: the canvas's
  // own painting, written down as SVG elements.
  svg() {
    const ctx = new SvgContext();
    this.paint(ctx, null, 1);
    return ctx.document(this.width, this.height);
  }
}
