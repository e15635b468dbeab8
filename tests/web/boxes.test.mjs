// The page's message and error boxes, driven by real mouse and keyboard
// events: their texts are the window's, computed by the native core in this
// run, with the user's text set apart in markup (a <bdi>), not with invisible
// characters in the text.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { chartState, fieldsOf, pasteInto } from './chart_helpers.mjs';
import { browserForTests, driverOutput, memoText, StartTexts } from './harness.mjs';

const RangeMessage = 'Hodnota parametra je mimo rozsah!';
const Isolates = /[\u2066-\u2069]/;

const session = browserForTests();

// The output area's text as the log holds it: CR LF line breaks, UTF-8.
const logOf = async (page) => Buffer.from((await memoText(page)).replace(/\n/g, '\r\n'), 'utf8');

// A box: open or not, its text as a user copies or a screen reader reads it,
// and the text set apart in it (null for none).
const boxState = (page, id) => page.$eval(`#${id}`, (dialog) => {
  const text = dialog.querySelector('.text');
  return { open: dialog.open, text: text.textContent, isolated: text.querySelector('bdi')?.textContent ?? null };
});

// The box the window shows after "Vykresli" with field `id` holding `text`
// (the others their start texts): its text without the two marks that set the
// field text apart in the window's plain-text box, and that field text.
function windowBox(id, text) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'oscilator-box-'));
  try {
    const file = path.join(dir, 'field');
    fs.writeFileSync(file, text);
    const shown = driverOutput('native', ['box', id.slice(4), file]).toString('utf8');
    const isolated = shown.match(/\u2068(.*)\u2069/s)?.[1] ?? null;
    return { open: true, text: shown.replace(/[\u2068\u2069]/g, ''), isolated };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

test('a range failure and conversion errors: the boxes with their texts; what the run wrote stays', async () => {
  const { page } = await session.fresh();
  await page.click('#Button1');
  const before = await logOf(page);

  await pasteInto(page, 'Edit2', '0.2');
  await page.click('#Button1');
  assert.deepEqual(await boxState(page, 'MessageBox'), { open: true, text: RangeMessage, isolated: null });
  await page.keyboard.press('Enter');
  assert.equal((await boxState(page, 'MessageBox')).open, false);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1');
  assert.ok((await logOf(page)).equals(before));
  await pasteInto(page, 'Edit2', '0.1');

  await pasteInto(page, 'Edit3', '12a');
  await page.click('#Button1');
  assert.deepEqual(await boxState(page, 'ErrorBox'),
    { open: true, text: "'12a' is not a valid floating point value.", isolated: '12a' });
  await page.click('#ErrorBox button');
  assert.ok((await logOf(page)).equals(before));
  await pasteInto(page, 'Edit3', '10');

  await pasteInto(page, 'Edit1', '');
  await page.click('#Button3');
  assert.deepEqual(await boxState(page, 'ErrorBox'), { open: true, text: "'' is not a valid integer value.", isolated: '' });
  await page.keyboard.press('Escape');
  await pasteInto(page, 'Edit1', '500');

  // Mass 0: the parameter block stays in the log, the charts are empty.
  await pasteInto(page, 'Edit4', '0');
  await page.click('#Button1');
  assert.deepEqual(await boxState(page, 'ErrorBox'), { open: true, text: 'Floating point division by zero.', isolated: null });
  await page.keyboard.press('Enter');
  assert.ok((await logOf(page)).equals(driverOutput('native', ['full', ...fieldsOf({ Edit4: '0' })])));
  assert.equal((await chartState(page, 1)).points, 0);
  await page.close();
});

// The window's table of pasted field texts (tests/frontend/test_error_box_text.cpp,
// tests/ui/test_boxes.cpp), through the page: the whole message, characters
// that would act written out, the field text set apart and shortened in the
// middle, as the window's box has it; the box within the browser's window
// with its caption, text and button.
test('the error box shows a pasted field text as the window does and stays within the browser\'s window', { timeout: 180_000 }, async () => {
  const { page } = await session.fresh();
  // Whether the box and all of its content lie within the viewport, and its text needs no scrolling.
  const boxFits = () => page.$eval('#ErrorBox', (dialog) => {
    const within = (e) => {
      const r = e.getBoundingClientRect();
      return r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;
    };
    return [dialog, dialog.querySelector('.caption'), dialog.querySelector('.text'), dialog.querySelector('button')].every(within) &&
      dialog.scrollHeight <= dialog.clientHeight && dialog.scrollWidth <= dialog.clientWidth;
  });
  // [field, pasted text]
  const cases = [
    ['Edit3', '12a'], ['Edit1', '5x'], ['Edit3', 'čas 😀 مرحبا'], ['Edit3', 'a مرحبا 12'],
    ['Edit1', "a' is not a valid integer value"], ['Edit3', '1\0.5'], ['Edit3', 'abc\u202Edef'],
    ['Edit3', '\u2066\u2067\u2068\u2069\u200E\u200F\u061C\u202A\u202B\u202C\u202D'],
    ['Edit3', 'b\tc\x7F\u0085\u2028\u2029'], ['Edit3', 'a\uD800b'], ['Edit3', '7'.repeat(1_000_000) + 'x'],
    ['Edit3', '😀'.repeat(5000)], ['Edit3', '\u202E'.repeat(99) + 'ab' + 'x'.repeat(300)],
  ];
  for (const [id, text] of cases) {
    const what = JSON.stringify(text.slice(0, 40));
    await pasteInto(page, id, text);
    await page.click('#Button1');
    const shown = await boxState(page, 'ErrorBox');
    assert.deepEqual(shown, windowBox(id, text), what);
    assert.ok(shown.isolated !== null && !Isolates.test(shown.text), what);
    assert.ok(await boxFits(), what);
    await page.keyboard.press('Enter');
    await pasteInto(page, id, StartTexts[Number(id.slice(4)) - 1]);
  }

  // In a small window the box's text is shortened in the middle until the box fits.
  await page.setViewportSize({ width: 320, height: 200 });
  await pasteInto(page, 'Edit3', '😀'.repeat(5000));
  await page.click('#Button1');
  const { open, text, isolated } = await boxState(page, 'ErrorBox');
  assert.ok(open);
  assert.ok(await boxFits());
  const whole = windowBox('Edit3', '😀'.repeat(5000)).text;
  assert.ok(text.length < whole.length && text.includes('…') && !Isolates.test(text), text);
  assert.ok(text.startsWith("'😀") && text.endsWith('value.') && isolated.startsWith('😀'), text);
  await page.keyboard.press('Enter');
  await page.close();
});

test('a core whose result record is laid out otherwise than the page reads it: the error box, no controls', async () => {
  const page = await session.browser.context.newPage();
  await page.route('**/core_binding.js', async (route) => {
    const response = await route.fetch();
    const script = (await response.text()).replace('size: 24 + 12 * slots,', 'size: 32 + 12 * slots,');
    await route.fulfill({ response, body: script });
  });
  await page.goto(session.server.url);
  await page.waitForSelector('#ErrorBox[open]');
  const { text } = await boxState(page, 'ErrorBox');
  assert.match(text, /nepatrí k tejto stránke.*\(size\)/);
  assert.equal(await page.$('#Edit1'), null);
  assert.equal(await page.$('#Chart1'), null);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.ready), undefined);
  await page.close();
});
