// The exercise link: the fields (and the analysis panel's inputs) from the
// address's query, the notice of what it could not set, the address following
// the edits, "Kopírovať odkaz"; driven by real keyboard and mouse events.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browserForTests, driverOutput, memoText, StartTexts } from './harness.mjs';

const session = browserForTests();

const Head = 'Niektoré hodnoty z odkazu sa nepoužili:';
const Keys = 'Kľúče odkazu: StepCount, StepSize, TransportVelocity, Mass, SpringConstant, CoefA, CoefB, CoefC, ' +
  'SweepFrom, SweepTo, SweepCount, SweepSteps, SweepMode, SweepView, MapParam, MapFrom, MapTo, MapCount';

// The page opened at `query`, started.
async function openAt(query) {
  const page = await session.browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(session.server.url + query);
  await page.waitForSelector('html[data-ready="true"]');
  return { page, errors };
}

const fieldTexts = (page) => Promise.all(StartTexts.map((_, i) => page.inputValue(`#Edit${i + 1}`)));
const notice = (page) => page.evaluate(() => {
  const element = document.getElementById('Notice');
  return element && !element.hidden ? element.querySelector('p').textContent : null;
});
const logOf = async (page) => Buffer.from((await memoText(page)).replace(/\n/g, '\r\n'), 'utf8');

// What a page shows before anything ran: the log, the charts, the focus, the boxes.
const startState = (page) => page.evaluate(() => ({
  log: document.getElementById('Memo1').value,
  charts: [1, 2, 3, 4].map((slot) => ({ ...document.getElementById(`Chart${slot}`).dataset })),
  focus: document.activeElement.id,
  boxes: [...document.querySelectorAll('dialog')].filter((box) => box.open).length,
  history: history.length,
}));

// A field's whole text typed over, key by key.
async function typeInto(page, id, text) {
  await page.click(`#${id}`);
  await page.keyboard.press('End');
  await page.keyboard.press('Shift+Home');
  if (text) await page.keyboard.type(text);
  else await page.keyboard.press('Delete');
}

// [query, the fields' texts it gives (by field), the notice's lines after its head, or none].
const QueryCases = [
  ['?TransportVelocity=24&StepCount=1000', { Edit3: '24', Edit1: '1000' }, null],
  ['?StepSize=-0.05&CoefC=4.5&Mass=2.5', { Edit2: '-0.05', Edit8: '4.5', Edit4: '2.5' }, null],
  // Emptied, as a user may leave a field: the run then answers as it does to that.
  ['?StepCount=', { Edit1: '' }, null],
  // The sweep's keys wait for the panel; nothing to say yet.
  ['?SweepFrom=5&SweepMode=od%20pokoja', {}, null],
  ['?Mass=-1&TransportVelocity=24', { Edit3: '24' },
    ['Mass = -1: do poľa „hmotnosť [kg]“ sa taký text nedá napísať, ostáva 1']],
  ['?StepCount=1e3&StepSize=0.1.2&CoefA=--1&SpringConstant=5-', {}, [
    'StepCount = 1e3: do poľa „počet krokov“ sa taký text nedá napísať, ostáva 500',
    'StepSize = 0.1.2: do poľa „veľkosť kroku“ sa taký text nedá napísať, ostáva 0.1',
    'CoefA = --1: do poľa „koeficient a“ sa taký text nedá napísať, ostáva 0.002',
    'SpringConstant = 5-: do poľa „konštanta pružiny [N/m]“ sa taký text nedá napísať, ostáva 1']],
  // Percent-encoded Slovak text and a line break: decoded, refused, named as typed.
  ['?Mass=%C5%A1tyri&CoefC=4%0A', {}, [
    'Mass = štyri: do poľa „hmotnosť [kg]“ sa taký text nedá napísať, ostáva 1',
    'CoefC = 4<U+000A>: do poľa „koeficient trenia“ sa taký text nedá napísať, ostáva 4']],
  ['?Rychlost=24&TransportVelocity=24&r%C3%BDchlos%C5%A5=1', { Edit3: '24' },
    ['Rychlost: taký kľúč stránka nepozná', 'rýchlosť: taký kľúč stránka nepozná', Keys]],
  // A key given twice counts with its last value, whichever of them passes.
  ['?TransportVelocity=5&TransportVelocity=24&Mass=3&Mass=x', { Edit3: '24' }, [
    'TransportVelocity: je v odkaze 2-krát, platí posledná hodnota, 24',
    'Mass = x: do poľa „hmotnosť [kg]“ sa taký text nedá napísať, ostáva 1',
    'Mass: je v odkaze 2-krát, platí posledná hodnota, x']],
];

test('a link\'s query: values set, refused ones named once in a notice that closes, the page otherwise as a fresh one', async () => {
  const { page: fresh } = await session.fresh();
  const freshState = await startState(fresh);
  await fresh.close();
  for (const [query, changes, lines] of QueryCases) {
    const { page, errors } = await openAt(query);
    assert.deepEqual(await fieldTexts(page), StartTexts.map((text, i) => changes[`Edit${i + 1}`] ?? text), query);
    assert.equal(await notice(page), lines && [Head, ...lines].join('\n'), query);
    assert.equal(await page.locator('#Notice').count(), lines ? 1 : 0, query);
    // Nothing else differs from a fresh page; the address stays as given.
    assert.deepEqual({ ...(await startState(page)), history: 0 }, { ...freshState, history: 0 }, query);
    assert.equal(await page.evaluate(() => location.search), query, query);
    if (lines) {
      // Not a box: the page answers beneath it. "×" closes it, and it does not come back.
      await typeInto(page, 'Edit5', '2');
      assert.equal(await page.inputValue('#Edit5'), '2');
      await page.click('#Notice button');
      assert.equal(await notice(page), null, query);
      await page.click('#Button1');
      await typeInto(page, 'Edit5', '3');
      assert.equal(await notice(page), null, query);
    }
    assert.deepEqual(errors, [], query);
    await page.close();
  }
});

test('the address follows the edits without new history entries; Kopírovať odkaz copies it; its run is that of typed values', async () => {
  const { page, errors } = await session.fresh();
  const entries = await page.evaluate(() => history.length);
  const search = () => page.evaluate(() => location.search);
  await typeInto(page, 'Edit3', '24');
  assert.equal(await search(), '?TransportVelocity=24');
  await typeInto(page, 'Edit1', '1000');
  await typeInto(page, 'Edit4', '2.5');
  assert.equal(await search(), '?StepCount=1000&TransportVelocity=24&Mass=2.5');
  // A text back at its start text leaves the address.
  await typeInto(page, 'Edit4', '1');
  assert.equal(await search(), '?StepCount=1000&TransportVelocity=24');
  await typeInto(page, 'Edit7', '');
  assert.equal(await search(), '?StepCount=1000&TransportVelocity=24&CoefB=');
  await typeInto(page, 'Edit7', '0.000001');
  assert.equal(await page.evaluate(() => history.length), entries);

  // Beside "Mechanizmus", below Analýza, and after it in the tab order.
  const box = await page.locator('#Button6').boundingBox();
  assert.deepEqual([box.x, box.y, box.width, box.height], [1056, 520, 113, 25]);
  await page.focus('#Button7');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Button6');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('Notice')?.hidden === false);
  const address = await page.evaluate(() => location.href);
  assert.equal(address, `${session.server.url}?StepCount=1000&TransportVelocity=24`);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), address);
  assert.equal(await notice(page), `Odkaz je v schránke: ${address}`);
  assert.equal(await page.evaluate(() => history.length), entries);

  // A clipboard that refuses: the address to copy by hand, and the notice stays.
  await page.evaluate(() => {
    navigator.clipboard.writeText = () => Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError'));
  });
  await page.click('#Button6');
  await page.waitForFunction(() => document.querySelector('#Notice p').textContent.startsWith('Odkaz sa'));
  assert.equal(await notice(page),
    `Odkaz sa nepodarilo skopírovať do schránky. Skopírujte ho z riadka s adresou:\n${address}`);
  await page.waitForTimeout(4500);
  assert.notEqual(await notice(page), null);

  // The typed page and the link's page: the same step sequence, the same run.
  const fields = StartTexts.map((text, i) => ({ 0: '1000', 2: '24' })[i] ?? text);
  const runs = async (p) => {
    for (let i = 0; i < 3; ++i) await p.click('#Button3');
    const steps = await logOf(p);
    await p.click('#Button1');
    return { steps, full: await logOf(p) };
  };
  const typed = await runs(page);
  const { page: linked, errors: linkedErrors } = await openAt(address.slice(session.server.url.length));
  assert.deepEqual(await fieldTexts(linked), fields);
  const opened = await runs(linked);
  assert.ok(opened.steps.equals(typed.steps));
  assert.ok(opened.full.equals(typed.full));
  assert.ok(opened.full.subarray(-driverOutput('native', ['full', ...fields]).length).equals(driverOutput('native', ['full', ...fields])));
  assert.deepEqual(errors, []);
  assert.deepEqual(linkedErrors, []);
  await linked.close();
  await page.close();
});

test('the analysis panel\'s inputs and mode from the link when it opens, refused ones named then; its edits in the address', async () => {
  const query = '?TransportVelocity=24&SweepFrom=5&SweepTo=12.5&SweepCount=50&SweepMode=nadv%C3%A4zne%20nahor';
  const { page, errors } = await openAt(query);
  const search = () => page.evaluate(() => decodeURIComponent(location.search));
  await typeInto(page, 'Edit1', '1000');
  // Until the panel opens, the address keeps its values.
  assert.equal(await search(), '?StepCount=1000&TransportVelocity=24&SweepFrom=5&SweepTo=12.5&SweepCount=50&SweepMode=nadväzne+nahor');
  await page.click('#Button5');
  await page.waitForSelector('#Analysis[open]');
  const inputs = () => Promise.all(['SweepFrom', 'SweepTo', 'SweepCount', 'SweepSteps'].map((id) => page.inputValue(`#${id}`)));
  assert.deepEqual(await inputs(), ['5', '12.5', '50', '100000']);
  assert.equal(await page.$eval('#SweepMode', (select) => select.value), 'nadväzne nahor');
  assert.equal(await notice(page), null);
  await typeInto(page, 'SweepSteps', '2000');
  assert.equal(await search(), '?StepCount=1000&TransportVelocity=24&SweepFrom=5&SweepTo=12.5&SweepCount=50&SweepSteps=2000&SweepMode=nadväzne+nahor');
  await page.selectOption('#SweepMode', 'od pokoja');
  assert.equal(await search(), '?StepCount=1000&TransportVelocity=24&SweepFrom=5&SweepTo=12.5&SweepCount=50&SweepSteps=2000');
  assert.deepEqual(errors, []);
  await page.close();

  const refused = await openAt('?SweepCount=-5&SweepFrom=-2&SweepMode=hore');
  assert.equal(await notice(refused.page), null);
  await refused.page.click('#Button5');
  await refused.page.waitForSelector('#Analysis[open]');
  assert.equal(await notice(refused.page), [Head,
    'SweepCount = -5: do poľa „počet rýchlostí“ sa taký text nedá napísať, ostáva 200',
    'SweepMode = hore: spôsob je jeden z „od pokoja“, „nadväzne nahor“, „nadväzne nadol“, ostáva „od pokoja“'].join('\n'));
  assert.equal(await refused.page.inputValue('#SweepCount'), '200');
  assert.equal(await refused.page.inputValue('#SweepFrom'), '-2');
  // Said once: closed and opened again, the panel keeps what it has and says nothing.
  await refused.page.click('#Notice button');
  await refused.page.click('#Analysis .caption .close');
  await refused.page.click('#Button5');
  await refused.page.waitForSelector('#Analysis[open]');
  assert.equal(await notice(refused.page), null);
  assert.equal(await refused.page.evaluate(() => location.search), '?SweepCount=-5&SweepFrom=-2&SweepMode=hore');
  await typeInto(refused.page, 'SweepTo', '20');
  assert.equal(await refused.page.evaluate(() => location.search), '?SweepFrom=-2&SweepTo=20');
  assert.deepEqual(refused.errors, []);
  await refused.page.close();

  // The mode's short forms name it too.
  for (const [short, mode] of [['pokoj', 'od pokoja'], ['nahor', 'nadväzne nahor'], ['nadol', 'nadväzne nadol']]) {
    const { page: shortened } = await openAt(`?SweepMode=${short}`);
    await shortened.click('#Button5');
    await shortened.waitForSelector('#Analysis[open]');
    assert.equal(await shortened.$eval('#SweepMode', (select) => select.value), mode);
    assert.equal(await notice(shortened), null);
    await shortened.close();
  }
});

test('the map\'s view, parameter and inputs from the link when the panel opens, refused ones named; its edits in the address', async () => {
  const { page, errors } = await openAt('?SweepView=Mapa&MapParam=Mass&MapFrom=0.000001&MapTo=0.00001&MapCount=10&SweepCount=40');
  const search = () => page.evaluate(() => decodeURIComponent(location.search));
  await page.click('#Button5');
  await page.waitForSelector('#Analysis[open]');
  const mapState = () => page.evaluate(() => ({
    view: document.getElementById('Analysis').dataset.view,
    tab: document.getElementById('ViewMap').getAttribute('aria-selected'),
    param: document.getElementById('MapParam').selectedIndex,
    inputs: ['MapFrom', 'MapTo', 'MapCount'].map((id) => document.getElementById(id).value),
    shown: !document.querySelector('.map-inputs').hidden,
    hint: document.getElementById('MapFrom').dataset.hint,
  }));
  const state = await mapState();
  assert.deepEqual({ ...state, hint: undefined }, { view: '1', tab: 'true', param: 4, inputs: ['0.000001', '0.00001', '10'], shown: true, hint: undefined });
  // The hints follow the parameter the link chose: the mass's interval, not a's.
  await page.selectOption('#MapParam', { index: 0 });
  assert.notEqual(await page.$eval('#MapFrom', (input) => input.dataset.hint), state.hint);
  assert.equal(await notice(page), null);
  // Edits follow into the address: a (the first) leaves MapParam out, "Diagram" leaves SweepView out.
  assert.equal(await search(), '?SweepCount=40&SweepView=Mapa&MapFrom=0.000001&MapTo=0.00001&MapCount=10');
  await page.selectOption('#MapParam', { index: 3 });
  await typeInto(page, 'MapCount', '12');
  assert.equal(await search(), '?SweepCount=40&SweepView=Mapa&MapParam=SpringConstant&MapFrom=0.000001&MapTo=0.00001&MapCount=12');
  await page.click('#ViewDiagram');
  assert.equal(await search(), '?SweepCount=40&MapParam=SpringConstant&MapFrom=0.000001&MapTo=0.00001&MapCount=12');
  assert.deepEqual(errors, []);
  await page.close();

  const refused = await openAt('?SweepView=mapa&MapParam=koeficient%20b&MapCount=2.5&MapTo=1e-3');
  await refused.page.click('#Button5');
  await refused.page.waitForSelector('#Analysis[open]');
  assert.equal(await notice(refused.page), [Head,
    'SweepView = mapa: pohľad je jeden z „Diagram“, „Mapa“, ostáva „Diagram“',
    'MapParam = koeficient b: parameter je jeden z „CoefA“, „CoefB“, „CoefC“, „SpringConstant“, „Mass“, ostáva „CoefA“',
    'MapTo = 1e-3: do poľa „parameter do“ sa taký text nedá napísať, ostáva 0.004',
    'MapCount = 2.5: do poľa „počet hodnôt parametra“ sa taký text nedá napísať, ostáva 25'].join('\n'));
  assert.equal(await refused.page.$eval('#Analysis', (d) => d.dataset.view), '0');
  assert.equal(await refused.page.$eval('#MapParam', (select) => select.selectedIndex), 0);
  assert.deepEqual(refused.errors, []);
  await refused.page.close();
});

// The notice's texts that came from the link: each in a <bdi>, none with an isolating character.
const noticeParts = (page) => page.$eval('#Notice p', (p) => ({
  text: p.textContent, isolated: [...p.querySelectorAll('bdi')].map((bdi) => bdi.textContent),
}));

// Whether the notice lies within the window, its "×" too, and whether its text scrolls.
const noticePlace = (page) => page.$eval('#Notice', (notice) => {
  const within = (e) => {
    const r = e.getBoundingClientRect();
    return r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;
  };
  const text = notice.querySelector('p');
  return { within: within(notice) && within(notice.querySelector('button')), scrolls: text.scrollHeight > text.clientHeight };
});

test('a hostile link: values longer than a field takes refused at once, a thousand keys named five at a time, the notice within the window', async () => {
  // A value of 10,000 characters, and a 300,000 for the panel: refused unread.
  const long = '1'.repeat(10_000);
  const { page, errors } = await openAt(`?Mass=${long}&TransportVelocity=24&SweepFrom=${'2'.repeat(300_000)}`);
  assert.deepEqual(await fieldTexts(page), StartTexts.map((text, i) => (i === 2 ? '24' : text)));
  assert.equal(await notice(page), [Head,
    `Mass = ${'1'.repeat(28)}…${'1'.repeat(28)}: do poľa „hmotnosť [kg]“ sa taký text nedá napísať, ostáva 1`].join('\n'));
  await page.click('#Notice button');
  await page.click('#Button5');
  await page.waitForSelector('#Analysis[open]');
  assert.equal(await page.inputValue('#SweepFrom'), '1');
  assert.match(await notice(page), /^Niektoré hodnoty z odkazu sa nepoužili:\nSweepFrom = 2{28}…2{28}: do poľa „rýchlosť pásu od \[m\/s\]“/);
  assert.deepEqual(errors, []);
  await page.close();

  // A thousand unknown keys, one in Arabic, and a value with a direction character, given twice.
  const keys = Array.from({ length: 1000 }, (_, i) => `kľúč${i}=${i}`);
  const query = `?Mass=${encodeURIComponent('a\u202Eb')}&${encodeURIComponent('مفتاح')}=1&${keys.join('&')}&` +
    `Mass=${encodeURIComponent('\u202Ec')}`;
  const many = await openAt(query);
  const parts = await noticeParts(many.page);
  assert.equal(parts.text, [Head, 'Mass = <U+202E>c: do poľa „hmotnosť [kg]“ sa taký text nedá napísať, ostáva 1',
    'Mass: je v odkaze 2-krát, platí posledná hodnota, <U+202E>c', 'مفتاح: taký kľúč stránka nepozná',
    'kľúč0: taký kľúč stránka nepozná', 'kľúč1: taký kľúč stránka nepozná', 'a ďalšie 998', Keys].join('\n'));
  assert.deepEqual(parts.isolated, ['<U+202E>c', '<U+202E>c', 'مفتاح', 'kľúč0', 'kľúč1']);
  assert.ok(!/[\u2066-\u2069]/.test(parts.text));
  assert.deepEqual(await noticePlace(many.page), { within: true, scrolls: false });
  // In a small window the notice's text scrolls beneath it; "×" stays in view and closes it.
  await many.page.setViewportSize({ width: 360, height: 200 });
  await many.page.waitForFunction(() => innerHeight === 200);
  assert.deepEqual(await noticePlace(many.page), { within: true, scrolls: true });
  await many.page.click('#Notice button');
  assert.equal(await notice(many.page), null);
  assert.deepEqual(many.errors, []);
  await many.page.close();
});
