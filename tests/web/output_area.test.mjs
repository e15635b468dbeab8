// The output area edits as a text area does, although the page holds the
// lines the program writes in blocks laid out only on screen: typed text,
// Enter, deletions and selections over the lines of a run, paste, undo; then
// the append rule and "Ulož" on the edited text.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browserForTests, driverOutput, memoSelection, memoText, StartTexts } from './harness.mjs';

const LinesPerBlock = 64;  // as in web/output_area.js: the line that starts the second block

const session = browserForTests();

// Offset in `text` of the start of line `line` (0 for the first).
const lineStart = (text, line) => (line === 0 ? 0 : text.split('\n').slice(0, line).join('\n').length + 1);

// Clicks the output area just before the character at `offset` of its text,
// once that character is scrolled into view; `modifiers` are held down.
async function clickAt(page, offset, modifiers = []) {
  const point = await page.$eval('#Memo1', async (memo, at) => {
    const walker = document.createTreeWalker(memo, NodeFilter.SHOW_TEXT);
    let node = walker.nextNode();
    while (at >= node.length) {
      at -= node.length;
      node = walker.nextNode();
    }
    const range = document.createRange();
    range.setStart(node, at);
    range.setEnd(node, at + 1);
    const area = memo.getBoundingClientRect();
    memo.scrollTop += range.getBoundingClientRect().top - area.top - area.height / 2;
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const box = range.getBoundingClientRect();
    return { x: box.left + 1, y: box.top + box.height / 2 };
  }, offset);
  for (const key of modifiers) await page.keyboard.down(key);
  await page.mouse.click(point.x, point.y);
  for (const key of modifiers) await page.keyboard.up(key);
}

// Keys as a user presses them; 'type:…' types text, 'paste:…' pastes it.
async function press(page, keys) {
  for (const key of keys) {
    if (key.startsWith('type:')) {
      await page.keyboard.type(key.slice(5));
    } else if (key.startsWith('paste:')) {
      await page.evaluate((text) => navigator.clipboard.writeText(text), key.slice(6));
      await page.keyboard.press('Control+V');
    } else {
      await page.keyboard.press(key);
    }
  }
}

test('hand edits over the lines of a step sequence, then the append rule and the saved bytes', async () => {
  const { page, errors } = await session.fresh();
  const steps = (clicks) => driverOutput('native', ['steps', String(clicks), ...StartTexts]).toString('utf8').replace(/\r\n/g, '\n');
  await page.focus('#Button3');
  for (let click = 0; click < 75; ++click) await page.keyboard.press('Enter');
  let text = steps(75);  // 85 lines, more than one block
  assert.equal(await memoText(page), text);

  // Backspace at the start of the second block's first line joins it to the line before.
  let at = lineStart(text, LinesPerBlock);
  await clickAt(page, at);
  await press(page, ['Backspace']);
  text = text.slice(0, at - 1) + text.slice(at);
  assert.equal(await memoText(page), text);
  await press(page, ['type:X', 'Enter']);
  text = text.slice(0, at - 1) + 'X\n' + text.slice(at - 1);
  assert.equal(await memoText(page), text);

  // A selection from line 61 to line 71 (shift-click), deleted; a paste with
  // CR LF there; undone and done again.
  const from = lineStart(text, 60) + 2;
  const to = lineStart(text, 70) + 3;
  await clickAt(page, from);
  await clickAt(page, to, ['Shift']);
  await press(page, ['Delete']);
  text = text.slice(0, from) + text.slice(to);
  assert.equal(await memoText(page), text);
  await press(page, ['paste:P1\r\nP2']);
  const pasted = text.slice(0, from) + 'P1\nP2' + text.slice(from);
  assert.equal(await memoText(page), pasted);
  await press(page, ['Control+Z']);
  assert.equal(await memoText(page), text);
  await press(page, ['Control+Shift+Z']);
  assert.equal(await memoText(page), pasted);

  // Everything selected and deleted; two lines typed, the last without a line break.
  await press(page, ['Control+A', 'Delete']);
  assert.equal(await memoText(page), '');
  await press(page, ['type:poznámka', 'Enter', 'type:druhá']);
  assert.equal(await memoText(page), 'poznámka\ndruhá');

  // The next steps go below the typed line; the text then ends without a line break.
  await page.focus('#Button3');
  await press(page, ['Enter', 'Enter']);
  const rows = steps(77).split('\n');
  text = `poznámka\ndruhá\n${rows[85]}\n${rows[86]}`;
  assert.equal(await memoText(page), text);
  // Undo reaches no edit from before the program wrote.
  await clickAt(page, 3);
  await press(page, ['Control+Z']);
  assert.equal(await memoText(page), text);
  // The newest line is on screen.
  const newestShown = await page.$eval('#Memo1', async (memo) => {
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const range = document.createRange();
    range.selectNodeContents(memo);
    const last = [...range.getClientRects()].at(-1);
    const area = memo.getBoundingClientRect();
    return last.top >= area.top && last.bottom <= area.bottom;
  });
  assert.ok(newestShown);

  // "Ulož" saves the whole text, with CR LF, in Windows-1250 (here the same bytes as Latin-1).
  const download = page.waitForEvent('download', (d) => d.suggestedFilename().endsWith('.txt'));
  await page.click('#Button2');
  const chunks = [];
  for await (const chunk of await (await download).createReadStream()) chunks.push(chunk);
  assert.ok(Buffer.concat(chunks).equals(Buffer.from(text.replace(/\n/g, '\r\n'), 'latin1')));
  assert.deepEqual(errors, []);
  await page.close();
});

test('the output area edits as the browser\'s own text area does, over the lines of a run', async () => {
  const { page, errors } = await session.fresh();
  // A <textarea> with the output area's look, beside it.
  await page.evaluate(() => {
    const memo = document.getElementById('Memo1');
    const area = document.createElement('textarea');
    area.id = 'Reference';
    area.spellcheck = false;
    const style = getComputedStyle(memo);
    for (const name of ['box-sizing', 'width', 'height', 'padding', 'border', 'font', 'line-height', 'background',
      'overflow-x', 'overflow-y', 'white-space', 'overflow-wrap']) {
      area.style.setProperty(name, style.getPropertyValue(name));
    }
    Object.assign(area.style, { position: 'absolute', left: '24px', top: '56px', margin: '0', resize: 'none', zIndex: '1' });
    document.body.appendChild(area);
  });
  const longWord = 'x'.repeat(70);
  // [what, keys from a caret at the start of the second block's first line
  // (or of line `line`), or from a selection of `around` characters either
  // side of it]
  const cases = [
    ['typed text and Enter, the caret moved up and down over the blocks',
      ['ArrowUp', 'ArrowUp', 'End', 'type:ab', 'Enter', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'type:cd']],
    ['Backspace and word deletion back over the blocks', ['Backspace', 'Control+Backspace', 'Control+Backspace', 'Delete']],
    ['a selection over the blocks replaced by Enter', ['Shift+ArrowUp', 'Shift+ArrowUp', 'Shift+ArrowUp', 'Enter']],
    ['everything selected, lines typed', ['Control+A', 'type:q', 'Enter', 'Enter', 'type:r']],
    ['everything selected and deleted, then Enter', ['Control+A', 'Delete', 'Enter', 'type:s']],
    ['typing after the last line break; Enter and Backspace at the end',
      ['Control+End', 'type:z', 'Shift+Enter', 'Control+End', 'Backspace', 'Backspace', 'Backspace']],
    ['lines cut and pasted at the end, then text with CR LF',
      ['Shift+ArrowDown', 'Shift+ArrowDown', 'Shift+ArrowDown', 'Control+X', 'Control+End', 'Control+V', 'paste:u\r\nv']],
    ['a typed line longer than the area wraps; Delete joins lines', ['End', `type:${longWord}`, 'Delete', 'Delete']],
    ['text that comes without a key press (dictation) over the blocks', ['type:čš', 'type:ž', 'ArrowDown', 'type:ť'], 5],
    ['text that comes without a key press, far down', ['type:čš', 'type:ž'], 5, 7 * LinesPerBlock],
  ];
  for (const [what, keys, around = 0, line = LinesPerBlock] of cases) {
    await page.evaluate(() => { document.getElementById('Memo1').value = ''; });
    await page.click('#Button1');
    const log = await memoText(page);
    const start = lineStart(log, line);
    const results = [];
    for (const id of ['Memo1', 'Reference']) {
      await page.evaluate(() => navigator.clipboard.writeText(''));
      await page.evaluate(({ id, log, from, to }) => {
        const element = document.getElementById(id);
        element.focus();
        if (id === 'Reference') {
          element.value = log;
          element.setSelectionRange(from, to);
          return;
        }
        const pointAt = (offset) => {
          const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
          for (let node = walker.nextNode(); ; node = walker.nextNode()) {
            if (offset < node.length) return [node, offset];
            offset -= node.length;
          }
        };
        getSelection().setBaseAndExtent(...pointAt(from), ...pointAt(to));
      }, { id, log, from: start - around, to: start + around });
      await press(page, keys);
      // The same text, shown on the same number of lines.
      results.push(await page.$eval(`#${id}`, (element) => ({ text: element.value, height: element.scrollHeight })));
    }
    assert.deepEqual(results[0], results[1], what);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('a drop inserts its plain text where it lands, stays selected and is undone as one edit', async () => {
  const { page, errors } = await session.fresh();
  await page.fill('#Edit1', '30');
  await page.click('#Button1');
  const log = await memoText(page);
  const line = 5;
  const at = lineStart(log, line + 1) - 1;  // the end of line 5, before its line break
  // Right of the line's text, on its middle.
  const point = await page.$eval('#Memo1', (memo, at) => {
    const walker = document.createTreeWalker(memo, NodeFilter.SHOW_TEXT);
    let node = walker.nextNode();
    while (at >= node.length) {
      at -= node.length;
      node = walker.nextNode();
    }
    const range = document.createRange();
    range.setStart(node, at - 1);
    range.setEnd(node, at);
    const box = range.getBoundingClientRect();
    return { x: memo.getBoundingClientRect().right - 30, y: box.top + box.height / 2 };
  }, at);
  const cdp = await page.context().newCDPSession(page);
  const data = {
    items: [{ mimeType: 'text/plain', data: 'DROP\r\nPED' }, { mimeType: 'text/html', data: '<b>DROP</b><br>PED' }],
    dragOperationsMask: 1,
  };
  for (const type of ['dragEnter', 'dragOver', 'drop']) await cdp.send('Input.dispatchDragEvent', { type, ...point, data });
  const dropped = log.slice(0, at) + 'DROP\nPED' + log.slice(at);
  assert.equal(await memoText(page), dropped);
  assert.equal(await page.evaluate(() => getSelection().toString()), 'DROP\nPED');
  assert.equal(await page.$eval('#Memo1', (memo) => memo.querySelectorAll('b, div div, span').length), 0);
  await page.keyboard.press('Control+Z');
  assert.equal(await memoText(page), log);
  assert.deepEqual(errors, []);
  await page.close();
});

// Whether the area holds its text in blocks of lines, as the program writes it.
const inBlocks = (page) => page.$eval('#Memo1', (memo) => memo.children.length > 1 && [...memo.children].every((c) => c.nodeName === 'DIV'));

test('many lines with a direction character on each, pasted or dropped: the text as given, in blocks, undone and redone as one edit', async () => {
  const { page, errors } = await session.fresh();
  await page.click('#Button1');
  const log = await memoText(page);
  const given = Array.from({ length: 3000 }, (_, i) => `\u202Eriadok ${i} textu\r\n`).join('');
  const text = given.replace(/\r\n/g, '\n');
  const at = lineStart(log, 6) - 1;  // the end of line 5, before its line break
  const pasted = log.slice(0, at) + text + log.slice(at);

  await clickAt(page, at);
  await press(page, [`paste:${given}`]);
  assert.equal(await memoText(page), pasted);
  assert.deepEqual(await memoSelection(page), [at + text.length, at + text.length]);
  assert.ok(await inBlocks(page));
  await press(page, ['Control+Z']);
  assert.equal(await memoText(page), log);
  assert.deepEqual(await memoSelection(page), [at, at]);
  await press(page, ['Control+Shift+Z']);
  assert.equal(await memoText(page), pasted);
  await press(page, ['Control+Z', 'Control+Y']);
  assert.equal(await memoText(page), pasted);
  // Typed on, the area edits as a text area does; undo then reaches that edit alone.
  await press(page, ['type:X', 'Enter']);
  const typed = log.slice(0, at) + text + 'X\n' + log.slice(at);
  assert.equal(await memoText(page), typed);
  await press(page, ['Control+Z']);
  assert.ok([pasted, log.slice(0, at) + text + 'X' + log.slice(at)].includes(await memoText(page)));

  // Dropped onto the area after the program wrote: the dropped text stays selected.
  await page.evaluate((t) => {
    const memo = document.getElementById('Memo1');
    memo.value = t;
    memo.scrollTop = 0;
  }, log);
  const box = await page.locator('#Memo1').boundingBox();
  const cdp = await page.context().newCDPSession(page);
  const data = { items: [{ mimeType: 'text/plain', data: given }], dragOperationsMask: 1 };
  const point = { x: box.x + box.width - 30, y: box.y + 8 };  // right of the first line
  for (const type of ['dragEnter', 'dragOver', 'drop']) await cdp.send('Input.dispatchDragEvent', { type, ...point, data });
  await cdp.detach();
  const first = log.indexOf('\n');
  assert.equal(await memoText(page), log.slice(0, first) + text + log.slice(first));
  assert.deepEqual(await memoSelection(page), [first, first + text.length]);
  assert.ok(await inBlocks(page));
  await press(page, ['Control+Z']);
  assert.equal(await memoText(page), log);
  assert.deepEqual(errors, []);
  await page.close();
});
