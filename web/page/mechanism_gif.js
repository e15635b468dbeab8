// The animated GIF of what the mechanism plays ("Uložiť animáciu…"): the
// states AnimationFrames names (25 a second of model time at the chosen
// speed), each painted at the picture's size (640 x 270, at most 640 wide),
// its smoothed edges mapped to the nearest of the picture's own colours (the
// scene module's IndexPixels), encoded by npm's gifenc (a file of the page,
// loaded when first asked for), looping forever. The bytes are made whole
// before anything is downloaded.
import { sceneCanvas } from './mechanism_paint.js';

const rgbOf = (colour) => {
  const value = parseInt(colour.slice(1), 16);
  return [value >> 16, (value >> 8) & 0xff, value & 0xff];
};

// The GIF's bytes of the track the scene module holds, at `speed`.
export async function mechanismGif(scene, speed) {
  const { GIFEncoder } = await import('./gifenc.js');
  const { tables } = scene;
  const frames = scene.animationFrames(speed);
  const palette = tables.palette.map(rgbOf);
  const delay = 1000 / tables.framesPerSecond;
  // Codes as wide as the palette needs (4 bits for its 11 colours), not 8.
  const colorDepth = Math.max(2, Math.ceil(Math.log2(palette.length)));
  const gif = GIFEncoder();
  // Read back faster than a page's canvas: 595 against 804 ms for 250 frames.
  const canvas = new OffscreenCanvas(tables.width, tables.height);
  for (let k = 0; k < frames.length; ++k) {
    const ctx = sceneCanvas(scene.scene(frames[k]), tables, 1, canvas).getContext('2d', { willReadFrequently: true });
    const { data, width, height } = ctx.getImageData(0, 0, canvas.width, canvas.height);
    gif.writeFrame(scene.paletteIndexes(data), width, height, { palette: k === 0 ? palette : undefined, delay, repeat: 0, colorDepth });
  }
  gif.finish();
  return gif.bytes();
}
