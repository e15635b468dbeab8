// A chart's painting: the plot area written pixel by pixel into a picture
// the chart keeps (white, the dotted grid, the square markers, each pixel
// decided exactly at any device pixel ratio, as the saved bitmap needs), the
// frame, ticks, labels, title, mark and legend drawn over it, and the drawing
// on the canvas that adds a step's markers to that picture while the ranges
// stay.
// Where the core's title font is missing, one of the same widths.
const TitleStandIns = '"Liberation Sans", Arimo, Helvetica, sans-serif';

// The look the painting and the SVG (chart_svg.js) share, in CSS pixels; the
// title's font is the core's (useTitleFont).
export const Look = {
  titleFamily: '',
  titleSize: 0,
  titleWeight: '',
  titleFont: '',
  tickSize: 11,       // of the tick labels, the mark's label and the legend, in the page's font
  titleTop: 4,
  xTickLength: 5,     // below the plot area
  yTickLength: 4,     // left of it
  labelGap: 6,        // from the plot area to a tick label
  gridColour: '#c8c8c8',
  markRadius: 4.5,
  markPen: 1.5,
  markLabelGap: 7,    // from the mark's centre to its label's bottom
  legendMarker: { left: 9, top: 8, size: 5 },  // within the legend's box
  legendTextLeft: 22,
  legendTextMiddle: 11,
};
const GridPixel = 0xffc8c8c8;  // Look.gridColour as a pixel of an ImageData read as little-endian 32-bit words

// The title in the chart table's font ({ family, pixelSize, bold }).
export function useTitleFont({ family, pixelSize, bold }) {
  Look.titleFamily = `${family}, ${TitleStandIns}`;
  Look.titleSize = pixelSize;
  Look.titleWeight = bold ? 'bold' : 'normal';
  Look.titleFont = `${bold ? 'bold ' : ''}${pixelSize}px ${Look.titleFamily}`;
}

// '#rrggbb' as a pixel of an ImageData read as little-endian 32-bit words.
export function pixelOf(colour) {
  const rgb = parseInt(colour.slice(1), 16);
  return (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >> 16)) >>> 0;
}

// An ImageData with its pixels as 32-bit words.
export function blankPicture(width, height) {
  const image = new ImageData(width, height);
  image.pixels = new Uint32Array(image.data.buffer);
  return image;
}

// The plot area's device pixels, frame lines included: its left, top,
// width and height.
function plotArea(chart, ratio) {
  const { plot } = chart;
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
function writeMarker(chart, image, ratio, area, x, y, pixel) {
  const { x0, y0, w, h } = area;
  const half = chart.table.markerHalfSize;
  const cx = Math.round(chart.px(x));
  const cy = Math.round(chart.py(y));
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
// with no smoothing.
function paintPlotArea(chart, ctx, image, ratio, { xAt, yAt }) {
  const area = plotArea(chart, ratio);
  const { x0, y0, w, h } = area;
  const { pixels } = image;
  const at = (x, y) => (y0 + y) * image.width + x0 + x;  // x, y within the plot area
  // White from the area's first pixel to its last in one fill, the picture's
  // pixels between its rows too (only the area is put): 11-15 % of a whole
  // painting under 4x CPU slow-down against a fill per row (interleaved A/B).
  pixels.fill(0xffffffff, at(0, 0), at(w, h - 1));
  for (const place of xAt) {
    const x = Math.round(place * ratio) - x0;
    if (x >= 0 && x < w) for (let y = 0; y < h; y += 3) pixels[at(x, y)] = GridPixel;
  }
  for (const place of yAt) {
    const y = Math.round(place * ratio) - y0;
    if (y >= 0 && y < h) for (let x = 0; x < w; x += 3) pixels[at(x, y)] = GridPixel;
  }
  for (let i = 0; i < chart.previousXs.length; ++i) {
    writeMarker(chart, image, ratio, area, chart.previousXs[i], chart.previousYs[i], chart.previousPixel);
  }
  for (let i = 0; i < chart.xs.length; ++i) writeMarker(chart, image, ratio, area, chart.xs[i], chart.ys[i], chart.markerPixel);
  ctx.putImageData(image, 0, 0, x0, y0, w, h);
}

// The device pixels [left, top, right, bottom) that CSS box (left, top) to
// (right, bottom) touches at `ratio`.
const deviceBox = (ratio, left, top, right, bottom) =>
  [Math.floor(left * ratio), Math.floor(top * ratio), Math.ceil(right * ratio), Math.ceil(bottom * ratio)];

// The mark over the points, within the plot area: a circle 9 px across,
// black inside when filled and white when not, its label above it. Returns
// the device pixels it covers.
function paintMark(chart, ctx, ratio) {
  const { plot, mark } = chart;
  const c = chart.markCentre();
  ctx.save();
  ctx.beginPath();
  ctx.rect(plot.left, plot.top, plot.width + 1, plot.height + 1);
  ctx.clip();
  ctx.beginPath();
  ctx.arc(c.x, c.y, Look.markRadius, 0, 2 * Math.PI);
  ctx.fillStyle = mark.filled ? '#000' : '#fff';
  ctx.fill();
  ctx.lineWidth = Look.markPen;
  ctx.strokeStyle = '#000';
  ctx.stroke();
  ctx.font = chart.tickFont;
  ctx.fillStyle = '#000';
  ctx.textAlign = 'center';
  ctx.textBaseline = 'bottom';
  ctx.fillText(mark.label, c.x, c.y - Look.markLabelGap);
  const half = ctx.measureText(mark.label).width / 2 + 2;
  ctx.restore();
  return deviceBox(ratio, Math.min(c.x - half, c.x - 6), c.y - 24, Math.max(c.x + half, c.x + 6), c.y + 6);
}

// The legend over the points and the frame. Returns the device pixels it covers.
function paintPreviousLegend(chart, ctx, ratio) {
  const { left, top, width, height } = chart.previousLegendBox(ctx);
  const marker = Look.legendMarker;
  ctx.fillStyle = '#fff';
  ctx.fillRect(left, top, width, height);
  ctx.lineWidth = 1;
  ctx.strokeStyle = '#000';
  ctx.strokeRect(left + 0.5, top + 0.5, width, height);
  ctx.fillStyle = chart.table.previousRunColour;
  ctx.fillRect(left + marker.left, top + marker.top, marker.size, marker.size);
  ctx.fillStyle = '#000';
  ctx.textAlign = 'left';
  ctx.textBaseline = 'middle';
  ctx.fillText(chart.previousLegend, left + Look.legendTextLeft, top + Look.legendTextMiddle);
  return deviceBox(ratio, left, top, left + width + 1, top + height + 1);
}

// The whole picture of `chart` onto `ctx`, whose transform maps CSS pixels
// to device pixels at `ratio`; `image`, of the canvas' size, takes the plot
// area. Returns the device pixels that the legend and the mark cover.
export function paintChart(chart, ctx, image, ratio, laidOut) {
  const { xLabels, yLabels } = laidOut;
  const { xAt, yAt } = chart.tickPlaces(laidOut);
  const { left, top, width, height } = chart.plot;
  const bottom = top + height;
  const overlays = [];
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, chart.width, chart.height);
  paintPlotArea(chart, ctx, image, ratio, { xAt, yAt });
  if (chart.mark) overlays.push(paintMark(chart, ctx, ratio));
  ctx.fillStyle = '#000';
  ctx.font = Look.titleFont;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'top';
  ctx.fillText(chart.row.title, chart.width / 2, Look.titleTop);

  ctx.font = chart.tickFont;
  ctx.lineWidth = 1;
  ctx.strokeStyle = '#000';
  ctx.beginPath();
  ctx.rect(left + 0.5, top + 0.5, width, height);
  for (const x of xAt) ctx.moveTo(x + 0.5, bottom), ctx.lineTo(x + 0.5, bottom + Look.xTickLength);
  for (const y of yAt) ctx.moveTo(left - Look.yTickLength, y + 0.5), ctx.lineTo(left, y + 0.5);
  ctx.stroke();
  ctx.textBaseline = 'top';
  xAt.forEach((x, i) => ctx.fillText(xLabels[i], x, bottom + Look.labelGap));
  ctx.textAlign = 'right';
  ctx.textBaseline = 'middle';
  yAt.forEach((y, i) => ctx.fillText(yLabels[i], left - Look.labelGap, y));
  if (chart.previousLegendShown) overlays.push(paintPreviousLegend(chart, ctx, ratio));
  return overlays;
}

// The chart on its canvas at `ratio` device pixels per CSS pixel, with the
// zoom rectangle being dragged; its state in the canvas' data attributes.
// `added` (x, y pairs): points added since the last drawing; while the
// ranges and the plot area stay, only their markers are written onto the
// picture, the same pixels a whole painting gives them (unless one falls
// under the legend or the mark). A step moves the ranges of the two charts
// over time, seldom the others': this saves a third of a "Krokuj" (15.1
// against 10.1 ms, interleaved A/B under 4x CPU slow-down).
export function drawChart(chart, ratio, added) {
  const { canvas } = chart;
  const width = Math.round(chart.width * ratio);
  const height = Math.round(chart.height * ratio);
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  // The picture kept per chart: with a new one at each painting, whose
  // first writing is slow, a "Krokuj" took 2.7 times as long (A/B, 4x slow-down).
  if (chart.image?.width !== width || chart.image?.height !== height) chart.image = blankPicture(width, height);
  const ctx = canvas.getContext('2d');
  ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  const laidOut = chart.layout(ctx);
  const painted = [ratio, ...chart.view.x, ...chart.view.y, chart.plot.left, chart.plot.width].join(' ');
  let whole = !added || painted !== chart.painted;
  if (!whole) {
    const area = plotArea(chart, ratio);
    const covered = (box) => chart.overlays.some((o) => box[0] < o[2] && o[0] < box[2] && box[1] < o[3] && o[1] < box[3]);
    for (let i = 0; i < added.length && !whole; i += 2) {
      const box = writeMarker(chart, chart.image, ratio, area, added[i], added[i + 1], chart.markerPixel);
      if (box && covered(box)) whole = true;
      else if (box) ctx.putImageData(chart.image, 0, 0, box[0], box[1], box[2] - box[0], box[3] - box[1]);
    }
  }
  if (whole) {
    chart.overlays = chart.paint(ctx, chart.image, ratio, laidOut) ?? [];
    chart.painted = painted;
    ++chart.wholePaints;
  }
  const rect = chart.dragRect;
  if (rect && (rect.width || rect.height)) {
    ctx.setLineDash([3, 3]);
    ctx.strokeRect(rect.x + 0.5, rect.y + 0.5, rect.width, rect.height);
    ctx.setLineDash([]);
    chart.painted = null;  // the rectangle is on the picture
  }
  // For tests and users' scripts: what the chart shows.
  Object.assign(canvas.dataset, {
    points: chart.xs.length, auto: chart.auto, xRange: chart.view.x.join(' '), yRange: chart.view.y.join(' '),
    plot: `${chart.plot.left} ${chart.plot.top} ${chart.plot.width} ${chart.plot.height}`,
    wholePaints: chart.wholePaints, previousPoints: chart.previousXs.length,
    previousLegend: chart.previousLegendShown ? chart.previousLegend : '',
    mark: chart.mark ? `${chart.mark.x} ${chart.mark.y} ${chart.mark.filled ? 'filled' : 'hollow'}` : '',
  });
}
