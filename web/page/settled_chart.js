// One chart of the settled-motion part (settled.js), as the desktop's: the
// phase portrait (velocity over position) or the position over time of a
// settled motion, each line from one state to the next in the colour of the
// state it starts from (slipping, or carried by the belt), the rest state x*
// marked (a ringed cross in the phase portrait, a dashed line over time), and
// a legend line below. A chart of the page (chart.js) in the analysis panel's
// frame (chart_frame.js): zoom, un-zoom, pan, the charts' menu with the
// motion's CSV, and the read-out of a state.
import { Chart } from './chart.js';
import { AxisBelow, clipToPlot, Dashed, PenWidth, clamp, frameLayout, paintAxes, paintBackdrop, strokeLine } from './chart_frame.js';
import { attachDragGestures } from './chart_gestures.js';
import { SvgContext } from './svg_context.js';

const LegendHeight = 24;
const RestRadius = 4.5;  // the ringed cross, 9 px across as the desktop's

export class SettledChart extends Chart {
  // `tables`: the part's tables (SettledTables); `kind`: 'phase' or 'time';
  // `chartTable`, `core`: as the diagram takes them; `readTarget(xScale,
  // yScale, p)`: what the pointer at p reads (-1 nothing, -2 the rest state's
  // mark, else a state); `pointText(index)`: the read-out of a state (-1: of
  // the rest state); `csv()`: the motion's CSV.
  constructor(canvas, { tables, kind, chartTable, core, readTarget, pointText, csv }) {
    super(canvas, { title: kind === 'phase' ? tables.phaseTitle : tables.timeTitle, markerColour: '#000000' },
      { ...chartTable, width: tables.width, height: tables.height }, core);
    Object.assign(this, { tables, kind, readTarget, pointText, csv });
    this.checkableEntries = false;
    this.stuck = [];
    this.rest = null;   // [x, y] of the rest state's mark (phase) or the x* of its line (time)
    this.legend = [];
    attachDragGestures(this);
  }

  // The motion as the part holds it: { t, x, v, stuck, rest } (rest NaN
  // where there is no rest state).
  show(motion) {
    const phase = this.kind === 'phase';
    this.xs = Array.from(phase ? motion.x : motion.t);
    this.ys = Array.from(phase ? motion.v : motion.x);
    this.stuck = motion.stuck;
    const n = this.xs.length;
    this.rest = Number.isFinite(motion.rest) && n > 0 ? (phase ? [motion.rest, 0] : motion.rest) : null;
    const segments = (carried) => Array.from(this.stuck).slice(0, Math.max(0, n - 1)).some((s) => (s === 1) === carried);
    const { tables } = this;
    this.legend = [
      ...(segments(false) ? [{ text: tables.slipLegend, colour: tables.slipColour, dash: [] }] : []),
      ...(segments(true) ? [{ text: tables.stuckLegend, colour: tables.stuckColour, dash: [] }] : []),
      ...(this.rest !== null ? [{ text: tables.restLegend, colour: tables.restColour, dash: phase ? null : Dashed }] : []),
    ];
    this.resetView();
    this.draw();
  }

  // The automatic view takes in the states and the rest state's mark.
  layout(ctx) {
    const phase = this.kind === 'phase';
    const restXs = this.rest === null ? [] : phase ? [this.rest[0]] : [];
    const restYs = this.rest === null ? [] : phase ? [this.rest[1]] : [this.rest];
    return frameLayout(this, ctx, this.legend.length ? LegendHeight : 0, [this.xs, restXs], [this.ys, restYs]);
  }

  // The lines from state i to i + 1 whose state i is (not) carried by the belt.
  stretches(ctx, carried, colour) {
    ctx.strokeStyle = colour;
    ctx.lineWidth = PenWidth;
    ctx.beginPath();
    let open = false;
    for (let i = 0; i + 1 < this.xs.length; ++i) {
      if ((this.stuck[i] === 1) !== carried) {
        open = false;
        continue;
      }
      if (!open) ctx.moveTo(clamp(this.px(this.xs[i])), clamp(this.py(this.ys[i])));
      ctx.lineTo(clamp(this.px(this.xs[i + 1])), clamp(this.py(this.ys[i + 1])));
      open = true;
    }
    ctx.stroke();
  }

  restMark(ctx, x, y) {
    const colour = this.tables.restColour;
    ctx.strokeStyle = colour;
    ctx.lineWidth = PenWidth;
    ctx.beginPath();
    ctx.arc(x, y, RestRadius, 0, 2 * Math.PI);
    ctx.stroke();
    const d = RestRadius * Math.SQRT1_2;
    strokeLine(ctx, colour, PenWidth, [], [[x - d, y - d], [x + d, y + d]]);
    strokeLine(ctx, colour, PenWidth, [], [[x - d, y + d], [x + d, y - d]]);
  }

  paint(ctx, image, ratio, laidOut = this.layout(ctx)) {
    paintBackdrop(this, ctx, laidOut);
    const { top, height } = this.plot;
    clipToPlot(this, ctx);
    this.stretches(ctx, false, this.tables.slipColour);
    this.stretches(ctx, true, this.tables.stuckColour);
    if (this.rest !== null && this.kind === 'phase') {
      this.restMark(ctx, clamp(this.px(this.rest[0])), clamp(this.py(this.rest[1])));
    } else if (this.rest !== null) {
      const y = clamp(this.py(this.rest));
      strokeLine(ctx, this.tables.restColour, PenWidth, Dashed, [[clamp(this.px(this.xs[0])), y], [clamp(this.px(this.xs[this.xs.length - 1])), y]]);
    }
    ctx.restore();
    paintAxes(this, ctx, laidOut, this.kind === 'phase' ? this.tables.axisPosition : this.tables.axisTime,
      this.kind === 'phase' ? this.tables.axisVelocity : this.tables.axisPosition);
    this.paintLegend(ctx, top + height + AxisBelow + 4);
  }

  // The legend's entries in one line, from `y` down.
  paintLegend(ctx, y) {
    ctx.font = this.tickFont;
    ctx.textAlign = 'left';
    ctx.textBaseline = 'middle';
    const middle = y + 9;
    let x = 10;
    for (const entry of this.legend) {
      if (entry.dash) strokeLine(ctx, entry.colour, PenWidth, entry.dash, [[x, middle], [x + 24, middle]]);
      else this.restMark(ctx, x + 12, middle);
      ctx.fillStyle = '#000';
      ctx.fillText(entry.text, x + 30, middle);
      x += 30 + Math.ceil(ctx.measureText(entry.text).width) + 14;
    }
  }

  pointsCsv() { return this.csv(); }

  // The read-out at CSS pixel `p`: the rest state's mark, which lies over the
  // lines, else the state drawn nearest within reach, every state looked at
  // (the core's rule, which the sweep module applies to the motion it
  // holds); null elsewhere.
  readoutAt(p) {
    if (!this.inPlot(p)) return null;
    const target = this.readTarget(this.xScale(), this.yScale(), p);
    return target === -1 ? null : this.pointText(target === -2 ? -1 : target);
  }

  svg() {
    const ctx = new SvgContext();
    this.paint(ctx, null, 1);
    return ctx.document(this.width, this.height);
  }
}
