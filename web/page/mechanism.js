// "Mechanizmus": the mechanism panel, a non-modal dialog of the page like
// the desktop's mechanism window. It plays a track as the mechanism's picture
// (the main run as the charts show it, following each new run, or the
// settled motion handed over by the analysis panel's "Prehrať", looping over
// its whole periods): play / pause, a speed list, a slider over the steps,
// "Opakovať", "Uložiť animáciu…" (a GIF, mechanism_gif.js) and "Kopírovať
// obrázok". Space plays and pauses, the arrows step while it is paused.
// While it plays the main run, the four charts ring the state shown
// (mechanism_rings.js). Its picture, playing and texts come from the scene
// module (mechanism_binding.js); it loads when the panel first opens.
import { showBox } from './boxes.js';
import { Chart } from './chart.js';
import { canCopyPictures } from './chart_menu.js';
import { download } from './downloads.js';
import { element, makePanel } from './floating_panel.js';
import { SceneModule, lastRunStates } from './mechanism_binding.js';
import { sceneCanvas } from './mechanism_paint.js';
import { ChartRings } from './mechanism_rings.js';

const CopyFailed = 'Obrázok mechanizmu sa nepodarilo skopírovať do schránky.';

class MechanismPanel {
  // `host`: { core, charts, shorten } of the main page.
  constructor(host, scene) {
    Object.assign(this, { host, scene, tables: scene.tables });
    this.count = 0;         // states of the track played
    this.mainRun = false;   // whether it is the main run's (the charts ring its states)
    this.shown = -1;        // the state painted
    this.frame = 0;         // the animation frame requested, while playing
    this.lastTime = null;
    this.rings = new ChartRings(host.charts, this.tables.ringColour);
    this.build();
  }

  build() {
    const t = this.tables;
    this.source = element('div', { id: 'MechanismSource', textContent: t.noRun });
    this.canvas = element('canvas', { id: 'MechanismView' });
    Object.assign(this.canvas.style, { width: `${t.width}px`, height: `${t.height}px` });
    this.canvas.setAttribute('role', 'img');
    this.canvas.setAttribute('aria-label', t.title);
    this.playButton = element('button', { id: 'MechanismPlay', type: 'button', textContent: t.play });
    this.slider = element('input', { id: 'MechanismStep', type: 'range', min: 0, max: 0, step: 1, value: 0 });
    this.slider.setAttribute('aria-label', t.stepSlider);
    this.speed = element('select', { id: 'MechanismSpeed', title: t.speedHint },
      t.speeds.map(({ value, text }) => element('option', { value, textContent: text, selected: value === t.defaultSpeed })));
    this.speed.setAttribute('aria-label', t.speedLabel.replace(/:$/, ''));  // as the window names it
    this.speed.setAttribute('aria-description', t.speedHint);
    this.loop = element('input', { id: 'MechanismLoop', type: 'checkbox', checked: true });
    this.copyButton = element('button', { id: 'MechanismCopy', type: 'button', textContent: t.copy, disabled: !canCopyPictures() });
    this.saveButton = element('button', { id: 'MechanismSave', type: 'button', textContent: t.save });
    const content = element('div', { className: 'content' }, [
      this.source, this.canvas,
      element('div', { className: 'row' }, [this.playButton, this.slider]),
      element('div', { className: 'row' }, [
        element('label', { htmlFor: 'MechanismSpeed', textContent: t.speedLabel }), this.speed,
        element('label', {}, [this.loop, t.loop]), this.copyButton, this.saveButton,
      ]),
    ]);
    ({ dialog: this.dialog } = makePanel('Mechanism', t.title, content, () => this.close()));
    this.dialog.addEventListener('close', () => this.hidden());

    this.playButton.addEventListener('click', () => this.setPlaying(!this.scene.playing));
    this.slider.addEventListener('input', () => this.show(this.scene.showStep(Number(this.slider.value))));
    this.saveButton.addEventListener('click', () => this.saveAnimation());
    this.copyButton.addEventListener('click', () => this.copyFrame());
    this.dialog.addEventListener('keydown', (event) => this.key(event));
    this.dialog.addEventListener('keyup', (event) => {
      if (event.key === ' ' && this.ownsSpace(event)) event.preventDefault();  // no button pressed by it
    });
    // The browser's zoom changes the device pixel ratio: the picture is painted sharp again.
    window.addEventListener('resize', () => this.paint(true));
  }

  // Space plays and pauses anywhere in the panel but in the speed list,
  // where it opens the list; the arrows step while it is paused, but on the
  // slider (which steps by itself) and in the list.
  ownsSpace(event) { return event.target !== this.speed; }

  key(event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    if (event.key === ' ' && this.ownsSpace(event)) {
      event.preventDefault();
      if (!event.repeat) this.setPlaying(!this.scene.playing);
    } else if ((event.key === 'ArrowLeft' || event.key === 'ArrowRight') && event.target !== this.speed &&
               event.target !== this.slider) {
      event.preventDefault();
      this.show(this.scene.stepBy(event.key === 'ArrowLeft' ? -1 : 1));
    }
  }

  get open() { return this.dialog.open; }

  // Plays the main run as the charts show it (`states`: the core's
  // LastRunStates, of which the charts show `lastIndex` + 1).
  playMainRun(states, lastIndex) {
    this.setTrack(this.scene.playMainRun(states, lastIndex), true, this.tables.mainRunSource);
  }

  playSettledMotion(motion) {
    this.setTrack(this.scene.playSettledMotion(motion), false, this.scene.settledSource(motion.speed));
  }

  // A track of `count` states from its first, playing where the panel is open.
  setTrack(count, mainRun, source) {
    Object.assign(this, { count, mainRun });
    this.source.textContent = count ? source : this.tables.noRun;
    this.slider.max = Math.max(0, count - 1);
    for (const control of [this.playButton, this.slider, this.saveButton]) control.disabled = count === 0;
    this.copyButton.disabled = count === 0 || !canCopyPictures();
    this.dialog.dataset.states = count;
    this.dialog.dataset.mainRun = mainRun;
    this.shown = -1;
    this.show(this.scene.showStep(0));
    this.setPlaying(count > 0 && this.open);
  }

  setPlaying(playing) {
    const now = this.scene.setPlaying(playing, this.loop.checked);
    this.playButton.textContent = now ? this.tables.pause : this.tables.play;
    this.dialog.dataset.playing = now;
    if (now && !this.frame) {
      this.lastTime = null;
      this.frame = requestAnimationFrame((time) => this.tick(time));
    } else if (!now && this.frame) {
      cancelAnimationFrame(this.frame);
      this.frame = 0;
    }
  }

  // One animation frame while it plays: real time since the last one
  // moves the playhead on; the state it reaches is shown.
  tick(time) {
    this.frame = 0;
    const seconds = this.lastTime === null ? 0 : (time - this.lastTime) / 1000;
    this.lastTime = time;
    this.show(this.scene.advance(seconds, Number(this.speed.value), this.loop.checked));
    if (this.scene.playing) this.frame = requestAnimationFrame((next) => this.tick(next));
    else this.setPlaying(false);
  }

  // State `index` on the picture, the slider and, for the main run, the charts' rings.
  show(index) {
    if (index === this.shown) return;
    this.shown = index;
    this.slider.value = index;
    this.dialog.dataset.step = index;
    this.paint();
    if (this.open && this.mainRun && this.count) this.rings.show(this.scene.ringPoints(index));
    else this.rings.hide();
  }

  // The picture of the state shown, at the device pixel ratio and the page's scale.
  paint() {
    if (this.count === 0) {
      const ctx = this.canvas.getContext('2d');
      ctx.clearRect(0, 0, this.canvas.width, this.canvas.height);
      return;
    }
    sceneCanvas(this.scene.scene(this.shown), this.tables, (window.devicePixelRatio || 1) * Chart.pageScale, this.canvas);
  }

  showPanel() {
    if (!this.open) {
      this.dialog.show();
      this.playButton.focus();
    }
    if (this.mainRun && this.count) this.rings.show(this.scene.ringPoints(this.shown));
  }

  close() { this.dialog.close(); }

  // Closed: it stops, and the charts lose their rings.
  hidden() {
    this.setPlaying(false);
    this.rings.hide();
  }

  // "Uložiť animáciu…": the save box, then the GIF made whole and downloaded;
  // on an error the box says so and nothing is downloaded.
  async saveAnimation() {
    if (!this.count) return;
    const wasPlaying = this.scene.playing;
    this.setPlaying(false);
    try {
      const { askForFileWith } = await import('./chart_saves.js');
      const file = await askForFileWith(this.scene.fileRules, this.tables.saveCaption);
      if (file) {
        const { mechanismGif } = await import('./mechanism_gif.js');
        document.documentElement.style.cursor = 'progress';
        await new Promise((resolve) => setTimeout(resolve, 0));  // the cursor shows it is busy
        const bytes = await mechanismGif(this.scene, Number(this.speed.value));
        download(file.name, bytes, 'image/gif');
      }
    } catch (error) {
      showBox('ErrorBox', error.message ?? String(error), this.host.shorten);
    } finally {
      document.documentElement.style.cursor = '';
      this.shown = -1;  // the encoder asked the module for other states' pictures
      this.show(this.scene.showStep(Number(this.slider.value)));
      this.setPlaying(wasPlaying);
    }
  }

  // "Kopírovať obrázok": the frame shown, at the screen's pixel ratio, onto the clipboard as PNG.
  copyFrame() {
    const canvas = sceneCanvas(this.scene.scene(this.shown), this.tables, window.devicePixelRatio || 1);
    const png = new Promise((resolve, reject) => canvas.toBlob((blob) => (blob ? resolve(blob) : reject()), 'image/png'));
    navigator.clipboard.write([new ClipboardItem({ 'image/png': png })])
      .catch(() => showBox('ErrorBox', CopyFailed, this.host.shorten));
  }
}

let panel = null;

// The panel, made once. `host`: { core, charts, shorten, lastIndex() (the
// charts' point count) }.
async function mechanismPanel(host) {
  if (!panel) {
    panel = SceneModule.load().then((scene) => new MechanismPanel(host, scene));
    panel.catch(() => (panel = null));  // a later click tries again
  }
  return panel;
}

const mainRunOf = (host, shown) => shown.playMainRun(lastRunStates(host.core), host.lastIndex());

// "Mechanizmus": opens the panel playing the main run, or, where it is open
// with something to play, brings it forward as it is.
export async function showMechanism(host) {
  const shown = await mechanismPanel(host);
  const keep = shown.open && shown.count > 0;
  shown.showPanel();
  if (!keep) mainRunOf(host, shown);
  shown.setPlaying(true);
}

// "Prehrať" of the analysis panel's settled motion: the panel plays it, looping.
export async function playSettledMotion(host, motion) {
  const shown = await mechanismPanel(host);
  shown.showPanel();
  shown.playSettledMotion(motion);
  shown.setPlaying(true);
}

// After "Vykresli" (`fullRun`) or "Krokuj": a panel made before that plays
// the main run (or nothing yet) takes the new run; "Vykresli" plays it from
// the start, "Krokuj" shows its newest step.
export function followRun(host, fullRun) {
  if (!panel) return;
  panel.then((shown) => {
    if (!(shown.mainRun || shown.count === 0)) return;
    mainRunOf(host, shown);
    if (fullRun) {
      shown.setPlaying(shown.open);
    } else {
      shown.setPlaying(false);
      shown.show(shown.scene.showStep(shown.count));
    }
  });
}
