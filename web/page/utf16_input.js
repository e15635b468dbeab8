// A text as UTF-16 into the input area of a WebAssembly module of the page
// (the core's or the sweep's, web/bindings/binding_io.h), as a field's text
// goes to a keystroke filter.
export function putUtf16(module, text) {
  const at = module._InputArea(text.length * 2);
  const bytes = module.HEAPU8;
  for (let i = 0; i < text.length; ++i) {
    const unit = text.charCodeAt(i);
    bytes[at + 2 * i] = unit & 0xff;
    bytes[at + 2 * i + 1] = unit >> 8;
  }
}
