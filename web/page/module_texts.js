// Texts out of a WebAssembly module's memory, for the modules the panels
// load (the sweep's and the scene's).
const decoder = new TextDecoder();

// The NUL-terminated UTF-8 text at `address`.
export function cStringAt(module, address) {
  const bytes = module.HEAPU8;
  return decoder.decode(bytes.subarray(address, bytes.indexOf(0, address)));
}

// The first `length` bytes of the module's output area, as text.
export function outputText(module, length) {
  const at = module._OutputText();
  return decoder.decode(module.HEAPU8.subarray(at, at + length));
}
