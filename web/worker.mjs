// The module's Web Worker: computes what the page asks, one request after
// another, and posts back the core's answer (figures or a French error).
import { answerOf, loadCore } from './skycalc.mjs';

const core = loadCore();

self.onmessage = async ({ data }) => {
  const answer = answerOf(await core, data.name, data.options);
  const transfer = [];
  if (answer.value !== undefined) {
    // The figures' buffers move to the page rather than being copied.
    const collect = (item) => {
      if (ArrayBuffer.isView(item))
        transfer.push(item.buffer);
      else if (item !== null && typeof item === 'object')
        Object.values(item).forEach(collect);
    };
    collect(answer.value);
  }
  self.postMessage({ id: data.id, answer }, transfer);
};
