// The yellow hints of buttons and fields: shown once the pointer has rested
// on the control, for a few seconds, once per visit.

// ms the pointer rests before a hint shows, and ms a hint stays: the core's (useHintTiming).
const timing = { delay: 0, duration: 0 };

export function useHintTiming(delay, duration) { Object.assign(timing, { delay, duration }); }

const hintBox = document.getElementById('Hint');
let timer = 0;
let owner = null;
let at = { x: 0, y: 0 };

function hide() {
  clearTimeout(timer);
  timer = 0;
  hintBox.hidden = true;
}

function show() {
  hintBox.textContent = owner.dataset.hint;
  hintBox.style.left = `${at.x}px`;
  hintBox.style.top = `${at.y + 20}px`;
  hintBox.hidden = false;
  timer = setTimeout(hide, timing.duration);
}

// The control's hint is its data-hint.
export function attachHint(control) {
  const rest = (event) => {
    at = { x: event.pageX, y: event.pageY };
    clearTimeout(timer);
    timer = setTimeout(show, timing.delay);
  };
  control.addEventListener('mouseenter', (event) => {
    hide();
    owner = control;
    rest(event);
  });
  control.addEventListener('mousemove', (event) => {
    if (owner === control && hintBox.hidden && timer) rest(event);
  });
  for (const type of ['mouseleave', 'mousedown']) {
    control.addEventListener(type, () => {
      hide();
      owner = null;
    });
  }
}
