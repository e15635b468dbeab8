// The two checkable entries of every chart's menu, for all four charts at
// once, both off at start: "Ponechať predchádzajúci beh" keeps the run on
// screen in grey when "Vykresli" draws the next one, with a legend naming the
// parameters that differ; "Zobraziť rovnováhu" marks the rest state in the
// phase plane. Off, the charts show and save exactly what they would without.
export class ChartOverlays {
  constructor(charts, core) {
    this.charts = charts;
    this.core = core;
    this.keepPrevious = false;
    this.showRestState = false;
  }

  // Off, the previous run goes at once; on, the next "Vykresli" keeps what is shown then.
  setKeepPrevious(on) {
    this.keepPrevious = on;
    if (on) return;
    for (const chart of this.charts) {
      if (!chart.previousXs.length) continue;
      chart.clearPrevious();
      chart.draw();
    }
  }

  setShowRestState(on) {
    this.showRestState = on;
    this.updateMarks().forEach((moved, slot) => moved && this.charts[slot].draw());
  }

  // Sets the rest state's mark on the charts that show it, from the
  // parameters the last "Vykresli" or "Krokuj" read; per slot whether the
  // chart's mark changed.
  updateMarks() {
    const rest = this.showRestState ? this.core.restState() : null;
    const label = this.core.charts.restStateLabel;
    return this.charts.map((chart) => chart.row.showsRestState &&
      chart.setMark(rest && { x: rest.x, y: 0, filled: rest.stable, label, readout: rest.text }));
  }

  // What the chart slots received in a click (`series`, per slot), onto the
  // charts, each changed chart drawn once; `run` is 'full' for "Vykresli",
  // 'step' for "Krokuj", null for a click that runs nothing.
  apply(series, run) {
    const keep = run === 'full' && this.keepPrevious;
    let kept = false;
    const changed = series.map(({ cleared, points }, slot) => {
      if (!cleared && points.length === 0) return false;
      const chart = this.charts[slot];
      if (cleared && keep) {
        chart.keepAsPrevious();
        kept = true;
      } else if (cleared) {
        chart.clear();
      }
      chart.add(points);
      return true;
    });
    if (kept) {
      const legend = this.core.previousRunLegend();
      for (const chart of this.charts) chart.previousLegend = legend;
    }
    const marked = run ? this.updateMarks() : [];
    this.charts.forEach((chart, slot) => {
      if (marked[slot]) chart.draw();
      else if (changed[slot]) chart.draw(series[slot].cleared ? null : series[slot].points);
    });
  }
}
