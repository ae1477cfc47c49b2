// hue13-quantise-worker.mjs — the page's quantising, off the page's own thread, so that the
// editor and the page go on while a picture is quantised and the page can say how far it is.
//
// Takes {bytes (the PNG file), base (768 register bytes), keep (entries), maxSide}; answers
// {percent} now and then, then {done: the result of hue13-quantise.mjs's quantise} or {failed:
// the reason}. The browser reads the PNG as it is stored: no colour management, no alpha
// premultiplied.
import { quantise } from './hue13-quantise.mjs';

// The picture's size from its header (IHDR, right after the signature), checked before its
// pixels are read: a small file may hold a picture too large for the page's memory.
function sizeOf(bytes, maxSide) {
  const header = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const width = bytes.length >= 24 ? header.getUint32(16) : 0;
  const height = bytes.length >= 24 ? header.getUint32(20) : 0;
  if (width > maxSide || height > maxSide) {
    throw new Error(`too large (${width}x${height}, at most ${maxSide} pixels a side)`);
  }
}

async function pixelsOf(bytes, maxSide) {
  sizeOf(bytes, maxSide);
  let bitmap;
  try {
    bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }), {
      colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
  } catch {
    throw new Error('the browser cannot read it as a PNG');
  }
  const { width, height } = bitmap;
  const canvas = new OffscreenCanvas(width, height);
  const context = canvas.getContext('2d', { colorSpace: 'srgb', willReadFrequently: true });
  context.drawImage(bitmap, 0, 0);
  bitmap.close();
  const rgba = context.getImageData(0, 0, width, height).data;
  return { width, height, rgba: new Uint8Array(rgba.buffer, rgba.byteOffset, rgba.length) };
}

self.onmessage = async ({ data }) => {
  try {
    const picture = await pixelsOf(data.bytes, data.maxSide);
    let told = -1;
    const result = quantise(picture, data.base, { keep: data.keep }, (percent) => {
      if (percent !== told) {
        told = percent;
        self.postMessage({ percent });
      }
    });
    self.postMessage({ done: result }, [result.pixels.buffer, result.registers.buffer]);
  } catch (error) {
    self.postMessage({ failed: error.message || String(error) });
  }
};
