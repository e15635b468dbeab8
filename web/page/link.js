// A link that holds an exercise: the fields' texts in the address's query,
// keyed by the core's keys of an exercise (frontend/exercise_keys.h: the
// parameter names of the table of fields, ?TransportVelocity=24&StepCount=1000,
// and the analysis panel's inputs, mode and view, and the regime map's
// parameter and inputs: SweepView=Mapa&MapParam=CoefB). A value is taken only if the
// core finds it typable into the emptied field through the field's keystroke
// filter, in time proportional to its length, and no longer than any field
// can use; a value that is not, or a key the page does not know, is left out
// and named once in a notice that the user closes, which names a few and
// counts the rest. A key given more than once counts with its last value.
// While the user edits, the address follows, naming the texts that differ
// from the start texts: a link is then no longer than the exercise, and a key
// left out means the start text.
import { isolated } from './isolated_text.js';

const ConfirmationTime = 4000;  // ms the notice that the link is copied stays
const NoticeHead = 'Niektoré hodnoty z odkazu sa nepoužili:';
const NoticeMostItems = 5;      // what was left out, named; the rest counted ("a ďalšie N")
const CopyFailed = 'Odkaz sa nepodarilo skopírovať do schránky. Skopírujte ho z riadka s adresou:';

// A field's label without its colon: "počet krokov".
const named = (label) => label.replace(/:\s*$/, '');

// A text of the link as the notice shows it, apart from the words around it:
// control and direction characters written out as <U+XXXX>, as the error box
// shows a pasted text, and a long one shortened in the middle.
function shown(text) {
  const visible = text.replace(/[\u0000-\u001f\u007f-\u009f\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/g,
    (c) => `<U+${c.charCodeAt(0).toString(16).toUpperCase().padStart(4, '0')}>`);
  return isolated(visible.length > 60 ? `${visible.slice(0, 28)}…${visible.slice(-28)}` : visible);
}

// The dismissible notice at the top of the browser's window: not a box, the
// page stays usable beneath it; "×" or Escape on it closes it, and a mere
// confirmation closes by itself after `closeAfter` ms. `lines`: each a text,
// or a list of texts and elements. Never taller than the window: its text
// scrolls, "×" stays in view (page.css).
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
  const text = notice.querySelector('p');
  text.replaceChildren(...lines.flatMap((line, i) => [...(i ? ['\n'] : []), ...[line].flat()]));
  text.scrollTop = 0;
  notice.hidden = false;
  clearTimeout(closing);
  if (closeAfter) closing = setTimeout(() => (notice.hidden = true), closeAfter);
}

// The notice of what the link could not set: a few of `items` (lines), the
// number of the others, and the keys the page knows (`keys`, when one was unknown).
function noticeOfRefused(items, keys) {
  if (!items.length) return;
  const lines = [NoticeHead, ...items.slice(0, NoticeMostItems)];
  if (items.length > NoticeMostItems) lines.push(`a ďalšie ${items.length - NoticeMostItems}`);
  if (keys) lines.push(`Kľúče odkazu: ${keys.join(', ')}`);
  showNotice(lines);
}

// The line of a value that the field or input labelled `label` does not take.
const notTaken = (key, value, label, startText) =>
  [`${key} = `, shown(value), `: do poľa „${named(label)}“ sa taký text nedá napísať, ostáva ${startText}`];

// The kinds of the analysis panel's keys: typed into an input, or chosen from a list.
const TypedKinds = ['sweepInput', 'mapInput'];
const ChoiceKinds = ['sweepMode', 'sweepView', 'mapParam'];
const PanelKinds = [...TypedKinds, ...ChoiceKinds];

export class ExerciseLink {
  // `core`: its tables and its checks of a link's values; `fields`: the inputs
  // of the core's table of fields.
  constructor(core, fields, search = location.search) {
    Object.assign(this, { core, fields, rows: core.fields, keys: core.exerciseKeys });
    const pairs = [...new URLSearchParams(search)];
    // The query's keys, each with its last value, and how often each came.
    this.given = new Map(pairs);
    this.counts = new Map();
    for (const [key] of pairs) this.counts.set(key, (this.counts.get(key) ?? 0) + 1);
    this.sweep = null;  // the analysis panel's inputs, once it has opened
    // The analysis panel's values from the link, until the panel opens and takes them.
    this.pendingSweep = new Map([...this.given].filter(([key]) => PanelKinds.includes(this.keyNamed(key)?.kind)));
  }

  keyNamed(name) { return this.keys.find((key) => key.name === name); }
  keysOf(kind) { return this.keys.filter((key) => key.kind === kind); }

  // Puts the link's values into the fields; the rest of the page stays as it
  // starts. The values left out, and the unknown keys, go to the notice.
  applyToFields() {
    const refused = [];
    let unknown = false;
    for (const [name, value] of this.given) {
      const key = this.keyNamed(name);
      if (!key) {
        refused.push([shown(name), ': taký kľúč stránka nepozná']);
        unknown = true;
        continue;
      }
      if (key.kind === 'field') {
        const row = this.rows[key.index];
        if (this.core.exerciseValueTaken(this.keys.indexOf(key), value)) this.fields[key.index].value = value;
        else refused.push(notTaken(name, value, row.caption, row.startText));
      }
      const count = this.counts.get(name);
      if (count > 1) refused.push([`${name}: je v odkaze ${count}-krát, platí posledná hodnota, `, shown(this.given.get(name))]);
    }
    noticeOfRefused(refused, unknown && this.keys.map((key) => key.name));
  }

  // The analysis panel has opened: its inputs take the link's values as the
  // fields did, and follow into the address from now on. `panel`: for each
  // kind of typed key ('sweepInput', 'mapInput') { inputs, rows (label,
  // startText of each) }, for each kind of chosen key ('sweepMode',
  // 'sweepView', 'mapParam') { what (the word the notice names it by), names
  // (of its list, as a link gives them), index (the chosen), choose(index) }.
  applyToSweep(panel) {
    this.sweep = panel;
    const refused = [];
    for (const key of this.panelKeys()) {
      const { name, kind, index } = key;
      if (!this.pendingSweep.has(name)) continue;
      const value = this.pendingSweep.get(name);
      if (TypedKinds.includes(kind)) {
        const { inputs, rows } = panel[kind];
        if (this.core.exerciseValueTaken(this.keys.indexOf(key), value)) inputs[index].value = value;
        else refused.push(notTaken(name, value, rows[index].label, rows[index].startText));
        continue;
      }
      const choice = panel[kind];
      const chosen = this.core.exerciseChoice(this.keys.indexOf(key), value);
      if (chosen !== null) choice.choose(chosen);
      else refused.push([`${name} = `, shown(value), `: ${choice.what} je jeden z ${choice.names.map((n) => `„${n}“`).join(', ')}, ostáva „${choice.names[0]}“`]);
    }
    this.pendingSweep.clear();
    noticeOfRefused(refused, null);
  }

  // The analysis panel's keys, in the order of the keys.
  panelKeys() { return this.keys.filter((key) => PanelKinds.includes(key.kind)); }

  // The query of the texts that differ from the start texts, in the order of
  // the fields and the panel's keys.
  query() {
    const pairs = [];
    this.rows.forEach((row, i) => {
      if (this.fields[i].value !== row.startText) pairs.push([row.parameter, this.fields[i].value]);
    });
    for (const { name, kind, index } of this.panelKeys()) {
      if (!this.sweep) {
        if (this.pendingSweep.has(name)) pairs.push([name, this.pendingSweep.get(name)]);
      } else if (TypedKinds.includes(kind)) {
        const { inputs, rows } = this.sweep[kind];
        if (inputs[index].value !== rows[index].startText) pairs.push([name, inputs[index].value]);
      } else {
        const choice = this.sweep[kind];
        if (choice.index > 0) pairs.push([name, choice.names[choice.index]]);
      }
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
      showNotice([['Odkaz je v schránke: ', isolated(location.href)]], ConfirmationTime);
    } catch {
      showNotice([CopyFailed, [isolated(location.href)]]);
    }
  }
}
