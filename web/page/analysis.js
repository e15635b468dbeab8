// "Analýza": the analysis panel, a non-modal dialog of the page like the
// desktop's analysis window. It sweeps the belt speed over the main fields'
// parameters in Web Workers (sweep_pool.js) while the page answers, with a
// progress bar and "Zrušiť", and draws the sweep's diagram (diagram.js), or,
// with "Mapa" chosen above the inputs, the regime map (map_run.js). A
// click on a speed puts it into the belt-speed field, as if typed, presses
// "Vykresli" and shows the settled motion at that speed beside the picture
// (settled.js), as a click on a map's cell does; the diagram has the charts'
// menu and read-out. Its modules load when the panel first opens.
import { showBox } from './boxes.js';
import { attachChartMenus } from './chart_menu.js';
import { SweepDiagram } from './diagram.js';
import { attachKeyFilter } from './fields.js';
import { element, makePanel } from './floating_panel.js';
import { attachHint } from './hints.js';
import { MapPart } from './map_run.js';
import { SettledPart } from './settled.js';
import { Sweep, compileSweepWasm } from './sweep_binding.js';
import { SweepPool } from './sweep_pool.js';

const InputIds = ['SweepFrom', 'SweepTo', 'SweepCount', 'SweepSteps'];

class AnalysisPanel {
  // `host`: { core, fieldTexts(), shorten(text, keep) } of the main page, and
  // optionally onOpen(panel) before each opening, onEdit() after each edit of
  // the inputs or the mode (the exercise link, link.js).
  constructor(host, sweep, wasm) {
    Object.assign(this, { host, sweep });
    this.pool = new SweepPool(wasm, Math.max(1, navigator.hardwareConcurrency || 1));
    this.rows = [];
    this.build();
    this.pool.warm();
  }

  build() {
    const { tables } = this.sweep;
    this.inputs = tables.inputs.map((row, index) => {
      const input = element('input', {
        id: InputIds[index], type: 'text', value: row.startText, spellcheck: false, autocomplete: 'off',
      });
      input.dataset.hint = row.hint;
      attachKeyFilter(input, (key) => this.sweep.keyPasses(index, key, input.value, input.selectionStart),
        () => this.host.onEdit?.());
      attachHint(input);
      return input;
    });
    this.mode = element('select', { id: 'SweepMode' }, tables.modes.map((name) => element('option', { textContent: name })));
    this.mode.addEventListener('change', () => this.host.onEdit?.());
    this.startButton = element('button', { id: 'SweepStart', type: 'button', textContent: 'Spustiť' });
    this.cancelButton = element('button', { id: 'SweepCancel', type: 'button', textContent: 'Zrušiť', disabled: true });
    this.progress = element('progress', { id: 'SweepProgress', max: 1000, value: 0 });
    const labelled = (text, control) => [element('label', { htmlFor: control.id, textContent: text }), control];
    const controls = element('div', { className: 'controls' }, [
      element('div', { className: 'inputs' }, [
        ...tables.inputs.flatMap((row, i) => labelled(row.label, this.inputs[i])),
        ...labelled(tables.modeLabel, this.mode),
      ]),
      element('div', { className: 'buttons' }, [this.startButton, this.cancelButton]),
      this.progress,
    ]);

    // "Diagram" / "Mapa": which the inputs and "Spustiť" are for.
    this.views = tables.map.views.map((name, index) => {
      const tab = element('button', { type: 'button', role: 'tab', textContent: name, id: index ? 'ViewMap' : 'ViewDiagram' });
      tab.addEventListener('click', () => this.showView(index, true));
      return tab;
    });
    this.viewChoice = element('div', { id: 'SweepView', role: 'tablist', className: 'views' }, this.views);
    this.settled = new SettledPart(this.sweep, this.host);
    this.map = new MapPart(this.sweep, this.host, (values) => this.typeAndRun(values), this.settled);
    controls.prepend(this.viewChoice);
    controls.querySelector('.inputs').after(this.map.element);

    const canvas = element('canvas', { id: 'Diagram', className: 'chart', tabIndex: 0 });
    Object.assign(canvas.style, { width: `${tables.width}px`, height: `${tables.height}px` });
    const content = element('div', { className: 'content' },
      [controls, element('div', { className: 'plot' }, [canvas, this.map.canvas]), this.settled.element]);
    ({ dialog: this.dialog } = makePanel('Analysis', 'Analýza', content, () => this.close()));
    this.dialog.dataset.state = 'idle';
    this.dialog.dataset.sweeps = 0;
    this.dialog.dataset.maps = 0;

    this.map.attach();
    const { core, shorten } = this.host;
    this.diagram = new SweepDiagram(canvas, {
      tables, chartTable: core.charts, core, rowText: (row) => this.sweep.rowText(row),
      csv: (rows) => this.sweep.csv(rows), onSpeed: (speed) => {
        this.showSettled(speed);
        this.typeAndRun([[tables.beltSpeedControl, this.sweep.speedText(speed)]]);
      },
    });
    this.diagram.draw();
    attachChartMenus([this.diagram, this.map.view], null, core, shorten);
    this.showView(0, false);

    this.startButton.addEventListener('click', () => this.start());
    this.cancelButton.addEventListener('click', () => this.cancel());
    // The browser's zoom changes the device pixel ratio: draw the diagram sharp again.
    window.addEventListener('resize', () => {
      this.diagram.draw();
      this.map.view.draw();
      this.settled.draw();
    });
  }

  show() {
    if (this.dialog.open) return;
    this.host.onOpen?.(this.linkable());
    this.dialog.show();
    this.inputs[0].focus();
  }

  // The panel's inputs and lists as the exercise link reads and sets them (link.js).
  linkable() {
    const { tables } = this.sweep;
    const choice = (what, names, get, choose) => ({ what, names, get index() { return get(); }, choose });
    return {
      sweepInput: { inputs: this.inputs, rows: tables.inputs },
      mapInput: { inputs: this.map.inputs, rows: tables.map.inputs },
      sweepMode: choice('spôsob', tables.modes, () => this.mode.selectedIndex, (i) => (this.mode.selectedIndex = i)),
      sweepView: choice('pohľad', tables.map.views, () => this.view, (i) => this.showView(i, false)),
      mapParam: choice('parameter', tables.map.params.map((p) => p.name), () => this.map.param.selectedIndex,
        (i) => this.map.chooseParam(i)),
    };
  }

  // Closing stops a sweep under way; what it finished stays.
  close() {
    this.cancel();
    this.dialog.close();
  }

  // "Diagram" (0) or "Mapa" (1): its inputs and its picture.
  showView(index, edited) {
    this.view = index;
    this.views.forEach((tab, i) => tab.setAttribute('aria-selected', String(i === index)));
    this.map.element.hidden = index !== 1;
    this.diagram.canvas.hidden = index !== 0;
    this.map.canvas.hidden = index !== 1;
    this.dialog.dataset.view = index;
    if (edited) this.host.onEdit?.();
  }

  setRunning(running) {
    this.startButton.disabled = running;
    this.cancelButton.disabled = !running;
    for (const tab of this.views) tab.disabled = running;  // the bar and "Zrušiť" belong to what runs
    this.dialog.dataset.state = running ? 'running' : 'idle';
    if (!running && document.activeElement === document.body) this.startButton.focus();
  }

  // "Spustiť": the same conversions, checks and messages as on the desktop;
  // on bad input the box, and nothing runs.
  async start() {
    if (this.running) return;
    const { host, sweep } = this;
    const fieldTexts = host.fieldTexts();
    const sweepTexts = this.inputs.map((input) => input.value);
    const mode = this.mode.selectedIndex;
    if (this.view === 1) return this.startMap(fieldTexts, sweepTexts, mode);
    const request = sweep.readRequest(fieldTexts, sweepTexts, mode);
    if (request.outcome !== 0) {
      showBox(request.outcome === 1 ? 'MessageBox' : 'ErrorBox', request.message, host.shorten);
      return;
    }
    this.running = true;
    this.setRunning(true);
    this.progress.value = 0;
    const rows = new Array(request.count);
    const total = request.count * request.steps;
    let laneSteps = 0;
    const job = { fieldTexts, sweepTexts, mode, count: request.count, steps: request.steps, groupLanes: sweep.tables.groupLanes };
    let failure = null;
    // For the benchmark: when the sweep started, its rows were in and its diagram drawn.
    for (const name of ['sweep-start', 'sweep-rows', 'sweep-drawn']) performance.clearMarks(name);
    performance.mark('sweep-start');
    try {
      await this.pool.start(job, (first, partRows) => {
        partRows.forEach((row, i) => (rows[first + i] = row));
        laneSteps += partRows.length * request.steps;
      }, (done) => {
        // Lane-steps done, of the speeds finished and those under way, as the desktop counts them.
        this.progress.value = Math.floor((1000 * done) / total);
      });
    } catch (error) {
      failure = error;
    }
    performance.mark('sweep-rows');
    // The speeds finished, at the end or at a cancel, in ascending speed order.
    this.progress.value = Math.floor((1000 * laneSteps) / total);
    this.rows = rows.filter(Boolean).map((row) => ({ ...row, speed: row.values[0], regime: row.values[8] }));
    this.settled.hide();  // it belonged to the diagram before
    this.shownJob = job;
    this.diagram.show(this.rows, request.marks);
    performance.mark('sweep-drawn');
    this.running = false;
    this.setRunning(false);
    this.dialog.dataset.sweeps = Number(this.dialog.dataset.sweeps) + 1;
    if (failure) showBox('ErrorBox', failure.message, host.shorten);
  }

  // "Spustiť" with "Mapa" chosen: the map's checks, then the map, drawn as it comes in.
  async startMap(fieldTexts, sweepTexts, mode) {
    this.running = true;
    this.setRunning(true);
    this.progress.value = 0;
    let failure = null;
    let outcome = null;
    for (const name of ['map-start', 'map-drawn']) performance.clearMarks(name);
    performance.mark('map-start');
    try {
      const { request } = await this.map.run(this.pool, fieldTexts, sweepTexts, mode,
        (share) => (this.progress.value = Math.floor(1000 * share)));
      if (request.outcome !== 0) outcome = request;
    } catch (error) {
      failure = error;
    }
    performance.mark('map-drawn');
    this.running = false;
    this.setRunning(false);
    if (outcome) {
      showBox(outcome.outcome === 1 ? 'MessageBox' : 'ErrorBox', outcome.message, this.host.shorten);
      return;
    }
    this.dialog.dataset.maps = Number(this.dialog.dataset.maps ?? 0) + 1;
    if (failure) showBox('ErrorBox', failure.message, this.host.shorten);
  }

  // "Zrušiť": the speeds or cells finished so far stay.
  cancel() {
    if (this.running) this.pool.cancel();
  }

  // The settled motion at a speed of the diagram shown.
  showSettled(speed) {
    const row = this.rows.find((r) => r.speed === speed);
    if (row) this.settled.show(this.shownJob, row);
  }

  // A click on a speed or a cell: `values` ([control, text] pairs) into their
  // fields as if typed (the step sequence starts over, as on any edit), then "Vykresli".
  typeAndRun(values) {
    for (const [control, text] of values) {
      const field = document.getElementById(control);
      field.value = text;
      field.dispatchEvent(new InputEvent('input', { inputType: 'insertReplacementText' }));
    }
    document.getElementById('Button1').click();
  }
}

let panel = null;

// Opens the panel, made once and shown again; `host` as AnalysisPanel takes it.
export async function showAnalysis(host) {
  if (!panel) {
    panel = (async () => {
      const wasm = await compileSweepWasm();
      return new AnalysisPanel(host, await Sweep.load(wasm), wasm);
    })();
    panel.catch(() => (panel = null));  // a later click tries again
  }
  (await panel).show();
}
