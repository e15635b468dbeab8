// The page's side of web/core_api.cpp: texts into the core's input area,
// the result record of a click out of its memory, and the tables the page is
// built from. Everything the program computes comes from the core.
import OscilatorCore from './core.js';
import { putUtf16 } from './utf16_input.js';

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Where this page reads each member of the core's result record (TClickResult
// in web/core_api.cpp), in bytes, for `slots` charts: pointers are 32-bit in
// WebAssembly. The core reports its own layout at start; a core built from
// other sources than this page is refused, not misread.
const resultLayout = (slots) => ({
  size: 24 + 12 * slots,
  Outcome: 0,
  Message: 4,
  MessageLength: 8,
  LogCleared: 12,
  LogText: 16,
  LogTextLength: 20,
  SeriesCleared: 24,
  PointCount: 24 + 4 * slots,
  Points: 24 + 8 * slots,
});

export class CoreMismatch extends Error {}

export class Core {
  // Loads the core; rejects with a CoreMismatch when its record differs from
  // what this page reads.
  static async load() {
    const core = new Core(await OscilatorCore());
    const reported = core.startUp.resultLayout;
    const expected = core.resultLayout;
    const differing = Object.keys({ ...expected, ...reported }).filter((key) => reported[key] !== expected[key]);
    if (differing.length) {
      throw new CoreMismatch('Jadro programu (core.wasm) nepatrí k tejto stránke: jeho záznam výsledku má iné ' +
        `rozloženie (${differing.join(', ')}). Nahrajte na server všetky súbory stránky z jedného zostavenia.`);
    }
    return core;
  }

  constructor(module) {
    this.module = module;
    // { fields, charts, controls, resultLayout } (StartUp in web/bindings/core_api.cpp).
    this.startUp = JSON.parse(this.cString(module._StartUp()));
    this.resultLayout = resultLayout(this.charts.charts.length);
  }

  get fields() { return this.startUp.fields; }
  get charts() { return this.startUp.charts; }
  get controls() { return this.startUp.controls; }

  cString(address) {
    const bytes = this.module.HEAPU8;
    const end = bytes.indexOf(0, address);
    return decoder.decode(bytes.subarray(address, end));
  }

  // Length-prefixed UTF-8 texts into the input area.
  putTexts(texts) {
    const parts = texts.map((text) => encoder.encode(text));
    const at = this.module._InputArea(parts.reduce((size, part) => size + 4 + part.length, 0));
    const bytes = this.module.HEAPU8;
    const view = new DataView(bytes.buffer);
    let p = at;
    for (const part of parts) {
      view.setUint32(p, part.length, true);
      bytes.set(part, p + 4);
      p += 4 + part.length;
    }
  }

  // What one click did: outcome 0 done, 1 the range message, 2 the error
  // box; the box's text; the log's bytes (UTF-8, or the file's bytes for a
  // save) and whether it was emptied first; per chart slot whether its series
  // was emptied and the points added, x0, y0, x1, y1, ...
  readResult(address) {
    const view = new DataView(this.module.HEAPU8.buffer);
    const word = (member, index = 0) => view.getInt32(address + this.resultLayout[member] + 4 * index, true);
    const bytes = (at, length) => this.module.HEAPU8.slice(at, at + length);
    const series = [];
    for (let slot = 0; slot < this.charts.charts.length; ++slot) {
      const at = word('Points', slot);
      series.push({
        cleared: word('SeriesCleared', slot) !== 0,
        points: new Float64Array(this.module.HEAPU8.buffer.slice(at, at + word('PointCount', slot) * 16)),
      });
    }
    return {
      outcome: word('Outcome'),
      message: decoder.decode(bytes(word('Message'), word('MessageLength'))),
      logCleared: word('LogCleared') !== 0,
      logBytes: bytes(word('LogText'), word('LogTextLength')),
      series,
    };
  }

  // "Vykresli" and "Krokuj": the field texts and the output area's last character.
  vykresli(fieldTexts, lastCharacter) { return this.run(this.module._Vykresli, fieldTexts, lastCharacter); }
  krokuj(fieldTexts, lastCharacter) { return this.run(this.module._Krokuj, fieldTexts, lastCharacter); }

  run(click, fieldTexts, lastCharacter) {
    this.putTexts([...fieldTexts, lastCharacter]);
    return this.readResult(click());
  }

  pomoc() { return this.readResult(this.module._Pomoc()); }

  // The log file's bytes (Windows-1250, CR LF) of the output area's text, in logBytes.
  logFileBytes(text) {
    this.putTexts([text]);
    return this.readResult(this.module._LogFileBytes());
  }

  fieldChanged() { this.module._FieldChanged(); }

  // The keystroke filter of field `index`: true when `key` (a UTF-16 code
  // unit) typed at `selectionStart` into `text` may pass.
  keyPasses(index, key, text, selectionStart) {
    putUtf16(this.module, text);
    return this.module._KeyPassesInField(index, key, selectionStart) !== 0;
  }

  // Numbers as doubles into the input area.
  putNumbers(...lists) {
    const values = new Float64Array(lists.reduce((size, list) => size + list.length, 0));
    let at = 0;
    for (const list of lists) values.set(list, at), (at += list.length);
    this.module.HEAPU8.set(new Uint8Array(values.buffer), this.module._InputArea(values.byteLength));
  }

  doubles(address, count) { return Array.from(new Float64Array(this.module.HEAPU8.buffer, address, count)); }

  // The keys of an exercise link, in their order: { name, kind ('field',
  // 'sweepInput', 'sweepMode', 'sweepView', 'mapParam' or 'mapInput'), index }
  // (frontend/exercise_keys.h).
  get exerciseKeys() { return this.startUp.exerciseKeys; }

  // Whether the link's `value` for the key at `keyIndex` (a field's or a
  // sweep input's) is taken: not too long, and typable into the emptied field.
  exerciseValueTaken(keyIndex, value) {
    putUtf16(this.module, value);
    return this.module._ExerciseValueTaken(keyIndex) !== 0;
  }

  // The place in its list of what the link's `value` names for the key at
  // `keyIndex` (the sweep's mode, the view, the map's parameter), or null.
  exerciseChoice(keyIndex, value) {
    this.putTexts([value]);
    const choice = this.module._ExerciseChoice(keyIndex);
    return choice < 0 ? null : choice;
  }

  // The automatic range [lower, upper] of an axis of `pixels` pixels for
  // points whose values run from lo to hi (FitRange in model/chart_table.h).
  fitRange(anyPoints, lo, hi, pixels) { return this.doubles(this.module._FitAxisRange(anyPoints ? 1 : 0, lo, hi, pixels), 2); }

  // What a left drag of dx, dy pixels does: 'nothing', 'zoom' or 'unzoom'.
  zoomDrag(dx, dy) {
    return ['nothing', 'zoom', 'unzoom'][this.module._ZoomDragKind(dx, dy)];
  }

  // The rules of model/chart_gestures.h and model/chart_readout.h, with
  // boxes as [left, top, right, bottom] and axis scales as [lower, upper,
  // origin, length] in CSS pixels.

  // Whether a left press at `p` starts a zoom rectangle.
  startsZoom(plot, outer, p) {
    this.putNumbers(plot, outer);
    return this.module._ZoomStartsAt(p.x, p.y) !== 0;
  }

  // The range [lower, upper] of an axis of `length` pixels (negative when it
  // grows upwards) that showed `range` when the pointer grabbed it at pixel
  // `from`, now that the pointer is at `to`.
  pannedRange([lower, upper], length, from, to) {
    return this.doubles(this.module._PannedAxisRange(lower, upper, length, from, to), 2);
  }

  // What the pointer at `p` reads among the points xs, ys and the mark (its
  // values, or null): -1 nothing, -2 the mark, else a point's index.
  readTarget(xScale, yScale, readable, mark, xs, ys, p) {
    this.putNumbers(xScale, yScale, readable, mark ? [mark.x, mark.y] : [0, 0], xs, ys);
    return this.module._ReadTarget(xs.length, mark ? 1 : 0, p.x, p.y);
  }

  // Of speeds drawn at `pixels` along the speed axis, the index of the one
  // the pointer at `at` reads, or -1.
  nearestAlong(pixels, at) {
    this.putNumbers(pixels);
    return this.module._NearestAlong(pixels.length, at);
  }

  // The tick labels of `values` (TickLabel in frontend/chart_texts.h).
  tickLabels(values) {
    this.putNumbers(values);
    return this.outputText(this.module._TickLabels(values.length)).split('\n', values.length);
  }

  // The first and last `keep` characters of `text` with "…" between them.
  shortened(text, keep) {
    this.putTexts([text]);
    return this.outputText(this.module._ShortenText(keep));
  }

  // The first `length` bytes of the core's output area as text, or as bytes.
  outputText(length) { return decoder.decode(this.outputBytes(length)); }

  outputBytes(length) {
    const at = this.module._OutputText();
    return this.module.HEAPU8.slice(at, at + length);
  }

  // How the run kept for comparison differs from the one the last "Vykresli"
  // drew: "v₀ = 10 → 24" (PreviousRunLegend in frontend/run_comparison.h).
  previousRunLegend() { return this.cString(this.module._PreviousRunLegendText()); }

  // The rest state of the parameters the last "Vykresli" or "Krokuj" read:
  // { x, stable, text } (the read-out at its mark), or null where there is none.
  restState() { return JSON.parse(this.cString(this.module._RestStateJson())); }

  // The UTF-8 bytes of the CSV of chart `slot`'s points and of the points of
  // the run kept for comparison (PointsCsv in frontend/chart_texts.h); each
  // series as { xs, ys } in the series' order.
  pointsCsv(slot, points, previous) {
    const count = points.xs.length;
    const values = new Float64Array(2 * (count + previous.xs.length));
    [points, previous].forEach(({ xs, ys }, series) => {
      for (let i = 0, at = 2 * series * count; i < xs.length; ++i, at += 2) {
        values[at] = xs[i];
        values[at + 1] = ys[i];
      }
    });
    const at = this.module._InputArea(values.byteLength);
    this.module.HEAPU8.set(new Uint8Array(values.buffer), at);
    return this.outputBytes(this.module._ChartPointsCsv(slot, count, previous.xs.length));
  }

  // "čas = 12.3, súradnica = 4.5678": point (x, y) of chart `slot` read out.
  pointReadout(slot, x, y) { return this.outputText(this.module._PointReadoutText(slot, x, y)); }
}
