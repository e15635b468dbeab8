// A chart as an SVG document of its size and layout, written through the SVG
// context (svg_context.js) with the layout, tick places, mark and legend box
// its painting uses: the plot area's grid and markers as paths (one of 5 x 5
// squares per series), the texts as text.
import { Look } from './chart_paint.js';
import { SvgContext, svgElement, svgParent } from './svg_context.js';

const text = (x, y, anchor, baseline, content) =>
  svgElement('text', { x, y, 'text-anchor': anchor, 'dominant-baseline': baseline }, content);

// One path of squares for the markers of points `xs`, `ys` within the plot area; '' when none is.
function squares(chart, xs, ys, colour) {
  const half = chart.table.markerHalfSize;
  const { left, top, width, height } = chart.plot;
  let d = '';
  for (let i = 0; i < xs.length; ++i) {
    const cx = Math.round(chart.px(xs[i]));
    const cy = Math.round(chart.py(ys[i]));
    if (cx + half < left || cx - half > left + width || cy + half < top || cy - half > top + height) continue;
    d += `M${cx - half} ${cy - half}h${2 * half + 1}v${2 * half + 1}h${-2 * half - 1}z`;
  }
  return d ? svgElement('path', { fill: colour, d }) : '';
}

export function chartSvg(chart) {
  const ctx = new SvgContext();
  const laidOut = chart.layout(ctx);
  const { xAt, yAt } = chart.tickPlaces(laidOut);
  const { left, top, width, height } = chart.plot;
  const right = left + width;
  const bottom = top + height;
  const tickText = { 'font-family': chart.tickFamily, 'font-size': Look.tickSize };
  ctx.element('rect', { width: chart.width, height: chart.height, fill: '#fff' });
  ctx.line(svgParent('clipPath', { id: 'plot' }, [svgElement('rect', { x: left, y: top, width: width + 1, height: height + 1 })]));
  ctx.open('g', { 'clip-path': 'url(#plot)', 'shape-rendering': 'crispEdges' });
  ctx.element('path', {
    stroke: Look.gridColour, 'stroke-dasharray': '1 2',
    d: xAt.map((x) => `M${x + 0.5} ${top}V${bottom + 1}`).join('') + yAt.map((y) => `M${left} ${y + 0.5}H${right + 1}`).join(''),
  });
  ctx.line(squares(chart, chart.previousXs, chart.previousYs, chart.table.previousRunColour));
  ctx.line(squares(chart, chart.xs, chart.ys, chart.row.markerColour));
  if (chart.mark) {
    const c = chart.markCentre();
    ctx.element('circle', {
      cx: c.x, cy: c.y, r: Look.markRadius, fill: chart.mark.filled ? '#000' : '#fff', stroke: '#000', 'stroke-width': Look.markPen,
      'shape-rendering': 'auto',
    });
    ctx.line(svgParent('g', tickText, [text(c.x, c.y - Look.markLabelGap, 'middle', 'text-after-edge', chart.mark.label)]));
  }
  ctx.close('g');
  ctx.element('path', {
    stroke: '#000', fill: 'none', 'shape-rendering': 'crispEdges',
    d: `M${left + 0.5} ${top + 0.5}h${width}v${height}h${-width}z` +
      xAt.map((x) => `M${x + 0.5} ${bottom}v${Look.xTickLength}`).join('') +
      yAt.map((y) => `M${left - Look.yTickLength} ${y + 0.5}h${Look.yTickLength}`).join(''),
  });
  ctx.line(svgParent('g', { 'font-family': Look.titleFamily, 'font-size': Look.titleSize, 'font-weight': Look.titleWeight },
    [text(chart.width / 2, Look.titleTop, 'middle', 'hanging', chart.row.title)]));
  ctx.open('g', tickText);
  xAt.forEach((x, i) => ctx.line(text(x, bottom + Look.labelGap, 'middle', 'hanging', laidOut.xLabels[i])));
  yAt.forEach((y, i) => ctx.line(text(left - Look.labelGap, y, 'end', 'central', laidOut.yLabels[i])));
  if (chart.previousLegendShown) {
    const box = chart.previousLegendBox(ctx);
    const marker = Look.legendMarker;
    ctx.element('rect', {
      x: box.left + 0.5, y: box.top + 0.5, width: box.width, height: box.height, fill: '#fff', stroke: '#000', 'shape-rendering': 'crispEdges',
    });
    ctx.element('rect', { x: box.left + marker.left, y: box.top + marker.top, width: marker.size, height: marker.size, fill: chart.table.previousRunColour });
    ctx.line(text(box.left + Look.legendTextLeft, box.top + Look.legendTextMiddle, 'start', 'central', chart.previousLegend));
  }
  ctx.close('g');
  return ctx.document(chart.width, chart.height);
}
