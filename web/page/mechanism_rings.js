// While the mechanism plays the main run, a ring on each of the four charts
// round the point of the state shown. A ring is drawn on a canvas of its
// own laid over its chart, which lets every pointer event through: the
// charts' pictures, "Ulož"'s bitmaps, their PNG, SVG and CSV never contain
// it. The rings' canvases exist once the mechanism panel has first opened.
import { Chart } from './chart.js';

const Radius = 7;  // CSS pixels, as the window's ring
const Pen = 2;

export class ChartRings {
  // `charts`: the page's four charts; `colour`: '#rrggbb'.
  constructor(charts, colour) {
    this.colour = colour;
    this.points = null;  // x, y per chart in slot order, in the charts' values
    this.rings = charts.map((chart, i) => {
      const canvas = document.createElement('canvas');
      canvas.id = `${chart.canvas.id}Ring`;
      canvas.className = 'ring';
      canvas.hidden = true;
      canvas.setAttribute('aria-hidden', 'true');
      const { left, top, width, height } = chart.canvas.style;
      Object.assign(canvas.style, { left, top, width, height, pointerEvents: 'none' });
      chart.canvas.after(canvas);
      // The chart's axes move with zoom and pan: its ring follows each drawing.
      chart.afterDraw = () => this.draw(i);
      return { chart, canvas, drawn: null };
    });
  }

  // Rings round `points` (RingPoints of the scene module), or none for null.
  show(points) {
    this.points = points;
    for (let i = 0; i < this.rings.length; ++i) this.draw(i);
  }

  hide() { this.show(null); }

  // Ring `i` at its point, within its chart's plot area, sharp at the
  // device pixel ratio and the page's scale, as the chart.
  draw(i) {
    const ring = this.rings[i];
    const { chart, canvas } = ring;
    canvas.hidden = !this.points;
    if (!this.points) return;
    const ratio = (window.devicePixelRatio || 1) * Chart.pageScale;
    const width = Math.round(chart.width * ratio);
    const height = Math.round(chart.height * ratio);
    const ctx = canvas.getContext('2d');
    if (canvas.width !== width || canvas.height !== height) {
      Object.assign(canvas, { width, height });
      ring.drawn = null;
    }
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    // Only the box of the ring drawn before is cleared: a frame asks this of four charts.
    if (ring.drawn) ctx.clearRect(ring.drawn.x - Radius - Pen, ring.drawn.y - Radius - Pen, 2 * (Radius + Pen), 2 * (Radius + Pen));
    const x = Math.round(chart.px(this.points[2 * i])) + 0.5;  // on the marker's centre
    const y = Math.round(chart.py(this.points[2 * i + 1])) + 0.5;
    const { left, top, width: w, height: h } = chart.plot;
    ring.drawn = { x, y };
    canvas.dataset.at = `${this.points[2 * i]} ${this.points[2 * i + 1]}`;
    if (!(x > left - Radius - Pen && x < left + w + Radius + Pen && y > top - Radius - Pen && y < top + h + Radius + Pen)) return;
    ctx.save();
    ctx.beginPath();
    ctx.rect(left, top, w + 1, h + 1);
    ctx.clip();
    ctx.beginPath();
    ctx.arc(x, y, Radius, 0, 2 * Math.PI);
    ctx.lineWidth = Pen;
    ctx.strokeStyle = this.colour;
    ctx.stroke();
    ctx.restore();
  }
}
