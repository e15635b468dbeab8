// The charts' gestures, on the charts and the analysis diagram alike: zoom,
// un-zoom, pan, and the long press that opens the menu.

// How far, in CSS pixels of the chart, a press may move and still be a
// click (a right click opens the menu) or a resting finger (a long press).
export const ClickDistance = 10;
const LongPressDelay = 500;  // ms a finger rests for a long press

// Left drag, or one finger: zoom into the rectangle dragged from top-left to
// bottom-right, back to the automatic view when dragged any other way (the
// core's rule); right drag, or two fingers, within the plot area: pan (two
// fingers by the movement of their midpoint). One gesture at a time. A finger
// that rests for half a second without moving beyond a click is a long press:
// the canvas gets a 'chartlongpress' event at the finger (page pixels), in
// place of the right click that opens a menu, and the drag it began ends.
// Pointer events alone, so a mouse, a pen and a finger take the same paths.
export function attachDragGestures(chart) {
  const { canvas } = chart;
  let drag = null;  // { id, zoom, start, view at the start; fingers: a two-finger pan }
  const fingers = new Map();  // pointer id -> CSS point, of the fingers down on the canvas
  let press = null;  // { id, start, timer }: a finger that may become a long press

  const midpoint = () => {
    const [a, b] = fingers.values();
    return { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
  };

  function cancelPress() {
    if (press) clearTimeout(press.timer);
    press = null;
  }

  function endDrag() {
    drag = null;
    if (chart.dragRect) {
      chart.dragRect = null;
      chart.draw();
    }
  }

  function finishZoom(end) {
    const { start } = drag;
    const kind = chart.core.zoomDrag(Math.round(end.x - start.x), Math.round(end.y - start.y));
    if (kind === 'unzoom') chart.resetView();
    if (kind === 'zoom') chart.setView([chart.xOf(start.x), chart.xOf(end.x)], [chart.yOf(end.y), chart.yOf(start.y)]);
  }

  function panTo(p) {
    if (!chart.inPlot(p)) {
      drag = null;  // leaving the plot area ends the pan
      return;
    }
    if (p.x === drag.start.x && p.y === drag.start.y && chart.auto) return;
    const { plot, core } = chart;
    // The value grabbed stays under the pointer (the core's rule; y grows upwards).
    chart.setView(core.pannedRange(drag.x, plot.width, drag.start.x, p.x),
      core.pannedRange(drag.y, -plot.height, drag.start.y, p.y));
  }

  canvas.addEventListener('pointerdown', (event) => {
    const p = chart.pointOf(event);
    const id = event.pointerId;
    if (event.pointerType === 'touch') {
      fingers.set(id, p);
      if (fingers.size > 1) {
        cancelPress();
        // A second finger turns a one-finger drag into a pan; a third changes nothing.
        if (fingers.size > 2 || (drag && !drag.zoom)) return;
        endDrag();
        const start = midpoint();
        if (!chart.inPlot(start)) return;
        drag = { id, zoom: false, fingers: true, start, x: chart.view.x, y: chart.view.y };
        canvas.setPointerCapture(id);
        return;
      }
    }
    if (drag) return;
    if (event.pointerType !== 'mouse' && event.button === 0) {
      const at = { pageX: event.pageX, pageY: event.pageY };
      press = { id, start: p, timer: setTimeout(() => longPress(at), LongPressDelay) };
    }
    if (event.button === 0 && chart.startsZoom(p)) drag = { id, zoom: true, start: p };
    else if (event.button === 2 && chart.inPlot(p)) drag = { id, zoom: false, start: p, x: chart.view.x, y: chart.view.y };
    else return;
    canvas.setPointerCapture(id);
  });

  function longPress(at) {
    press = null;
    endDrag();
    canvas.dispatchEvent(new CustomEvent('chartlongpress', { detail: at }));
  }

  canvas.addEventListener('pointermove', (event) => {
    const p = chart.pointOf(event);
    const id = event.pointerId;
    if (fingers.has(id)) fingers.set(id, p);
    if (press?.id === id && Math.abs(p.x - press.start.x) + Math.abs(p.y - press.start.y) > ClickDistance) cancelPress();
    if (!drag) return;
    if (drag.fingers) {
      if (!fingers.has(id) || fingers.size < 2) return;
      panTo(midpoint());
    } else if (drag.id !== id) {
      return;
    } else if (drag.zoom) {
      const { start } = drag;
      chart.dragRect = { x: Math.min(start.x, p.x), y: Math.min(start.y, p.y), width: Math.abs(p.x - start.x), height: Math.abs(p.y - start.y) };
    } else {
      panTo(p);
    }
    chart.draw();
  });
  canvas.addEventListener('pointerup', (event) => {
    const id = event.pointerId;
    fingers.delete(id);
    if (press?.id === id) cancelPress();
    if (!drag) return;
    if (drag.fingers) {  // either finger lifted ends the pan
      if (fingers.size < 2) drag = null;
      return;
    }
    if (drag.id !== id) return;
    if (drag.zoom && event.button === 0) finishZoom(chart.pointOf(event));
    else if (drag.zoom || event.button !== 2) return;
    drag = null;
    chart.dragRect = null;
    chart.draw();
  });
  // The browser took the pointer (a touch screen's own gesture, a lost window): nothing happens.
  canvas.addEventListener('pointercancel', (event) => {
    fingers.delete(event.pointerId);
    if (press?.id === event.pointerId) cancelPress();
    if (drag && (drag.fingers || drag.id === event.pointerId)) endDrag();
  });
  canvas.addEventListener('lostpointercapture', () => {
    if (drag && !drag.zoom && !drag.fingers) drag = null;
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
}
