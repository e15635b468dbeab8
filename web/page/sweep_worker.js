// One Web Worker of the analysis panel: computes the parts of a sweep the
// page hands it, one after the other, and posts each part's rows as soon as
// they are final, and now and then how far the part under way has come.
// Messages:
//   { kind: 'load', wasm }  the compiled sweep.wasm; answered { kind: 'ready' }
//   { kind: 'part', id, fieldTexts, sweepTexts, mode, first, last }
//     speeds [first, last) from rest, in one call into the sweep module;
//     answered { kind: 'rows', id, part: first, first, rows, final: true }
//   { kind: 'continued', id, fieldTexts, sweepTexts, mode, count, stretch }
//     a continued sweep of `count` speeds, `stretch` speeds per call; after
//     each call { kind: 'rows', id, part, first, rows, final } with `part`
//     the number of speeds done before it and the rows in ascending speed
//     order from speed number `first`; `final` on the last
//   { kind: 'mapPart', id, map, task }  task `task` of a map from rest (`map`:
//     the texts, as Sweep.readMap takes them), in one call; answered
//     { kind: 'rows', id, part: task, rows: its cells, final: true }
//   { kind: 'mapRow', id, map, task, stretch }  a continued map's row, `stretch`
//     speeds per call; after each call { kind: 'rows', id, part: task, rows:
//     the cells, final } (each cell names its row and column)
//   while a call runs, at most every ProgressInterval ms:
//     { kind: 'progress', id, part, laneSteps } (lane-steps of that call so far)
//   an error: { kind: 'error', id, message }
import { ContinuedDown, Sweep } from './sweep_binding.js';

const ProgressInterval = 30;  // ms

let sweep = null;
let queue = Promise.resolve();
let under = null;  // { id, part } of the call under way
let reportAt = 0;

function report(laneSteps) {
  const now = performance.now();
  if (now < reportAt) return;
  reportAt = now + ProgressInterval;
  postMessage({ kind: 'progress', ...under, laneSteps });
}

// A continued sweep a stretch at a time, so the page holds every stretch
// finished when it cancels.
function runContinued({ id, fieldTexts, sweepTexts, mode, count, stretch }) {
  sweep.beginContinued(fieldTexts, sweepTexts, mode);
  const down = mode === ContinuedDown;
  for (let done = 0, final = false; !final;) {
    under = { id, part: done };
    const rows = sweep.runStretch(stretch);
    const part = done;
    done += rows.length;
    final = rows.length === 0 || done >= count;
    // Going down, the stretch's speeds are the fastest not yet done.
    if (down) rows.reverse();
    postMessage({ kind: 'rows', id, part, first: down ? count - done : part, rows, final });
  }
}

// A continued map's row a stretch at a time, as a continued sweep.
function runMapRow({ id, map, task, stretch }) {
  sweep.beginMapRow(map, task);
  under = { id, part: task };
  for (let final = false; !final;) {
    const cells = sweep.mapRowStretch(stretch);
    final = cells.length === 0 || cells.length < stretch;
    postMessage({ kind: 'rows', id, part: task, rows: cells, final });
  }
}

async function handle(message) {
  if (message.kind === 'load') {
    sweep = await Sweep.load(message.wasm);
    sweep.onProgress = report;
    postMessage({ kind: 'ready' });
  } else if (message.kind === 'continued') {
    runContinued(message);
  } else if (message.kind === 'mapRow') {
    runMapRow(message);
  } else if (message.kind === 'mapPart') {
    const { id, map, task } = message;
    under = { id, part: task };
    postMessage({ kind: 'rows', id, part: task, rows: sweep.runMapPart(map, task), final: true });
  } else {
    const { id, fieldTexts, sweepTexts, mode, first, last } = message;
    under = { id, part: first };
    const rows = sweep.runPart(fieldTexts, sweepTexts, mode, first, last);
    postMessage({ kind: 'rows', id, part: first, first, rows, final: true });
  }
}

// In order of arrival: a part may come while the module is still loading.
onmessage = ({ data }) => {
  queue = queue.then(() => handle(data))
    .catch((error) => postMessage({ kind: 'error', id: data.id, message: String(error?.message ?? error) }));
};
