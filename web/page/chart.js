// A chart panel, built from its row of the core's chart table
// (model/chart_table.h): a series of square markers kept in ascending x, the
// automatic range from the core, the layout of the plot area, ticks and
// labels, and the mapping between values and pixels. Beneath the points a
// chart can show a previous run's in grey with a legend naming how it
// differs, and over them one marked point with its label. Its painting (with
// the picture it keeps) is in chart_paint.js, its SVG in chart_svg.js (loaded
// when first saved), its
// read-out in chart_readout.js and its gestures in chart_gestures.js.
import { Look, blankPicture, drawChart, paintChart, pixelOf } from './chart_paint.js';
import { readoutAt } from './chart_readout.js';
import { ticks } from './chart_ticks.js';

const Top = 41;      // px above the plot area: the title
const Bottom = 24;   // px below it: the x tick labels
const Right = 14;    // px right of it

export class Chart {
  // The scale the page is shown at to fit the screen (fit.js): the charts
  // draw at device resolution for it, so they stay sharp.
  static pageScale = 1;

  // `row`: the chart's row of the table; `table`: the table with its sizes
  // and thresholds; `core`: for the automatic range and the zoom-drag rule.
  constructor(canvas, row, table, core) {
    Object.assign(this, { canvas, row, table, core });
    this.width = table.width;
    this.height = table.height;
    this.tickFamily = getComputedStyle(canvas).getPropertyValue('--window-font').trim();
    this.tickFont = `${Look.tickSize}px ${this.tickFamily}`;
    this.markerPixel = pixelOf(row.markerColour);
    this.previousPixel = pixelOf(table.previousRunColour);
    this.xs = [];
    this.ys = [];
    this.previousXs = [];  // the run kept for comparison, in the series' order
    this.previousYs = [];
    this.previousLegend = '';  // names that run while its points show
    this.mark = null;      // { x, y, filled, label, readout }: over the points, not one of them
    this.overlays = [];    // device pixels [left, top, right, bottom) the legend and the mark cover on the canvas
    this.auto = true;
    this.view = { x: [0, 1], y: [0, 1] };
    this.plot = { left: 40, top: Top, width: this.width - 40 - Right, height: this.height - Top - Bottom };
    this.dragRect = null;  // the zoom rectangle being dragged, in CSS pixels: { x, y, width, height }
    this.image = null;     // the picture on the canvas, of which the plot area is written pixel by pixel
    this.painted = null;   // the ranges, plot area and device pixel ratio the picture was painted for
    this.wholePaints = 0;
  }

  clear() {
    this.xs.length = 0;
    this.ys.length = 0;
  }

  // The points shown become the previous run's, replacing any before.
  keepAsPrevious() {
    this.previousXs = this.xs;
    this.previousYs = this.ys;
    this.xs = [];
    this.ys = [];
  }

  clearPrevious() {
    this.previousXs = [];
    this.previousYs = [];
  }

  get previousLegendShown() { return this.previousXs.length > 0; }

  // Sets the mark; true when that changes what the chart shows.
  setMark(mark) {
    const same = (a, b) => a === b || (a && b && a.x === b.x && a.y === b.y && a.filled === b.filled &&
      a.label === b.label && a.readout === b.readout);
    if (same(this.mark, mark)) return false;
    this.mark = mark;
    return true;
  }

  // Points x0, y0, x1, y1, ... each put after the points of smaller or equal
  // x: the series' order, ascending x, as the window's chart keeps it.
  add(points) {
    const { xs, ys } = this;
    for (let i = 0; i < points.length; i += 2) {
      let lo = 0;
      let hi = xs.length;
      while (lo < hi) {
        const mid = (lo + hi) >> 1;
        if (xs[mid] <= points[i]) lo = mid + 1;
        else hi = mid;
      }
      xs.splice(lo, 0, points[i]);
      ys.splice(lo, 0, points[i + 1]);
    }
  }

  // The automatic view: the points as they are now, whenever they change.
  resetView() {
    this.auto = true;
  }

  setView(x, y) {
    this.view = { x, y };
    this.auto = false;
  }

  // The automatic range of values `values` on an axis of `pixels` pixels.
  fit(values, pixels) { return this.fitAll([values], pixels); }

  // The same of the values of the lists `lists`.
  fitAll(lists, pixels) {
    let lo = Infinity;
    let hi = -Infinity;
    let any = false;
    for (const values of lists) {
      any ||= values.length > 0;
      for (const v of values) {  // not-a-number values take no part, as in a comparison
        if (v < lo) lo = v;
        if (v > hi) hi = v;
      }
    }
    return this.core.fitRange(any, lo, hi, pixels);
  }

  // What the automatic view takes in on axis 'x' or 'y': the points, the
  // previous run's and the mark.
  shownValues(axis) {
    const lists = axis === 'x' ? [this.xs, this.previousXs] : [this.ys, this.previousYs];
    if (this.mark) lists.push([this.mark[axis]]);
    return lists;
  }

  // Everything that depends on the ranges: the plot area, ticks and labels;
  // under automatic scaling, the ranges too. The y labels' width places the
  // plot area, whose width the x range depends on. `ctx` measures the labels.
  layout(ctx) {
    const height = this.height - Top - Bottom;
    if (this.auto) this.view.y = this.fitAll(this.shownValues('y'), height);
    const yTicks = ticks(this.view.y, height, 50);
    const yLabels = this.core.tickLabels(yTicks);
    ctx.font = this.tickFont;
    const labelWidth = Math.max(6, ...yLabels.map((text) => ctx.measureText(text).width));
    const left = Math.ceil(10 + labelWidth + 8);
    this.plot = { left, top: Top, width: this.width - left - Right, height };
    if (this.auto) this.view.x = this.fitAll(this.shownValues('x'), this.plot.width);
    const xTicks = ticks(this.view.x, this.plot.width, 60);
    return { xTicks, yTicks, xLabels: this.core.tickLabels(xTicks), yLabels };
  }

  // Where the ticks of a layout are drawn: whole CSS pixels across the x
  // axis (xAt) and down the y axis (yAt).
  tickPlaces({ xTicks, yTicks }) {
    return { xAt: xTicks.map((v) => Math.round(this.px(v))), yAt: yTicks.map((v) => Math.round(this.py(v))) };
  }

  // Values to CSS pixels of the canvas, and back.
  px(x) {
    const { plot, view } = this;
    return plot.left + ((x - view.x[0]) * plot.width) / (view.x[1] - view.x[0]);
  }

  py(y) {
    const { plot, view } = this;
    return plot.top + plot.height - ((y - view.y[0]) * plot.height) / (view.y[1] - view.y[0]);
  }

  xOf(p) {
    const { plot, view } = this;
    return view.x[0] + ((p - plot.left) * (view.x[1] - view.x[0])) / plot.width;
  }

  yOf(p) {
    const { plot, view } = this;
    return view.y[0] + ((plot.top + plot.height - p) * (view.y[1] - view.y[0])) / plot.height;
  }

  // The axes and the plot area as the core's rules take them
  // (model/chart_pixels.h): scales [lower, upper, origin, length] and boxes
  // [left, top, right, bottom], edges included, in CSS pixels.
  xScale() { return [...this.view.x, this.plot.left, this.plot.width]; }

  yScale() { return [...this.view.y, this.plot.top + this.plot.height, -this.plot.height]; }

  plotBox() {
    const { left, top, width, height } = this.plot;
    return [left, top, left + width, top + height];
  }

  // The mark's centre in CSS pixels, on a pixel's centre as the markers' are.
  markCentre() {
    return { x: Math.round(this.px(this.mark.x)) + 0.5, y: Math.round(this.py(this.mark.y)) + 0.5 };
  }

  // The previous run's legend box at the plot area's top right: its grey
  // marker and its text. Returns the box in CSS pixels { left, top, width, height }.
  previousLegendBox(ctx) {
    ctx.font = this.tickFont;
    const width = 29 + Math.ceil(ctx.measureText(this.previousLegend).width);
    const { plot } = this;
    return { left: plot.left + plot.width - 9 - width, top: plot.top + 10, width, height: 21 };
  }

  // Where a pointer event is, in CSS pixels of the canvas, however the page
  // is scaled to fit the screen (its box is then smaller than the chart).
  pointOf(event) {
    const box = this.canvas.getBoundingClientRect();
    const scale = box.width / this.width || 1;
    return { x: (event.clientX - box.left) / scale, y: (event.clientY - box.top) / scale };
  }

  inPlot(p) {
    const { plot } = this;
    return p.x >= plot.left && p.x <= plot.left + plot.width && p.y >= plot.top && p.y <= plot.top + plot.height;
  }

  // On the plot area, on an axis or its labels; not on the title (the
  // core's rule, the canvas the axes' area).
  startsZoom(p) { return this.core.startsZoom(this.plotBox(), [0, 0, this.width, this.height], p); }

  // The whole picture onto `ctx`, whose transform maps CSS pixels to device
  // pixels at `ratio`; `image`, of the canvas' size, takes the plot area.
  // Returns the device pixels that the legend and the mark cover.
  paint(ctx, image, ratio, laidOut = this.layout(ctx)) { return paintChart(this, ctx, image, ratio, laidOut); }

  // The chart on its canvas, sharp at the device pixel ratio and the page's
  // scale; `added` (x, y pairs): points added since the last drawing
  // (chart_paint.js).
  // `afterDraw()`, where set, follows each drawing (the mechanism's ring, mechanism_rings.js).
  draw(added = null) {
    drawChart(this, (window.devicePixelRatio || 1) * Chart.pageScale, added);
    this.afterDraw?.();
  }

  // The chart as a saved bitmap shows it: CSS pixels, no drag rectangle.
  picture() {
    const off = document.createElement('canvas');
    off.width = this.width;
    off.height = this.height;
    const ctx = off.getContext('2d', { willReadFrequently: true });
    this.paint(ctx, blankPicture(this.width, this.height), 1);
    return ctx.getImageData(0, 0, this.width, this.height);
  }

  // The chart as shown, no drag rectangle, at `ratio` device pixels per CSS
  // pixel, on a canvas of its own.
  pictureCanvas(ratio) {
    const off = document.createElement('canvas');
    off.width = Math.round(this.width * ratio);
    off.height = Math.round(this.height * ratio);
    const ctx = off.getContext('2d');
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    this.paint(ctx, blankPicture(off.width, off.height), ratio);
    return off;
  }

  // The chart as shown, as an SVG document of the same size and layout; its
  // writer loads when first asked for, not with the page.
  async svg() {
    const { chartSvg } = await import('./chart_svg.js');
    return chartSvg(this);
  }

  // The read-out at CSS pixel `p`, or null where nothing is near.
  readoutAt(p) { return readoutAt(this, p); }
}
