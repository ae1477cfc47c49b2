// hue13-quantiser.js — the page's side of quantising a dropped truecolour picture: the worker
// that does it (hue13-quantise-worker.mjs), one picture at a time.
//
// hue13Quantiser.quantise(bytes, base, keep, maxSide, onPercent) resolves to the quantised
// picture (hue13-quantise.mjs's result) or rejects with the reason; a picture dropped while
// another is quantised stops that one, whose promise then rejects with `stopped` set.
'use strict';

window.hue13Quantiser = (() => {
  let running = null; // {worker, reject}

  function stop() {
    if (running) {
      running.worker.terminate();
      const error = new Error('quantising was stopped');
      error.stopped = true;
      running.reject(error);
      running = null;
    }
  }

  function quantise(bytes, base, keep, maxSide, onPercent) {
    stop();
    return new Promise((resolve, reject) => {
      const worker = new Worker('hue13-quantise-worker.mjs', { type: 'module' });
      const mine = { worker, reject };
      running = mine;
      const end = () => {
        worker.terminate();
        if (running === mine) {
          running = null;
        }
      };
      worker.onmessage = ({ data }) => {
        if (running !== mine) {
          return;
        }
        if (data.percent !== undefined) {
          onPercent(data.percent);
        } else if (data.done) {
          end();
          resolve(data.done);
        } else {
          end();
          reject(new Error(data.failed));
        }
      };
      worker.onerror = (event) => {
        if (running === mine) {
          end();
          reject(new Error(event.message || 'the quantiser could not start'));
        }
      };
      worker.postMessage({ bytes, base, keep, maxSide });
    });
  }

  return { quantise, stop };
})();
