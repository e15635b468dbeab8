// The message box and the error box: modal, "OK", Enter and Escape close
// them and the focus goes back where it was. As in the window, the text is
// whole, and a box that would not fit in the browser's window has its text
// shortened in the middle (by the core's rule) until it fits; the error box's
// text comes from the core already as the window's error box shows it, the
// user's text in it set apart (isolated_text.js).
import { showIsolated } from './isolated_text.js';

const encoder = new TextEncoder();

// True while the dialog's content is taller or wider than the dialog.
const overflows = (dialog) => dialog.scrollHeight > dialog.clientHeight || dialog.scrollWidth > dialog.clientWidth;

// `kind` 'MessageBox' or 'ErrorBox'; `shorten(text, keep)` gives the first
// and last `keep` characters of the text with "…" between them.
export function showBox(kind, text, shorten) {
  const dialog = document.getElementById(kind);
  const paragraph = dialog.querySelector('.text');
  const back = document.activeElement;
  showIsolated(paragraph, text);
  dialog.addEventListener('close', () => back && back.focus(), { once: true });
  dialog.showModal();
  // As the window's box: from half the text's bytes, three quarters each time.
  for (let keep = Math.floor(encoder.encode(text).length / 2); keep > 0 && overflows(dialog); keep = Math.floor(keep * 3 / 4)) {
    showIsolated(paragraph, shorten(text, keep));
  }
}
