// What the browser benchmarks share: medians, and a text dropped onto the
// output area and pasted there with the keyboard, each timed in the page from
// its event to the end of the frame after the text arrived.
export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

export const ms = (value) => `${value.toFixed(2)} ms`;

// Arms the page to time the next `eventType` event ('drop' or 'paste') on
// the output area until the frame after its text arrived; `result()` waits
// for the milliseconds.
async function armTimer(page, eventType) {
  await page.evaluate((eventType) => {
    const memo = document.getElementById('Memo1');
    window.benchTime = new Promise((resolve) => {
      memo.addEventListener(eventType, () => {
        const start = performance.now();
        memo.addEventListener('input', () => requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => resolve(performance.now() - start);
          channel.port2.postMessage(null);
        }), { once: true });
      }, { once: true, capture: true });
    });
  }, eventType);
  return { result: () => page.evaluate(() => window.benchTime) };
}

// The output area holding `log`; focused, with the caret at `at`, or not.
const resetArea = (page, log, at, focus) => page.evaluate(({ log, at, focus }) => {
  const memo = document.getElementById('Memo1');
  memo.value = log;
  memo.scrollTop = 0;
  if (!focus) return;
  memo.focus();
  const walker = document.createTreeWalker(memo, NodeFilter.SHOW_TEXT);
  while (walker.nextNode() && at > walker.currentNode.length) at -= walker.currentNode.length;
  getSelection().collapse(walker.currentNode, at);
}, { log, at, focus });

// `text` dropped onto the output area (as from another program) at the end
// of the first line of a "Vykresli"'s log, and pasted with the keyboard at
// the same place, alternately, `runs` times each; the milliseconds of each.
export async function timeDropAndPaste(page, text, runs) {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.click('#Button1');
  const log = await page.$eval('#Memo1', (memo) => memo.value);
  const lineTop = await page.$eval('#Memo1', (memo) => {
    const style = getComputedStyle(memo);
    return parseFloat(style.borderTopWidth) + parseFloat(style.paddingTop);
  });
  const box = await page.locator('#Memo1').boundingBox();
  const cdp = await page.context().newCDPSession(page);
  const at = log.indexOf('\n');
  const expected = log.slice(0, at) + text.replace(/\r\n?/g, '\n') + log.slice(at);
  const drag = { items: [{ mimeType: 'text/plain', data: text }], dragOperationsMask: 1 };
  const drops = [];
  const pastes = [];
  for (let i = 0; i < runs; ++i) {
    await resetArea(page, log, at, false);
    let timer = await armTimer(page, 'drop');
    const point = { x: box.x + box.width - 30, y: box.y + lineTop + 4 };
    for (const type of ['dragEnter', 'dragOver', 'drop']) await cdp.send('Input.dispatchDragEvent', { type, ...point, data: drag });
    drops.push(await timer.result());
    if (await page.$eval('#Memo1', (memo) => memo.value) !== expected) throw new Error('the drop did not insert the text at the end of the first line');

    await resetArea(page, log, at, true);
    timer = await armTimer(page, 'paste');
    await page.keyboard.press('Control+V');
    pastes.push(await timer.result());
    if (await page.$eval('#Memo1', (memo) => memo.value) !== expected) throw new Error('the paste gave another text than the drop');
  }
  await cdp.detach();
  return { drops, pastes };
}
