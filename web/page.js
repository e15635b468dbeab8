// The browser edition of the window. Everything the program computes comes
// from the core (core.js + core.wasm): one call per click, whose result tells
// what the log, the four chart slots and the boxes received.
'use strict';

(() => {
  const HintDelay = 250;      // ms the pointer rests before a hint shows
  const HintDuration = 4000;  // ms a hint stays
  const byId = (id) => document.getElementById(id);
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  let core = null;

  // ---- Talking to the core -------------------------------------------------

  // Length-prefixed UTF-8 texts into the core's input area.
  function putTexts(texts) {
    const parts = texts.map((text) => encoder.encode(text));
    const at = core._InputArea(parts.reduce((size, part) => size + 4 + part.length, 0));
    const bytes = core.HEAPU8;
    const view = new DataView(bytes.buffer);
    let p = at;
    for (const part of parts) {
      view.setUint32(p, part.length, true);
      bytes.set(part, p + 4);
      p += 4 + part.length;
    }
  }

  // The result record of web/core_api.cpp: 18 32-bit words.
  function readResult(address) {
    const bytes = core.HEAPU8;
    const words = new Int32Array(bytes.buffer, address, 18);
    const slice = (p, n) => bytes.slice(p, p + n);
    const series = [];
    for (let slot = 0; slot < 4; ++slot) {
      const count = words[10 + slot];
      series.push({
        cleared: words[6 + slot] !== 0,
        points: new Float64Array(bytes.buffer.slice(words[14 + slot], words[14 + slot] + count * 16)),
      });
    }
    return {
      outcome: words[0],  // 0 done, 1 range message, 2 error
      message: decoder.decode(slice(words[1], words[2])),
      logCleared: words[3] !== 0,
      logBytes: slice(words[4], words[5]),
      series,
    };
  }

  function cString(address) {
    const bytes = core.HEAPU8;
    let end = address;
    while (bytes[end] !== 0) ++end;
    return decoder.decode(bytes.subarray(address, end));
  }

  const fieldTexts = () => fields.map((field) => field.value);

  // ---- The output area -------------------------------------------------------

  // An editable plain-text element whose text is its text nodes, in order,
  // with '\n' line breaks. Chromium lays out a text area's whole text at every
  // change, so the lines the program writes go into blocks of LinesPerBlock
  // lines that the browser lays out only when they come on screen
  // (content-visibility in page.css); the last two blocks are always laid
  // out, so the newest line shows at once. A block starts only after a line
  // break, so the blocks change nothing on screen. At the user's first key
  // press or edit the blocks dissolve into one run of text (as a text area
  // holds it), where the browser edits as in a text area. A <br> always ends the
  // area: it shows the empty last line after a final line break, as a text
  // area does, and keeps the browser from adding line breaks of its own there.
  const memo = byId('Memo1');
  const LinesPerBlock = 64;  // more lines than the area shows at once (about 52)

  const isBlock = (node) => node?.nodeName === 'DIV';
  const hasBlocks = () => isBlock(memo.lastElementChild);
  const textWalker = () => document.createTreeWalker(memo, NodeFilter.SHOW_TEXT);

  function memoText() {
    const walker = textWalker();
    let text = '';
    while (walker.nextNode()) text += walker.currentNode.data;
    return text;
  }

  function lastCharacter() {
    const walker = textWalker();
    for (let node = walker.lastChild(); node; node = walker.previousNode()) {
      if (node.data) return node.data.slice(-1);
    }
    return '';
  }

  const endsLine = () => /^\n?$/.test(lastCharacter());
  const countLines = (text) => text.split('\n').length - 1;

  // The index in `text` after `lines` more line breaks from `at`, or its end.
  function afterLines(text, at, lines) {
    for (let i = 0; i < lines && at < text.length; ++i) {
      const next = text.indexOf('\n', at);
      at = next < 0 ? text.length : next + 1;
    }
    return at;
  }

  function endMarker() {
    let node = memo;
    while (node.lastChild) node = node.lastChild;
    return node.nodeName === 'BR' ? node : null;
  }

  // After any change: one <br>, at the very end (the browser's editing may
  // move, drop or restore one).
  function placeEndMarker() {
    const marker = endMarker();
    for (const br of memo.querySelectorAll('br')) if (br !== marker) br.remove();
    if (!marker) (hasBlocks() ? memo.lastElementChild : memo).appendChild(document.createElement('br'));
  }

  // A place in the text as the offset of a DOM boundary point, and back.
  function offsetOf(container, offset) {
    const range = document.createRange();
    range.setStart(memo, 0);
    range.setEnd(container, offset);
    return range.toString().length;
  }

  function pointAt(offset) {
    const walker = textWalker();
    let last = null;
    while (walker.nextNode()) {
      last = walker.currentNode;
      if (offset < last.length) return [last, offset];
      offset -= last.length;
    }
    return last ? [last, last.length] : [memo, 0];
  }

  // The selection in the area as text offsets [anchor, focus]; null when it is elsewhere.
  function memoSelection() {
    const selection = getSelection();
    if (!selection.rangeCount || !memo.contains(selection.anchorNode) || !memo.contains(selection.focusNode)) return null;
    return [offsetOf(selection.anchorNode, selection.anchorOffset), offsetOf(selection.focusNode, selection.focusOffset)];
  }

  function select([anchor, focus]) {
    getSelection().setBaseAndExtent(...pointAt(anchor), ...pointAt(focus));
  }

  // Undo reaches only the user's edits since the program last wrote, as in
  // a text area whose text a script set.
  let programWrote = false;

  // The whole text replaced, as in a text area: the same text changes
  // nothing, the caret of a focused area goes to the end. (Setting a
  // selection in the area would focus it.)
  function setMemoText(text) {
    if (text === memoText() && endMarker()) return;
    const blocks = [];
    for (let at = 0; at < text.length;) {
      const block = document.createElement('div');
      const end = afterLines(text, at, LinesPerBlock);
      block.textContent = text.slice(at, end);
      blocks.push(block);
      at = end;
    }
    memo.replaceChildren(...blocks);
    placeEndMarker();
    programWrote = true;
    if (document.activeElement === memo) select([text.length, text.length]);
  }

  // Lines the core appended go at the end, whatever the caret, the selection
  // and the focus; nodes only go after the selection, so it keeps its place.
  function appendToMemo(text) {
    endMarker().remove();
    let at = 0;
    if (!endsLine()) {  // first the line break after a last line typed by hand
      at = afterLines(text, 0, 1);
      (hasBlocks() ? memo.lastElementChild : memo).append(text.slice(0, at));
    }
    while (at < text.length) {
      let block = memo.lastElementChild;
      let room = isBlock(block) ? LinesPerBlock - countLines(block.textContent) : 0;
      if (room <= 0) {
        block = memo.appendChild(document.createElement('div'));
        room = LinesPerBlock;
      }
      const end = afterLines(text, at, room);
      block.append(text.slice(at, end));
      at = end;
    }
    placeEndMarker();
    programWrote = true;
  }

  // Before the user edits: the blocks' text moves into the area itself; the
  // selection keeps its place in the text and the caret its place on screen.
  function dissolveBlocks() {
    if (!hasBlocks()) return;
    const selection = memoSelection();
    const caretTop = () => {
      const box = getSelection().getRangeAt(0).getBoundingClientRect();
      return box.height ? box.top : NaN;
    };
    const before = selection ? caretTop() : NaN;
    for (const block of [...memo.children]) if (isBlock(block)) block.replaceWith(...block.childNodes);
    if (!selection) return;
    select(selection);
    const shift = caretTop() - before;
    if (shift) memo.scrollTop += shift;
  }

  // An edit that comes without a key press first (a paste or cut from the
  // context menu, dictation, a drop) is done again on the text without
  // blocks: the browser's editing across blocks loses text, and blocks
  // dissolved under its own edit misplace the caret. A drop always comes
  // here, as plain text: the browser would insert the dragged markup.
  function editAsPlainText(event) {
    const ranges = event.getTargetRanges();
    const selection = memoSelection() || [0, 0];
    const [from, to] = ranges.length
      ? [offsetOf(ranges[0].startContainer, ranges[0].startOffset), offsetOf(ranges.at(-1).endContainer, ranges.at(-1).endOffset)]
      : [Math.min(...selection), Math.max(...selection)];
    let text = (event.data ?? event.dataTransfer?.getData('text/plain') ?? '').replace(/\r\n?/g, '\n');
    if (event.inputType.startsWith('delete')) text = '';
    if (event.inputType === 'insertParagraph' || event.inputType === 'insertLineBreak') text = '\n';
    event.preventDefault();
    dissolveBlocks();
    select([from, to]);
    if (!text) document.execCommand('delete');
    text.split('\n').forEach((line, i) => {
      if (i > 0) document.execCommand('insertLineBreak');
      if (line) document.execCommand('insertText', false, line);
    });
    if (event.inputType === 'insertFromDrop') select([from, from + text.length]);  // dropped text stays selected
  }

  // A key press comes before the edit it makes, and before the caret moves:
  // the browser moves a caret up and down over blocks wrongly. An input
  // method's text cannot be redone, so its start dissolves them too.
  for (const type of ['keydown', 'compositionstart']) memo.addEventListener(type, dissolveBlocks);
  memo.addEventListener('beforeinput', (event) => {
    if (event.inputType.startsWith('history')) {
      if (programWrote) event.preventDefault();
    } else if (hasBlocks() || event.inputType === 'insertFromDrop') {
      editAsPlainText(event);
    }
  });
  memo.addEventListener('input', (event) => {
    if (!event.inputType.startsWith('history')) programWrote = false;
    placeEndMarker();
  });
  // For tests and users' scripts, as on a text area.
  Object.defineProperty(memo, 'value', { get: memoText, set: setMemoText });

  function showLog(result) {
    const added = decoder.decode(result.logBytes);
    if (result.logCleared) setMemoText(added);
    else if (added) appendToMemo(added);
    else return;
    memo.scrollTop = memo.scrollHeight;
  }

  // ---- The boxes ---------------------------------------------------------------

  function showBox(id, text) {
    const dialog = byId(id);
    const back = document.activeElement;
    dialog.querySelector('.text').textContent = text;
    dialog.addEventListener('close', () => back && back.focus(), { once: true });
    dialog.showModal();
  }

  // What the ports received, on screen; then the box, as the desktop shows
  // it after the handler's output.
  function show(result) {
    showLog(result);
    result.series.forEach((series, slot) => {
      if (!series.cleared && series.points.length === 0) return;
      const chart = charts[slot];
      if (series.cleared) chart.clear();
      chart.add(series.points);
      if (series.cleared) chart.draw();
      else chart.drawAdded(series.points);
    });
    if (result.outcome === 1) showBox('MessageBox', result.message);
    else if (result.outcome === 2) showBox('ErrorBox', result.message);
  }

  function runClick(run) {
    putTexts([...fieldTexts(), lastCharacter()]);
    show(readResult(run()));
  }

  // ---- Saving ------------------------------------------------------------------

  const two = (n) => String(n).padStart(2, '0');
  const stampOf = (d) =>
    two(d.getFullYear() % 100) + two(d.getMonth() + 1) + two(d.getDate()) + '_' +
    two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds());
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  let lastStamp = '';
  let saving = Promise.resolve();

  function download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // The charts and the log as the click finds them; the names from one
  // reading of the local clock, never the stamp of the save before.
  function save() {
    const bitmaps = charts.map((chart) => chart.bmp());
    putTexts([memoText()]);
    const result = readResult(core._LogFileBytes());
    if (result.outcome !== 0) {
      showBox('ErrorBox', result.message);
      return;
    }
    saving = saving.then(async () => {
      let stamp;
      while ((stamp = stampOf(new Date())) === lastStamp) await sleep(1001 - new Date().getMilliseconds());
      lastStamp = stamp;
      bitmaps.forEach((bytes, i) => download(`${stamp}graf${i + 1}.bmp`, bytes, 'image/bmp'));
      download(`${stamp}.txt`, result.logBytes, 'text/plain');
    });
  }

  // ---- Hints -----------------------------------------------------------------

  const hintBox = byId('Hint');
  let hintTimer = 0;
  let hintOwner = null;
  let hintAt = { x: 0, y: 0 };

  function hideHint() {
    clearTimeout(hintTimer);
    hintTimer = 0;
    hintBox.hidden = true;
  }

  function showHint() {
    hintBox.textContent = hintOwner.dataset.hint;
    hintBox.style.left = `${hintAt.x}px`;
    hintBox.style.top = `${hintAt.y + 20}px`;
    hintBox.hidden = false;
    hintTimer = setTimeout(hideHint, HintDuration);
  }

  // Shown once the pointer has rested on the control; once per visit.
  function attachHint(control) {
    const rest = (event) => {
      hintAt = { x: event.pageX, y: event.pageY };
      clearTimeout(hintTimer);
      hintTimer = setTimeout(showHint, HintDelay);
    };
    control.addEventListener('mouseenter', (event) => {
      hideHint();
      hintOwner = control;
      rest(event);
    });
    control.addEventListener('mousemove', (event) => {
      if (hintOwner === control && hintBox.hidden && hintTimer) rest(event);
    });
    control.addEventListener('mouseleave', () => {
      hideHint();
      hintOwner = null;
    });
    control.addEventListener('mousedown', () => {
      hideHint();
      hintOwner = null;
    });
  }

  // ---- Entry fields -------------------------------------------------------

  let fields = [];

  // The field's keystroke filter (the core's): true when `key` may reach it.
  function keyPasses(index, key) {
    const field = fields[index];
    const text = field.value;
    const at = core._InputArea(text.length * 2);
    const bytes = core.HEAPU8;
    for (let i = 0; i < text.length; ++i) {
      const unit = text.charCodeAt(i);
      bytes[at + 2 * i] = unit & 0xff;
      bytes[at + 2 * i + 1] = unit >> 8;
    }
    return core._KeyPassesInField(index, key, field.selectionStart) !== 0;
  }

  // Typed text, one character after the other through the filter.
  function typeFiltered(index, text) {
    const field = fields[index];
    let changed = false;
    for (let i = 0; i < text.length; ++i) {
      if (!keyPasses(index, text.charCodeAt(i))) continue;
      field.setRangeText(text[i], field.selectionStart, field.selectionEnd, 'end');
      changed = true;
    }
    if (changed) core._FieldChanged();
  }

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

  function makeField(row, index) {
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
    field.tabIndex = row.tabOrder + 1;
    field.spellcheck = false;
    field.autocomplete = 'off';
    Object.assign(field.style, {
      left: `${row.left}px`, top: `${row.top}px`, width: `${row.width}px`, height: `${row.height}px`,
    });

    field.addEventListener('keydown', (event) => {
      const key = controlCharacter(event);
      if (key && !keyPasses(index, key)) event.preventDefault();
    });
    field.addEventListener('beforeinput', (event) => {
      if (event.inputType !== 'insertText' || !event.data) return;  // paste, cut, delete bypass the filter
      if (event.data.length === 1) {
        if (!keyPasses(index, event.data.charCodeAt(0))) event.preventDefault();
        return;
      }
      event.preventDefault();
      typeFiltered(index, event.data);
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
      typeFiltered(index, event.data || '');
    });
    field.addEventListener('input', (event) => {
      if (!event.isComposing) core._FieldChanged();
    });
    field.addEventListener('drop', (event) => event.preventDefault());
    attachHint(field);

    const form = byId('Form1');
    form.insertBefore(label, memo);
    form.appendChild(field);  // after the output area: Edit2 reaches one pixel into it
    return field;
  }

  // ---- Keyboard ------------------------------------------------------------------

  // Tab runs through the controls in tab order and wraps around, as in the window.
  function wrapTab(event) {
    if (event.key !== 'Tab' || event.ctrlKey || event.altKey || event.metaKey) return;
    const stops = [...document.querySelectorAll('#Form1 [tabindex]')]
      .filter((control) => control.tabIndex > 0)
      .sort((a, b) => a.tabIndex - b.tabIndex);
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

  // ---- Charts ------------------------------------------------------------------

  // One chart panel: a series of black 5x5 squares kept in ascending x,
  // automatic scaling with the outermost points 5 px inside the plot area,
  // left-drag zoom and un-zoom, right-drag pan, and its 450x350 BMP file.
  function OscilatorChart(canvas) {
    const W = 450;
    const H = 350;
    const EdgeMargin = 5;       // px from the plot area's edge to an outermost point's centre
    const DragThreshold = 16;   // a drag must exceed this on both axes
    const AxisTolerance = 6;    // px around the plot area that still start a zoom
    const Top = 41;
    const Bottom = 24;
    const Right = 14;
    const title = canvas.dataset.title;
    const tickFont = '11px ' + getComputedStyle(canvas).getPropertyValue('--window-font');
    const xs = [];
    const ys = [];
    // [least x, greatest x, least y, greatest y] of the points, kept as they
    // come: the automatic ranges need them at every click.
    const bounds = [Infinity, -Infinity, Infinity, -Infinity];
    let auto = true;
    let view = { x: [0, 1], y: [0, 1] };
    let plot = { left: 40, top: Top, width: W - 40 - Right, height: H - Top - Bottom };
    let drag = null;

    // Ascending x, a point after every earlier point of equal x: added one at
    // a time, that is a stable sort by x of the points in the order they came.
    function addPoints(points) {
      let sorted = xs.length === 0 || !(points[0] < xs[xs.length - 1]);
      for (let i = 0; i < points.length; i += 2) {
        if (i > 0 && points[i] < points[i - 2]) sorted = false;
        xs.push(points[i]);
        ys.push(points[i + 1]);
        include(0, points[i]);
        include(2, points[i + 1]);
      }
      if (sorted) return;
      const order = xs.map((_, i) => i).sort((a, b) => xs[a] - xs[b] || a - b);
      const [oldX, oldY] = [xs.slice(), ys.slice()];
      order.forEach((from, to) => {
        xs[to] = oldX[from];
        ys[to] = oldY[from];
      });
    }

    // Not-a-number values take no part, as in a comparison.
    function include(at, v) {
      if (v < bounds[at]) bounds[at] = v;
      if (v > bounds[at + 1]) bounds[at + 1] = v;
    }

    // The range that puts the extremes lo and hi EdgeMargin pixels inside
    // `pixels`; [0, 1] without points.
    function fit(lo, hi, pixels) {
      if (xs.length === 0) return [0, 1];
      const span = hi - lo;
      const centre = lo + span / 2;
      if (!(span > Math.max(1e-250, Math.abs(centre) * 1e-13))) {
        const half = centre === 0 ? 1 : Math.abs(centre) * 0.1;
        return [centre - half, centre + half];
      }
      const perPixel = span / Math.max(pixels - 2 * EdgeMargin, 1);
      return [lo - EdgeMargin * perPixel, hi + EdgeMargin * perPixel];
    }

    function ticks([lo, hi], pixels, spacing) {
      const raw = (hi - lo) / Math.max(1, Math.floor(pixels / spacing));
      if (!(raw > 0) || !isFinite(raw)) return [];
      const magnitude = 10 ** Math.floor(Math.log10(raw));
      const step = [1, 2, 2.5, 5, 10].find((f) => f * magnitude >= raw) * magnitude;
      const values = [];
      for (let k = Math.ceil(lo / step); k * step <= hi && values.length < 50; ++k) values.push(k * step);
      return values;
    }

    const label = (v) => (v === 0 ? '0' : String(Number(v.toPrecision(6))));

    // Tick label widths in the tick font (set on `ctx`), measured once per text.
    const widths = new Map();
    function widthOf(ctx, text) {
      let width = widths.get(text);
      if (width === undefined) {
        if (widths.size >= 1000) widths.clear();
        width = ctx.measureText(text).width;
        widths.set(text, width);
      }
      return width;
    }

    // Everything that depends on the ranges: plot area, ticks and labels.
    function layout(ctx) {
      const height = H - Top - Bottom;
      if (auto) view.y = fit(bounds[2], bounds[3], height);
      const yTicks = ticks(view.y, height, 50);
      const yLabels = yTicks.map(label);
      ctx.font = tickFont;
      const labelWidth = Math.max(6, ...yLabels.map((text) => widthOf(ctx, text)));
      const left = Math.ceil(10 + labelWidth + 8);
      plot = { left, top: Top, width: W - left - Right, height };
      if (auto) view.x = fit(bounds[0], bounds[1], plot.width);
      const xTicks = ticks(view.x, plot.width, 60);
      return { xTicks, yTicks, xLabels: xTicks.map(label), yLabels };
    }

    const px = (x) => plot.left + ((x - view.x[0]) * plot.width) / (view.x[1] - view.x[0]);
    const py = (y) => plot.top + plot.height - ((y - view.y[0]) * plot.height) / (view.y[1] - view.y[0]);
    const xOf = (p) => view.x[0] + ((p - plot.left) * (view.x[1] - view.x[0])) / plot.width;
    const yOf = (p) => view.y[0] + ((plot.top + plot.height - p) * (view.y[1] - view.y[0])) / plot.height;

    // The plot area, frame lines included, written as device pixels: white,
    // the dotted grid and the black 5x5 markers. Far cheaper than having the
    // canvas rasterise a thousand small squares.
    let plotImage = null;
    function paintPlotArea(ctx, ratio, xTicks, yTicks) {
      const area = plotArea(ratio);
      const { x0, y0, w, h } = area;
      if (!plotImage || plotImage.width !== w || plotImage.height !== h) plotImage = ctx.createImageData(w, h);
      const pixels = new Uint32Array(plotImage.data.buffer);
      pixels.fill(0xffffffff);
      const grey = 0xffc8c8c8;
      for (const v of xTicks) {
        const x = Math.round(Math.round(px(v)) * ratio) - x0;
        if (x >= 0 && x < w) for (let y = 0; y < h; y += 3) pixels[y * w + x] = grey;
      }
      for (const v of yTicks) {
        const y = Math.round(Math.round(py(v)) * ratio) - y0;
        if (y >= 0 && y < h) for (let x = 0; x < w; x += 3) pixels[y * w + x] = grey;
      }
      for (let i = 0; i < xs.length; ++i) {
        if (!markerPixels(xs[i], ys[i], ratio, area)) continue;
        const left = marker[0];
        const right = marker[2];
        for (let row = marker[1] * w; row < marker[3] * w; row += w) {
          for (let p = row + left; p < row + right; ++p) pixels[p] = 0xff000000;
        }
      }
      ctx.putImageData(plotImage, x0, y0);
    }

    function plotArea(ratio) {
      const x0 = Math.round(plot.left * ratio);
      const y0 = Math.round(plot.top * ratio);
      const w = Math.round((plot.left + plot.width + 1) * ratio) - x0;
      const h = Math.round((plot.top + plot.height + 1) * ratio) - y0;
      return { x0, y0, w, h };
    }

    // The device pixels [left, top, right, bottom) of the marker at (x, y),
    // relative to and within the plot area's picture, into `marker`; false
    // when none. One array for all: a whole painting asks a thousand times.
    // Doubles: a point far off a deeply zoomed view lies billions of pixels
    // away, where 32-bit integers would wrap around into the picture.
    const marker = new Float64Array(4);
    function markerPixels(x, y, ratio, area) {
      const cx = Math.round(px(x));
      const cy = Math.round(py(y));
      marker[0] = Math.max(Math.round((cx - 2) * ratio) - area.x0, 0);
      marker[1] = Math.max(Math.round((cy - 2) * ratio) - area.y0, 0);
      marker[2] = Math.min(Math.round((cx + 3) * ratio) - area.x0, area.w);
      marker[3] = Math.min(Math.round((cy + 3) * ratio) - area.y0, area.h);
      return marker[0] < marker[2] && marker[1] < marker[3];
    }

    // `laidOut`: the layout for the ranges as they are, when already made.
    function paint(ctx, ratio, laidOut = layout(ctx)) {
      const { xTicks, yTicks, xLabels, yLabels } = laidOut;
      const { left, top, width, height } = plot;
      ctx.fillStyle = '#fff';
      ctx.fillRect(0, 0, W, H);
      paintPlotArea(ctx, ratio, xTicks, yTicks);
      ctx.fillStyle = '#000';
      ctx.font = 'bold 16px Arial, "Liberation Sans", Arimo, Helvetica, sans-serif';
      ctx.textAlign = 'center';
      ctx.textBaseline = 'top';
      ctx.fillText(title, W / 2, 4);

      ctx.font = tickFont;
      ctx.lineWidth = 1;
      ctx.strokeStyle = '#000';
      ctx.beginPath();
      ctx.rect(left + 0.5, top + 0.5, width, height);
      for (const v of xTicks) ctx.moveTo(Math.round(px(v)) + 0.5, top + height), ctx.lineTo(Math.round(px(v)) + 0.5, top + height + 5);
      for (const v of yTicks) ctx.moveTo(left - 4, Math.round(py(v)) + 0.5), ctx.lineTo(left, Math.round(py(v)) + 0.5);
      ctx.stroke();
      ctx.textBaseline = 'top';
      xTicks.forEach((v, i) => ctx.fillText(xLabels[i], Math.round(px(v)), top + height + 6));
      ctx.textAlign = 'right';
      ctx.textBaseline = 'middle';
      yTicks.forEach((v, i) => ctx.fillText(yLabels[i], left - 6, Math.round(py(v))));
    }

    // What the picture on the canvas was last painted for as a whole (device
    // pixel ratio, ranges and plot area), while nothing else is drawn over it.
    let picture = null;
    let wholePaints = 0;
    const pictureKey = (ratio) => [ratio, ...view.x, ...view.y, plot.left, plot.width, plot.height].join(' ');

    function draw(laidOut) {
      const ratio = window.devicePixelRatio || 1;
      if (canvas.width !== Math.round(W * ratio)) {
        canvas.width = Math.round(W * ratio);
        canvas.height = Math.round(H * ratio);
      }
      const ctx = canvas.getContext('2d');
      ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
      paint(ctx, ratio, laidOut);
      ++wholePaints;
      picture = pictureKey(ratio);
      if (drag && drag.zoom && (drag.now.x !== drag.start.x || drag.now.y !== drag.start.y)) {
        ctx.setLineDash([3, 3]);
        ctx.strokeRect(Math.min(drag.start.x, drag.now.x) + 0.5, Math.min(drag.start.y, drag.now.y) + 0.5,
          Math.abs(drag.now.x - drag.start.x), Math.abs(drag.now.y - drag.start.y));
        ctx.setLineDash([]);
        picture = null;
      }
      describe();
    }

    // Points just added (x, y pairs): when they leave the automatic ranges
    // and the plot area as they were, only their markers are written onto the
    // picture, the same pixels a whole painting gives them; else all is
    // painted again. Most steps of a sequence change one chart's ranges or none.
    function drawAdded(points) {
      const ratio = window.devicePixelRatio || 1;
      if (!picture || drag || !auto || canvas.width !== Math.round(W * ratio)) return draw();
      const ctx = canvas.getContext('2d');
      const laidOut = layout(ctx);
      if (pictureKey(ratio) !== picture) return draw(laidOut);
      const area = plotArea(ratio);
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = '#000';
      for (let i = 0; i < points.length; i += 2) {
        if (markerPixels(points[i], points[i + 1], ratio, area)) ctx.fillRect(area.x0 + marker[0], area.y0 + marker[1], marker[2] - marker[0], marker[3] - marker[1]);
      }
      describe();
    }

    // For tests and users' scripts: what the chart shows.
    function describe() {
      Object.assign(canvas.dataset, {
        points: xs.length, auto, xRange: view.x.join(' '), yRange: view.y.join(' '), wholePaints,
      });
    }

    // Uncompressed 24-bit BMP of the chart as it shows now, 450 x 350.
    function bmp() {
      const off = document.createElement('canvas');
      off.width = W;
      off.height = H;
      const ctx = off.getContext('2d', { willReadFrequently: true });
      paint(ctx, 1);
      const rgba = ctx.getImageData(0, 0, W, H).data;
      const row = (W * 3 + 3) & ~3;
      const bytes = new Uint8Array(54 + row * H);
      const v = new DataView(bytes.buffer);
      bytes.set([0x42, 0x4d]);
      [[2, bytes.length], [10, 54], [14, 40], [18, W], [22, H], [34, row * H], [38, 3780], [42, 3780]]
        .forEach(([at, value]) => v.setUint32(at, value, true));
      v.setUint16(26, 1, true);
      v.setUint16(28, 24, true);
      for (let y = 0; y < H; ++y) {
        let out = 54 + (H - 1 - y) * row;
        for (let x = 0, at = y * W * 4; x < W; ++x, at += 4) {
          bytes[out++] = rgba[at + 2];
          bytes[out++] = rgba[at + 1];
          bytes[out++] = rgba[at];
        }
      }
      return bytes;
    }

    const inPlot = (p) => p.x >= plot.left && p.x <= plot.left + plot.width && p.y >= plot.top && p.y <= plot.top + plot.height;

    // On the plot area, on an axis or its labels; not on the title.
    function startsZoom(p) {
      const t = AxisTolerance;
      const right = plot.left + plot.width;
      const bottom = plot.top + plot.height;
      if (p.x >= plot.left - t && p.x <= right + t && p.y >= plot.top - t && p.y <= bottom + t) return true;
      const leftStrip = p.x < plot.left && p.y >= plot.top - t && p.y <= bottom + t;
      const bottomStrip = p.y > bottom && p.x >= plot.left - t && p.x <= right + t;
      return leftStrip || bottomStrip;
    }

    function finishZoom(end) {
      const dx = end.x - drag.start.x;
      const dy = end.y - drag.start.y;
      if (Math.abs(dx) <= DragThreshold || Math.abs(dy) <= DragThreshold) return;
      // Un-zoom returns to the automatic view: the points as they are now.
      if (dx < 0 || dy < 0) {
        auto = true;
        return;
      }
      view = { x: [xOf(drag.start.x), xOf(end.x)], y: [yOf(end.y), yOf(drag.start.y)] };
      auto = false;
    }

    function panTo(p) {
      if (!inPlot(p)) {
        drag = null;  // leaving the plot area ends the pan
        return;
      }
      if (p.x === drag.start.x && p.y === drag.start.y && auto) return;
      auto = false;
      const dx = ((drag.start.x - p.x) * (drag.x[1] - drag.x[0])) / plot.width;
      const dy = ((p.y - drag.start.y) * (drag.y[1] - drag.y[0])) / plot.height;
      view = { x: [drag.x[0] + dx, drag.x[1] + dx], y: [drag.y[0] + dy, drag.y[1] + dy] };
    }

    const pointOf = (event) => {
      const box = canvas.getBoundingClientRect();
      return { x: event.clientX - box.left, y: event.clientY - box.top };
    };

    canvas.addEventListener('pointerdown', (event) => {
      if (drag) return;  // one gesture at a time
      const p = pointOf(event);
      if (event.button === 0 && startsZoom(p)) drag = { zoom: true, start: p, now: p };
      else if (event.button === 2 && inPlot(p)) drag = { zoom: false, start: p, now: p, x: view.x, y: view.y };
      else return;
      canvas.setPointerCapture(event.pointerId);
    });
    canvas.addEventListener('pointermove', (event) => {
      if (!drag) return;
      drag.now = pointOf(event);
      if (!drag.zoom) panTo(drag.now);
      draw();
    });
    canvas.addEventListener('pointerup', (event) => {
      if (!drag) return;
      if (drag.zoom && event.button === 0) finishZoom(pointOf(event));
      else if (drag.zoom || event.button !== 2) return;
      drag = null;
      draw();
    });
    canvas.addEventListener('lostpointercapture', () => {
      if (drag && !drag.zoom) drag = null;
    });
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());

    draw();
    return {
      clear() {
        xs.length = 0;
        ys.length = 0;
        bounds.splice(0, 4, Infinity, -Infinity, Infinity, -Infinity);
      },
      add: addPoints,
      draw,
      drawAdded,
      bmp,
    };
  }

  // ---- Start-up ----------------------------------------------------------------

  let charts = [];

  function startUp(module) {
    core = module;
    const table = JSON.parse(cString(core._StartUp()));
    fields = table.map(makeField);
    charts = [1, 2, 3, 4].map((slot) => OscilatorChart(byId(`Chart${slot}`)));
    setMemoText('');

    const buttons = {
      Button1: () => runClick(core._Vykresli),
      Button3: () => runClick(core._Krokuj),
      Button2: save,
      Button4: () => show(readResult(core._Pomoc())),
    };
    for (const [id, click] of Object.entries(buttons)) {
      const button = byId(id);
      button.addEventListener('click', click);
      button.addEventListener('keydown', enterWithModifier);
      if (button.dataset.hint) attachHint(button);
    }
    document.addEventListener('keydown', wrapTab);
    // The browser's zoom changes the device pixel ratio: draw the charts sharp again.
    window.addEventListener('resize', () => charts.forEach((chart) => chart.draw()));
    byId('Button3').focus();
    document.documentElement.dataset.ready = 'true';
    performance.mark('oscilator-ready');
  }

  OscilatorCore().then(startUp);
})();
