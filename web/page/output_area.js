// The output area ("Výstup"): an editable plain text, as the window's. Its
// text is its text nodes in order, with '\n' line breaks; a <br> always ends
// it, which shows the empty last line after a final line break, as a text
// area does, and keeps the browser from adding line breaks of its own there.
//
// The lines the program writes go into blocks of LinesPerBlock lines, which
// Chromium lays out only on screen (content-visibility in page.css); the last
// two are always laid out, so the newest line shows at once. A block starts
// only after a line break, so the blocks change nothing on screen. A text area
// lays out its whole text at every line added: with a thousand lines in it a
// "Krokuj" took several times as long (interleaved A/B, README "Performance").
// At the user's first key press or edit the blocks dissolve into one run of
// text (as a text area holds it), where the browser edits as in a text area.
//
// A paste or drop of more lines than a block holds goes into blocks too, and
// this area undoes and redoes it as one edit: as one run of text the browser
// lays out the whole text at once, in a time that grows faster than the text,
// and many times faster with direction characters in it (60,000 lines: 2.4 s,
// or 21 s with a U+202E on each line; in blocks about 0.1 s either way).
const LinesPerBlock = 64;  // more lines than the area shows at once (about 52)
const decoder = new TextDecoder();

const isBlock = (node) => node?.nodeName === 'DIV';

// The index in `text` after `lines` more line breaks from `at`, or its end.
function afterLines(text, at, lines) {
  for (let i = 0; i < lines && at < text.length; ++i) {
    const next = text.indexOf('\n', at);
    at = next < 0 ? text.length : next + 1;
  }
  return at;
}

const countLines = (text) => text.split('\n').length - 1;

// The key of an undo or a redo ('historyUndo', 'historyRedo'), else null.
function historyKey(event) {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  if (event.code === 'KeyZ') return event.shiftKey ? 'historyRedo' : 'historyUndo';
  return event.code === 'KeyY' && !event.shiftKey ? 'historyRedo' : null;
}

const isPasteKey = (event) => ((event.ctrlKey || event.metaKey) && !event.altKey && event.code === 'KeyV') ||
  (event.shiftKey && !event.ctrlKey && !event.altKey && !event.metaKey && event.key === 'Insert');

// The plain text an edit inserts, with '\n' line breaks.
function insertedText(event) {
  if (event.inputType.startsWith('delete')) return '';
  if (event.inputType === 'insertParagraph' || event.inputType === 'insertLineBreak') return '\n';
  return (event.data ?? event.dataTransfer?.getData('text/plain') ?? '').replace(/\r\n?/g, '\n');
}

export class OutputArea {
  constructor(element) {
    this.element = element;
    // Undo reaches only the user's edits since the program last wrote, as in
    // a text area whose text a script set.
    this.programWrote = false;
    // The paste or drop of many lines this area made and undoes itself:
    // { before, beforeSelection, after, afterSelection, undone }.
    this.ownEdit = null;
    // A key press comes before the edit it makes, and before the caret
    // moves: the browser moves a caret up and down over blocks wrongly. An
    // input method's text cannot be redone, so its start dissolves them too.
    // A paste, an undo and a redo edit as below.
    element.addEventListener('keydown', (event) => {
      const history = historyKey(event);
      if (history && this.stepOwnEdit(history)) event.preventDefault();
      else if (!history && !isPasteKey(event)) this.dissolveBlocks();
    });
    element.addEventListener('compositionstart', () => this.dissolveBlocks());
    element.addEventListener('beforeinput', (event) => {
      if (event.inputType.startsWith('history')) {
        if (this.stepOwnEdit(event.inputType) || this.programWrote) event.preventDefault();
      } else {
        const text = insertedText(event);
        if (afterLines(text, 0, LinesPerBlock) < text.length) this.insertInBlocks(event, text);
        else if (this.hasBlocks() || event.inputType === 'insertFromDrop') this.editAsPlainText(event, text);
      }
    });
    element.addEventListener('input', (event) => {
      if (!event.inputType.startsWith('history')) {
        this.programWrote = false;
        this.ownEdit = null;
      }
      this.placeEndMarker();
    });
    // For tests and users' scripts, as on a text area.
    Object.defineProperty(element, 'value', { get: () => this.text, set: (text) => this.setText(text) });
    this.setText('');
  }

  textNodes() {
    const walker = document.createTreeWalker(this.element, NodeFilter.SHOW_TEXT);
    const nodes = [];
    while (walker.nextNode()) nodes.push(walker.currentNode);
    return nodes;
  }

  get text() {
    return this.textNodes().map((node) => node.data).join('');
  }

  // The append rule looks only at whether the text is empty or ends with a
  // line break: the core gets the last character alone.
  get lastCharacter() {
    const walker = document.createTreeWalker(this.element, NodeFilter.SHOW_TEXT);
    for (let node = walker.lastChild(); node; node = walker.previousNode()) {
      if (node.data) return node.data.slice(-1);
    }
    return '';
  }

  hasBlocks() {
    return isBlock(this.element.lastElementChild);
  }

  // The <br> at the very end, if it is there.
  endMarker() {
    let node = this.element;
    while (node.lastChild) node = node.lastChild;
    return node.nodeName === 'BR' ? node : null;
  }

  // After any change: one <br>, at the very end (the browser's editing may
  // move, drop or restore one).
  placeEndMarker() {
    const marker = this.endMarker();
    for (const br of this.element.querySelectorAll('br')) if (br !== marker) br.remove();
    if (!marker) (this.hasBlocks() ? this.element.lastElementChild : this.element).append(document.createElement('br'));
  }

  // The whole text replaced, as in a text area: the same text changes
  // nothing, the caret of a focused area goes to the end.
  setText(text) {
    if (text === this.text && this.endMarker()) return;
    this.fillBlocks(text);
    this.wrote();
    if (document.activeElement === this.element) this.select([text.length, text.length]);
  }

  // The area's content: `text` in blocks.
  fillBlocks(text) {
    const blocks = [];
    for (let at = 0; at < text.length;) {
      const end = afterLines(text, at, LinesPerBlock);
      const block = document.createElement('div');
      block.textContent = text.slice(at, end);
      blocks.push(block);
      at = end;
    }
    this.element.replaceChildren(...blocks);
  }

  // Lines the core appended go at the end, whatever the caret, the selection
  // and the focus; nodes only go after the selection, so it keeps its place.
  append(text) {
    const area = this.element;
    this.endMarker().remove();
    let at = 0;
    if (!/^\n?$/.test(this.lastCharacter)) {  // first the line break after a last line typed by hand
      at = afterLines(text, 0, 1);
      (this.hasBlocks() ? area.lastElementChild : area).append(text.slice(0, at));
    }
    while (at < text.length) {
      let block = area.lastElementChild;
      let room = isBlock(block) ? LinesPerBlock - countLines(block.textContent) : 0;
      if (room <= 0) {
        block = area.appendChild(document.createElement('div'));
        room = LinesPerBlock;
      }
      const end = afterLines(text, at, room);
      block.append(text.slice(at, end));
      at = end;
    }
    this.wrote();
  }

  wrote() {
    this.placeEndMarker();
    this.programWrote = true;
    this.ownEdit = null;
  }

  // The log as a click left it: emptied first or not, then the lines added;
  // the newest line scrolled into view.
  show(result) {
    const added = decoder.decode(result.logBytes);
    if (result.logCleared) this.setText(added);
    else if (added) this.append(added);
    else return;
    this.element.scrollTop = this.element.scrollHeight;
  }

  // An edit that comes without a key press first (a paste or cut from the
  // context menu, dictation, a drop) is done again on the text without
  // blocks: the browser's editing across blocks loses text, and blocks
  // dissolved under its own edit misplace the caret. A drop always comes
  // here, as plain text: the browser would insert the dragged markup. The
  // text goes in as one escaped piece of markup, which the browser inserts as
  // it inserts a paste (inserted as text, it makes a command of each line).
  editAsPlainText(event, text) {
    const [from, to] = this.targetOf(event);
    event.preventDefault();
    this.dissolveBlocks();
    this.select([from, to]);
    if (text) document.execCommand('insertHTML', false, text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;'));
    else document.execCommand('delete');
    if (event.inputType === 'insertFromDrop') this.select([from, from + text.length]);  // dropped text stays selected
  }

  // The text offsets [from, to] that the edit of `event` replaces.
  targetOf(event) {
    const ranges = event.getTargetRanges();
    const selection = this.selection() || [0, 0];
    return ranges.length
      ? [this.offsetOf(ranges[0].startContainer, ranges[0].startOffset), this.offsetOf(ranges.at(-1).endContainer, ranges.at(-1).endOffset)]
      : [Math.min(...selection), Math.max(...selection)];
  }

  // A paste or drop of many lines, done on the text: the area's new text in
  // blocks, the caret after the inserted text (a drop's stays selected).
  insertInBlocks(event, text) {
    const [from, to] = this.targetOf(event);
    event.preventDefault();
    const before = this.text;
    const end = from + text.length;
    this.ownEdit = {
      before, beforeSelection: this.selection() || [from, to], after: before.slice(0, from) + text + before.slice(to),
      afterSelection: event.inputType === 'insertFromDrop' ? [from, end] : [end, end], undone: true,
    };
    this.stepOwnEdit('historyRedo', event.inputType);
  }

  // An undo or redo (`history`) of the area's own edit: true when there was
  // one to undo or redo. Its text is put in blocks, its selection placed and
  // shown, an input event follows; the browser's history stops there, as at
  // a text the program wrote.
  stepOwnEdit(history, inputType = history) {
    const edit = this.ownEdit;
    if (!edit || edit.undone !== (history === 'historyRedo')) return false;
    edit.undone = !edit.undone;
    this.fillBlocks(edit.undone ? edit.before : edit.after);
    this.placeEndMarker();
    this.element.focus({ preventScroll: true });
    this.select(edit.undone ? edit.beforeSelection : edit.afterSelection);
    this.revealSelection();
    this.element.dispatchEvent(new InputEvent('input', { inputType, bubbles: true }));
    this.ownEdit = edit;
    this.programWrote = true;
    return true;
  }

  // The area scrolled so that the selection's end shows.
  revealSelection() {
    const selection = getSelection();
    if (!selection.rangeCount) return;
    const range = document.createRange();
    range.setStart(selection.focusNode, selection.focusOffset);
    const box = range.getClientRects()[0] ?? range.getBoundingClientRect();
    const area = this.element.getBoundingClientRect();
    if (!box.height) return;
    if (box.bottom > area.bottom) this.element.scrollTop += box.bottom - area.bottom;
    else if (box.top < area.top) this.element.scrollTop -= area.top - box.top;
  }

  // The blocks' text moved into the area itself; the selection keeps its
  // place in the text.
  dissolveBlocks() {
    if (!this.hasBlocks()) return;
    const selection = this.selection();
    for (const block of [...this.element.children]) if (isBlock(block)) block.replaceWith(...block.childNodes);
    if (selection) this.select(selection);
  }

  // A DOM boundary point in the area as an offset in its text.
  offsetOf(container, offset) {
    const range = document.createRange();
    range.setStart(this.element, 0);
    range.setEnd(container, offset);
    return range.toString().length;
  }

  // The selection in the area as text offsets [anchor, focus]; null when it is elsewhere.
  selection() {
    const selection = getSelection();
    const area = this.element;
    if (!selection.rangeCount || !area.contains(selection.anchorNode) || !area.contains(selection.focusNode)) return null;
    return [this.offsetOf(selection.anchorNode, selection.anchorOffset), this.offsetOf(selection.focusNode, selection.focusOffset)];
  }

  select([anchor, focus]) {
    const nodes = this.textNodes();
    const pointAt = (offset) => {
      for (const node of nodes) {
        if (offset < node.length) return [node, offset];
        offset -= node.length;
      }
      return nodes.length ? [nodes.at(-1), nodes.at(-1).length] : [this.element, 0];
    };
    getSelection().setBaseAndExtent(...pointAt(anchor), ...pointAt(focus));
  }
}
