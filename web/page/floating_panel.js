// A panel of the page in the way of a non-modal window of the desktop
// program ("Analýza", "Mechanizmus"): a dialog over the page with a caption
// that names it and moves it, "×" to close it, and Tab running through its
// own controls and wrapping around.

export const element = (tag, props = {}, children = []) => {
  const e = Object.assign(document.createElement(tag), props);
  e.append(...children);
  return e;
};

// The dialog `id` with caption `title` over `content` (an element), added to
// the page; `onClose()` is what "×" does. Returns { dialog, caption }.
export function makePanel(id, title, content, onClose) {
  const close = element('button', { type: 'button', className: 'close', textContent: '×', title: 'Zavrieť' });
  close.setAttribute('aria-label', 'Zavrieť');
  const caption = element('div', { className: 'caption', textContent: title }, [close]);
  const dialog = element('dialog', { id, className: 'panel' }, [caption, content]);
  dialog.setAttribute('aria-label', title);
  document.body.append(dialog);
  close.addEventListener('click', onClose);
  dialog.addEventListener('keydown', (event) => wrapTab(dialog, event));
  attachMove(dialog, caption);
  return { dialog, caption };
}

// Tab runs through the panel's controls and wraps around, as in a window of its own.
function wrapTab(dialog, event) {
  if (event.key !== 'Tab' || event.ctrlKey || event.altKey || event.metaKey) return;
  const stops = [...dialog.querySelectorAll('input, select, button, canvas')].filter((c) => !c.disabled && c.checkVisibility());
  const at = stops.indexOf(document.activeElement);
  const next = event.shiftKey ? (at <= 0 ? stops.length - 1 : -1) : (at === stops.length - 1 ? 0 : -1);
  if (next < 0) return;
  event.preventDefault();
  stops[next].focus();
}

// The caption moves the panel.
function attachMove(dialog, caption) {
  let from = null;
  caption.addEventListener('pointerdown', (event) => {
    if (event.button !== 0 || event.target !== caption) return;
    const box = dialog.getBoundingClientRect();
    from = { x: event.clientX - box.left, y: event.clientY - box.top };
    caption.setPointerCapture(event.pointerId);
  });
  caption.addEventListener('pointermove', (event) => {
    if (!from) return;
    const left = Math.max(0, Math.min(event.clientX - from.x, innerWidth - 40));
    const top = Math.max(0, Math.min(event.clientY - from.y, innerHeight - 20));
    Object.assign(dialog.style, { left: `${left}px`, top: `${top}px`, right: 'auto', bottom: 'auto' });
  });
  caption.addEventListener('pointerup', () => (from = null));
}
