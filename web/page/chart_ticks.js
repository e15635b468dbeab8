// The charts' tick values (the charts and the analysis diagram); their labels
// are the core's (tickLabels in core_binding.js).

// Tick values: about one per `spacing` pixels at a round step.
export function ticks([lo, hi], pixels, spacing) {
  const raw = (hi - lo) / Math.max(1, Math.floor(pixels / spacing));
  if (!(raw > 0) || !isFinite(raw)) return [];
  const magnitude = 10 ** Math.floor(Math.log10(raw));
  const step = [1, 2, 2.5, 5, 10].find((f) => f * magnitude >= raw) * magnitude;
  const values = [];
  for (let k = Math.ceil(lo / step); k * step <= hi && values.length < 50; ++k) values.push(k * step);
  return values;
}
