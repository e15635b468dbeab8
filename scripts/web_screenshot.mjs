// The README's picture of the page: headless Chromium after "Vykresli" with
// the default parameters. Needs the built page (scripts/web_build.sh) and `npm ci`.
// Usage: node scripts/web_screenshot.mjs docs/web.png
import { launchBrowser, openPage, servePage } from '../tests/web/harness.mjs';

const server = await servePage();
// Scroll bars as a user sees them (headless hides them by default).
const browser = await launchBrowser({ ignoreDefaultArgs: ['--hide-scrollbars'] });
try {
  const { page } = await openPage(browser.context, server.url);
  await page.click('#Button1');
  await page.mouse.move(0, 0);  // no hint in the picture
  await page.screenshot({ path: process.argv[2] || 'docs/web.png' });
} finally {
  await browser.close();
  await server.close();
}
