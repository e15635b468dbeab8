// Texts a user gave (a field's text, a link's key or value) shown apart from
// the words around them, in a <bdi> element: the browser lays it out in its
// own direction, and what a user copies or a screen reader reads holds no
// invisible characters.
const Isolate = '\u2068';      // FIRST STRONG ISOLATE
const EndIsolate = '\u2069';   // POP DIRECTIONAL ISOLATE

export function isolated(text) {
  const element = document.createElement('bdi');
  element.textContent = text;
  return element;
}

// `element` shows `text` of the core (a box's), in which the user's text
// stands between U+2068 and U+2069, as the window's plain-text box shows it;
// here that text is in a <bdi> and the two marks are left out. A text
// shortened in the middle may have lost one of them: the user's text then
// runs to the end, or from the start.
export function showIsolated(element, text) {
  const open = text.indexOf(Isolate);
  const close = text.indexOf(EndIsolate, open + 1);
  if (open < 0 && close < 0) {
    element.textContent = text;
    return;
  }
  const from = open < 0 ? 0 : open + 1;
  const to = close < 0 ? text.length : close;
  element.replaceChildren(text.slice(0, Math.max(open, 0)), isolated(text.slice(from, to)), text.slice(to + 1));
}
