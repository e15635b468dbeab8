// A link that holds an exercise: the fields' texts in the address's query,
// keyed by the parameter names of the core's table of fields
// (?TransportVelocity=24&StepCount=1000), and the analysis panel's inputs by
// the keys below. A value is taken only if typing it into the emptied field,
// character by character, passes the field's keystroke filter; a value that
// does not, or a key the page does not know, is left out and named once in a
// notice that the user closes. A key given more than once counts with its
// last value. While the user edits, the address follows, naming the texts
// that differ from the start texts: a link is then no longer than the
// exercise, and a key left out means the start text.
import { typable } from './fields.js';

// The analysis panel's inputs (from, to, count, steps) and its mode; the
// mode's value is one of its names as the panel lists them ("nadväzne nahor").
export const SweepKeys = ['SweepFrom', 'SweepTo', 'SweepCount', 'SweepSteps'];
export const SweepModeKey = 'SweepMode';

const ConfirmationTime = 4000;  // ms the notice that the link is copied stays
const NoticeHead = 'Niektoré hodnoty z odkazu sa nepoužili:';
const CopyFailed = 'Odkaz sa nepodarilo skopírovať do schránky. Skopírujte ho z riadka s adresou:';

// A field's label without its colon: "počet krokov".
const named = (label) => label.replace(/:\s*$/, '');

// A text as the notice shows it: control and direction characters written
// out as <U+XXXX>, as the error box shows a pasted text, and a long one
// shortened in the middle.
function shown(text) {
  const visible = text.replace(/[\u0000-\u001f\u007f-\u009f\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/g,
    (c) => `<U+${c.charCodeAt(0).toString(16).toUpperCase().padStart(4, '0')}>`);
  return visible.length > 60 ? `${visible.slice(0, 28)}…${visible.slice(-28)}` : visible;
}

// The dismissible notice at the top of the browser's window: not a box, the
// page stays usable beneath it; "×" or Escape on it closes it, and a mere
// confirmation closes by itself after `closeAfter` ms.
let closing = 0;
export function showNotice(lines, closeAfter = 0) {
  let notice = document.getElementById('Notice');
  if (!notice) {
    notice = document.createElement('div');
    notice.id = 'Notice';
    notice.setAttribute('role', 'status');
    const text = document.createElement('p');
    const close = document.createElement('button');
    close.type = 'button';
    close.textContent = '×';
    close.title = 'Zavrieť';
    close.setAttribute('aria-label', 'Zavrieť');
    close.addEventListener('click', () => (notice.hidden = true));
    notice.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') notice.hidden = true;
    });
    notice.append(text, close);
    document.body.append(notice);
  }
  notice.querySelector('p').textContent = lines.join('\n');
  notice.hidden = false;
  clearTimeout(closing);
  if (closeAfter) closing = setTimeout(() => (notice.hidden = true), closeAfter);
}

export class ExerciseLink {
  // `rows`: the core's table of fields; `fields`: their inputs; `keyPasses(index,
  // key, text, selectionStart)`: the core's keystroke filter of field `index`.
  constructor(rows, fields, keyPasses, search = location.search) {
    Object.assign(this, { rows, fields, keyPasses });
    const pairs = [...new URLSearchParams(search)];
    // The query's keys, each with its last value, and how often each came.
    this.given = new Map(pairs);
    this.counts = new Map();
    for (const [key] of pairs) this.counts.set(key, (this.counts.get(key) ?? 0) + 1);
    this.sweep = null;  // the analysis panel's inputs, once it has opened
    // The sweep's values from the link, until the panel opens and takes them.
    this.pendingSweep = new Map([...this.given].filter(([key]) => [...SweepKeys, SweepModeKey].includes(key)));
  }

  // Puts the link's values into the fields; the rest of the page stays as it
  // starts. The values left out, and the unknown keys, go to the notice.
  applyToFields() {
    const refused = [];
    const known = [...this.rows.map((row) => row.parameter), ...SweepKeys, SweepModeKey];
    let unknown = false;
    for (const [key, value] of this.given) {
      const index = this.rows.findIndex((row) => row.parameter === key);
      if (index >= 0) {
        const row = this.rows[index];
        if (typable(value, (unit, text, at) => this.keyPasses(index, unit, text, at))) this.fields[index].value = value;
        else refused.push(`${key} = ${shown(value)}: do poľa „${named(row.caption)}“ sa taký text nedá napísať, ostáva ${row.startText}`);
      } else if (!known.includes(key)) {
        refused.push(`${shown(key)}: taký kľúč stránka nepozná`);
        unknown = true;
        continue;
      }
      const count = this.counts.get(key);
      if (count > 1) refused.push(`${key}: je v odkaze ${count}-krát, platí posledná hodnota, ${shown(this.given.get(key))}`);
    }
    if (unknown) refused.push(`Kľúče odkazu: ${known.join(', ')}`);
    if (refused.length) showNotice([NoticeHead, ...refused]);
  }

  // The analysis panel has opened: its inputs take the link's values as the
  // fields did, and follow into the address from now on. `panel`: { inputs,
  // mode (its select), inputRows (label, startText of each input), keyPasses(index,
  // key, text, selectionStart) }.
  applyToSweep(panel) {
    this.sweep = panel;
    const refused = [];
    SweepKeys.forEach((key, index) => {
      if (!this.pendingSweep.has(key)) return;
      const value = this.pendingSweep.get(key);
      const row = panel.inputRows[index];
      if (typable(value, (unit, text, at) => panel.keyPasses(index, unit, text, at))) panel.inputs[index].value = value;
      else refused.push(`${key} = ${shown(value)}: do poľa „${named(row.label)}“ sa taký text nedá napísať, ostáva ${row.startText}`);
    });
    if (this.pendingSweep.has(SweepModeKey)) {
      const value = this.pendingSweep.get(SweepModeKey);
      const names = [...panel.mode.options].map((option) => option.text);
      const at = names.indexOf(value);
      if (at >= 0) panel.mode.selectedIndex = at;
      else refused.push(`${SweepModeKey} = ${shown(value)}: spôsob je jeden z ${names.map((n) => `„${n}“`).join(', ')}, ostáva „${names[0]}“`);
    }
    this.pendingSweep.clear();
    if (refused.length) showNotice([NoticeHead, ...refused]);
  }

  // The query of the texts that differ from the start texts, in the order of
  // the fields and the panel's inputs.
  query() {
    const pairs = [];
    this.rows.forEach((row, i) => {
      if (this.fields[i].value !== row.startText) pairs.push([row.parameter, this.fields[i].value]);
    });
    if (this.sweep) {
      const { inputs, mode, inputRows } = this.sweep;
      SweepKeys.forEach((key, i) => {
        if (inputs[i].value !== inputRows[i].startText) pairs.push([key, inputs[i].value]);
      });
      if (mode.selectedIndex > 0) pairs.push([SweepModeKey, mode.options[mode.selectedIndex].text]);
    } else {
      for (const key of [...SweepKeys, SweepModeKey]) if (this.pendingSweep.has(key)) pairs.push([key, this.pendingSweep.get(key)]);
    }
    return new URLSearchParams(pairs).toString();
  }

  // The address after an edit: replaced, not a new entry of the history.
  follow() {
    const url = new URL(location.href);
    url.search = this.query();
    if (url.href !== location.href) history.replaceState(history.state, '', url);
  }

  // "Kopírovať odkaz": the address as the fields are now, onto the clipboard.
  async copy() {
    this.follow();
    try {
      await navigator.clipboard.writeText(location.href);
      showNotice([`Odkaz je v schránke: ${location.href}`], ConfirmationTime);
    } catch {
      showNotice([CopyFailed, location.href]);
    }
  }
}
