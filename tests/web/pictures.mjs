// tests/web/pictures.mjs — PNG files made on the spot for the page's tests and the bench (a
// photo-like truecolour one of soft shapes under fine grain, smooth gradients, flat colours, a
// transparent frame, or any given rows), and the indexed PNG the page saves read back.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) {
    c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  }
  return c >>> 0;
});

function crc(bytes) {
  let c = 0xFFFFFFFF;
  for (const b of bytes) {
    c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
  }
  return (c ^ 0xFFFFFFFF) >>> 0;
}

function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  body.copy(out, 4);
  out.writeUInt32BE(crc(body), 8 + data.length);
  return out;
}

// {width, height, rgba} of `width` x `height` pixels, pixel (x, y) being colour(x, y), [r, g, b]
// or [r, g, b, a].
export function picture(width, height, colour) {
  const rgba = new Uint8Array(4 * width * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const [r, g, b, a = 255] = colour(x, y);
      rgba.set([r, g, b, a], 4 * (y * width + x));
    }
  }
  return { width, height, rgba };
}

// A PNG file of 8-bit samples: colour type 3 (indexed, with `palette`), 2 (RGB) or 6 (RGBA),
// `rows` the filtered rows (a filter byte, then the pixels). `extra`: [type, data] chunks put
// after the palette.
export function pngFile(width, height, colourType, rows, palette, extra = []) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bits a sample
  header[9] = colourType;
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
                        chunk('IHDR', header), ...(palette ? [chunk('PLTE', palette)] : []),
                        ...extra.map(([type, data]) => chunk(type, data)),
                        chunk('IDAT', zlib.deflateSync(Buffer.from(rows))),
                        chunk('IEND', Buffer.alloc(0))]);
}

// The picture as an 8-bit RGBA PNG file (colour type 6), rows unfiltered.
export function pngOf({ width, height, rgba }) {
  const rows = Buffer.alloc(height * (1 + 4 * width));
  for (let y = 0; y < height; ++y) {
    Buffer.from(rgba.buffer, rgba.byteOffset + 4 * width * y, 4 * width)
      .copy(rows, y * (1 + 4 * width) + 1);
  }
  return pngFile(width, height, 6, rows);
}

const clamp = (v) => Math.max(0, Math.min(255, Math.floor(v)));

// Soft overlapping shapes of many hues with fine grain over them, as a photograph has; the grain
// from a fixed seed, so the picture is the same on every run.
export function photoLike(width = 320, height = 200) {
  let seed = 13;
  const grain = () => {
    seed = (seed * 1103515245 + 12345) >>> 0;
    return (seed >>> 16) % 17 - 8;
  };
  return picture(width, height, (x, y) => {
    const u = x * 320 / width;
    const v = y * 200 / height;
    const r = 128 + 90 * Math.sin(u / 23) * Math.cos(v / 31) + 30 * Math.sin((u + v) / 11);
    const g = 110 + 80 * Math.cos(u / 41 + v / 17) + 25 * Math.sin(v / 7);
    const b = 100 + 100 * Math.sin(Math.hypot(u - 160, v - 100) / 19);
    return [clamp(r + grain()), clamp(g + grain()), clamp(b + grain())];
  });
}

// Red across, green down, blue along the diagonal: every 8-bit level of red and green.
export function gradients(width = 320, height = 200) {
  return picture(width, height, (x, y) => [Math.floor(x * 255 / (width - 1)),
                                           Math.floor(y * 255 / (height - 1)),
                                           Math.floor((x + y) * 255 / (width + height - 2))]);
}

// `colours` distinct colours (at most 4096), each in an equal share of the columns.
export function ofColours(colours, width = 320, height = 200) {
  return picture(width, height, (x, y) => {
    const k = Math.floor((y * width + x) * colours / (width * height));
    return [(k % 16) * 17, (Math.floor(k / 16) % 16) * 17, Math.floor(k / 256) * 17 + (k % 3) * 5];
  });
}

// Gradients with a transparent border 10 pixels wide.
export function framedInTransparency(width = 320, height = 200) {
  const framed = gradients(width, height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      if (x < 10 || y < 10 || x >= width - 10 || y >= height - 10) {
        framed.rgba.set([200, 100, 50, 0], 4 * (y * width + x));
      }
    }
  }
  return framed;
}

// An 8-bit indexed PNG file as {width, height, palette (8-bit, 3 bytes an entry), pixels}; rows
// with filter 0 only, as hue13 writes them.
export function readIndexedPng(bytes) {
  const parts = [];
  let width = 0;
  let height = 0;
  let palette = null;
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[9] !== 3) {
        throw new Error(`not an 8-bit indexed PNG (depth ${data[8]}, colour type ${data[9]})`);
      }
    } else if (type === 'PLTE') {
      palette = Uint8Array.from(data);
    } else if (type === 'IDAT') {
      parts.push(data);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(parts));
  const pixels = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    if (raw[y * (width + 1)] !== 0) {
      throw new Error(`row ${y} is filtered`);
    }
    pixels.set(raw.subarray(y * (width + 1) + 1, (y + 1) * (width + 1)), y * width);
  }
  return { width, height, palette, pixels };
}

// The indexed PNG `file` a browser downloads, read once it is there whole (10 s at most).
export async function downloadedPng(file) {
  let failed = 'nothing was downloaded';
  for (let wait = 0; wait < 200; ++wait) {
    try {
      return readIndexedPng(fs.readFileSync(file));
    } catch (error) {
      failed = error.message;
    }
    await new Promise((done) => setTimeout(done, 50));
  }
  throw new Error(`${path.basename(file)}: ${failed}`);
}

// The root mean square error per component, in 8-bit levels, of the opaque pixels of `picture`
// against `colours` (8-bit, 3 bytes an entry) of their entries in `pixels`.
export function error8({ rgba }, pixels, colours) {
  let sum = 0;
  let opaque = 0;
  for (let p = 0; p < pixels.length; ++p) {
    if (rgba[4 * p + 3] < 128) {
      continue;
    }
    for (let c = 0; c < 3; ++c) {
      const d = rgba[4 * p + c] - colours[3 * pixels[p] + c];
      sum += d * d;
    }
    ++opaque;
  }
  return Math.sqrt(sum / (3 * opaque));
}
