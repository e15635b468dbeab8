// The page in headless Chromium, driven by real mouse and keyboard events.
// Logs are compared with the native core's, computed in this run.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { browserForTests, driverOutput, memoSelection, memoText, pageDir, StartTexts } from './harness.mjs';
import { viewportIs } from './screen_helpers.mjs';

const session = browserForTests();

const freshPage = session.fresh;

// The output area's text as the log holds it: CR LF line breaks, UTF-8.
async function logOf(page) {
  return Buffer.from((await memoText(page)).replace(/\n/g, '\r\n'), 'utf8');
}

const fieldsOf = (changes) => StartTexts.map((text, i) => changes[`Edit${i + 1}`] ?? text);

// The whole text of a field replaced the way a user can: select it with
// the keyboard and paste over it (Shift+Insert bypasses the filter).
async function pasteInto(page, id, text) {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.click(`#${id}`);
  await page.keyboard.press('End');
  await page.keyboard.press('Shift+Home');
  await page.keyboard.press(text ? 'Shift+Insert' : 'Delete');
}

async function chartState(page, slot) {
  const data = await page.$eval(`#Chart${slot}`, (canvas) => ({ ...canvas.dataset }));
  return {
    points: Number(data.points),
    auto: data.auto === 'true',
    x: data.xRange.split(' ').map(Number),
    y: data.yRange.split(' ').map(Number),
  };
}

test('the window: controls where the desktop has them, start texts, focus on Krokuj, nothing from other hosts', async () => {
  const { page, errors } = await freshPage();
  const expected = {
    Label2: [440, 8], Chart1: [24, 56, 450, 350], Chart2: [480, 56, 450, 350], Chart3: [24, 408, 450, 350],
    Chart4: [480, 408, 450, 350], Label10: [936, 64], Label11: [936, 104], Edit2: [1128, 104, 57, 21],
    Label1: [936, 128], Edit1: [1128, 128, 54, 21], Label3: [936, 156], Edit3: [1128, 156, 54, 21],
    Label4: [936, 182], Edit4: [1128, 182, 54, 21], Label5: [936, 209], Edit5: [1128, 209, 54, 21],
    Label6: [936, 235], Edit6: [1128, 235, 54, 21], Label7: [936, 261], Edit7: [1128, 261, 54, 21],
    Label8: [936, 288], Edit8: [1128, 288, 54, 21], Button3: [936, 360, 113, 25], Button1: [936, 392, 113, 25],
    Button2: [936, 424, 113, 25], Button4: [936, 456, 113, 25], Button5: [936, 488, 113, 25],
    Button7: [936, 520, 113, 25], Button6: [1056, 520, 113, 25],
    Label9: [1248, 64], Memo1: [1184, 104, 209, 665],
  };
  for (const [id, [left, top, width, height]] of Object.entries(expected)) {
    const box = await page.locator(`#${id}`).boundingBox();
    assert.deepEqual([box.x, box.y], [left, top], id);
    if (width) assert.deepEqual([box.width, box.height], [width, height], id);
  }
  const captions = await page.$$eval('.label, button', (all) => all.map((e) => e.textContent));
  for (const caption of ['Nelineárny mechanický systém', 'veľkosť kroku', 'koeficient trenia:', 'Krokuj', 'Ulož']) {
    assert.ok(captions.includes(caption), caption);
  }
  for (let i = 0; i < 8; ++i) assert.equal(await page.inputValue(`#Edit${i + 1}`), StartTexts[i]);
  assert.equal(await memoText(page), '');
  assert.equal(await page.title(), 'Mechanický nelineárny systém');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Button3');
  // A narrow window shows the whole layout scaled down as one; nothing scrolls
  // (screens.test.mjs tries the usual screens).
  await page.setViewportSize({ width: 800, height: 600 });
  await viewportIs(page, 800);
  const scale = Number(await page.evaluate(() => document.documentElement.dataset.pageScale));
  assert.ok(scale > 0.56 && scale <= 800 / 1400, String(scale));
  const memo = await page.locator('#Memo1').boundingBox();
  for (const [value, expected] of [[memo.x, 1184 * scale], [memo.y, 104 * scale], [memo.width, 209 * scale]]) {
    assert.ok(Math.abs(value - expected) < 1, `${value} against ${expected}`);
  }
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 800 && document.documentElement.scrollHeight <= 600));
  // Everything the page loads comes from its own folder, which holds nothing
  // else; what it loads at start is under 400 KB in all. The analysis
  // panel's files (analysis.test.mjs) and the mechanism panel's
  // (mechanism.test.mjs) wait until each first opens, the charts'
  // save box and SVG writer until a chart is first saved. The service
  // worker, the manifest and its icons (offline.test.mjs) are the browser's to
  // ask for, in its own time.
  const files = fs.readdirSync(pageDir);
  assert.ok(session.server.requests.every((name) => name === '/' || files.includes(name.slice(1))), session.server.requests.join(' '));
  const browsers = ['icon-192.png', 'icon-512.png', 'manifest.webmanifest', 'sw.js'];
  assert.deepEqual(files.filter((name) => !session.server.requests.includes(`/${name}`) && !browsers.includes(name)).sort(),
    ['analysis.js', 'analysis_plot.js', 'chart_frame.js', 'chart_saves.js', 'chart_svg.js', 'diagram.js',
      'floating_panel.js', 'gifenc-LICENSE.md', 'gifenc.js', 'index.html', 'map_run.js', 'map_view.js', 'mechanism.js',
      'mechanism_binding.js', 'mechanism_gif.js', 'mechanism_paint.js', 'mechanism_rings.js', 'module_texts.js', 'scene.js', 'scene.wasm',
      'settled.js', 'settled_chart.js', 'svg_context.js', 'sweep.js', 'sweep.wasm', 'sweep_binding.js', 'sweep_pool.js',
      'sweep_worker.js']);
  const size = files.filter((name) => name === 'index.html' || session.server.requests.includes(`/${name}`))
    .reduce((sum, name) => sum + fs.statSync(path.join(pageDir, name)).size, 0);
  assert.ok(size < 400_000, `${size} bytes`);
  assert.deepEqual(errors, []);
  await page.close();
});

test('Vykresli with the defaults: the log byte for byte as the native core writes it, 500 points per chart', async () => {
  const { page } = await freshPage();
  await page.click('#Button1');
  const log = await logOf(page);
  assert.ok(log.equals(driverOutput('native', ['full', ...StartTexts])));
  assert.equal(log.toString().split('\r\n').length, 511);
  for (let slot = 1; slot <= 4; ++slot) assert.equal((await chartState(page, slot)).points, 500);
  // Space on the focused button runs it again: the same log.
  await page.keyboard.press('Space');
  assert.ok((await logOf(page)).equals(log));
  await page.close();
});

test('Krokuj: a step sequence by Enter, a new one after a field edit, the append rule on hand-edited text', async () => {
  const { page } = await freshPage();
  await pasteInto(page, 'Edit1', '3');
  const fields = fieldsOf({ Edit1: '3' });
  const steps = (clicks) => driverOutput('native', ['steps', String(clicks), ...fields]);
  await page.focus('#Button3');
  for (let click = 1; click <= 3; ++click) {
    await page.keyboard.press('Enter');
    assert.ok((await logOf(page)).equals(steps(click)), `click ${click}`);
    assert.equal((await chartState(page, 1)).points, click);
  }
  await page.keyboard.press('Enter');  // the sequence was complete: it starts over
  assert.ok((await logOf(page)).equals(steps(1)));
  assert.equal((await chartState(page, 4)).points, 1);

  // A discarded keystroke changes nothing; a change of the text starts over.
  await page.keyboard.press('Enter');
  await page.click('#Edit4');
  await page.keyboard.type('x');
  await page.click('#Button3');
  assert.ok((await logOf(page)).equals(steps(3)));
  await page.click('#Edit4');
  await page.keyboard.press('End');
  await page.keyboard.type('0');
  await page.keyboard.press('Backspace');
  await page.click('#Button3');
  assert.ok((await logOf(page)).equals(steps(1)));

  // A last line typed by hand without Enter: the next row goes below it and
  // the text then ends without a line break.
  await page.click('#Memo1');
  await page.keyboard.press('Control+End');
  await page.keyboard.type('moja poznámka');
  await page.click('#Button3');
  const rowTwo = steps(2).toString().split('\r\n')[11];
  assert.equal(await memoText(page),
    steps(1).toString().replace(/\r\n/g, '\n') + 'moja poznámka\n' + rowTwo);

  // The selection in the output area and the focus stay where they were.
  await page.click('#Memo1');
  await page.keyboard.press('Control+Home');
  for (let i = 0; i < 5; ++i) await page.keyboard.press('Shift+ArrowRight');
  await page.focus('#Button3');
  await page.keyboard.press('Enter');
  assert.deepEqual(await memoSelection(page), [0, 5]);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Button3');
  assert.equal((await chartState(page, 1)).points, 3);
  await page.close();
});

test('keystroke filters: typed characters in digit, signed and unsigned fields; paste and Delete bypass them', async () => {
  const { page } = await freshPage();
  // [field, start text, selection [start, end], keys, text afterwards]
  const cases = [
    ['Edit1', '500', [3, 3], ['.', '-', 'e', ' ', ','], '500'],
    ['Edit1', '500', [3, 3], ['0'], '5000'],
    ['Edit2', '0.1', [0, 0], ['.'], '0.1'],
    ['Edit2', '0.1', [3, 3], ['.'], '0.1'],
    ['Edit2', '0.1', [0, 3], ['.'], '0.1'],
    ['Edit2', '0.1', [0, 3], ['5'], '5'],
    ['Edit2', '0.1', [2, 2], ['Backspace', '.'], '0.1'],
    ['Edit2', '0.1', [1, 1], ['Delete', '2', '.'], '02.1'],
    ['Edit2', '0.1', [0, 0], ['-'], '-0.1'],
    ['Edit3', '10', [2, 2], ['-'], '10'],
    ['Edit3', '10', [0, 0], ['-', 'Home', '-', 'End', '-'], '-10'],
    ['Edit3', '10', [0, 2], ['-'], '-'],
    ['Edit6', '-5', [0, 0], ['3'], '3-5'],
    ['Edit4', '1', [0, 0], ['-', '.'], '.1'],
    ['Edit4', '1', [1, 1], ['-', '+', 'a', 'á'], '1'],
    ['Edit5', '1', [1, 1], ['Control+V', 'Control+Z', 'Control+A', 'Enter', 'Escape'], '1'],
    ['Edit7', '0.000001', [8, 8], ['Control+Backspace', 'Backspace'], '0.00000'],
    ['Edit8', '4', [0, 1], ['Shift+Delete'], ''],
  ];
  for (const [id, start, [from, to], keys, expected] of cases) {
    await pasteInto(page, id, start);
    await page.keyboard.press('Home');
    for (let i = 0; i < from; ++i) await page.keyboard.press('ArrowRight');
    for (let i = from; i < to; ++i) await page.keyboard.press('Shift+ArrowRight');
    for (const key of keys) await (key.length === 1 ? page.keyboard.type(key) : page.keyboard.press(key));
    assert.equal(await page.inputValue(`#${id}`), expected, `${id} "${start}" ${keys.join(' ')}`);
  }
  // Pasted text reaches the field whatever it holds, in any kind of field.
  for (const [id, text] of [['Edit1', '-1.5'], ['Edit3', '3-5,x'], ['Edit5', 'abc']]) {
    await pasteInto(page, id, text);
    assert.equal(await page.inputValue(`#${id}`), text, id);
  }
  // Enter in a field presses no button.
  await page.keyboard.press('Enter');
  assert.equal(await memoText(page), '');
  await page.close();
});

test('Tab runs through the controls in the window\'s order and wraps around', async () => {
  const { page } = await freshPage();
  const order = [];
  for (let i = 0; i < 20; ++i) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.id));
  }
  assert.deepEqual(order, ['Button1', 'Button2', 'Chart1', 'Chart2', 'Chart3', 'Chart4', 'Edit1', 'Edit3', 'Edit4',
    'Edit5', 'Edit6', 'Edit7', 'Edit8', 'Memo1', 'Edit2', 'Button4', 'Button5', 'Button7', 'Button6', 'Button3']);
  await page.keyboard.press('Shift+Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Button6');
  await page.close();
});

test('charts: zoom, a drag within the threshold, pan, un-zoom; a run after a zoom keeps the zoomed ranges', async () => {
  const { page } = await freshPage();
  await page.click('#Button1');
  const box = await page.locator('#Chart1').boundingBox();
  const drag = async (from, to, button = 'left') => {
    await page.mouse.move(box.x + from[0], box.y + from[1]);
    await page.mouse.down({ button });
    await page.mouse.move(box.x + to[0], box.y + to[1], { steps: 4 });
    await page.mouse.up({ button });
  };
  const automatic = await chartState(page, 1);
  assert.ok(automatic.auto);
  assert.ok(automatic.x[0] < 0.1 && automatic.x[1] > 50);

  await drag([120, 100], [260, 220]);
  const zoomed = await chartState(page, 1);
  assert.equal(zoomed.auto, false);
  assert.ok(zoomed.x[0] > automatic.x[0] && zoomed.x[1] < automatic.x[1]);
  assert.ok(zoomed.y[0] > automatic.y[0] && zoomed.y[1] < automatic.y[1]);
  assert.ok(zoomed.x[1] - zoomed.x[0] < (automatic.x[1] - automatic.x[0]) / 2);

  await drag([150, 150], [167, 166]);  // 17 right, 16 down: nothing
  assert.deepEqual(await chartState(page, 1), zoomed);

  await drag([250, 200], [200, 150], 'right');  // the view follows the pointer
  const panned = await chartState(page, 1);
  assert.ok(panned.x[0] > zoomed.x[0] && panned.y[0] < zoomed.y[0]);
  assert.ok(Math.abs((panned.x[1] - panned.x[0]) - (zoomed.x[1] - zoomed.x[0])) < 1e-9);

  await drag([120, 100], [260, 220]);  // a second zoom
  await pasteInto(page, 'Edit1', '200');
  await page.click('#Button1');
  const rerun = await chartState(page, 1);
  assert.equal(rerun.points, 200);
  assert.equal(rerun.auto, false);

  await drag([300, 250], [200, 150]);  // up and left: back to the automatic view of the new points
  const back = await chartState(page, 1);
  assert.ok(back.auto);
  assert.ok(back.x[1] < 21 && back.x[1] > 20);
  await page.close();
});

test('charts: zoomed far into an empty corner, no marker shows, however far off the plot area the points lie', { timeout: 60_000 }, async () => {
  const { page } = await freshPage();
  await page.click('#Button1');
  const box = await page.locator('#Chart1').boundingBox();
  for (let i = 0; i < 8; ++i) {  // each zoom magnifies about 20 times
    await page.mouse.move(box.x + 70, box.y + 50);
    await page.mouse.down();
    await page.mouse.move(box.x + 90, box.y + 70, { steps: 2 });
    await page.mouse.up();
  }
  const { x, y } = await chartState(page, 1);
  assert.ok(x[1] - x[0] < 1e-8 && y[1] - y[0] < 1e-8, `ranges ${x} ${y}`);
  const black = await page.$eval('#Chart1', (canvas) => {
    const { data } = canvas.getContext('2d').getImageData(80, 60, 340, 250);  // within the plot area's frame
    let count = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] === 0 && data[i + 1] === 0 && data[i + 2] === 0) ++count;
    return count;
  });
  assert.equal(black, 0);
  await page.close();
});

test('charts: a step sequence draws new points onto the picture, the same pixels a whole painting gives', async () => {
  const { page } = await freshPage();
  const pixels = () => page.evaluate(() => [1, 2, 3, 4].map((slot) => {
    const canvas = document.getElementById(`Chart${slot}`);
    return Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
  }));
  const wholePaints = () => page.evaluate(() => [1, 2, 3, 4].map((slot) => Number(document.getElementById(`Chart${slot}`).dataset.wholePaints)));
  const before = await wholePaints();
  await page.evaluate(() => { for (let i = 0; i < 150; ++i) document.getElementById('Button3').click(); });
  const painted = (await wholePaints()).map((count, i) => count - before[i]);
  // The velocity and friction charts keep their ranges over many steps.
  assert.ok(painted.some((count) => count < 100), `whole paintings per chart: ${painted}`);
  const stepped = await pixels();
  for (let slot = 1; slot <= 4; ++slot) {  // un-zoom paints the same view as a whole
    const box = await page.locator(`#Chart${slot}`).boundingBox();
    await page.mouse.move(box.x + 300, box.y + 250);
    await page.mouse.down();
    await page.mouse.move(box.x + 200, box.y + 150, { steps: 2 });
    await page.mouse.up();
  }
  assert.deepEqual((await wholePaints()).map((count, i) => count - before[i] > painted[i]), [true, true, true, true]);
  const whole = await pixels();
  for (let slot = 0; slot < 4; ++slot) {
    const differing = stepped[slot].filter((value, i) => value !== whole[slot][i]).length;
    assert.equal(differing, 0, `Chart${slot + 1}: ${differing} bytes differ`);
  }
  await page.close();
});

test('Ulož: four 450x350 24-bit BMPs and the log in Windows-1250 under one stamp; the next save gets a new one', async () => {
  const { page } = await freshPage();
  await page.click('#Button1');
  const downloads = [];
  page.on('download', (download) => downloads.push(download));
  await page.click('#Button2');
  await page.click('#Button2');
  const deadline = Date.now() + 5000;
  while (downloads.length < 10 && Date.now() < deadline) await page.waitForTimeout(50);
  // The browser may report a save's five downloads in any order.
  const names = downloads.map((download) => download.suggestedFilename());
  assert.equal(names.length, 10);
  const [stamp, nextStamp] = [...new Set(names.map((name) => name.slice(0, 13)))].sort();
  for (const each of [stamp, nextStamp]) {
    assert.match(each, /^\d{6}_\d{6}$/);
    assert.deepEqual(names.filter((name) => name.startsWith(each)).sort(),
      ['graf1.bmp', 'graf2.bmp', 'graf3.bmp', 'graf4.bmp', '.txt'].map((s) => each + s).sort());
  }
  const named = (suffix) => downloads[names.indexOf(stamp + suffix)];

  const bytesOf = async (download) => {
    const chunks = [];
    for await (const chunk of await download.createReadStream()) chunks.push(chunk);
    return Buffer.concat(chunks);
  };
  for (const slot of [1, 2, 3, 4]) {
    const bmp = await bytesOf(named(`graf${slot}.bmp`));
    assert.equal(bmp.toString('latin1', 0, 2), 'BM');
    assert.equal(bmp.readUInt32LE(2), bmp.length);
    assert.equal(bmp.readUInt32LE(10), 54);
    assert.deepEqual([bmp.readInt32LE(18), bmp.readInt32LE(22)], [450, 350]);
    assert.deepEqual([bmp.readUInt16LE(26), bmp.readUInt16LE(28), bmp.readUInt32LE(30)], [1, 24, 0]);
    assert.equal(bmp.length, 54 + 1352 * 350);
    assert.ok(bmp.subarray(54).includes(0), 'black markers drawn');
  }
  const log = await bytesOf(named('.txt'));
  assert.ok(log.equals(driverOutput('native', ['full1250', ...StartTexts])));
  assert.ok(log.includes(Buffer.from('po\xe8et krokov= 500\r\n', 'latin1')));
  await page.close();
});

test('Pomoc: the six help lines replace the log; hints show after 250 ms for 4 s, none on Pomoc', async () => {
  const { page } = await freshPage();
  await page.click('#Button1');
  await page.click('#Button4');
  assert.ok((await logOf(page)).equals(driverOutput('native', ['help'])));
  await page.click('#Button4');
  assert.ok((await logOf(page)).equals(driverOutput('native', ['help'])));
  assert.equal((await chartState(page, 2)).points, 500);

  const hint = () => page.$eval('#Hint', (e) => (e.hidden ? null : e.textContent));
  await page.hover('#Button4');
  await page.waitForTimeout(400);
  assert.equal(await hint(), null);
  // Shown 250 ms after the pointer came to rest, for 4000 ms: the page's own
  // clock marks when the hint appears and goes, so a busy machine's late
  // timers can only lengthen what is measured, never fail a lower bound.
  await page.evaluate(() => {
    const box = document.getElementById('Hint');
    window.hintChanges = [];
    let wasHidden = box.hidden;
    new MutationObserver(() => {
      if (box.hidden !== wasHidden) hintChanges.push({ at: performance.now(), hidden: box.hidden, text: box.textContent });
      wasHidden = box.hidden;
    }).observe(box, { attributes: true, attributeFilter: ['hidden'] });
  });
  const beforeRest = await page.evaluate(() => performance.now());
  await page.hover('#Edit1');
  await page.waitForFunction(() => hintChanges.length >= 2 && hintChanges[1].hidden, null, { timeout: 20000 });
  const [shown, hidden] = await page.evaluate(() => hintChanges);
  assert.deepEqual([shown.hidden, shown.text], [false, '500 <1; 1000>']);
  assert.ok(shown.at - beforeRest >= 250, `shown after ${shown.at - beforeRest} ms`);
  assert.ok(hidden.at - shown.at >= 3999, `shown for ${hidden.at - shown.at} ms`);
  assert.ok(hidden.at - shown.at < 8000, `shown for ${hidden.at - shown.at} ms`);
  assert.equal(await hint(), null);
  await page.hover('#Button2');
  await page.waitForTimeout(1000);
  assert.equal(await hint(), 'Uloží grafy a "výstup" do suborov vo formate: rok:mesiac:den:hodina:min:sekunda...');
  await page.close();
});
