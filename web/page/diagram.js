// The analysis diagram on a canvas, as the desktop's: x_min and x_max of each
// speed of a sweep as discs coloured by regime, the analytic marks (x* and
// x* ± A as curves, v_H and v_S as vertical lines) and a line of legend for
// each, two to a row below the plot. A chart of the page (chart.js): the same
// automatic scaling, zoom, un-zoom and pan, and the charts' menu and read-out
// (chart_menu.js) with the sweep's CSV and no checkable entries, as in the
// window. A left click on a speed (not a drag) names the speed.
import { AnalysisPlot } from './analysis_plot.js';
import { DashDotted, Dashed, clamp } from './chart_frame.js';
import { attachDragGestures } from './chart_gestures.js';

const DiscRadius = 2.5;
const CrossHalf = 3.5;

export class SweepDiagram extends AnalysisPlot {
  // `tables`: the sweep module's tables; `chartTable`: the core's chart table
  // (thresholds); `core`: for the automatic range and the zoom rule;
  // `rowText(row)`: a row's read-out; `csv(rows)`: the CSV of rows;
  // `onSpeed(speed)`: a click on a speed.
  constructor(canvas, { tables, chartTable, core, rowText, csv, onSpeed }) {
    super(canvas, { title: tables.title, markerColour: '#000000' },
      { ...chartTable, width: tables.width, height: tables.height }, core,
      { x: tables.axisSpeed, y: tables.axisPosition });
    Object.assign(this, { tables, rowText, csv, onSpeed });
    this.rows = [];      // the finished rows shown: { speed, values, regime, message }
    this.pointRows = [];
    this.marks = null;   // { vH, vS, curves } of the sweep shown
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

  // The automatic view covers the points and the curves.
  autoLists(axis) {
    const curves = [1, 2, 3].flatMap((column) => this.curvePoints(column));
    return axis === 'x' ? [this.xs, curves.map((p) => p[0])] : [this.ys, curves.map((p) => p[1])];
  }

  // A curve of the marks, broken where it does not exist.
  markCurve(ctx, column, colour, dash) {
    const curves = this.marks.curves;
    const xs = [];
    const ys = [];
    for (let i = 0; i < curves.length; i += 4) xs.push(curves[i]), ys.push(curves[i + column]);
    this.curve(ctx, colour, dash, xs, ys);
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

  // Curves beneath the points, lines over them.
  paintPlotArea(ctx) {
    const { top } = this.plot;
    const bottom = top + this.plot.height;
    const { marks } = this.tables;
    if (this.marks) {
      this.markCurve(ctx, 1, marks.equilibrium.colour, []);
      this.markCurve(ctx, 2, marks.amplitude.colour, Dashed);
      this.markCurve(ctx, 3, marks.amplitude.colour, Dashed);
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
  }

  // A regime's key: its marker.
  legendKey(ctx, entry, x, middle) { this.marker(ctx, entry.regime, entry.colour, x + 15, middle); }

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
    this.attachClicks((p) => {
      const row = this.inPlot(p) ? this.rowAt(p.x) : null;
      if (row) this.onSpeed(row.speed);
    });
  }
}
