// The regime map on a canvas, as the desktop's: each cell in its regime's
// colour, lighter or darker by its amplitude A2 (the palette of the sweep
// module's tables), cells not yet in drawn as the module's grid says (blocks
// while the map computes), the analytic curves v_H(p) and v_S(p), and a legend
// with a line for each regime shown and each curve, and the shades' scale. An
// analysis picture (analysis_plot.js): zoom, un-zoom, pan, the charts' menu
// with the map's CSV, the read-out of the cell under the pointer; a left click
// on a cell (not a drag) names it.
import { AnalysisPlot } from './analysis_plot.js';
import { DashDotted, clamp } from './chart_frame.js';
import { attachDragGestures } from './chart_gestures.js';
import { ticks } from './chart_ticks.js';

const KeySize = 9;        // px: a regime's square in the legend
const ScaleHeight = 48;   // px below the legend: the shades' bar, its tick labels and its title
const ScaleMargin = 60;   // px left and right of the bar
const ScaleBar = 9;       // px: the bar's height

export class RegimeMapView extends AnalysisPlot {
  // `tables`: the sweep module's tables; `chartTable`, `core` as a chart's;
  // `shownAt(row, column)`: the finished cell drawn there (row * columns +
  // column, -1 for none), `cellText(row, column)` its read-out, `csv()` the
  // map's CSV, all from the module's grid; `onCell({ row, column })`: a
  // click on the finished cell drawn there.
  constructor(canvas, { tables, chartTable, core, shownAt, cellText, csv, onCell }) {
    super(canvas, { title: tables.map.title, markerColour: '#000000' },
      { ...chartTable, width: tables.width, height: tables.height }, core, { x: tables.axisSpeed, y: '' });
    Object.assign(this, { tables, shownAt, cellText, csv, onCell });
    this.map = null;      // { rows, columns, speeds, values, curves } of the map shown
    this.picture = null;  // { palette, largest, done } as the grid draws it
    attachDragGestures(this);
    this.attachClicks((p) => {
      const cell = this.shownCell(p);
      if (cell) this.onCell(cell);
    });
  }

  // An empty map (Sweep.readMap's answer) with its parameter's label.
  begin(map, label) {
    this.map = map;
    this.axes = { ...this.axes, y: label };
    this.show({ palette: new Int32Array(map.rows * map.columns).fill(-1), largest: 0, done: 0 });
  }

  // The grid as it stands (Sweep.mapPicture).
  show(picture) {
    this.picture = picture;
    const { shades } = this.tables.map;
    const styles = new Set();
    for (const index of picture.palette) if (index >= 0) styles.add(Math.floor(index / shades));
    const m = this.tables.marks;
    const curve = (column) => {
      for (let i = 0; i < this.map.curves.length; i += 3) if (Number.isFinite(this.map.curves[i + column])) return true;
      return false;
    };
    this.legend = [
      ...this.tables.regimes.filter((_, i) => styles.has(i)).map((style) => ({ text: style.name, colour: style.colour })),
      ...(curve(1) ? [{ text: m.instability.legend, colour: m.instability.colour, dash: DashDotted }] : []),
      ...(curve(2) ? [{ text: m.stickSlip.legend, colour: m.stickSlip.colour, dash: DashDotted }] : []),
    ];
    this.canvas.dataset.cells = picture.done;
    this.draw();
  }

  // Half a cell along each axis: the cells' centres are equally spaced from
  // the first speed (value) to the last, as the desktop's colour map places them.
  half(axis) {
    const list = axis === 'x' ? this.map.speeds : this.map.values;
    return (list[list.length - 1] - list[0]) / (list.length - 1) / 2;
  }

  // The automatic view covers the cells.
  autoLists(axis) {
    if (!this.map) return [];
    const list = axis === 'x' ? this.map.speeds : this.map.values;
    return [[list[0] - this.half(axis), list[list.length - 1] + this.half(axis)]];
  }

  extraHeight() { return this.picture?.done ? ScaleHeight : 0; }

  // Where position `i` lies on an axis (a cell's index; i - 0.5 its lower
  // edge), in CSS pixels on whole device pixels, so that neighbouring cells
  // meet without a seam.
  edge(axis, i, ratio) {
    const list = axis === 'x' ? this.map.speeds : this.map.values;
    const value = list[0] + (i * (list[list.length - 1] - list[0])) / (list.length - 1);
    const pixel = axis === 'x' ? this.px(value) : this.py(value);
    return Math.round(clamp(pixel) * ratio) / ratio;
  }

  // The index range [first, last] of the cells the view shows on an axis.
  visible(axis, count) {
    const list = axis === 'x' ? this.map.speeds : this.map.values;
    const span = list[list.length - 1] - list[0];
    const [lo, hi] = this.view[axis];
    const index = (v) => ((v - list[0]) * (count - 1)) / span;
    return [Math.max(0, Math.floor(index(lo) - 0.5)), Math.min(count - 1, Math.ceil(index(hi) + 0.5))];
  }

  // The cells, in runs of one colour along a row, then the curves.
  paintPlotArea(ctx, ratio) {
    if (!this.map) return;
    const { rows, columns, curves } = this.map;
    const { palette } = this.picture;
    const colours = this.tables.map.palette;
    const [c0, c1] = this.visible('x', columns);
    const [r0, r1] = this.visible('y', rows);
    const xEdges = [];
    for (let c = c0; c <= c1 + 1; ++c) xEdges.push(this.edge('x', c - 0.5, ratio));
    for (let r = r0; r <= r1; ++r) {
      const top = this.edge('y', r + 0.5, ratio);
      const bottom = this.edge('y', r - 0.5, ratio);
      for (let c = c0; c <= c1;) {
        const index = palette[r * columns + c];
        let end = c + 1;
        while (end <= c1 && palette[r * columns + end] === index) ++end;
        if (index >= 0) {
          ctx.fillStyle = colours[index];
          ctx.fillRect(xEdges[c - c0], top, xEdges[end - c0] - xEdges[c - c0], bottom - top);
        }
        c = end;
      }
    }
    const m = this.tables.marks;
    const values = [];
    const instability = [];
    const stickSlip = [];
    for (let i = 0; i < curves.length; i += 3) values.push(curves[i]), instability.push(curves[i + 1]), stickSlip.push(curves[i + 2]);
    this.curve(ctx, m.instability.colour, DashDotted, instability, values);
    this.curve(ctx, m.stickSlip.colour, DashDotted, stickSlip, values);
  }

  // A regime's key: a square of its colour.
  legendKey(ctx, entry, x, middle) {
    ctx.fillStyle = entry.colour;
    ctx.fillRect(x + 15 - KeySize / 2, middle - KeySize / 2, KeySize, KeySize);
  }

  // The legend's lines, and below them the shades' scale: a bar of the
  // shades from 0 to the largest A2 shown, its tick labels and its title.
  paintLegend(ctx, y) {
    super.paintLegend(ctx, y);
    if (!this.picture?.done) return;
    const top = y + this.legendHeight();
    const left = ScaleMargin;
    const width = this.width - 2 * ScaleMargin;
    const { scale, shades, shadeLegend } = this.tables.map;
    scale.forEach((colour, s) => {
      ctx.fillStyle = colour;
      const from = Math.round(left + (s * width) / shades);
      ctx.fillRect(from, top, Math.round(left + ((s + 1) * width) / shades) - from, ScaleBar);
    });
    const largest = this.picture.largest > 0 ? this.picture.largest : 1;
    const at = (v) => Math.round(left + (v / largest) * width) + 0.5;
    const marks = ticks([0, largest], width, 80);
    ctx.strokeStyle = '#000';
    ctx.lineWidth = 1;
    ctx.beginPath();
    ctx.rect(left + 0.5, top + 0.5, width, ScaleBar);
    for (const v of marks) ctx.moveTo(at(v), top + ScaleBar), ctx.lineTo(at(v), top + ScaleBar + 4);
    ctx.stroke();
    ctx.fillStyle = '#000';
    ctx.font = this.tickFont;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'top';
    const labels = this.core.tickLabels(marks);
    marks.forEach((v, i) => ctx.fillText(labels[i], at(v), top + ScaleBar + 5));
    ctx.fillText(shadeLegend, left + width / 2, top + ScaleBar + 20);
  }

  // The cell whose place CSS pixel `p` is, within the plot area: { row, column }.
  cellUnder(p) {
    if (!this.map || !this.inPlot(p)) return null;
    const index = (v, list) => Math.round(((v - list[0]) * (list.length - 1)) / (list[list.length - 1] - list[0]));
    const column = index(this.xOf(p.x), this.map.speeds);
    const row = index(this.yOf(p.y), this.map.values);
    if (!(column >= 0 && column < this.map.columns && row >= 0 && row < this.map.rows)) return null;
    return { row, column };
  }

  // The finished cell drawn there: { row, column }, or null.
  shownCell(p) {
    const under = this.cellUnder(p);
    const at = under ? this.shownAt(under.row, under.column) : -1;
    return at < 0 ? null : { row: Math.floor(at / this.map.columns), column: at % this.map.columns };
  }

  // The charts' menu: "Uložiť body ako CSV…" writes the finished cells.
  pointsCsv() { return this.csv(); }

  // The read-out at CSS pixel `p`: the values of the cell drawn there.
  readoutAt(p) {
    const cell = this.shownCell(p);
    return cell ? this.cellText(cell.row, cell.column) : null;
  }
}
