// What the charts' browser tests do on the page, with real mouse and keyboard
// events: fill fields, read a chart's state, use its menu, take downloads.
import { StartTexts } from './harness.mjs';

export const fieldsOf = (changes) => StartTexts.map((text, i) => changes[`Edit${i + 1}`] ?? text);

// The whole text of a field replaced the way a user can: select it with the
// keyboard and paste over it (Shift+Insert bypasses the filter).
export async function pasteInto(page, id, text) {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.click(`#${id}`);
  await page.keyboard.press('End');
  await page.keyboard.press('Shift+Home');
  await page.keyboard.press(text ? 'Shift+Insert' : 'Delete');
}

// Fields Edit1 ... Edit8 set to `changes`' texts, the rest to the start texts.
export async function setFields(page, changes) {
  const texts = fieldsOf(changes);
  for (let i = 0; i < texts.length; ++i) {
    if (await page.inputValue(`#Edit${i + 1}`) !== texts[i]) await pasteInto(page, `Edit${i + 1}`, texts[i]);
  }
}

// What chart `slot` shows, from its canvas' data attributes.
export async function chartState(page, slot) {
  const data = await page.$eval(`#Chart${slot}`, (canvas) => ({ ...canvas.dataset }));
  const numbers = (text) => text.split(' ').map(Number);
  const [left, top, width, height] = numbers(data.plot);
  const [markX, markY, markFill] = data.mark.split(' ');
  return {
    points: Number(data.points),
    auto: data.auto === 'true',
    x: numbers(data.xRange),
    y: numbers(data.yRange),
    plot: { left, top, width, height },
    previousPoints: Number(data.previousPoints),
    legend: data.previousLegend,
    mark: data.mark ? { x: Number(markX), y: Number(markY), filled: markFill === 'filled' } : null,
  };
}

// Value (x, y) of a chart in `state` as CSS pixels of its canvas.
export function pixelOf(state, x, y) {
  const { plot } = state;
  return {
    x: plot.left + ((x - state.x[0]) * plot.width) / (state.x[1] - state.x[0]),
    y: plot.top + plot.height - ((y - state.y[0]) * plot.height) / (state.y[1] - state.y[0]),
  };
}

export const menuOpen = (page) => page.$eval('#ChartMenu', (menu) => !menu.hidden);

// Each menu entry: its text, whether it is enabled and (checkable ones) checked.
export const menuEntries = (page) => page.$$eval('#ChartMenu [data-entry]', (items) => items.map((item) => ({
  entry: item.dataset.entry,
  text: item.textContent,
  enabled: item.getAttribute('aria-disabled') !== 'true',
  checked: item.getAttribute('aria-checked'),
})));

// Opens chart `slot`'s menu: a right click at `at` (CSS pixels of the canvas),
// or with key `key` on the focused chart.
export async function openMenu(page, slot, { at = [200, 200], key = null } = {}) {
  if (key) {
    await page.focus(`#Chart${slot}`);
    await page.keyboard.press(key);
  } else {
    const box = await page.locator(`#Chart${slot}`).boundingBox();
    await page.mouse.click(box.x + at[0], box.y + at[1], { button: 'right' });
  }
}

// Chooses `entry` from chart `slot`'s menu with the mouse.
export async function choose(page, slot, entry) {
  await openMenu(page, slot);
  await page.click(`#ChartMenu [data-entry="${entry}"]`);
}

export async function bytesOf(download) {
  const chunks = [];
  for await (const chunk of await download.createReadStream()) chunks.push(chunk);
  return Buffer.concat(chunks);
}

// Saves through `entry` ('savePicture' or 'savePoints') of chart `slot`'s
// menu, the save box confirmed with Enter after choosing `format`; the
// proposed name, the download's name and bytes.
export async function saveFromMenu(page, slot, entry, format = null) {
  await choose(page, slot, entry);
  await page.waitForSelector('#SaveBox[open]');
  const proposed = await page.inputValue('#SaveBox [name="name"]');
  if (format) await page.selectOption('#SaveBox [name="format"]', format);
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
  return { proposed, name: download.suggestedFilename(), bytes: await bytesOf(download) };
}

// "Ulož"'s five downloads, by the part of their names after the stamp.
export async function ulozDownloads(page) {
  const downloads = [];
  const collect = (download) => downloads.push(download);
  page.on('download', collect);
  await page.click('#Button2');
  const deadline = Date.now() + 5000;
  while (downloads.length < 5 && Date.now() < deadline) await page.waitForTimeout(50);
  page.off('download', collect);
  const files = {};
  for (const download of downloads) files[download.suggestedFilename().slice(13)] = await bytesOf(download);
  return files;
}

// Every download of the main window, by the keyboard (a panel may lie over
// the buttons): "Ulož"'s five files, by the part of their names after the
// stamp, and each chart's PNG, SVG and CSV.
export async function pageDownloads(page) {
  const files = {};
  const downloads = [];
  const collect = (download) => downloads.push(download);
  page.on('download', collect);
  await page.focus('#Button2');
  await page.keyboard.press('Enter');
  const deadline = Date.now() + 5000;
  while (downloads.length < 5 && Date.now() < deadline) await page.waitForTimeout(50);
  page.off('download', collect);
  for (const download of downloads) files[download.suggestedFilename().slice(13)] = await bytesOf(download);
  for (const [entry, format] of [['savePicture', null], ['savePicture', 'svg'], ['savePoints', null]]) {
    for (const slot of [1, 2, 3, 4]) {
      await openMenu(page, slot, { key: 'ContextMenu' });
      await page.click(`#ChartMenu [data-entry="${entry}"]`);
      await page.waitForSelector('#SaveBox[open]');
      if (format) await page.selectOption('#SaveBox [name="format"]', format);
      const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
      files[`Chart${slot} ${entry} ${format}`] = await bytesOf(download);
    }
  }
  return files;
}

// Every canvas pixel of the four charts, as one text each.
export const chartPixels = (page) => page.evaluate(() => [1, 2, 3, 4].map((slot) => {
  const canvas = document.getElementById(`Chart${slot}`);
  const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  let text = '';
  for (let i = 0; i < data.length; i += 8192) text += String.fromCharCode(...data.subarray(i, i + 8192));
  return btoa(text);
}));

// Grey levels of chart `slot`'s canvas pixel (x, y).
export const greyAt = (page, slot, x, y) => page.$eval(`#Chart${slot}`, (canvas, [x, y]) => {
  const [r, g, b] = canvas.getContext('2d').getImageData(x, y, 1, 1).data;
  return Math.round((r + g + b) / 3);
}, [Math.floor(x), Math.floor(y)]);
