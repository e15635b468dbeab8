// One Web Worker of the analysis panel: computes the parts of a sweep the
// page hands it, one after the other, each in one call into the sweep module,
// and posts each part's rows as soon as they are final. Messages:
//   { kind: 'load', wasm }  the compiled sweep.wasm; answered { kind: 'ready' }
//   { kind: 'part', id, fieldTexts, sweepTexts, mode, first, last }
//     answered { kind: 'rows', id, first, rows } or { kind: 'error', id, message }
import { Sweep } from './sweep_binding.js';

let sweep = null;
let queue = Promise.resolve();

async function handle(message) {
  if (message.kind === 'load') {
    sweep = await Sweep.load(message.wasm);
    postMessage({ kind: 'ready' });
    return;
  }
  const { id, fieldTexts, sweepTexts, mode, first, last } = message;
  postMessage({ kind: 'rows', id, first, rows: sweep.runPart(fieldTexts, sweepTexts, mode, first, last) });
}

// In order of arrival: a part may come while the module is still loading.
onmessage = ({ data }) => {
  queue = queue.then(() => handle(data))
    .catch((error) => postMessage({ kind: 'error', id: data.id, message: String(error?.message ?? error) }));
};
