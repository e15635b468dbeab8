// What the browser tests and the browser benchmark share: the built page
// served from this machine, the system's Chromium with a fresh profile, and
// the core driver of either build.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// OSCILATOR_WEB_BUILD names another emscripten build than build-web.
export const webBuild = path.resolve(root, process.env.OSCILATOR_WEB_BUILD ?? 'build-web');
export const pageDir = path.join(webBuild, 'page');
// The native drivers the page's numbers are compared with: OSCILATOR_NATIVE_BUILD
// names another GCC build than build-web-native (the test command's Release build).
export const nativeBuild = path.resolve(root, process.env.OSCILATOR_NATIVE_BUILD ?? 'build-web-native');
export const nativeSweepDriver = path.join(nativeBuild, 'tests/web/sweep_csv_driver');
const nativeDriver = path.join(nativeBuild, 'tests/web/core_driver');
const wasmDriver = path.join(webBuild, 'tests/web/core_driver.js');

// The driver's output for one command: 'native' or 'wasm'.
export function driverOutput(build, args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'oscilator-driver-'));
  const out = path.join(dir, 'out');
  try {
    const [command, ...rest] = args;
    const quiet = { stdio: ['ignore', 'ignore', 'pipe'] };  // a run's error message goes to stderr
    if (build === 'native') execFileSync(nativeDriver, [command, out, ...rest], quiet);
    else execFileSync(process.execPath, ['--no-experimental-fetch', wasmDriver, command, out, ...rest], quiet);
    return fs.readFileSync(out);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// A plain static server of the page's folder (or of `dir`) on 127.0.0.1;
// `requests` lists every path asked for. It takes addresses as long as a
// browser sends (Chromium's: 2 MB), for links that hold long values.
export async function servePage(dir = pageDir) {
  const requests = [];
  const server = http.createServer({ maxHeaderSize: 4 * 1024 * 1024 }, (request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname;
    requests.push(name);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// Debian's Chromium, headless, with a profile of its own that is removed
// afterwards. The page's service worker is left out unless `options` allows
// it (offline.test.mjs): the other tests see what the page itself loads.
export async function launchBrowser(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'oscilator-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync',
    ],
    viewport: { width: 1400, height: 803 },
    acceptDownloads: true,
    serviceWorkers: 'block',
    ...options,
  });
  return {
    context,
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A new tab with the page loaded and started.
export async function openPage(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
  await page.waitForSelector('html[data-ready="true"]');
  return { page, errors };
}

// The output area's text, with '\n' line breaks (its `value`, as on a text area).
export const memoText = (page) => page.$eval('#Memo1', (memo) => memo.value);

// The selection in the output area as offsets in its text [anchor, focus].
export const memoSelection = (page) => page.$eval('#Memo1', (memo) => {
  const selection = getSelection();
  const offset = (node, at) => {
    const range = document.createRange();
    range.setStart(memo, 0);
    range.setEnd(node, at);
    return range.toString().length;
  };
  return [offset(selection.anchorNode, selection.anchorOffset), offset(selection.focusNode, selection.focusOffset)];
});

// The fields' start texts, as the window shows them.
export const StartTexts = ['500', '0.1', '10', '1', '1', '0.002', '0.000001', '4'];

// One served page and one browser (clipboard allowed) for the tests of a
// file: started before them, closed after them; `fresh()` opens a new page.
export function browserForTests() {
  const session = { server: null, browser: null };
  session.fresh = () => openPage(session.browser.context, session.server.url);
  before(async () => {
    session.server = await servePage();
    session.browser = await launchBrowser();
    await session.browser.context.grantPermissions(['clipboard-read', 'clipboard-write'],
      { origin: session.server.url.slice(0, -1) });
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.close();
  });
  return session;
}
