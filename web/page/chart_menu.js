// The charts' menu and the ways to it: a right click that does not move (a
// right drag still pans), a long press of a finger (chart_gestures.js), or the
// context-menu key or Shift+F10 on a focused chart. Escape un-zooms a focused
// chart, and the pointer (or a finger) resting near a point shows its values
// after the hints' delay. One menu serves the four charts; it watches them
// from outside, so their zoom and pan stay as they are. Its entries, the
// timing, the formats offered, the names proposed and the PNG's scale are the
// core's, as the window's.
import { showBox } from './boxes.js';
import { ClickDistance } from './chart_gestures.js';

const CopyFailed = 'Obrázok grafu sa nepodarilo skopírovať do schránky.';

// An entry's name in the page ("copyPicture") from the core's ("CopyPicture").
const entryName = (row) => row.name[0].toLowerCase() + row.name.slice(1);

// Whether the browser lets the page put a picture onto the clipboard.
export const canCopyPictures = () =>
  window.isSecureContext && typeof ClipboardItem === 'function' && typeof navigator.clipboard?.write === 'function';

class ChartMenu {
  constructor(element, overlays, core, shorten) {
    Object.assign(this, { element, overlays, core, shorten });
    this.chart = null;  // whose menu is open
    this.entries = ChartMenu.build(element, core.charts.menu);
    this.actions = {
      copyPicture: (chart) => this.copyPicture(chart),
      savePicture: (chart) => this.save('savePicture', chart),
      savePoints: (chart) => this.save('savePoints', chart),
      originalView: (chart) => {
        chart.resetView();
        chart.draw();
      },
      keepPreviousRun: () => overlays.setKeepPrevious(!overlays.keepPrevious),
      showRestState: () => overlays.setShowRestState(!overlays.showRestState),
    };
    element.addEventListener('keydown', (event) => this.key(event));
    element.addEventListener('click', (event) => {
      const item = event.target.closest('[data-entry]');
      if (item) this.activate(item);
    });
    element.addEventListener('pointermove', (event) => {
      const item = event.target.closest('[data-entry]');
      if (item && item.getAttribute('aria-disabled') !== 'true') item.focus();
    });
    element.addEventListener('pointerleave', () => this.isOpen && element.focus());
    element.addEventListener('contextmenu', (event) => event.preventDefault());
    // A press elsewhere, or the window losing the focus or changing size, closes it.
    document.addEventListener('pointerdown', (event) => this.isOpen && !element.contains(event.target) && this.close(false), true);
    for (const type of ['blur', 'resize']) window.addEventListener(type, () => this.isOpen && this.close(false));
  }

  // The entries of the core's `rows` in `element`, the checkable ones after a
  // separator; returns them by their names.
  static build(element, rows) {
    const entries = {};
    const children = [];
    for (const row of rows) {
      if (row.checkable && !children.some((child) => child.getAttribute('role') === 'menuitemcheckbox')) {
        const separator = document.createElement('div');
        separator.setAttribute('role', 'separator');
        children.push(separator);
      }
      const item = document.createElement('div');
      item.setAttribute('role', row.checkable ? 'menuitemcheckbox' : 'menuitem');
      item.tabIndex = -1;
      item.dataset.entry = entryName(row);
      if (row.checkable) item.setAttribute('aria-checked', 'false');
      item.textContent = row.text;
      entries[item.dataset.entry] = item;
      children.push(item);
    }
    element.replaceChildren(...children);
    return entries;
  }

  get isOpen() { return !this.element.hidden; }

  // Opens the menu of `chart` at page pixel (x, y); from the keyboard with
  // its first entry active.
  open(chart, x, y, byKey) {
    if (this.isOpen) this.close(false);
    this.chart = chart;
    const { entries, overlays, element } = this;
    entries.copyPicture.setAttribute('aria-disabled', String(!canCopyPictures()));
    entries.originalView.setAttribute('aria-disabled', String(chart.auto));
    entries.keepPreviousRun.setAttribute('aria-checked', String(overlays.keepPrevious));
    entries.showRestState.setAttribute('aria-checked', String(overlays.showRestState));
    // The analysis diagram's menu, as the window's, has no checkable entries.
    for (const item of element.querySelectorAll('[role="menuitemcheckbox"], [role="separator"]')) item.hidden = chart.checkableEntries === false;
    element.hidden = false;
    // Within the browser's window, as a menu opens near an edge.
    const { width, height } = element.getBoundingClientRect();
    element.style.left = `${Math.max(scrollX, Math.min(x, scrollX + document.documentElement.clientWidth - width))}px`;
    element.style.top = `${Math.max(scrollY, Math.min(y, scrollY + document.documentElement.clientHeight - height))}px`;
    if (byKey) this.move(1, -1);
    else element.focus();
  }

  // Closes the menu, the focus back on the chart when `refocus`.
  close(refocus) {
    this.element.hidden = true;
    if (refocus) this.chart.canvas.focus();
  }

  enabledItems() {
    return Object.values(this.entries).filter((item) => !item.hidden && item.getAttribute('aria-disabled') !== 'true');
  }

  // The entry `step` places after (or before) the entry at `from`, wrapping around.
  move(step, from = this.enabledItems().indexOf(document.activeElement)) {
    const items = this.enabledItems();
    if (from < 0) from = step > 0 ? -1 : items.length;
    items[(from + step + items.length) % items.length]?.focus();
  }

  key(event) {
    const items = this.enabledItems();
    switch (event.key) {
      case 'ArrowDown': this.move(1); break;
      case 'ArrowUp': this.move(-1); break;
      case 'Home': items[0]?.focus(); break;
      case 'End': items[items.length - 1]?.focus(); break;
      case 'Enter':
      case ' ':
        if (items.includes(document.activeElement)) this.activate(document.activeElement);
        break;
      case 'Escape':
      case 'Tab':
        this.close(true);
        break;
      default: return;
    }
    event.preventDefault();
  }

  activate(item) {
    if (item.getAttribute('aria-disabled') === 'true') return;
    const { chart } = this;
    this.close(true);
    this.actions[item.dataset.entry](chart);
  }

  // The chart as shown, at the screen's pixel ratio, onto the clipboard as PNG.
  copyPicture(chart) {
    const png = new Promise((resolve, reject) => {
      chart.pictureCanvas(window.devicePixelRatio || 1).toBlob((blob) => (blob ? resolve(blob) : reject()), 'image/png');
    });
    navigator.clipboard.write([new ClipboardItem({ 'image/png': png })])
      .catch(() => showBox('ErrorBox', CopyFailed, this.shorten));
  }

  // "Uložiť graf ako…" and "Uložiť body ako CSV…", whose save box and
  // writing load when first used (chart_saves.js).
  async save(entry, chart) {
    const saves = await import('./chart_saves.js');
    const { caption } = this.core.charts.menu.find((row) => entryName(row) === entry);
    await saves[entry](chart, this.core, caption);
  }
}

// The read-out of the point under a resting pointer, as a small tooltip that
// stays while the pointer stays near the spot it was given for.
class Readout {
  // `timing`: { delay, duration } of the hints; `reach`: CSS pixels the
  // pointer may move and keep the read-out shown.
  constructor(element, timing, reach) {
    Object.assign(this, { timing, reach });
    this.element = element;
    this.timer = 0;
    this.area = null;  // { chart, x, y }: the spot the read-out shown was given for
  }

  hide() {
    clearTimeout(this.timer);
    this.timer = 0;
    this.element.hidden = true;
    this.area = null;
  }

  // The pointer moved over `chart` (or a finger was put down or moved on it).
  moved(chart, event) {
    const p = chart.pointOf(event);
    const { area } = this;
    const within = area && area.chart === chart && Math.abs(p.x - area.x) <= this.reach && Math.abs(p.y - area.y) <= this.reach;
    if (within) return;
    this.hide();
    const { pageX, pageY } = event;
    const finger = event.pointerType === 'touch';
    this.timer = setTimeout(() => this.show(chart, p, pageX, pageY, finger), this.timing.delay);
  }

  // Below the pointer; above a finger, which would cover it.
  show(chart, p, pageX, pageY, finger) {
    const text = chart.readoutAt(p);
    if (text === null) return;
    this.element.textContent = text;
    this.element.hidden = false;
    const top = finger ? pageY - 30 - this.element.offsetHeight : pageY + 20;
    Object.assign(this.element.style, { left: `${pageX}px`, top: `${Math.max(scrollY, top)}px` });
    this.area = { chart, ...p };
    this.timer = setTimeout(() => this.hide(), this.timing.duration);
  }
}

let shared = null;  // the page's one menu and read-out, made by the first call

// The menu and the read-out for each chart of `charts`; `overlays` holds
// the two checkable entries. A later call (the analysis diagram) adds its
// charts to the same menu.
export function attachChartMenus(charts, overlays, core, shorten) {
  const timing = { delay: core.controls.hintDelay, duration: core.controls.hintDuration };
  shared ??= {
    menu: new ChartMenu(document.getElementById('ChartMenu'), overlays, core, shorten),
    readout: new Readout(document.getElementById('Readout'), timing, core.charts.readoutRadius),
  };
  const { menu, readout } = shared;
  for (const chart of charts) {
    const { canvas } = chart;
    // A right press, or the one finger down: where, and whether it has moved beyond a click.
    let right = null;
    let finger = null;
    let fingers = 0;  // down on the chart; a second pans, and nothing reads out
    const moved = (press, event) => {
      const p = chart.pointOf(event);
      return Math.abs(p.x - press.x) + Math.abs(p.y - press.y) > ClickDistance;
    };
    canvas.addEventListener('pointerdown', (event) => {
      readout.hide();
      if (event.button === 2) right = { ...chart.pointOf(event), moved: false };
      if (event.pointerType !== 'touch') return;
      finger = ++fingers === 1 ? { ...chart.pointOf(event), moved: false } : null;
      if (finger) readout.moved(chart, event);
    });
    canvas.addEventListener('pointermove', (event) => {
      if (right && moved(right, event)) right.moved = true;
      if (event.pointerType === 'touch') {
        // A finger reads out while it rests, not while it drags.
        if (finger && !finger.moved && moved(finger, event)) finger.moved = true, readout.hide();
        if (finger && !finger.moved) readout.moved(chart, event);
      } else if (event.buttons === 0) {
        readout.moved(chart, event);
      }
    });
    canvas.addEventListener('pointerup', (event) => {
      if (event.pointerType === 'touch') {
        fingers = Math.max(0, fingers - 1);
        finger = null;
        if (readout.element.hidden) readout.hide();  // lifted before the read-out showed
      }
      if (event.button !== 2 || !right) return;
      const click = !right.moved && !moved(right, event);
      right = null;
      if (click) menu.open(chart, event.pageX, event.pageY, false);
    });
    canvas.addEventListener('pointercancel', (event) => {
      if (event.pointerType === 'touch') fingers = Math.max(0, fingers - 1), finger = null;
      readout.hide();
    });
    // A lifted finger leaves the chart too: its read-out stays for its time.
    canvas.addEventListener('pointerleave', (event) => event.pointerType !== 'touch' && readout.hide());
    canvas.addEventListener('chartlongpress', (event) => menu.open(chart, event.detail.pageX, event.detail.pageY, false));
    canvas.addEventListener('keydown', (event) => {
      const modifiers = event.ctrlKey || event.altKey || event.metaKey;
      if (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey && !modifiers)) {
        readout.hide();
        const box = canvas.getBoundingClientRect();
        const { plot } = chart;
        const scale = box.width / chart.width;  // the page's, as it fits the screen
        menu.open(chart, scrollX + box.left + (plot.left + plot.width / 2) * scale,
          scrollY + box.top + (plot.top + plot.height / 2) * scale, true);
      } else if (event.key === 'Escape' && !modifiers && !event.shiftKey) {
        chart.resetView();
        chart.draw();
      } else {
        return;
      }
      event.preventDefault();
    });
  }
  return menu;
}
