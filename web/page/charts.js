// The four chart panels of the page, built from the core's chart table.
import { Chart } from './chart.js';
import { attachDragGestures } from './chart_gestures.js';
import { useTitleFont } from './chart_paint.js';

// The charts of the table in slot order, their canvases placed in `form`
// before `before`.
export function makeCharts(core, form, before) {
  const table = core.charts;
  useTitleFont(table.titleFont);
  return table.charts.map((row) => {
    const canvas = document.createElement('canvas');
    canvas.id = row.control;
    canvas.className = 'chart';
    canvas.tabIndex = row.tabOrder + 1;  // 0 would put it after all the others
    Object.assign(canvas.style, {
      left: `${row.left}px`, top: `${row.top}px`, width: `${table.width}px`, height: `${table.height}px`,
    });
    form.insertBefore(canvas, before);
    const chart = new Chart(canvas, row, table, core);
    attachDragGestures(chart);
    chart.draw();
    return chart;
  });
}
