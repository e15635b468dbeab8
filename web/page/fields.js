// The eight entry fields and their labels, built from the core's table of
// fields, with the core's keystroke filters: a typed character that the
// field's filter refuses does not reach it; paste, cut and Delete bypass the
// filter, as in the window. Any change of a text starts the step sequence over.
import { attachHint } from './hints.js';

// Keys that type a control character: backspace, Enter, Escape, Ctrl+letter.
// Printable characters are judged when they arrive as input; every other
// key (arrows, Delete, Shift+Insert...) types nothing and passes.
function controlCharacter(event) {
  const ctrl = (event.ctrlKey || event.metaKey) && !event.altKey;
  if (event.key === 'Backspace') return ctrl ? 127 : 8;
  if (event.key === 'Enter') return ctrl ? 10 : 13;
  if (event.key === 'Escape') return 27;
  if (ctrl && /^Key[A-Z]$/.test(event.code)) return event.code.charCodeAt(3) - 64;
  return 0;
}

// The keystroke filter on an entry field: `passes(key)` judges a typed
// character (a UTF-16 code unit) at the field's selection; `changed()`
// follows every change of its text. Also the analysis panel's inputs.
export function attachKeyFilter(field, passes, changed) {
  // Typed text, one character after the other through the filter.
  const typeFiltered = (text) => {
    let changedAny = false;
    for (let i = 0; i < text.length; ++i) {
      if (!passes(text.charCodeAt(i))) continue;
      field.setRangeText(text[i], field.selectionStart, field.selectionEnd, 'end');
      changedAny = true;
    }
    if (changedAny) changed();
  };

  field.addEventListener('keydown', (event) => {
    const key = controlCharacter(event);
    if (key && !passes(key)) event.preventDefault();
  });
  field.addEventListener('beforeinput', (event) => {
    if (event.inputType !== 'insertText' || !event.data) return;  // paste, cut, delete bypass the filter
    if (event.data.length === 1) {
      if (!passes(event.data.charCodeAt(0))) event.preventDefault();
      return;
    }
    event.preventDefault();
    typeFiltered(event.data);
  });
  // Characters composed by an input method are typed characters too.
  let beforeComposition = null;
  field.addEventListener('compositionstart', () => {
    beforeComposition = { value: field.value, start: field.selectionStart, end: field.selectionEnd };
  });
  field.addEventListener('compositionend', (event) => {
    if (!beforeComposition) return;
    field.value = beforeComposition.value;
    field.setSelectionRange(beforeComposition.start, beforeComposition.end);
    beforeComposition = null;
    typeFiltered(event.data || '');
  });
  field.addEventListener('input', (event) => {
    if (!event.isComposing) changed();
  });
  field.addEventListener('drop', (event) => event.preventDefault());
}

// One row of the table: its label and its field, placed in `form` (the
// labels before `labelsBefore`, the fields at the end); `edited()` follows
// every change of its text. Returns the field.
function makeField(core, row, index, form, labelsBefore, edited) {
  const label = document.createElement('div');
  label.id = row.label;
  label.className = 'label';
  label.textContent = row.caption;
  Object.assign(label.style, { left: `${row.labelLeft}px`, top: `${row.top}px` });

  const field = document.createElement('input');
  field.id = row.control;
  field.type = 'text';
  field.value = row.startText;
  field.dataset.hint = row.hint;
  field.tabIndex = row.tabOrder + 1;  // 0 would put it after all the others
  field.spellcheck = false;
  field.autocomplete = 'off';
  Object.assign(field.style, {
    left: `${row.left}px`, top: `${row.top}px`, width: `${row.width}px`, height: `${row.height}px`,
  });

  attachKeyFilter(field, (key) => core.keyPasses(index, key, field.value, field.selectionStart),
    () => {
      core.fieldChanged();
      edited();
    });
  attachHint(field);

  form.insertBefore(label, labelsBefore);
  form.appendChild(field);  // last: Edit2 reaches one pixel into the output area
  return field;
}

// The fields in field order; `edited()` follows every change of a text.
export function makeFields(core, form, labelsBefore, edited = () => {}) {
  return core.fields.map((row, index) => makeField(core, row, index, form, labelsBefore, edited));
}
