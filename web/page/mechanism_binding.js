// The page's side of web/bindings/scene_api.cpp, the mechanism panel's
// module: the track into it (the main run's states from the core, or a
// settled motion), the playhead, and per frame the picture of the state
// shown as the module's compact list of shapes, which mechanism_paint.js
// walks. The geometry, colours, texts and the rules of playing are the module's.
import OscilatorScene from './scene.js';
import { cStringAt, outputText } from './module_texts.js';

const encoder = new TextEncoder();

// The last run's column length, parameters and states, as doubles, from the
// core (`core`, core_binding.js; LastRunStates in web/bindings/core_api.cpp),
// read here so that the page's start does not carry it.
export function lastRunStates(core) {
  const at = core.module._LastRunStates();
  const { buffer } = core.module.HEAPU8;
  const length = new DataView(buffer).getFloat64(at, true);
  return new Float64Array(buffer.slice(at, at + 8 * (10 + 3 * length)));
}

export class SceneModule {
  static async load() { return new SceneModule(await OscilatorScene()); }

  constructor(module) {
    this.module = module;
    // The picture's size, colours and shape kinds, the speeds, the texts (SceneTables).
    this.tables = JSON.parse(this.cString(module._SceneTables()));
  }

  cString(address) { return cStringAt(this.module, address); }

  output(length) { return outputText(this.module, length); }

  // Doubles and length-prefixed texts into the input area, one after the other.
  putParts(parts) {
    const encoded = parts.map((part) => (typeof part === 'string' ? encoder.encode(part) : part));
    const size = encoded.reduce((sum, part) => sum + (part instanceof Float64Array ? 8 * part.length : 4 + part.length), 0);
    const at = this.module._InputArea(size);
    const bytes = this.module.HEAPU8;
    const view = new DataView(bytes.buffer);
    let p = at;
    for (const part of encoded) {
      if (part instanceof Float64Array) {
        bytes.set(new Uint8Array(part.buffer, part.byteOffset, 8 * part.length), p);
        p += 8 * part.length;
      } else {
        view.setUint32(p, part.length, true);
        bytes.set(part, p + 4);
        p += 4 + part.length;
      }
    }
  }

  // The main run as the charts show it: `states`, the core's LastRunStates,
  // of which the states 0 ... `lastIndex` play. Returns how many.
  playMainRun(states, lastIndex) {
    this.putParts([states]);
    return this.module._PlayMainRun(lastIndex);
  }

  // The settled motion of the analysis panel (sweep_binding.js's settledMotion).
  // Returns how many states play.
  playSettledMotion(motion) {
    const p = motion.params;
    this.putParts([
      // As TModelParams orders them: steps (none), h, v0, m, k, a, b, c, k/m (the module's to set).
      Float64Array.of(0, p.stepSize, p.transportVelocity, p.mass, p.springConstant, p.coefA, p.coefB, p.coefC, 0),
      Float64Array.from(motion.t), Float64Array.from(motion.x), Float64Array.from(motion.v),
    ]);
    return this.module._PlaySettledMotion(motion.t.length, motion.periodic ? 1 : 0);
  }

  // "Ustálený pohyb pri v₀ = 10 m/s"
  settledSource(speed) { return this.output(this.module._SettledSourceText(speed)); }

  // Real time passes; returns the index of the state shown.
  advance(seconds, speed, loop) { return this.module._AdvanceBy(seconds, speed, loop ? 1 : 0); }

  get playing() { return this.module._IsPlaying() !== 0; }

  // Returns whether it plays now.
  setPlaying(playing, loop) { return this.module._SetPlaying(playing ? 1 : 0, loop ? 1 : 0) !== 0; }

  // The slider and the arrows; each returns the index of the state shown.
  showStep(index) { return this.module._ShowStep(index); }
  stepBy(steps) { return this.module._StepBy(steps); }

  // The picture of state `index`: { numbers, texts } as scene_api.cpp lays
  // them out; `numbers` is a view of the module's memory, valid until its next call.
  scene(index) {
    const at = this.module._SceneShapes(index);
    const heap = new Float64Array(this.module.HEAPU8.buffer);
    const count = heap[at / 8];
    let end = at / 8 + 2;
    for (let s = 0; s < count; ++s) end += 8 + 2 * heap[end + 7];
    const numbers = heap.subarray(at / 8, end);
    const textLength = numbers[1];
    return { numbers, texts: textLength ? this.output(textLength).split('\n') : [] };
  }

  // Where the four charts ring state `index` of a main run: x, y per chart in
  // slot order; null for another track.
  ringPoints(index) {
    const at = this.module._RingPoints(index);
    return at ? new Float64Array(this.module.HEAPU8.buffer.slice(at, at + 64)) : null;
  }

  // The animation's frames at `speed`: the index of the state each shows.
  animationFrames(speed) {
    const count = this.module._AnimationFrameCount(speed);
    const at = this.module._FrameStates();
    return new Int32Array(this.module.HEAPU8.buffer.slice(at, at + 4 * count));
  }

  // The palette indexes (tables.palette's order) of `rgba`, a frame's
  // ImageData bytes: a view of the module's memory, valid until its next call.
  paletteIndexes(rgba) {
    const count = rgba.length / 4;
    const at = this.module._FramePixels(count);
    this.module.HEAPU8.set(rgba, at);
    const indexes = this.module._IndexFrame();
    return this.module.HEAPU8.subarray(indexes, indexes + count);
  }

  // The animation's file rules, as the window's (frontend/chart_files.h),
  // as chart_saves.js's save box takes them.
  get fileRules() {
    return {
      formats: this.tables.formats, proposed: (stamp) => this.proposedName(stamp),
      named: (name) => this.namedFormat(name), chosen: (name, filter) => this.chosenFile(name, filter),
    };
  }

  proposedName(stamp) {
    this.putParts([stamp]);
    return this.output(this.module._ProposedAnimationName());
  }

  // { name, format (its index) }
  chosenFile(name, filter) {
    this.putParts([name, filter]);
    const format = this.module._ChosenAnimationName();
    return { name: this.cString(this.module._OutputText()), format };
  }

  namedFormat(name) {
    this.putParts([name]);
    return this.module._NamedAnimationFormat();
  }
}

// The shapes of a picture as plain arrays, for tests and scripts that read
// it: [kind, part, stroke, fill (-1: none), width, align, font pixels,
// [x0, y0, x1, y1, ...], text], the numbers as scene/scene_shapes.h has them.
export function shapeRecords({ numbers, texts }, tables) {
  const records = [];
  let at = 2;
  let text = 0;
  for (let s = 0; s < numbers[0]; ++s) {
    const head = [...numbers.subarray(at, at + 7)];
    const count = numbers[at + 7];
    const points = [...numbers.subarray(at + 8, at + 8 + 2 * count)];
    records.push([...head, points, head[0] === tables.kinds.Text ? texts[text++] : '']);
    at += 8 + 2 * count;
  }
  return records;
}
