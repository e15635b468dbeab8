// The core compiled to WebAssembly prints what the native core prints: number
// texts and tick labels of hard values, whole logs with their chart points (full runs and step
// sequences, faults included), the Windows-1250 bytes of every character.
// Both builds run here, in this test run.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { driverOutput } from './harness.mjs';

function firstDifference(a, b) {
  const lines = (buffer) => buffer.toString('latin1').split('\n');
  const [la, lb] = [lines(a), lines(b)];
  const at = la.findIndex((line, i) => line !== lb[i]);
  return at < 0 ? `lengths ${a.length} and ${b.length}` : `line ${at + 1}:\n native ${la[at]}\n wasm   ${lb[at]}`;
}

for (const [what, command] of [
  ['number texts of hard and generated values', 'numbers'],
  ['tick labels of the same values', 'ticks'],
  ['logs and chart points of full runs and step sequences', 'logs'],
  ['Windows-1250 bytes of every character', 'charset'],
  ['the help text', 'help'],
]) {
  test(`WebAssembly and native core agree: ${what}`, () => {
    const native = driverOutput('native', [command]);
    const wasm = driverOutput('wasm', [command]);
    assert.ok(native.length > 0);
    assert.ok(native.equals(wasm), firstDifference(native, wasm));
  });
}

// The table's hard cases, as the native core prints them (the comparison
// above then holds them for the WebAssembly core too).
test('the number table holds its hard cases', () => {
  const rows = new Map(driverOutput('native', ['numbers']).toString('utf8').split('\n')
    .map((line) => [line.slice(0, 16), line.slice(17)]));
  const expected = {
    '8000000000000000': '0\t0',                                                  // -0
    '0000000000000001': '4.94065645841247E-324\t0',                              // smallest subnormal
    '430c6bf526340028': '1E15\terror: Invalid floating point operation',         // 1000000000000005: tie, down to even
    '430c6bf526340078': '1.00000000000002E15\terror: Invalid floating point operation', // ...15: tie, up to even
    '430c6bf52633fffc': '1E15\terror: Invalid floating point operation',         // 999999999999999.5 reaches 1E15
    '42d6bcc41e900020': '100000000000000\t100000000000000',                      // 100000000000000.5
    '3f1a36e2eb1c4329': '0.0001\t0.0001',                                        // 9.999999999999995E-5
    '3f0a36e2eb1c432d': '5E-5\t0',                                               // 0.00005 rounds to 0
    '430a36e2eb1c432c': '922337203685478\t922337203685478',                      // just inside the 64-bit quotient
  };
  for (const [hex, text] of Object.entries(expected)) assert.equal(rows.get(hex), text, hex);
});
