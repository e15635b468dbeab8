// The settled-motion part of the analysis panel ("Ustálený pohyb"), as the
// desktop window's: shown once a speed of the diagram or a cell of the map is clicked, the
// settled motion at that speed (computed by the sweep module from the speed's
// row, sweep/settled_motion.h) as a phase portrait and as position over time
// (settled_chart.js), each with the charts' menu, read-out, gestures and
// keys, the motion's read-outs below them, and "Prehrať", which hands the
// motion to the panel's host where it has a mechanism to play it.
import { showBox } from './boxes.js';
import { attachChartMenus } from './chart_menu.js';
import { SettledChart } from './settled_chart.js';
import { element } from './floating_panel.js';


export class SettledPart {
  // `sweep`: the panel's sweep module (sweep_binding.js); `host`: the
  // panel's host ({ core, shorten, playSettledMotion? }).
  constructor(sweep, host) {
    Object.assign(this, { sweep, host });
    this.tables = sweep.settledTables;
    this.motion = null;
    const { tables } = this;
    const canvas = (id) => {
      const c = element('canvas', { id, className: 'chart', tabIndex: 0 });
      Object.assign(c.style, { width: `${tables.width}px`, height: `${tables.height}px` });
      return c;
    };
    this.heading = element('div', { id: 'SettledHeading', textContent: tables.title });
    this.readouts = element('div', { id: 'SettledReadouts' });
    this.playButton = element('button', { id: 'SettledPlay', type: 'button', textContent: tables.play, hidden: true });
    this.canvases = [canvas('SettledPhase'), canvas('SettledTime')];
    this.element = element('section', { id: 'SettledMotion', className: 'settled', hidden: true },
      [this.heading, ...this.canvases, this.readouts, this.playButton]);
    this.element.setAttribute('aria-label', tables.title);
    this.charts = null;  // made when first shown, in the page (they read its fonts)
    this.playButton.addEventListener('click', () => this.motion && this.host.playSettledMotion?.(this.motion));
  }

  makeCharts() {
    const { tables, sweep, host: { core, shorten } } = this;
    this.charts = this.canvases.map((canvas, i) => new SettledChart(canvas, {
      tables, kind: i === 0 ? 'phase' : 'time', chartTable: core.charts, core,
      readTarget: (xScale, yScale, p) => sweep.settledReadTarget(i === 0, xScale, yScale, p),
      pointText: (index) => sweep.settledPointText(index), csv: () => sweep.settledCsv(),
    }));
    for (const c of this.charts) c.canvas.setAttribute('aria-label', c.row.title);
    attachChartMenus(this.charts, null, core, shorten);
  }

  // The settled motion at `row`'s speed of the sweep `job` ({ fieldTexts,
  // sweepTexts, mode }, the texts the diagram's sweep ran with; for a map's
  // cell also the map's { param, mapTexts } and the cell's row `mapRow`).
  show(job, row) {
    let motion;
    try {
      motion = this.sweep.settledMotion(job, row);
    } catch (error) {
      showBox('ErrorBox', error.message, this.host.shorten);
      return;
    }
    this.motion = motion;
    this.heading.textContent = motion.heading;
    this.readouts.textContent = motion.readouts.join('\n');
    this.element.hidden = false;
    if (!this.charts) this.makeCharts();
    for (const c of this.charts) c.show(motion);
    this.playButton.hidden = !this.host.playSettledMotion;
    this.playButton.disabled = motion.error !== '';
    this.element.dataset.states = motion.t.length;
  }

  hide() {
    this.element.hidden = true;
    this.motion = null;
  }

  // The browser's zoom changes the device pixel ratio: draw the charts sharp again.
  draw() {
    if (!this.element.hidden && this.charts) for (const c of this.charts) c.draw();
  }
}
