// The four chart panels, built from the core's chart table (model/chart_table.h):
// a series of square markers kept in ascending x, the automatic range and the
// zoom-drag rule from the core, left-drag zoom and un-zoom, right-drag pan,
// and the pictures a saved bitmap, PNG or SVG file is made of. The look
// (fonts, ticks, labels) is the page's own. Beneath the points a chart can
// show a previous run's in grey with a legend naming how it differs, and over
// them one marked point with its label.
const Top = 41;      // px above the plot area: the title
const Bottom = 24;   // px below it: the x tick labels
const Right = 14;    // px right of it
const TitleFamily = 'Arial, "Liberation Sans", Arimo, Helvetica, sans-serif';
const TitleFont = `bold 16px ${TitleFamily}`;
const GridColour = 0xffc8c8c8;  // as a pixel of an ImageData read as little-endian 32-bit words
// How far from a point's centre, in CSS pixels, the pointer still reads it:
// a little beyond the marker's own 2 pixels, as in the window.
const ReadoutRadius = 6;

// Tick values: about one per `spacing` pixels at a round step.
export function ticks([lo, hi], pixels, spacing) {
  const raw = (hi - lo) / Math.max(1, Math.floor(pixels / spacing));
  if (!(raw > 0) || !isFinite(raw)) return [];
  const magnitude = 10 ** Math.floor(Math.log10(raw));
  const step = [1, 2, 2.5, 5, 10].find((f) => f * magnitude >= raw) * magnitude;
  const values = [];
  for (let k = Math.ceil(lo / step); k * step <= hi && values.length < 50; ++k) values.push(k * step);
  return values;
}

export const tickLabel = (v) => (v === 0 ? '0' : String(Number(v.toPrecision(6))));

// '#rrggbb' as a pixel of an ImageData read as little-endian 32-bit words.
function pixelOf(colour) {
  const rgb = parseInt(colour.slice(1), 16);
  return (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >> 16)) >>> 0;
}

// An ImageData with its pixels as 32-bit words.
function blankPicture(width, height) {
  const image = new ImageData(width, height);
  image.pixels = new Uint32Array(image.data.buffer);
  return image;
}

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
    this.tickFont = '11px ' + this.tickFamily;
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
  // plot area, whose width the x range depends on.
  layout(ctx) {
    const height = this.height - Top - Bottom;
    if (this.auto) this.view.y = this.fitAll(this.shownValues('y'), height);
    const yTicks = ticks(this.view.y, height, 50);
    const yLabels = yTicks.map(tickLabel);
    ctx.font = this.tickFont;
    const labelWidth = Math.max(6, ...yLabels.map((text) => ctx.measureText(text).width));
    const left = Math.ceil(10 + labelWidth + 8);
    this.plot = { left, top: Top, width: this.width - left - Right, height };
    if (this.auto) this.view.x = this.fitAll(this.shownValues('x'), this.plot.width);
    const xTicks = ticks(this.view.x, this.plot.width, 60);
    return { xTicks, yTicks, xLabels: xTicks.map(tickLabel), yLabels };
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

  // The plot area's device pixels, frame lines included: its left, top,
  // width and height.
  plotArea(ratio) {
    const { plot } = this;
    const x0 = Math.round(plot.left * ratio);
    const y0 = Math.round(plot.top * ratio);
    return {
      x0, y0, w: Math.round((plot.left + plot.width + 1) * ratio) - x0, h: Math.round((plot.top + plot.height + 1) * ratio) - y0,
    };
  }

  // The square marker of point (x, y) in colour `pixel` into `image` (the
  // canvas' size), within the plot area `area`; returns the device pixels
  // [left, top, right, bottom) it covers, or null. Doubles: a point far off a
  // deeply zoomed view lies billions of pixels away, where 32-bit integers
  // would wrap around into the picture.
  writeMarker(image, ratio, area, x, y, pixel) {
    const { x0, y0, w, h } = area;
    const half = this.table.markerHalfSize;
    const cx = Math.round(this.px(x));
    const cy = Math.round(this.py(y));
    const left = Math.max(Math.round((cx - half) * ratio), x0);
    const top = Math.max(Math.round((cy - half) * ratio), y0);
    const right = Math.min(Math.round((cx + half + 1) * ratio), x0 + w);
    const bottom = Math.min(Math.round((cy + half + 1) * ratio), y0 + h);
    if (left >= right || top >= bottom) return null;
    for (let row = top; row < bottom; ++row) image.pixels.fill(pixel, row * image.width + left, row * image.width + right);
    return [left, top, right, bottom];
  }

  // The plot area written as device pixels into `image` (the canvas' size):
  // white, the dotted grid and the square markers, the previous run's beneath,
  // each pixel decided exactly at any device pixel ratio (as the saved bitmap
  // needs), with no smoothing.
  paintPlotArea(ctx, image, ratio, xTicks, yTicks) {
    const area = this.plotArea(ratio);
    const { x0, y0, w, h } = area;
    const { pixels } = image;
    const at = (x, y) => (y0 + y) * image.width + x0 + x;  // x, y within the plot area
    // White from the area's first pixel to its last in one fill, the picture's
    // pixels between its rows too (only the area is put): 11-15 % of a whole
    // painting under 4x CPU slow-down against a fill per row (interleaved A/B).
    pixels.fill(0xffffffff, at(0, 0), at(w, h - 1));
    for (const v of xTicks) {
      const x = Math.round(Math.round(this.px(v)) * ratio) - x0;
      if (x >= 0 && x < w) for (let y = 0; y < h; y += 3) pixels[at(x, y)] = GridColour;
    }
    for (const v of yTicks) {
      const y = Math.round(Math.round(this.py(v)) * ratio) - y0;
      if (y >= 0 && y < h) for (let x = 0; x < w; x += 3) pixels[at(x, y)] = GridColour;
    }
    for (let i = 0; i < this.previousXs.length; ++i) {
      this.writeMarker(image, ratio, area, this.previousXs[i], this.previousYs[i], this.previousPixel);
    }
    for (let i = 0; i < this.xs.length; ++i) this.writeMarker(image, ratio, area, this.xs[i], this.ys[i], this.markerPixel);
    ctx.putImageData(image, 0, 0, x0, y0, w, h);
  }

  // The device pixels [left, top, right, bottom) that CSS box (left, top) to
  // (right, bottom) touches at `ratio`.
  static deviceBox(ratio, left, top, right, bottom) {
    return [Math.floor(left * ratio), Math.floor(top * ratio), Math.ceil(right * ratio), Math.ceil(bottom * ratio)];
  }

  // The mark's centre in CSS pixels, on a pixel's centre as the markers' are.
  markCentre() {
    return { x: Math.round(this.px(this.mark.x)) + 0.5, y: Math.round(this.py(this.mark.y)) + 0.5 };
  }

  // The mark over the points, within the plot area: a circle 9 px across,
  // black inside when filled and white when not, its label above it. Returns
  // the device pixels it covers.
  paintMark(ctx, ratio) {
    const { plot, mark } = this;
    const c = this.markCentre();
    ctx.save();
    ctx.beginPath();
    ctx.rect(plot.left, plot.top, plot.width + 1, plot.height + 1);
    ctx.clip();
    ctx.beginPath();
    ctx.arc(c.x, c.y, 4.5, 0, 2 * Math.PI);
    ctx.fillStyle = mark.filled ? '#000' : '#fff';
    ctx.fill();
    ctx.lineWidth = 1.5;
    ctx.strokeStyle = '#000';
    ctx.stroke();
    ctx.font = this.tickFont;
    ctx.fillStyle = '#000';
    ctx.textAlign = 'center';
    ctx.textBaseline = 'bottom';
    ctx.fillText(mark.label, c.x, c.y - 7);
    const half = ctx.measureText(mark.label).width / 2 + 2;
    ctx.restore();
    return Chart.deviceBox(ratio, Math.min(c.x - half, c.x - 6), c.y - 24, Math.max(c.x + half, c.x + 6), c.y + 6);
  }

  // The previous run's legend box at the plot area's top right: its grey
  // marker and its text. Returns the box in CSS pixels { left, top, width, height }.
  previousLegendBox(ctx) {
    ctx.font = this.tickFont;
    const width = 29 + Math.ceil(ctx.measureText(this.previousLegend).width);
    const { plot } = this;
    return { left: plot.left + plot.width - 9 - width, top: plot.top + 10, width, height: 21 };
  }

  // The legend over the points and the frame. Returns the device pixels it covers.
  paintPreviousLegend(ctx, ratio) {
    const { left, top, width, height } = this.previousLegendBox(ctx);
    ctx.fillStyle = '#fff';
    ctx.fillRect(left, top, width, height);
    ctx.lineWidth = 1;
    ctx.strokeStyle = '#000';
    ctx.strokeRect(left + 0.5, top + 0.5, width, height);
    ctx.fillStyle = this.table.previousRunColour;
    ctx.fillRect(left + 9, top + 8, 5, 5);
    ctx.fillStyle = '#000';
    ctx.textAlign = 'left';
    ctx.textBaseline = 'middle';
    ctx.fillText(this.previousLegend, left + 22, top + 11);
    return Chart.deviceBox(ratio, left, top, left + width + 1, top + height + 1);
  }

  // The whole picture onto `ctx`, whose transform maps CSS pixels to device
  // pixels at `ratio`; `image`, of the canvas' size, takes the plot area.
  // Returns the device pixels that the legend and the mark cover.
  paint(ctx, image, ratio, laidOut = this.layout(ctx)) {
    const { xTicks, yTicks, xLabels, yLabels } = laidOut;
    const { left, top, width, height } = this.plot;
    const overlays = [];
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, this.width, this.height);
    this.paintPlotArea(ctx, image, ratio, xTicks, yTicks);
    if (this.mark) overlays.push(this.paintMark(ctx, ratio));
    ctx.fillStyle = '#000';
    ctx.font = TitleFont;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'top';
    ctx.fillText(this.row.title, this.width / 2, 4);

    ctx.font = this.tickFont;
    ctx.lineWidth = 1;
    ctx.strokeStyle = '#000';
    ctx.beginPath();
    ctx.rect(left + 0.5, top + 0.5, width, height);
    for (const v of xTicks) ctx.moveTo(Math.round(this.px(v)) + 0.5, top + height), ctx.lineTo(Math.round(this.px(v)) + 0.5, top + height + 5);
    for (const v of yTicks) ctx.moveTo(left - 4, Math.round(this.py(v)) + 0.5), ctx.lineTo(left, Math.round(this.py(v)) + 0.5);
    ctx.stroke();
    ctx.textBaseline = 'top';
    xTicks.forEach((v, i) => ctx.fillText(xLabels[i], Math.round(this.px(v)), top + height + 6));
    ctx.textAlign = 'right';
    ctx.textBaseline = 'middle';
    yTicks.forEach((v, i) => ctx.fillText(yLabels[i], left - 6, Math.round(this.py(v))));
    if (this.previousLegendShown) overlays.push(this.paintPreviousLegend(ctx, ratio));
    return overlays;
  }

  // The chart on its canvas, sharp at the device pixel ratio and the page's
  // scale, with the zoom rectangle being dragged; its state in the canvas'
  // data attributes.
  // `added` (x, y pairs): points added since the last drawing; while the
  // ranges and the plot area stay, only their markers are written onto the
  // picture, the same pixels a whole painting gives them (unless one falls
  // under the legend or the mark). A step moves the ranges of the two charts
  // over time, seldom the others': this saves a third of a "Krokuj" (15.1
  // against 10.1 ms, interleaved A/B under 4x CPU slow-down).
  draw(added = null) {
    const { canvas } = this;
    const ratio = (window.devicePixelRatio || 1) * Chart.pageScale;
    const width = Math.round(this.width * ratio);
    const height = Math.round(this.height * ratio);
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    // The picture kept per chart: with a new one at each painting, whose
    // first writing is slow, a "Krokuj" took 2.7 times as long (A/B, 4x slow-down).
    if (this.image?.width !== width || this.image?.height !== height) this.image = blankPicture(width, height);
    const ctx = canvas.getContext('2d');
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    const laidOut = this.layout(ctx);
    const painted = [ratio, ...this.view.x, ...this.view.y, this.plot.left, this.plot.width].join(' ');
    let whole = !added || painted !== this.painted;
    if (!whole) {
      const area = this.plotArea(ratio);
      const covered = (box) => this.overlays.some((o) => box[0] < o[2] && o[0] < box[2] && box[1] < o[3] && o[1] < box[3]);
      for (let i = 0; i < added.length && !whole; i += 2) {
        const box = this.writeMarker(this.image, ratio, area, added[i], added[i + 1], this.markerPixel);
        if (box && covered(box)) whole = true;
        else if (box) ctx.putImageData(this.image, 0, 0, box[0], box[1], box[2] - box[0], box[3] - box[1]);
      }
    }
    if (whole) {
      this.overlays = this.paint(ctx, this.image, ratio, laidOut) ?? [];
      this.painted = painted;
      ++this.wholePaints;
    }
    const rect = this.dragRect;
    if (rect && (rect.width || rect.height)) {
      ctx.setLineDash([3, 3]);
      ctx.strokeRect(rect.x + 0.5, rect.y + 0.5, rect.width, rect.height);
      ctx.setLineDash([]);
      this.painted = null;  // the rectangle is on the picture
    }
    // For tests and users' scripts: what the chart shows.
    Object.assign(canvas.dataset, {
      points: this.xs.length, auto: this.auto, xRange: this.view.x.join(' '), yRange: this.view.y.join(' '),
      plot: `${this.plot.left} ${this.plot.top} ${this.plot.width} ${this.plot.height}`,
      wholePaints: this.wholePaints, previousPoints: this.previousXs.length,
      previousLegend: this.previousLegendShown ? this.previousLegend : '',
      mark: this.mark ? `${this.mark.x} ${this.mark.y} ${this.mark.filled ? 'filled' : 'hollow'}` : '',
    });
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

  // The chart as shown, as an SVG document of the same size and layout:
  // the markers as squares, the texts as text.
  svg() {
    const ctx = document.createElement('canvas').getContext('2d');  // measures the tick labels
    const { xTicks, yTicks, xLabels, yLabels } = this.layout(ctx);
    const { left, top, width, height } = this.plot;
    const right = left + width;
    const bottom = top + height;
    const escaped = (text) => String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
    const text = (x, y, anchor, baseline, content) =>
      `<text x="${x}" y="${y}" text-anchor="${anchor}" dominant-baseline="${baseline}">${escaped(content)}</text>`;
    // One path of 5 x 5 squares per series, for the markers within the plot area.
    const squares = (xs, ys, colour) => {
      const half = this.table.markerHalfSize;
      let d = '';
      for (let i = 0; i < xs.length; ++i) {
        const cx = Math.round(this.px(xs[i]));
        const cy = Math.round(this.py(ys[i]));
        if (cx + half < left || cx - half > right || cy + half < top || cy - half > bottom) continue;
        d += `M${cx - half} ${cy - half}h${2 * half + 1}v${2 * half + 1}h${-2 * half - 1}z`;
      }
      return d ? `<path fill="${colour}" d="${d}"/>` : '';
    };
    const xAt = xTicks.map((v) => Math.round(this.px(v)));
    const yAt = yTicks.map((v) => Math.round(this.py(v)));
    const parts = [
      `<svg xmlns="http://www.w3.org/2000/svg" width="${this.width}" height="${this.height}" viewBox="0 0 ${this.width} ${this.height}">`,
      `<rect width="${this.width}" height="${this.height}" fill="#fff"/>`,
      `<clipPath id="plot"><rect x="${left}" y="${top}" width="${width + 1}" height="${height + 1}"/></clipPath>`,
      '<g clip-path="url(#plot)" shape-rendering="crispEdges">',
      `<path stroke="#c8c8c8" stroke-dasharray="1 2" d="${xAt.map((x) => `M${x + 0.5} ${top}V${bottom + 1}`).join('')}${yAt.map((y) => `M${left} ${y + 0.5}H${right + 1}`).join('')}"/>`,
      squares(this.previousXs, this.previousYs, this.table.previousRunColour),
      squares(this.xs, this.ys, this.row.markerColour),
    ];
    if (this.mark) {
      const c = this.markCentre();
      parts.push(`<circle cx="${c.x}" cy="${c.y}" r="4.5" fill="${this.mark.filled ? '#000' : '#fff'}" stroke="#000" stroke-width="1.5" shape-rendering="auto"/>`,
        `<g font-family="${escaped(this.tickFamily)}" font-size="11">${text(c.x, c.y - 7, 'middle', 'text-after-edge', this.mark.label)}</g>`);
    }
    parts.push('</g>',
      `<path stroke="#000" fill="none" shape-rendering="crispEdges" d="M${left + 0.5} ${top + 0.5}h${width}v${height}h${-width}z` +
        `${xAt.map((x) => `M${x + 0.5} ${bottom}v5`).join('')}${yAt.map((y) => `M${left - 4} ${y + 0.5}h4`).join('')}"/>`,
      `<g font-family="${escaped(TitleFamily)}" font-size="16" font-weight="bold">${text(this.width / 2, 4, 'middle', 'hanging', this.row.title)}</g>`,
      `<g font-family="${escaped(this.tickFamily)}" font-size="11">`,
      ...xAt.map((x, i) => text(x, bottom + 6, 'middle', 'hanging', xLabels[i])),
      ...yAt.map((y, i) => text(left - 6, y, 'end', 'central', yLabels[i])));
    if (this.previousLegendShown) {
      const box = this.previousLegendBox(ctx);
      parts.push(`<rect x="${box.left + 0.5}" y="${box.top + 0.5}" width="${box.width}" height="${box.height}" fill="#fff" stroke="#000" shape-rendering="crispEdges"/>`,
        `<rect x="${box.left + 9}" y="${box.top + 8}" width="5" height="5" fill="${this.table.previousRunColour}"/>`,
        text(box.left + 22, box.top + 11, 'start', 'central', this.previousLegend));
    }
    parts.push('</g>', '</svg>', '');
    return parts.join('\n');
  }

  // The read-out at CSS pixel `p`: the mark's, where the mark is within
  // reach (it lies over the points), else that of the point drawn nearest
  // within reach, among the points inside the plot area; of equally near
  // points the one drawn last. Null where none is near.
  readoutAt(p) {
    if (this.mark) {
      const x = this.px(this.mark.x);
      const y = this.py(this.mark.y);
      if (Math.hypot(x - p.x, y - p.y) <= ReadoutRadius) return this.mark.readout;
    }
    const { xs, ys, plot } = this;
    const a = this.xOf(p.x - ReadoutRadius);
    const b = this.xOf(p.x + ReadoutRadius);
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
      const x = this.px(xs[i]);
      const y = this.py(ys[i]);
      if (!(x >= plot.left && x <= plot.left + plot.width + 1 && y >= plot.top && y <= plot.top + plot.height + 1)) continue;
      const distance = Math.hypot(x - p.x, y - p.y);
      if (distance <= nearestDistance) {
        nearest = i;
        nearestDistance = distance;
      }
    }
    return nearest < 0 ? null : this.core.pointReadout(this.row.slot, xs[nearest], ys[nearest]);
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

  // On the plot area, on an axis or its labels; not on the title.
  startsZoom(p) {
    const { plot } = this;
    const t = this.table.axisTolerance;
    const right = plot.left + plot.width;
    const bottom = plot.top + plot.height;
    if (p.x >= plot.left - t && p.x <= right + t && p.y >= plot.top - t && p.y <= bottom + t) return true;
    const leftStrip = p.x < plot.left && p.y >= plot.top - t && p.y <= bottom + t;
    const bottomStrip = p.y > bottom && p.x >= plot.left - t && p.x <= right + t;
    return leftStrip || bottomStrip;
  }
}

// How far, in CSS pixels of the chart, a press may move and still be a
// click (a right click opens the menu) or a resting finger (a long press).
export const ClickDistance = 10;
const LongPressDelay = 500;  // ms a finger rests for a long press

// Left drag, or one finger: zoom into the rectangle dragged from top-left to
// bottom-right, back to the automatic view when dragged any other way (the
// core's rule); right drag, or two fingers, within the plot area: pan (two
// fingers by the movement of their midpoint). One gesture at a time. A finger
// that rests for half a second without moving beyond a click is a long press:
// the canvas gets a 'chartlongpress' event at the finger (page pixels), in
// place of the right click that opens a menu, and the drag it began ends.
// Pointer events alone, so a mouse, a pen and a finger take the same paths.
export function attachDragGestures(chart) {
  const { canvas } = chart;
  let drag = null;  // { id, zoom, start, view at the start; fingers: a two-finger pan }
  const fingers = new Map();  // pointer id -> CSS point, of the fingers down on the canvas
  let press = null;  // { id, start, timer }: a finger that may become a long press

  const midpoint = () => {
    const [a, b] = fingers.values();
    return { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
  };

  function cancelPress() {
    if (press) clearTimeout(press.timer);
    press = null;
  }

  function endDrag() {
    drag = null;
    if (chart.dragRect) {
      chart.dragRect = null;
      chart.draw();
    }
  }

  function finishZoom(end) {
    const { start } = drag;
    const kind = chart.core.zoomDrag(Math.round(end.x - start.x), Math.round(end.y - start.y));
    if (kind === 'unzoom') chart.resetView();
    if (kind === 'zoom') chart.setView([chart.xOf(start.x), chart.xOf(end.x)], [chart.yOf(end.y), chart.yOf(start.y)]);
  }

  function panTo(p) {
    if (!chart.inPlot(p)) {
      drag = null;  // leaving the plot area ends the pan
      return;
    }
    if (p.x === drag.start.x && p.y === drag.start.y && chart.auto) return;
    const { plot } = chart;
    const dx = ((drag.start.x - p.x) * (drag.x[1] - drag.x[0])) / plot.width;
    const dy = ((p.y - drag.start.y) * (drag.y[1] - drag.y[0])) / plot.height;
    chart.setView([drag.x[0] + dx, drag.x[1] + dx], [drag.y[0] + dy, drag.y[1] + dy]);
  }

  canvas.addEventListener('pointerdown', (event) => {
    const p = chart.pointOf(event);
    const id = event.pointerId;
    if (event.pointerType === 'touch') {
      fingers.set(id, p);
      if (fingers.size > 1) {
        cancelPress();
        // A second finger turns a one-finger drag into a pan; a third changes nothing.
        if (fingers.size > 2 || (drag && !drag.zoom)) return;
        endDrag();
        const start = midpoint();
        if (!chart.inPlot(start)) return;
        drag = { id, zoom: false, fingers: true, start, x: chart.view.x, y: chart.view.y };
        canvas.setPointerCapture(id);
        return;
      }
    }
    if (drag) return;
    if (event.pointerType !== 'mouse' && event.button === 0) {
      const at = { pageX: event.pageX, pageY: event.pageY };
      press = { id, start: p, timer: setTimeout(() => longPress(at), LongPressDelay) };
    }
    if (event.button === 0 && chart.startsZoom(p)) drag = { id, zoom: true, start: p };
    else if (event.button === 2 && chart.inPlot(p)) drag = { id, zoom: false, start: p, x: chart.view.x, y: chart.view.y };
    else return;
    canvas.setPointerCapture(id);
  });

  function longPress(at) {
    press = null;
    endDrag();
    canvas.dispatchEvent(new CustomEvent('chartlongpress', { detail: at }));
  }

  canvas.addEventListener('pointermove', (event) => {
    const p = chart.pointOf(event);
    const id = event.pointerId;
    if (fingers.has(id)) fingers.set(id, p);
    if (press?.id === id && Math.abs(p.x - press.start.x) + Math.abs(p.y - press.start.y) > ClickDistance) cancelPress();
    if (!drag) return;
    if (drag.fingers) {
      if (!fingers.has(id) || fingers.size < 2) return;
      panTo(midpoint());
    } else if (drag.id !== id) {
      return;
    } else if (drag.zoom) {
      const { start } = drag;
      chart.dragRect = { x: Math.min(start.x, p.x), y: Math.min(start.y, p.y), width: Math.abs(p.x - start.x), height: Math.abs(p.y - start.y) };
    } else {
      panTo(p);
    }
    chart.draw();
  });
  canvas.addEventListener('pointerup', (event) => {
    const id = event.pointerId;
    fingers.delete(id);
    if (press?.id === id) cancelPress();
    if (!drag) return;
    if (drag.fingers) {  // either finger lifted ends the pan
      if (fingers.size < 2) drag = null;
      return;
    }
    if (drag.id !== id) return;
    if (drag.zoom && event.button === 0) finishZoom(chart.pointOf(event));
    else if (drag.zoom || event.button !== 2) return;
    drag = null;
    chart.dragRect = null;
    chart.draw();
  });
  // The browser took the pointer (a touch screen's own gesture, a lost window): nothing happens.
  canvas.addEventListener('pointercancel', (event) => {
    fingers.delete(event.pointerId);
    if (press?.id === event.pointerId) cancelPress();
    if (drag && (drag.fingers || drag.id === event.pointerId)) endDrag();
  });
  canvas.addEventListener('lostpointercapture', () => {
    if (drag && !drag.zoom && !drag.fingers) drag = null;
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
}

// The charts of the table in slot order, their canvases placed in `form`
// before `before`.
export function makeCharts(core, form, before) {
  const table = core.charts;
  return table.charts.map((row) => {
    const canvas = document.createElement('canvas');
    canvas.id = row.control;
    canvas.className = 'chart';
    canvas.tabIndex = row.tabOrder + 1;  // 0 would put it after all the others
    Object.assign(canvas.style, {
      left: `${row.left}px`, top: `${row.top}px`, width: `${table.width}px`, height: `${table.height}px`,
    });
    form.insertBefore(canvas, before);
    const chart = new Chart(canvas, row, table, core);
    attachDragGestures(chart);
    chart.draw();
    return chart;
  });
}
