// While the mechanism plays the main run, a ring on each of the four charts
// round the point of the state shown. A ring is an element of its own laid
// over its chart's plot area, which lets every pointer event through: the
// charts' pictures, "Ulož"'s bitmaps, their PNG, SVG and CSV never contain
// it. The rings exist once the mechanism panel has first opened.
//
// A ring is a round border moved by a transform, within a box that clips it
// to the plot area: each frame moves it without painting anything anew. As
// four canvases over the charts, each drawn anew, a frame's work under 4x
// CPU slow-down was about three times the mechanism's own (their pictures
// handed to the compositor at each frame).

const Radius = 7;  // CSS pixels, of the pen's middle, as the window's ring
const Pen = 2;
const Outer = Radius + Pen / 2;

export class ChartRings {
  // `charts`: the page's four charts; `colour`: '#rrggbb'.
  constructor(charts, colour) {
    this.points = null;  // x, y per chart in slot order, in the charts' values
    this.rings = charts.map((chart, i) => {
      const box = document.createElement('div');
      box.id = `${chart.canvas.id}Ring`;
      box.className = 'ring';
      box.hidden = true;
      box.setAttribute('aria-hidden', 'true');
      const ring = document.createElement('div');
      Object.assign(box.style, { overflow: 'hidden', pointerEvents: 'none' });
      Object.assign(ring.style, {
        position: 'absolute', left: '0', top: '0', width: `${2 * Outer}px`, height: `${2 * Outer}px`,
        boxSizing: 'border-box', border: `${Pen}px solid ${colour}`, borderRadius: '50%', willChange: 'transform',
      });
      box.append(ring);
      chart.canvas.after(box);
      // The chart's axes move with zoom and pan: its ring follows each drawing.
      chart.afterDraw = () => this.place(i);
      return { chart, box, ring, plot: '' };
    });
  }

  // Rings round `points` (RingPoints of the scene module), or none for null.
  show(points) {
    this.points = points;
    for (let i = 0; i < this.rings.length; ++i) this.place(i);
  }

  hide() { this.show(null); }

  // Ring `i` at its point (on the marker's centre), within its chart's plot area.
  place(i) {
    const { chart, box, ring } = this.rings[i];
    box.hidden = !this.points;
    if (!this.points) return;
    const { left, top, width, height } = chart.plot;
    const plot = `${left} ${top} ${width} ${height}`;
    if (plot !== this.rings[i].plot) {
      this.rings[i].plot = plot;
      Object.assign(box.style, {
        left: `${parseFloat(chart.canvas.style.left) + left}px`, top: `${parseFloat(chart.canvas.style.top) + top}px`,
        width: `${width + 1}px`, height: `${height + 1}px`,
      });
    }
    const [x, y] = [this.points[2 * i], this.points[2 * i + 1]];
    const cx = Math.max(-100, Math.min(width + 100, Math.round(chart.px(x)) + 0.5 - left));
    const cy = Math.max(-100, Math.min(height + 100, Math.round(chart.py(y)) + 0.5 - top));
    ring.style.transform = `translate(${cx - Outer}px, ${cy - Outer}px)`;
    box.dataset.at = `${x} ${y}`;
  }
}
