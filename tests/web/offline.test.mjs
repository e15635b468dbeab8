// The page kept for offline use by its service worker, installable through its
// manifest, and a new version of it taken at the next visit; in headless
// Chromium with service workers allowed.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser, memoText, openPage, pageDir, root, servePage } from './harness.mjs';

const AnalysisFiles = ['analysis.js', 'diagram.js', 'sweep_binding.js', 'sweep_pool.js', 'sweep_worker.js', 'sweep.js', 'sweep.wasm'];

let browser = null;
let server = null;
const temps = [];
before(async () => {
  browser = await launchBrowser({ serviceWorkers: 'allow' });
  server = await servePage();
});
after(async () => {
  await browser?.close();
  await server?.close();
  for (const dir of temps) fs.rmSync(dir, { recursive: true, force: true });
});

// The service worker's build step, as the build runs it, on a page folder.
function writeWorker(dir) {
  execFileSync('cmake', [`-DPAGE_DIR=${dir}`, `-DTEMPLATE=${path.join(root, 'web/sw.js')}`, '-P',
    path.join(root, 'web/sw_version.cmake')]);
  return fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/const Version = '([0-9a-f]+)'/)[1];
}

// A copy of the built page in a folder of its own.
function copyOfPage() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'oscilator-page-'));
  temps.push(dir);
  fs.cpSync(pageDir, dir, { recursive: true });
  return dir;
}

// Opened at `url`, the page once its service worker controls it.
async function controlledPage(url) {
  const opened = await openPage(browser.context, url);
  await opened.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  return opened;
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

async function vykresliLog(page) {
  await page.click('#Button1');
  return memoText(page);
}

test('the version: a hash of every page file, core.wasm and the icons included, the same for the same files', () => {
  const dir = copyOfPage();
  const built = fs.readFileSync(path.join(pageDir, 'sw.js'), 'utf8');
  const version = writeWorker(dir);
  assert.equal(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'), built, 'the build wrote the same worker');
  // The worker caches every other file of the folder.
  const files = JSON.stringify(fs.readdirSync(pageDir).filter((name) => name !== 'sw.js').sort().join(' '));
  assert.ok(built.includes(`const Files = '${JSON.parse(files)}'.split(' ');`), built.slice(0, 2000));
  const versions = new Set([version]);
  for (const name of ['index.html', 'core.wasm', 'sweep.wasm', 'icon-512.png', 'sweep_worker.js', 'manifest.webmanifest']) {
    const file = path.join(dir, name);
    const bytes = fs.readFileSync(file);
    fs.writeFileSync(file, Buffer.concat([bytes, Buffer.from([0])]));
    const changed = writeWorker(dir);
    assert.ok(!versions.has(changed), name);
    versions.add(changed);
    fs.writeFileSync(file, bytes);
    assert.equal(writeWorker(dir), version, name);
  }
});

test('after one visit the page works with the network off: a reload, a new tab with another query, the analysis panel', { timeout: 120_000 }, async () => {
  const { page, errors } = await controlledPage(`${server.url}?TransportVelocity=24`);
  // The page started with only its own start files; the worker then cached every file of the folder.
  const started = await page.evaluate(() => performance.getEntriesByType('resource').map((entry) => new URL(entry.name).pathname.slice(1)));
  for (const name of AnalysisFiles) assert.ok(!started.includes(name), name);
  const files = fs.readdirSync(pageDir);
  assert.deepEqual(files.filter((name) => !server.requests.includes(`/${name}`)), []);
  assert.equal((await cacheNames(page)).length, 1);
  assert.ok(server.requests.every((name) => name === '/' || files.includes(name.slice(1))), server.requests.join(' '));
  const online = await vykresliLog(page);
  assert.equal(online.split('\n').length, 511);

  // Installable: the manifest as the browser reads it, with its two icons.
  const cdp = await page.context().newCDPSession(page);
  const { errors: manifestErrors, data } = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifestErrors, []);
  const manifest = JSON.parse(data);
  assert.deepEqual([manifest.name, manifest.short_name, manifest.display, manifest.start_url, manifest.scope],
    ['Mechanický nelineárny systém', 'Oscilátor', 'standalone', './', './']);
  const iconSizes = await page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
    const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
    return [icon.sizes, `${bitmap.width}x${bitmap.height}`];
  })), manifest.icons);
  assert.deepEqual(iconSizes, [['192x192', '192x192'], ['512x512', '512x512']]);
  await cdp.detach();

  const asked = server.requests.length;
  await browser.context.setOffline(true);
  try {
    assert.equal(await page.evaluate(() => fetch('/nothing.js').then(() => 'reached', () => 'offline')), 'offline');
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await page.inputValue('#Edit3'), '24');
    assert.equal(await vykresliLog(page), online);

    const other = await openPage(browser.context, `${server.url}?Mass=2`);
    assert.equal(await other.page.inputValue('#Edit4'), '2');
    await other.page.click('#Button5');
    await other.page.waitForSelector('#Analysis[open]');
    for (const [id, text] of [['SweepCount', '4'], ['SweepSteps', '100']]) {
      await other.page.fill(`#${id}`, text);
    }
    await other.page.click('#SweepStart');
    await other.page.waitForFunction(() => document.getElementById('Analysis').dataset.sweeps === '1');
    assert.equal(await other.page.$eval('#Analysis', (dialog) => dialog.dataset.state), 'idle');
    assert.deepEqual(other.errors, []);
    await other.page.close();
  } finally {
    await browser.context.setOffline(false);
  }
  // Nothing of it came from the server: what came is the browser's own check
  // for a new worker, which it makes a few seconds after a navigation and
  // which the emulated network state does not hold back.
  assert.deepEqual(server.requests.slice(asked).filter((name) => name !== '/sw.js'), []);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a new version is taken at the next visit after it is published: the page reloads once to it, the older cache goes', { timeout: 120_000 }, async () => {
  const dir = copyOfPage();
  const copy = await servePage(dir);
  try {
    // A first visit does not reload.
    const { page, errors } = await controlledPage(copy.url);
    const loads = [];
    page.on('load', () => loads.push(page.url()));
    const before = await cacheNames(page);
    assert.equal(before.length, 1);
    await page.waitForTimeout(500);
    assert.deepEqual(loads, []);

    // Published: a changed page and the worker the build writes for it.
    const index = path.join(dir, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>Mechanický nelineárny systém</title>',
      '<title>Mechanický nelineárny systém 2</title>'));
    writeWorker(dir);

    // The next visit: opened from the cache, then once more from the new one.
    await page.goto(`${copy.url}?StepCount=1000`);
    const deadline = Date.now() + 30_000;
    while (!loads.some((url) => url.endsWith('?StepCount=1000')) || loads.length < 2) {
      assert.ok(Date.now() < deadline, `loads: ${loads.join(' ')}`);
      await page.waitForTimeout(100);
    }
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await page.title(), 'Mechanický nelineárny systém 2');
    assert.equal(await page.inputValue('#Edit1'), '1000');
    const now = await cacheNames(page);
    assert.equal(now.length, 1);
    assert.notDeepEqual(now, before);
    await page.waitForTimeout(500);
    assert.equal(loads.length, 2, loads.join(' '));
    // And it stays: a later visit opens it at once.
    await page.goto(copy.url);
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await page.title(), 'Mechanický nelineárny systém 2');
    assert.ok((await vykresliLog(page)).length > 0);
    await page.waitForTimeout(500);
    assert.equal(loads.length, 3, loads.join(' '));
    assert.deepEqual(errors, []);
    await page.close();
  } finally {
    await copy.close();
  }
});
