// The mechanism's picture on a canvas: the shapes of one state, as the
// scene module lays them out (mechanism_binding.js), painted as the window's
// painter (ui/scene_painter.cpp) paints them: lines, polylines, filled
// rectangles with an outline, arrows with a filled head, texts. Nothing is
// derived here; the shapes say where and in which colour.

const hex = (rgb) => `#${rgb.toString(16).padStart(6, '0')}`;
const colours = new Map();  // 0xRRGGBB to '#rrggbb', a few colours over and over
const colourOf = (rgb) => colours.get(rgb) ?? colours.set(rgb, hex(rgb)).get(rgb);

// The window's font for the picture's texts, with the stand-ins of its widths.
const FontFamily = 'Arial, "Liberation Sans", Arimo, Helvetica, sans-serif';

function pathThrough(ctx, numbers, at, count) {
  ctx.beginPath();
  ctx.moveTo(numbers[at], numbers[at + 1]);
  for (let i = 1; i < count; ++i) ctx.lineTo(numbers[at + 2 * i], numbers[at + 2 * i + 1]);
}

// From the tail (x0, y0) to the head (x1, y1): the shaft to the head's base,
// then the head filled; nothing where the force is too small to point with.
function paintArrow(ctx, tables, colour, width, x0, y0, x1, y1) {
  const length = Math.hypot(x1 - x0, y1 - y0);
  if (length < 1) return;
  const headLength = Math.min(tables.arrowHeadLength, length);
  const ax = (x1 - x0) / length;
  const ay = (y1 - y0) / length;
  const bx = x1 - ax * headLength;
  const by = y1 - ay * headLength;
  const half = tables.arrowHeadHalfWidth;
  ctx.strokeStyle = colour;
  ctx.lineWidth = width;
  ctx.beginPath();
  ctx.moveTo(x0, y0);
  ctx.lineTo(bx, by);
  ctx.stroke();
  ctx.fillStyle = colour;
  ctx.beginPath();
  ctx.moveTo(x1, y1);
  ctx.lineTo(bx - ay * half, by + ax * half);
  ctx.lineTo(bx + ay * half, by - ax * half);
  ctx.closePath();
  ctx.fill();
}

// The picture `scene` ({ numbers, texts }) onto `ctx`, whose transform maps
// the picture's pixels to the canvas'.
export function paintScene(ctx, scene, tables) {
  const { numbers, texts } = scene;
  const { kinds, aligns } = tables;
  ctx.fillStyle = tables.background;
  ctx.fillRect(0, 0, tables.width, tables.height);
  ctx.lineCap = 'butt';
  ctx.lineJoin = 'miter';
  ctx.textBaseline = 'alphabetic';
  let at = 2;
  let text = 0;
  let font = '';
  for (let s = 0; s < numbers[0]; ++s) {
    const kind = numbers[at];
    const colour = colourOf(numbers[at + 2]);
    const fill = numbers[at + 3];
    const width = numbers[at + 4];
    const count = numbers[at + 7];
    const p = at + 8;
    at = p + 2 * count;
    if (kind === kinds.Line || kind === kinds.Polyline) {
      ctx.strokeStyle = colour;
      ctx.lineWidth = width;
      pathThrough(ctx, numbers, p, count);
      ctx.stroke();
    } else if (kind === kinds.Rectangle) {
      const [x, y, w, h] = [numbers[p], numbers[p + 1], numbers[p + 2] - numbers[p], numbers[p + 3] - numbers[p + 1]];
      if (fill >= 0) {
        ctx.fillStyle = colourOf(fill);
        ctx.fillRect(x, y, w, h);
      }
      ctx.strokeStyle = colour;
      ctx.lineWidth = width;
      ctx.strokeRect(x, y, w, h);
    } else if (kind === kinds.Arrow) {
      paintArrow(ctx, tables, colour, width, numbers[p], numbers[p + 1], numbers[p + 2], numbers[p + 3]);
    } else if (kind === kinds.Text) {
      const align = numbers[p - 3];
      const size = `${numbers[p - 2]}px ${FontFamily}`;
      if (size !== font) ctx.font = font = size;  // set once for the picture's texts, all of one size
      ctx.textAlign = align === aligns.Centre ? 'center' : align === aligns.Right ? 'right' : 'left';
      ctx.fillStyle = colour;
      ctx.fillText(texts[text++], numbers[p], numbers[p + 1]);
    }
  }
}

// A canvas of the picture's size at `ratio` device pixels per picture pixel,
// the picture painted on it (the frame copied, and each frame of the GIF).
export function sceneCanvas(scene, tables, ratio = 1, canvas = document.createElement('canvas')) {
  const width = Math.round(tables.width * ratio);
  const height = Math.round(tables.height * ratio);
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
  const ctx = canvas.getContext('2d', { willReadFrequently: ratio === 1 });
  ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  paintScene(ctx, scene, tables);
  return canvas;
}
