// The browser edition of the window: starts the core, builds the fields and
// the charts from its tables, and connects the buttons. Each click is one
// call into the core, whose result tells what the log, the four chart slots
// and the boxes received.
import { showBox } from './boxes.js';
import { makeButtons } from './buttons.js';
import { attachChartMenus } from './chart_menu.js';
import { ChartOverlays } from './chart_overlays.js';
import { makeCharts } from './charts.js';
import { Core } from './core_binding.js';
import { bmpOf, saveOutputs } from './downloads.js';
import { makeFields } from './fields.js';
import { fitPage } from './fit.js';
import { attachHint, useHintTiming } from './hints.js';
import { ExerciseLink } from './link.js';
import { OutputArea } from './output_area.js';

const byId = (id) => document.getElementById(id);

// The window's controls that take the focus by Tab, in tab order.
const tabStops = () => [...document.querySelectorAll('#Form1 [tabindex]')]
  .filter((control) => control.tabIndex > 0)
  .sort((a, b) => a.tabIndex - b.tabIndex);

// Tab runs through the controls in tab order and wraps around, as in the window.
function wrapTab(event) {
  if (event.key !== 'Tab' || event.ctrlKey || event.altKey || event.metaKey) return;
  const stops = tabStops();
  const at = stops.indexOf(document.activeElement);
  if (at < 0) return;
  const next = event.shiftKey ? (at === 0 ? stops.length - 1 : -1) : (at === stops.length - 1 ? 0 : -1);
  if (next < 0) return;
  event.preventDefault();
  stops[next].focus();
}

// Enter presses the focused button only without Shift, Ctrl or Alt.
function enterWithModifier(event) {
  if (event.key === 'Enter' && (event.shiftKey || event.ctrlKey || event.altKey || event.metaKey)) {
    event.preventDefault();
  }
}

function startUp(core) {
  const form = byId('Form1');
  useHintTiming(core.controls.hintDelay, core.controls.hintDuration);
  makeButtons(core, form, byId('Memo1'), byId('Button6'));
  const output = new OutputArea(byId('Memo1'));
  let link = null;
  const fields = makeFields(core, form, output.element, () => link.follow());
  // The exercise in the address's query, in the fields before anything runs.
  link = new ExerciseLink(core, fields);
  link.applyToFields();
  const charts = makeCharts(core, form, byId(core.controls.buttons[0].control));
  const shorten = (text, keep) => core.shortened(text, keep);
  const overlays = new ChartOverlays(charts, core);
  attachChartMenus(charts, overlays, core, shorten);

  // "Mechanizmus": loaded when first opened; then it follows each run.
  let mechanism = null;
  const mechanismHost = { core, charts, shorten, lastIndex: () => charts[0].xs.length };
  const withMechanism = (use) => import('./mechanism.js')
    .then((module) => use((mechanism = module)))
    .catch((error) => showBox('ErrorBox', error.message, shorten));

  // What the ports received, on screen; then the box, as the window shows it
  // after the handler's output. `run`: 'full' for "Vykresli", 'step' for "Krokuj".
  function show(result, run = null) {
    output.show(result);
    overlays.apply(result.series, run);
    if (run) mechanism?.followRun(mechanismHost, run === 'full');
    if (result.outcome === 1) showBox('MessageBox', result.message, shorten);
    else if (result.outcome === 2) showBox('ErrorBox', result.message, shorten);
  }

  const fieldTexts = () => fields.map((field) => field.value);

  // The charts and the log as the click finds them.
  function save() {
    const bitmaps = charts.map((chart) => bmpOf(chart.picture()));
    const result = core.logFileBytes(output.text);
    if (result.outcome !== 0) showBox('ErrorBox', result.message, shorten);
    else saveOutputs(bitmaps, result.logBytes);
  }

  // "Analýza": the analysis panel, whose modules load when it first opens.
  function analyse() {
    import('./analysis.js').then(({ showAnalysis }) => showAnalysis({
      core, fieldTexts, shorten, onOpen: (panel) => link.applyToSweep(panel), onEdit: () => link.follow(),
      playSettledMotion: (motion) => withMechanism((m) => m.playSettledMotion(mechanismHost, motion)),
    }))
      .catch((error) => showBox('ErrorBox', error.message, shorten));
  }

  const buttons = {
    Button1: () => show(core.vykresli(fieldTexts(), output.lastCharacter), 'full'),
    Button3: () => show(core.krokuj(fieldTexts(), output.lastCharacter), 'step'),
    Button2: save,
    Button4: () => show(core.pomoc()),
    Button5: analyse,
    Button7: () => withMechanism((m) => m.showMechanism(mechanismHost)),
    Button6: () => link.copy(),
  };
  for (const [id, click] of Object.entries(buttons)) {
    const button = byId(id);
    button.addEventListener('click', click);
    button.addEventListener('keydown', enterWithModifier);
    if (button.dataset.hint) attachHint(button);
  }
  document.addEventListener('keydown', wrapTab);
  // The page fits the screen; the browser's zoom changes the device pixel
  // ratio: the charts are drawn sharp again.
  fitPage(form, () => charts.forEach((chart) => chart.draw()));
  tabStops()[0].focus();  // the first tab stop has the focus when the page shows
  document.documentElement.dataset.ready = 'true';
  performance.mark('oscilator-ready');
  // Once the page has started, not to slow its start: the page's files are
  // cached in the background.
  navigator.serviceWorker?.register('sw.js').catch(() => {});
}

// The service worker (sw.js, which says how a new version arrives) keeps the
// page's files for offline use. When a newer worker takes over from the one
// that served this page, the page reloads once, so that it never mixes files
// of two versions; the address keeps the fields. No reload at a first visit.
function followNewVersions() {
  const servedBy = navigator.serviceWorker?.controller;
  if (!servedBy) return;
  navigator.serviceWorker.addEventListener('controllerchange', () => location.reload(), { once: true });
}
followNewVersions();

// A core that does not fit this page leaves the page without its controls,
// with the reason in the error box.
Core.load().then(startUp, (error) => showBox('ErrorBox', error.message, (text) => text));
