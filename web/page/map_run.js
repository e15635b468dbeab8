// The analysis panel's regime map ("Mapa"), as the desktop window's: its own
// inputs below the sweep's (the second parameter, its from, to and number of
// values), the map computed by the sweep's Web Workers (sweep_pool.js) task
// by task in the engine's order (coarse pass first), its cells kept in the
// sweep module's grid and drawn as they come in (map_view.js), a progress bar
// and "Zrušiť" that keeps the cells finished. A click on a cell puts its speed
// and value into their fields, as if typed, presses "Vykresli" and shows the
// cell's settled motion (settled.js).
import { attachKeyFilter } from './fields.js';
import { attachHint } from './hints.js';
import { RegimeMapView } from './map_view.js';
import { FromRest } from './sweep_binding.js';
import { stretchOf } from './sweep_pool.js';
import { element } from './floating_panel.js';

export const MapInputIds = ['MapFrom', 'MapTo', 'MapCount'];


export class MapPart {
  // `sweep`: the panel's Sweep; `host`: the panel's host (core, onEdit);
  // `typeAndRun(values)`: [control, text] pairs into the main fields, then
  // "Vykresli"; `settled`: the panel's settled-motion part (settled.js).
  constructor(sweep, host, typeAndRun, settled) {
    Object.assign(this, { sweep, host, typeAndRun, settled });
    const { map } = sweep.tables;
    this.param = element('select', { id: 'MapParam' }, map.params.map((p) => element('option', { textContent: p.label })));
    this.inputs = map.inputs.map((row, index) => {
      const input = element('input', { id: MapInputIds[index], type: 'text', value: row.startText, spellcheck: false, autocomplete: 'off' });
      attachKeyFilter(input, (key) => sweep.mapKeyPasses(index, key, input.value, input.selectionStart), () => host.onEdit?.());
      attachHint(input);
      return input;
    });
    this.showHints();
    this.param.addEventListener('change', () => {
      this.showHints();
      host.onEdit?.();
    });
    const labelled = (text, control) => [element('label', { htmlFor: control.id, textContent: text }), control];
    this.element = element('div', { className: 'inputs map-inputs' }, [
      ...labelled(map.paramLabel, this.param),
      ...map.inputs.flatMap((row, i) => labelled(row.label, this.inputs[i])),
    ]);
    this.canvas = element('canvas', { id: 'Map', className: 'chart', tabIndex: 0 });
    Object.assign(this.canvas.style, { width: `${sweep.tables.width}px`, height: `${sweep.tables.height}px` });
    this.drawing = 0;  // the frame that draws the cells that came in
  }

  // The view, once the canvas is in the page (whose style gives its fonts).
  attach() {
    const { sweep, host } = this;
    this.view = new RegimeMapView(this.canvas, {
      tables: sweep.tables, chartTable: host.core.charts, core: host.core,
      shownAt: (row, column) => sweep.mapShownAt(row, column),
      cellText: (row, column) => sweep.mapCellText(row, column),
      csv: () => sweep.mapCsv(),
      onCell: (cell) => this.runWithCell(cell),
    });
    this.view.draw();
  }

  // The parameter at `index` of the list, as if chosen there but for the address.
  chooseParam(index) {
    this.param.selectedIndex = index;
    this.showHints();
  }

  // The hints of from and to name the chosen parameter's interval.
  showHints() {
    const { hints } = this.sweep.tables.map.params[this.param.selectedIndex];
    this.inputs.forEach((input, i) => (input.dataset.hint = hints[i]));
  }

  texts(fieldTexts, sweepTexts, mode) {
    return { fieldTexts, sweepTexts, mode, param: this.param.selectedIndex, mapTexts: this.inputs.map((input) => input.value) };
  }

  // "Spustiť" with "Mapa" chosen: the checks (a failed one: the request with
  // its outcome and message, and nothing runs), then the map in `pool`.
  // `progress(share)` follows the lane-steps. Resolves { request, complete }.
  async run(pool, fieldTexts, sweepTexts, mode, progress) {
    const texts = this.texts(fieldTexts, sweepTexts, mode);
    const request = this.sweep.readMap(texts);
    if (request.outcome !== 0) return { request, complete: false };
    this.view.begin(request, this.sweep.tables.map.params[texts.param].label);
    this.shownTexts = texts;  // whose field a click on a cell types into, whose rows its motion runs
    this.settled.hide();      // it belonged to the picture before
    const parts = Array.from({ length: request.tasks }, (_, task) => (request.mode === FromRest
      ? { kind: 'mapPart', task, map: texts }
      : { kind: 'mapRow', task, map: texts, stretch: stretchOf(request.columns, request.steps) }));
    const total = request.rows * request.columns * request.steps;
    let complete = false;
    try {
      complete = await pool.start({ steps: request.steps, parts }, (_, cells) => {
        this.sweep.mapPut(cells);
        // The cells that come within one frame are drawn together.
        this.drawing ||= requestAnimationFrame(() => this.drawCells());
      }, (done) => progress(done / total));
    } finally {
      cancelAnimationFrame(this.drawing);
      this.drawCells();
    }
    return { request, complete };
  }

  drawCells() {
    this.drawing = 0;
    const { rows, columns } = this.view.map;
    this.view.show(this.sweep.mapPicture(rows, columns));
  }

  // A click on a cell: its settled motion; its speed and value into their
  // fields, as if typed, then "Vykresli".
  runWithCell({ row, column }) {
    const { sweep } = this;
    const texts = this.shownTexts;
    this.settled.show({ ...texts, mapRow: row }, sweep.mapCellRow(row, column));
    const param = sweep.tables.map.params[texts.param];
    this.typeAndRun([[sweep.tables.beltSpeedControl, sweep.speedText(this.view.map.speeds[column])],
      [param.control, sweep.mapValueText(this.view.map.values[row])]]);
  }
}
