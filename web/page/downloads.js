// Files the page hands to the browser as downloads: "Ulož"'s four chart
// bitmaps and the log, under one stamp of the local clock.
const two = (n) => String(n).padStart(2, '0');

// yymmdd_hhmmss
export const stampOf = (d) =>
  two(d.getFullYear() % 100) + two(d.getMonth() + 1) + two(d.getDate()) + '_' +
  two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds());

export function download(name, bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// An uncompressed 24-bit BMP file of an ImageData, bottom row first.
export function bmpOf({ width, height, data }) {
  const row = (width * 3 + 3) & ~3;
  const bytes = new Uint8Array(54 + row * height);
  const v = new DataView(bytes.buffer);
  bytes.set([0x42, 0x4d]);
  [[2, bytes.length], [10, 54], [14, 40], [18, width], [22, height], [34, row * height], [38, 3780], [42, 3780]]
    .forEach(([at, value]) => v.setUint32(at, value, true));
  v.setUint16(26, 1, true);
  v.setUint16(28, 24, true);
  for (let y = 0; y < height; ++y) {
    let out = 54 + (height - 1 - y) * row;
    for (let x = 0, at = y * width * 4; x < width; ++x, at += 4) {
      bytes[out++] = data[at + 2];
      bytes[out++] = data[at + 1];
      bytes[out++] = data[at];
    }
  }
  return bytes;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let lastStamp = '';
let saving = Promise.resolve();

// "Ulož": `bitmaps` (graf1 ... graf4) and `logBytes`, named by one reading of
// the local clock, never the stamp of the save before: a second save within
// the same second waits for the next one.
export function saveOutputs(bitmaps, logBytes) {
  saving = saving.then(async () => {
    let stamp;
    while ((stamp = stampOf(new Date())) === lastStamp) await sleep(1001 - new Date().getMilliseconds());
    lastStamp = stamp;
    bitmaps.forEach((bytes, i) => download(`${stamp}graf${i + 1}.bmp`, bytes, 'image/bmp'));
    download(`${stamp}.txt`, logBytes, 'text/plain');
  });
}
