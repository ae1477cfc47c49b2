// hue13-quantise.mjs — a truecolour picture quantised on the page for the VGA's 6-bit DAC, as
// `hue13 --preview` quantises it in the window: onto the registers as they are, the editor's
// own entries kept byte for byte, the picture's colours in the other entries.
//
// The page has no libimagequant (Debian ships it for the desktop only), so its colours are
// chosen by image-q's Wu quantiser (the npm package image-q, MIT), which showed the least error
// through the DAC of the browser quantisers tried (docs/page.md gives the figures beside the
// native ones). What hue13 decides is its own, as natively:
//   - a picture whose colours, as the DAC shows them, fit the free entries takes them as they
//     are: each colour its entry, each pixel its colour, no dithering;
//   - else Wu picks as many colours as there are free entries from the opaque pixels; each is
//     rounded to the nearest 6-bit value, and the picture is mapped (Floyd-Steinberg, or the
//     nearest colour without dithering) onto the colours as the DAC shows them: the kept ones
//     and the new ones alike, so every pixel takes a colour that is shown;
//   - pixels with alpha below half are transparent: they all take the first free entry, black.
// Unlike libimagequant, Wu knows nothing of the kept colours while it picks, and its dithering
// has no level between none and full.
//
// A plain ES module: the page runs it in a worker (hue13-quantise-worker.mjs), the tests and the
// bench import it as well.
import { distance, image, palette, utils } from './image-q.mjs';

const kOpaqueFrom = 128; // alpha at or above this is opaque, below it transparent
const kWuBits = 5; // Wu's significant bits a component (6 takes 15 times as long for no gain)
const kChosenAt = 70; // how the work divides, in percent of its time: choosing the colours
const kEntries = 256;

export const to6bit = (v) => Math.floor((v * 63 + 127) / 255);
export const to8bit = (v) => ((v & 63) << 2) | ((v & 63) >> 4);

// The colour of `entry` as the DAC shows it, 24 bits.
function shown(registers, entry) {
  return to8bit(registers[3 * entry]) << 16 | to8bit(registers[3 * entry + 1]) << 8 |
    to8bit(registers[3 * entry + 2]);
}
const sixBitKey = (r, g, b) => to6bit(r) << 12 | to6bit(g) << 6 | to6bit(b);

// Quantises `picture` ({width, height, rgba}) onto `base` (768 register bytes, 6-bit), the entries
// of `keep` left as they are. `progress(percent)` hears how far it is. Gives {width, height,
// pixels (an entry a pixel), registers, took (the entries the picture's colours took),
// newColours, firstNew, lastNew, transparent (-1: none), asTheyWere (the colours fitted and were
// taken as they are)}.
export function quantise(picture, base, { keep = [], dither = true } = {}, progress = () => {}) {
  const { width, height, rgba } = picture;
  const count = width * height;
  if (!(count > 0) || rgba.length !== 4 * count) {
    throw new Error('the picture has no pixels');
  }
  const kept = new Set(keep);
  const free = [];
  for (let entry = 0; entry < kEntries; ++entry) {
    if (!kept.has(entry)) {
      free.push(entry);
    }
  }
  const registers = Uint8Array.from(base);
  let transparent = -1;
  for (let p = 0; p < count; ++p) {
    if (rgba[4 * p + 3] < kOpaqueFrom) {
      transparent = free.shift();
      registers.fill(0, 3 * transparent, 3 * transparent + 3);
      break;
    }
  }
  if (free.length === 0) {
    throw new Error('every entry is kept: no entry is left for the picture\'s colours');
  }
  progress(0);
  // The kept colours as the DAC shows them, each with the first entry that holds it.
  const keptShown = new Map();
  for (const entry of keep) {
    if (!keptShown.has(shown(registers, entry))) {
      keptShown.set(shown(registers, entry), entry);
    }
  }
  const result = asTheyAre(picture, registers, free, keptShown, transparent) ??
    chosen(picture, registers, free, keptShown, transparent, dither, progress);
  progress(100);
  const used = free.slice(0, result.newColours);
  return { width, height, registers, transparent, ...result,
           took: transparent >= 0 ? [transparent, ...used] : used,
           firstNew: used.length > 0 ? Math.min(...used) : -1,
           lastNew: used.length > 0 ? Math.max(...used) : -1 };
}

// Each distinct colour its own free entry, in the order the pixels first show it, when they fit;
// nothing when they do not.
function asTheyAre({ rgba }, registers, free, keptShown, transparent) {
  const entryOf = new Map(); // 18-bit DAC colour -> entry
  for (const [colour, entry] of keptShown) {
    const key = sixBitKey(colour >> 16, colour >> 8 & 255, colour & 255);
    if (!entryOf.has(key)) {
      entryOf.set(key, entry);
    }
  }
  const pixels = new Uint8Array(rgba.length / 4);
  let next = 0;
  for (let p = 0; p < pixels.length; ++p) {
    if (rgba[4 * p + 3] < kOpaqueFrom) {
      pixels[p] = transparent;
      continue;
    }
    const key = sixBitKey(rgba[4 * p], rgba[4 * p + 1], rgba[4 * p + 2]);
    let entry = entryOf.get(key);
    if (entry === undefined) {
      if (next === free.length) {
        return null;
      }
      entry = free[next++];
      entryOf.set(key, entry);
      registers[3 * entry] = key >> 12;
      registers[3 * entry + 1] = key >> 6 & 63;
      registers[3 * entry + 2] = key & 63;
    }
    pixels[p] = entry;
  }
  return { pixels, newColours: next, asTheyWere: true };
}

// The library's run: its generator steps, each telling how far it is, mapped to `from`..`to`.
function run(steps, from, to, progress) {
  let last;
  for (const step of steps) {
    if (step.progress !== undefined) {
      progress(Math.floor(from + (to - from) * Math.min(step.progress, 100) / 100));
    }
    last = step;
  }
  return last;
}

function chosen({ width, height, rgba }, registers, free, keptShown, transparent, dither,
                progress) {
  const euclidean = new distance.Euclidean();
  // The opaque pixels alone, in one row: the colours are chosen from them.
  const opaque = [];
  for (let p = 0; p < width * height; ++p) {
    if (rgba[4 * p + 3] >= kOpaqueFrom) {
      opaque.push(p);
    }
  }
  const sample = new Uint8Array(4 * opaque.length);
  opaque.forEach((p, i) => {
    sample.set(rgba.subarray(4 * p, 4 * p + 3), 4 * i);
    sample[4 * i + 3] = 255;
  });
  const wu = new palette.WuQuant(euclidean, free.length, kWuBits);
  wu.sample(utils.PointContainer.fromUint8Array(sample, opaque.length, 1));
  const colours = run(wu.quantize(), 0, kChosenAt, progress).palette.getPointContainer()
    .getPointArray();
  // Each new colour rounded to 6 bits in its entry; the picture mapped onto what is shown.
  const targets = new utils.Palette();
  const entryOf = new Map(); // a target's 32 bits (as image-q keeps them) -> entry
  const target = (r, g, b, a, entry) => {
    const point = utils.Point.createByRGBA(r, g, b, a);
    if (!entryOf.has(point.uint32)) {
      entryOf.set(point.uint32, entry);
      targets.add(point);
    }
  };
  for (const [colour, entry] of keptShown) {
    target(colour >> 16, colour >> 8 & 255, colour & 255, 255, entry);
  }
  colours.forEach((c, i) => {
    const entry = free[i];
    registers.set([to6bit(c.r), to6bit(c.g), to6bit(c.b)], 3 * entry);
    const colour = shown(registers, entry);
    target(colour >> 16, colour >> 8 & 255, colour & 255, 255, entry);
  });
  if (transparent >= 0) {
    target(0, 0, 0, 0, transparent);
  }
  const prepared = Uint8Array.from(rgba);
  for (let i = 0; i < prepared.length; i += 4) {
    if (prepared[i + 3] < kOpaqueFrom) {
      prepared.fill(0, i, i + 4);
    } else {
      prepared[i + 3] = 255;
    }
  }
  const mapper = dither
    ? new image.ErrorDiffusionArray(euclidean, image.ErrorDiffusionArrayKernel.FloydSteinberg)
    : new image.NearestColor(euclidean);
  const mapped = run(mapper.quantize(utils.PointContainer.fromUint8Array(prepared, width, height),
                                     targets), kChosenAt, 99, progress).pointContainer;
  const points = mapped.getPointArray();
  const pixels = new Uint8Array(points.length);
  for (let p = 0; p < points.length; ++p) {
    pixels[p] = entryOf.get(points[p].uint32) ?? free[0];
  }
  return { pixels, newColours: colours.length, asTheyWere: false };
}

// The root mean square error per component, in 8-bit levels, of the opaque pixels of `picture`
// against their entries as the DAC shows them; 0 when no pixel is opaque.
export function shownError({ rgba }, pixels, registers) {
  let sum = 0;
  let opaque = 0;
  for (let p = 0; p < pixels.length; ++p) {
    if (rgba[4 * p + 3] < kOpaqueFrom) {
      continue;
    }
    for (let c = 0; c < 3; ++c) {
      const d = rgba[4 * p + c] - to8bit(registers[3 * pixels[p] + c]);
      sum += d * d;
    }
    ++opaque;
  }
  return opaque === 0 ? 0 : Math.sqrt(sum / (3 * opaque));
}
