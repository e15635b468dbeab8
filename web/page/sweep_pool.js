// The analysis panel's Web Workers, one per core, so the page never waits for
// a sweep. A sweep from rest is cut into parts of one lane group each
// (GroupLanes speeds, the last part fewer), which the workers take in turn as
// they finish the one before, so a busy core holds up no other; a continued
// sweep, each speed starting where the one before ended, runs in one worker,
// a stretch of speeds at a time. The rows of each part and stretch come back
// as soon as they are done, so cancelling, which ends the workers at once,
// keeps every part and stretch finished before it; meanwhile the workers
// tell how far their parts have come, for the progress bar.
import { FromRest } from './sweep_binding.js';

const WorkerUrl = new URL('sweep_worker.js', import.meta.url);

// Speeds per stretch of a continued sweep: 1-5 % of them, within that half a
// million steps (50-70 ms) where it can, against a stretch's own cost, some
// 35 us with 2000 speeds (measured: the call and its rows).
const StretchLaneSteps = 1 << 19;
export const stretchOf = (count, steps) =>
  Math.max(1, Math.min(Math.ceil(count / 20), Math.max(Math.ceil(count / 100), Math.ceil(StretchLaneSteps / steps))));

export class SweepPool {
  // `wasm`: the compiled sweep.wasm; `size`: how many workers at most.
  constructor(wasm, size) {
    Object.assign(this, { wasm, size });
    this.workers = [];
    this.run = null;  // the sweep under way
    this.nextId = 1;
  }

  // Starts the workers, so that the first sweep does not wait for them.
  warm() {
    while (this.workers.length < this.size) {
      const worker = new Worker(WorkerUrl, { type: 'module' });
      worker.postMessage({ kind: 'load', wasm: this.wasm });
      worker.onmessage = ({ data }) => this.received(worker, data);
      worker.onerror = (event) => this.failed(event.message || 'Web Worker');
      this.workers.push(worker);
    }
  }

  // Runs the sweep `job` ({ fieldTexts, sweepTexts, mode, count, steps,
  // groupLanes }), or the map `job` ({ steps, parts }: the workers' messages
  // of its tasks, in order): `onRows(first, rows)` gets the rows of each part
  // or stretch in ascending speed order, the first of them the sweep's speed
  // number `first` (a map's: its cells, each naming its row and column);
  // `onProgress(laneSteps)` the lane-steps done so far,
  // in finished and unfinished parts, every few dozen milliseconds. Resolves
  // true when every part is done, false when cancelled; rejects with the
  // message of an error in a worker.
  start(job, onRows, onProgress) {
    this.warm();
    // A map comes with its parts (map_run.js); a sweep's are made here.
    const parts = job.parts ? [...job.parts] : [];
    if (job.parts) {
      // in the map's order
    } else if (job.mode === FromRest) {
      for (let first = 0; first < job.count; first += job.groupLanes) {
        parts.push({ kind: 'part', first, last: Math.min(first + job.groupLanes, job.count) });
      }
    } else {
      parts.push({ kind: 'continued', count: job.count, stretch: stretchOf(job.count, job.steps) });
    }
    return new Promise((resolve, reject) => {
      this.run = {
        id: this.nextId++, job, parts, next: 0, open: 0, onRows, onProgress, resolve, reject,
        done: 0, under: new Map(),  // lane-steps of the rows in, and of each part under way
      };
      // Two parts each to start with: a worker has its next part at hand
      // while the page answers for the one it finished.
      for (let round = 0; round < 2; ++round) for (const worker of this.workers) this.give(worker);
    });
  }

  // The next part, if any, to an idle worker.
  give(worker) {
    const { run } = this;
    if (!run || run.next >= run.parts.length) return;
    const part = run.parts[run.next++];
    const { fieldTexts, sweepTexts, mode } = run.job;
    ++run.open;
    worker.postMessage({ ...part, id: run.id, fieldTexts, sweepTexts, mode });
  }

  received(worker, message) {
    const { run } = this;
    if (message.kind === 'error') this.failed(message.message);
    if (!run || message.id !== run.id) return;
    if (message.kind === 'progress') {
      run.under.set(message.part, message.laneSteps);
    } else if (message.kind === 'rows') {
      run.under.delete(message.part);
      run.done += message.rows.length * run.job.steps;
      run.onRows(message.first, message.rows);
    }
    let laneSteps = run.done;
    for (const steps of run.under.values()) laneSteps += steps;
    run.onProgress(laneSteps);
    if (message.kind !== 'rows' || !message.final) return;
    --run.open;
    if (run.next < run.parts.length) {
      this.give(worker);
    } else if (run.open === 0) {
      this.run = null;
      run.resolve(true);
    }
  }

  failed(message) {
    const { run } = this;
    this.stop();
    run?.reject(new Error(message));
  }

  // "Zrušiť": the workers end at once; a part under way is lost, those
  // reported stay with whoever received them. New workers start meanwhile.
  cancel() {
    const { run } = this;
    this.stop();
    run?.resolve(false);
    this.warm();
  }

  stop() {
    this.run = null;
    for (const worker of this.workers) worker.terminate();
    this.workers = [];
  }
}
