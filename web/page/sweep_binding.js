// The page's side of web/sweep_api.cpp, in the page and in its Web Workers
// alike: texts into the sweep module's input area, rows and numbers out of
// its memory. Every sweep, check, text and CSV comes from the module.
import OscilatorSweep from './sweep.js';
import { putUtf16 } from './utf16_input.js';
import { cStringAt, outputText } from './module_texts.js';

const encoder = new TextEncoder();

// sweep.wasm compiled once; the workers get the compiled module with their
// first message, so it is fetched and compiled once for all of them.
export const compileSweepWasm = async () =>
  WebAssembly.compile(await (await fetch(new URL('sweep.wasm', import.meta.url))).arrayBuffer());

// Modes in the order of the panel's choice: from rest, continued up, down.
export const FromRest = 0;
export const ContinuedDown = 2;

export class Sweep {
  // An instance of the compiled module `wasm` (a WebAssembly.Module).
  static async load(wasm) {
    const module = await OscilatorSweep({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
        return {};
      },
    });
    return new Sweep(module);
  }

  constructor(module) {
    this.module = module;
    // Labels, texts, colours and sizes of the panel and its diagram (SweepStartUp).
    this.tables = JSON.parse(this.cString(module._SweepStartUp()));
  }

  cString(address) { return cStringAt(this.module, address); }

  output(length) { return outputText(this.module, length); }

  doubles(address, count) {
    return new Float64Array(this.module.HEAPU8.buffer.slice(address, address + 8 * count));
  }

  // Bytes into the input area: Uint8Arrays, length-prefixed texts (prefixed:
  // true) and doubles, one after the other.
  putParts(parts) {
    const size = parts.reduce((sum, part) => sum + part.bytes.length + (part.prefixed ? 4 : 0), 0);
    const at = this.module._InputArea(size);
    const bytes = this.module.HEAPU8;
    const view = new DataView(bytes.buffer);
    let p = at;
    for (const part of parts) {
      if (part.prefixed) {
        view.setUint32(p, part.bytes.length, true);
        p += 4;
      }
      bytes.set(part.bytes, p);
      p += part.bytes.length;
    }
  }

  putTexts(texts) {
    this.putParts(texts.map((text) => ({ bytes: encoder.encode(text), prefixed: true })));
  }

  // Rows as ReadRows in sweep_api.cpp reads them.
  putRows(rows) {
    const head = new Uint8Array(4);
    new DataView(head.buffer).setUint32(0, rows.length, true);
    const numbers = new Float64Array(rows.length * this.tables.rowDoubles);
    rows.forEach((row, i) => numbers.set(row.values, i * this.tables.rowDoubles));
    this.putParts([
      { bytes: head }, { bytes: new Uint8Array(numbers.buffer) },
      ...rows.map((row) => ({ bytes: encoder.encode(row.message), prefixed: true })),
    ]);
  }

  // The keystroke filter of sweep input `index`.
  keyPasses(index, key, text, selectionStart) {
    putUtf16(this.module, text);
    return this.module._KeyPassesInSweepInput(index, key, selectionStart) !== 0;
  }

  // The checks of "Spustiť" on the eight field texts and the four sweep
  // texts: { outcome: 0 may run, 1 the range message, 2 the error box;
  // message; count, steps, from, to; marks } (marks as MarkCurves gives them).
  readRequest(fieldTexts, sweepTexts, mode) {
    this.putTexts([...fieldTexts, ...sweepTexts]);
    const outcome = this.module._ReadRequest(mode);
    if (outcome !== 0) return { outcome, message: this.output(this.module._OutputLength()) };
    const [count, steps, from, to] = this.doubles(this.module._RequestSummary(), 4);
    const marks = this.doubles(this.module._MarkCurves(), 2 + 4 * this.tables.curvePoints);
    return { outcome, count, steps, from, to, marks };
  }

  // `report(laneSteps)` gets, every few thousand steps while runPart or
  // runStretch runs, the lane-steps that call has done so far.
  set onProgress(report) { this.module.onProgress = report; }

  // The speeds [first, last) of a sweep, each from rest: their rows, each
  // { values: Float64Array(rowDoubles), message }. Throws with the error
  // box's text if the texts do not pass (they did in the page).
  runPart(fieldTexts, sweepTexts, mode, first, last) {
    this.putTexts([...fieldTexts, ...sweepTexts]);
    return this.partRows(this.module._RunPart(mode, first, last));
  }

  // A continued sweep from its first speed, run on by runStretch. Throws as runPart.
  beginContinued(fieldTexts, sweepTexts, mode) {
    this.putTexts([...fieldTexts, ...sweepTexts]);
    if (this.module._BeginContinued(mode) < 0) throw new Error(this.output(this.module._OutputLength()));
  }

  // The rows of the continued sweep's next `count` speeds, in the order they
  // ran (descending going down); none once every speed is done.
  runStretch(count) { return this.partRows(this.module._RunStretch(count)); }

  partRows(count) {
    if (count < 0) throw new Error(this.output(this.module._OutputLength()));
    const n = this.tables.rowDoubles;
    const numbers = this.doubles(this.module._PartRows(), count * n);
    return Array.from({ length: count }, (_, i) => ({
      values: numbers.slice(i * n, (i + 1) * n),
      message: this.cString(this.module._PartMessage(i)),
    }));
  }

  // The sweep's CSV (UTF-8 bytes) of `rows`.
  csv(rows) {
    this.putRows(rows);
    const length = this.module._RowsCsv();
    const at = this.module._OutputText();
    return this.module.HEAPU8.slice(at, at + length);
  }

  // One row's read-out.
  rowText(row) {
    this.putRows([row]);
    return this.output(this.module._RowText());
  }

  // A speed as typed into the belt-speed field.
  speedText(speed) { return this.output(this.module._SpeedText(speed)); }

  // ---- The regime map (web/bindings/map_api.cpp). `texts`: { fieldTexts,
  // sweepTexts, mode, param, mapTexts } as the panel reads its inputs.
  putMapTexts({ fieldTexts, sweepTexts, mapTexts }) { this.putTexts([...fieldTexts, ...sweepTexts, ...mapTexts]); }

  // The keystroke filter of map input `index` (0 from, 1 to, 2 count).
  mapKeyPasses(index, key, text, selectionStart) {
    putUtf16(this.module, text);
    return this.module._KeyPassesInMapInput(index, key, selectionStart) !== 0;
  }

  // The checks of "Spustiť" with "Mapa" chosen: { outcome (as readRequest),
  // message; rows, columns, steps, tasks, mode, speeds, values, curves }; on
  // success the module keeps an empty grid of the map, which mapPut fills.
  readMap(texts) {
    this.putMapTexts(texts);
    const outcome = this.module._ReadMap(texts.mode, texts.param);
    if (outcome !== 0) return { outcome, message: this.output(this.module._OutputLength()) };
    const [rows, columns, steps, tasks, mode] = this.doubles(this.module._MapSummary(), 5);
    const axes = this.doubles(this.module._MapAxes(), columns + rows);
    const curves = this.doubles(this.module._MapCurvePoints(), 3 * this.tables.curvePoints);
    return { outcome, rows, columns, steps, tasks, mode, speeds: axes.slice(0, columns), values: axes.slice(columns), curves };
  }

  // In a worker: the cells of task `task` from rest, each { row, column,
  // values: Float64Array(rowDoubles), message }. Throws with the error box's text.
  runMapPart(texts, task) {
    this.putMapTexts(texts);
    return this.mapCells(this.module._RunMapPart(texts.mode, texts.param, task));
  }

  // In a worker: the row of continued task `task`, run on by mapRowStretch; returns the row.
  beginMapRow(texts, task) {
    this.putMapTexts(texts);
    const row = this.module._BeginMapRow(texts.mode, texts.param, task);
    if (row < 0) throw new Error(this.output(this.module._OutputLength()));
    return row;
  }

  // The row's next `count` cells in the order they ran; none once all are done.
  mapRowStretch(count) { return this.mapCells(this.module._MapRowStretch(count)); }

  mapCells(count) {
    if (count < 0) throw new Error(this.output(this.module._OutputLength()));
    const n = this.tables.map.cellDoubles;
    const numbers = this.doubles(this.module._MapCells(), count * n);
    return Array.from({ length: count }, (_, i) => ({
      row: numbers[i * n], column: numbers[i * n + 1], values: numbers.slice(i * n + 2, (i + 1) * n),
      message: this.cString(this.module._MapCellMessage(i)),
    }));
  }

  // Cells that came in, into the kept grid.
  mapPut(cells) {
    const head = new Uint8Array(4);
    new DataView(head.buffer).setUint32(0, cells.length, true);
    const n = this.tables.map.cellDoubles;
    const numbers = new Float64Array(cells.length * n);
    cells.forEach((cell, i) => {
      numbers[i * n] = cell.row;
      numbers[i * n + 1] = cell.column;
      numbers.set(cell.values, i * n + 2);
    });
    this.putParts([
      { bytes: head }, { bytes: new Uint8Array(numbers.buffer) },
      ...cells.map((cell) => ({ bytes: encoder.encode(cell.message), prefixed: true })),
    ]);
    this.module._MapPut();
  }

  // The grid as drawn: { palette: Int32Array of rows x columns palette indices
  // (-1 where nothing is), largest: the largest A2, done: cells in }.
  mapPicture(rows, columns) {
    const at = this.module._MapPalette();
    const palette = new Int32Array(this.module.HEAPU8.buffer.slice(at, at + 4 * rows * columns));
    return { palette, largest: this.module._MapLargestA2(), done: this.module._MapDoneCount() };
  }

  // The finished cell at (row, column) as the sweep's rows are: { values }.
  mapCellRow(row, column) { return { values: this.doubles(this.module._MapCellRow(row, column), this.tables.rowDoubles) }; }
  // The finished cell drawn at (row, column), as row * columns + column; -1 for none.
  mapShownAt(row, column) { return this.module._MapShownAt(row, column); }
  mapCellText(row, column) { return this.output(this.module._MapCellText(row, column)); }
  // The map's CSV (UTF-8 bytes).
  mapCsv() {
    const length = this.module._MapCsvText();
    const at = this.module._OutputText();
    return this.module.HEAPU8.slice(at, at + length);
  }
  mapValueText(value) { return this.output(this.module._MapValueText(value)); }

  // Texts, colours and sizes of the settled-motion part (settled_api.cpp).
  get settledTables() { return (this.settled ??= JSON.parse(this.cString(this.module._SettledTables()))); }

  // The settled motion at `row`'s speed of the sweep `job` ran: its {
  // fieldTexts, sweepTexts, mode }, or a map's with its { param, mapTexts }
  // and the clicked cell's row `mapRow` (sweep/settled_motion.h): { speed, t, x, v, stuck (1 or 0), rest (NaN
  // without one), periodic, period, amplitude, stuckShare, averaged (NaN
  // unless pure slip), firstStep, params, heading, readouts, error ('' or
  // the error's read-out, with no states) }. Throws with the error box's
  // text if the texts do not pass (they did when the sweep ran). The module
  // keeps it for settledPointText and settledCsv.
  settledMotion(job, row) {
    const [speed, , , , , , endX, endV, regime] = row.values;
    let count;
    if (job.mapTexts) {
      this.putMapTexts(job);
      count = this.module._SettledMotionRunMapRow(job.mode, job.param, job.mapRow, speed, endX, endV, regime);
    } else {
      this.putTexts([...job.fieldTexts, ...job.sweepTexts]);
      count = this.module._SettledMotionRun(job.mode, speed, endX, endV, regime);
    }
    if (count < 0) throw new Error(this.output(this.module._OutputLength()));
    const states = this.doubles(this.module._SettledMotionStates(), 4 * count);
    const [rest, periodic, period, amplitude, stuckShare, averaged, firstStep, ...p] =
      this.doubles(this.module._SettledMotionSummary(), 14);
    const [heading, ...readouts] = this.output(this.module._SettledMotionTexts()).split('\n');
    return {
      speed, t: states.subarray(0, count), x: states.subarray(count, 2 * count),
      v: states.subarray(2 * count, 3 * count), stuck: states.subarray(3 * count),
      rest, periodic: periodic === 1, period, amplitude, stuckShare, averaged, firstStep,
      params: { mass: p[0], springConstant: p[1], coefA: p[2], coefB: p[3], coefC: p[4], stepSize: p[5], transportVelocity: p[6] },
      heading, readouts, error: count === 0 ? readouts[0] : '',
    };
  }

  // What the pointer at `p` reads on the settled motion's phase portrait
  // (`phase`) or its chart over time, with the axes' scales [lower, upper,
  // origin, length]: -1 nothing, -2 the rest state's mark, else a state's index.
  settledReadTarget(phase, xScale, yScale, p) {
    return this.module._SettledMotionReadTarget(phase ? 1 : 0, ...xScale, ...yScale, p.x, p.y);
  }

  // The read-out of state `index` of the motion last computed; -1: of its rest state.
  settledPointText(index) { return this.output(this.module._SettledMotionPointText(index)); }

  // The CSV (UTF-8 bytes) of the motion last computed.
  settledCsv() {
    const length = this.module._SettledMotionCsvText();
    const at = this.module._OutputText();
    return this.module.HEAPU8.slice(at, at + length);
  }
}
