// Benchmark of the browser edition in headless Chromium (not a test): medians of
//   - "Vykresli" with N = 1000, from the click to the log laid out and the four
//     charts rasterised (the handler's work, then a forced layout of the output
//     area and a forced read-back of each canvas);
//   - one "Krokuj" click with N = 1000, measured the same way;
//   - page load from the local server to ready (navigation start to the mark
//     the page sets once the core has started and the controls exist).
// Needs the built page (scripts/web_build.sh) and `npm ci`.
// Usage: node bench/web_bench.mjs
import { launchBrowser, openPage, servePage } from '../tests/web/harness.mjs';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Clicks `id` `count` times in the page and times each click until shown.
function timeClicks(page, id, count) {
  return page.evaluate(({ id, count }) => {
    const button = document.getElementById(id);
    const memo = document.getElementById('Memo1');
    const charts = [1, 2, 3, 4].map((slot) => document.getElementById(`Chart${slot}`).getContext('2d'));
    const times = [];
    for (let i = 0; i < count; ++i) {
      const start = performance.now();
      button.click();
      void memo.scrollHeight;
      for (const chart of charts) chart.getImageData(0, 0, 1, 1);
      times.push(performance.now() - start);
    }
    return times;
  }, { id, count });
}

const server = await servePage();
const browser = await launchBrowser();
try {
  const loads = [];
  for (let i = 0; i < 31; ++i) {
    const { page } = await openPage(browser.context, server.url);
    loads.push(await page.evaluate(() => performance.getEntriesByName('oscilator-ready')[0].startTime));
    await page.close();
  }

  const { page } = await openPage(browser.context, server.url);
  await page.fill('#Edit1', '1000');
  await timeClicks(page, 'Button1', 10);  // warm-up
  const vykresli = await timeClicks(page, 'Button1', 101);
  await timeClicks(page, 'Button3', 20);
  const krokuj = await timeClicks(page, 'Button3', 501);
  const lines = (await page.inputValue('#Memo1')).split('\n').length;

  console.log(`Vykresli, N = 1000, until shown: median ${median(vykresli).toFixed(2)} ms (101 runs)`);
  console.log(`Krokuj, N = 1000, one click:     median ${median(krokuj).toFixed(2)} ms (501 clicks, log of ${lines} lines)`);
  console.log(`Page load to ready:              median ${median(loads).toFixed(1)} ms (31 loads)`);
} finally {
  await browser.close();
  await server.close();
}
