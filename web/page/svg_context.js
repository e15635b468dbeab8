// SVG documents of the charts and the analysis diagram, written as text by
// one context: elements written one to a line, and over them the part of a
// canvas's 2D context that the diagram paints with, so that its SVG is its
// canvas painting written down as SVG elements. Texts are measured on a real
// canvas, so a layout made with this context is the canvas's.
const escaped = (text) => String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
const n = (v) => Math.round(v * 100) / 100;  // a coordinate to a hundredth of a pixel
const Anchors = { left: 'start', start: 'start', center: 'middle', right: 'end', end: 'end' };
const Baselines = { top: 'hanging', hanging: 'hanging', middle: 'central', alphabetic: 'auto', bottom: 'text-after-edge' };

// `<name` and its attributes in the order given; null ones are left out.
function opening(name, attributes) {
  let text = `<${name}`;
  for (const [key, value] of Object.entries(attributes)) if (value !== null) text += ` ${key}="${escaped(value)}"`;
  return text;
}

// An element, empty or holding `content` as text.
export function svgElement(name, attributes, content = null) {
  const text = opening(name, attributes);
  return content === null ? `${text}/>` : `${text}>${escaped(content)}</${name}>`;
}

// An element holding the elements `children` (markup).
export const svgParent = (name, attributes, children) => `${opening(name, attributes)}>${children.join('')}</${name}>`;

export class SvgContext {
  constructor() {
    this.measurer = document.createElement('canvas').getContext('2d');
    Object.assign(this, {
      fillStyle: '#000', strokeStyle: '#000', lineWidth: 1, font: this.measurer.font, textAlign: 'start', textBaseline: 'alphabetic',
    });
    this.dash = [];
    this.transform = '';  // SVG transform of what follows
    this.clipId = null;
    this.clips = [];
    this.saved = [];
    this.path = '';
    this.lines = [];
  }

  // The document: the clip paths first, then the lines in the order written.
  document(width, height) {
    return [
      `${opening('svg', { xmlns: 'http://www.w3.org/2000/svg', width, height, viewBox: `0 0 ${width} ${height}` })}>`,
      ...this.clips, ...this.lines, '</svg>', '',
    ].join('\n');
  }

  // A line of markup as it is ('' for an empty line).
  line(markup) { this.lines.push(markup); }

  // An element on a line of its own, under the transform and clip path set.
  element(name, attributes, content = null) {
    this.line(svgElement(name, {
      ...attributes, transform: this.transform ? this.transform.trim() : null, 'clip-path': this.clipId && `url(#${this.clipId})`,
    }, content));
  }

  // A group's start and end tags, each on a line of its own.
  open(name, attributes) { this.line(`${opening(name, attributes)}>`); }
  close(name) { this.line(`</${name}>`); }

  save() {
    const { fillStyle, strokeStyle, lineWidth, font, textAlign, textBaseline, dash, transform, clipId } = this;
    this.saved.push({ fillStyle, strokeStyle, lineWidth, font, textAlign, textBaseline, dash, transform, clipId });
  }

  restore() { Object.assign(this, this.saved.pop()); }
  translate(x, y) { this.transform += ` translate(${x} ${y})`; }
  rotate(angle) { this.transform += ` rotate(${(angle * 180) / Math.PI})`; }
  setLineDash(dash) { this.dash = [...dash]; }
  measureText(text) {
    this.measurer.font = this.font;
    return this.measurer.measureText(text);
  }

  beginPath() { this.path = ''; }
  moveTo(x, y) { this.path += `M${n(x)} ${n(y)}`; }
  lineTo(x, y) { this.path += `L${n(x)} ${n(y)}`; }
  rect(x, y, width, height) { this.path += `M${n(x)} ${n(y)}h${n(width)}v${n(height)}h${n(-width)}z`; }
  // Whole circles are all the diagram draws.
  arc(x, y, r) { this.path += `M${n(x + r)} ${n(y)}A${r} ${r} 0 1 0 ${n(x - r)} ${n(y)}A${r} ${r} 0 1 0 ${n(x + r)} ${n(y)}z`; }

  clip() {
    this.clipId = `clip${this.clips.length}`;
    this.clips.push(`<clipPath id="${this.clipId}"><path d="${this.path}"/></clipPath>`);
  }

  fill() { if (this.path) this.element('path', { d: this.path, fill: this.fillStyle }); }
  stroke() {
    if (!this.path) return;
    this.element('path', {
      d: this.path, fill: 'none', stroke: this.strokeStyle, 'stroke-width': this.lineWidth,
      'stroke-dasharray': this.dash.length ? this.dash.join(' ') : null,
    });
  }

  fillRect(x, y, width, height) { this.element('rect', { x, y, width, height, fill: this.fillStyle }); }
  fillText(text, x, y) {
    this.element('text', {
      x: n(x), y: n(y), 'text-anchor': Anchors[this.textAlign], 'dominant-baseline': Baselines[this.textBaseline],
      style: `font: ${this.font}`, fill: this.fillStyle,
    }, text);
  }
}
