#!/usr/bin/python3
"""What sweep_bench's BM_EngineAgainstPeers measures the sweep engine against: the belt-speed
sweep written as a scientist would in Python, with the program's friction law and its
fourth-order Runge-Kutta-Nystroem step, in two versions measured in one run:
  numpy  all speeds as one array, one array operation per formula
  numba  one compiled loop per speed, the speeds spread over the cores (prange)
Every speed starts from rest (x = v = 0) and runs STEPS steps; over the last fifth it keeps the
smallest and largest position in each half and the largest relative velocity w = v - v0, as the
program's sweep does. With --map-param, numba computes a regime map instead: the same sweep for
--map-rows values of one more parameter, one call per row, each cell named by the program's
regime rule.

Usage: sweep_peer.py [--speeds 200] [--steps 20000] [--from 1] [--to 30] [--repeat 3]
                     [--only numpy|numba] [--csv FILE]
                     [--map-param a|b|c|k|m [--map-rows 80] [--map-from 0.0005] [--map-to 0.004]]
Prints each version's median time over --repeat runs (numba compiled before its timing):
    numpy: median 1009.2 ms, 3.96 M lane-steps/s
    numba: median 124.0 ms, 32.26 M lane-steps/s
    numba map 200 x 80 (a): median 9876.5 ms, 32.40 M lane-steps/s
--csv writes numba's sweep as v0,x_min,x_max,w_max (with a map: parameter,v0,regime).
Needs Debian's python3-numpy and python3-numba.
"""
import argparse
import statistics
import time

import numpy as np

START = dict(h=0.1, m=1.0, k=1.0, a=0.002, b=0.000001, c=4.0)


def measured_phases(steps):
    """First measured step and first step of the second measured half."""
    measured = steps // 5
    return steps - measured, steps - measured + measured // 2


def sweep_numpy(speeds, steps, h, m, k, a, b, c):
    """Columns min1, max1, min2, max2, w_max, one row per speed."""
    n = speeds.size
    x = np.zeros(n)
    v = np.zeros(n)
    q = h * h / 2
    ratio = k / m
    lows = [np.full(n, np.inf), np.full(n, np.inf)]
    highs = [np.full(n, -np.inf), np.full(n, -np.inf)]
    w_max = np.full(n, -np.inf)

    def acceleration(x, v):
        w = v - speeds
        s = a * w - ((b * w) * w) * w + np.where(w > 0, -c, c)
        return s / m - ratio * x

    first, second = measured_phases(steps)
    for i in range(steps):
        k1 = q * acceleration(x, v)
        mid = h * v / 2 + x + k1 / 4
        k2 = q * acceleration(mid, k1 / h + v)
        k3 = q * acceleration(mid, k2 / h + v)
        k4 = q * acceleration(h * v + x + k3, 2 * k3 / h + v)
        x, v = h * v + x + (k1 + k2 + k3) / 3, (2 * k2 + k1 + 2 * k3 + k4) / (3 * h) + v
        if i >= first:
            half = 0 if i < second else 1
            np.minimum(lows[half], x, out=lows[half])
            np.maximum(highs[half], x, out=highs[half])
            np.maximum(w_max, v - speeds, out=w_max)
    return np.column_stack([lows[0], highs[0], lows[1], highs[1], w_max])


def compile_numba():
    import numba

    @numba.njit(inline="always")
    def acceleration(x, v, v0, m, ratio, a, b, c):
        w = v - v0
        s = a * w - ((b * w) * w) * w + (-c if w > 0 else c)
        return s / m - ratio * x

    @numba.njit(parallel=True, fastmath=False)
    def sweep_phases(speeds, steps, first, second, h, m, k, a, b, c):
        n = speeds.size
        out = np.empty((n, 5))
        q = h * h / 2
        ratio = k / m
        for j in numba.prange(n):
            v0 = speeds[j]
            x = 0.0
            v = 0.0
            lo1 = lo2 = np.inf
            hi1 = hi2 = w_max = -np.inf
            for i in range(steps):
                k1 = q * acceleration(x, v, v0, m, ratio, a, b, c)
                mid = h * v / 2 + x + k1 / 4
                k2 = q * acceleration(mid, k1 / h + v, v0, m, ratio, a, b, c)
                k3 = q * acceleration(mid, k2 / h + v, v0, m, ratio, a, b, c)
                k4 = q * acceleration(h * v + x + k3, 2 * k3 / h + v, v0, m, ratio, a, b, c)
                x, v = h * v + x + (k1 + k2 + k3) / 3, (2 * k2 + k1 + 2 * k3 + k4) / (3 * h) + v
                if i >= first:
                    if i < second:
                        lo1 = min(lo1, x)
                        hi1 = max(hi1, x)
                    else:
                        lo2 = min(lo2, x)
                        hi2 = max(hi2, x)
                    w_max = max(w_max, v - v0)
            out[j, 0] = lo1
            out[j, 1] = hi1
            out[j, 2] = lo2
            out[j, 3] = hi2
            out[j, 4] = w_max
        return out

    def sweep(speeds, steps, h, m, k, a, b, c):
        return sweep_phases(speeds, steps, *measured_phases(steps), h, m, k, a, b, c)

    sweep(np.array([1.0, 2.0]), 10, *START.values())
    return sweep


def regimes(speeds, out):
    """The program's regime rule, in its order, cell by cell."""
    a1 = (out[:, 1] - out[:, 0]) / 2
    a2 = (out[:, 3] - out[:, 2]) / 2
    x_min = np.minimum(out[:, 0], out[:, 2])
    finite = np.isfinite(out).all(axis=1)
    names = np.where(out[:, 4] >= -0.01 * np.maximum(1.0, np.abs(speeds)), "stick-slip", "čisté kĺzanie")
    names = np.where(a2 <= 1e-9 * (1 + np.abs(x_min)), "pokoj", names)
    names = np.where(a2 < 0.99 * a1, "útlm", names)
    names = np.where(a2 > 1.01 * a1, "rast", names)
    return np.where(finite, names, "chyba")


def median_of(repeat, job):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        result = job()
        times.append(time.perf_counter() - start)
    return statistics.median(times), result


def run_map(o, speeds):
    sweep = compile_numba()
    values = np.linspace(o.map_from, o.map_to, o.map_rows)

    def whole_map():
        rows = []
        for value in values:
            p = dict(START, **{o.map_param: value})
            rows.append(regimes(speeds, sweep(speeds, o.steps, *p.values())))
        return rows

    seconds, rows = median_of(o.repeat, whole_map)
    cells = o.speeds * o.map_rows
    print(f"numba map {o.speeds} x {o.map_rows} ({o.map_param}): median {seconds * 1000:.1f} ms, "
          f"{cells * o.steps / seconds / 1e6:.2f} M lane-steps/s")
    if o.csv:
        with open(o.csv, "w", encoding="utf-8") as f:
            f.write(f"{o.map_param},v0,regime\n")
            for value, names in zip(values, rows):
                for speed, name in zip(speeds, names):
                    f.write(f"{value!r},{speed!r},{name}\n")


def main():
    ap = argparse.ArgumentParser(description="The belt-speed sweep in numpy and numba.")
    ap.add_argument("--speeds", type=int, default=200)
    ap.add_argument("--steps", type=int, default=20000)
    ap.add_argument("--from", dest="lo", type=float, default=1.0)
    ap.add_argument("--to", dest="hi", type=float, default=30.0)
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--only", choices=["numpy", "numba"])
    ap.add_argument("--csv")
    ap.add_argument("--map-param", choices=["a", "b", "c", "k", "m"])
    ap.add_argument("--map-rows", type=int, default=80)
    ap.add_argument("--map-from", type=float, default=0.0005)
    ap.add_argument("--map-to", type=float, default=0.004)
    o = ap.parse_args()
    speeds = np.linspace(o.lo, o.hi, o.speeds)
    if o.map_param:
        run_map(o, speeds)
        return
    lane_steps = o.speeds * o.steps
    if o.only != "numba":
        seconds, _ = median_of(o.repeat, lambda: sweep_numpy(speeds, o.steps, *START.values()))
        print(f"numpy: median {seconds * 1000:.1f} ms, {lane_steps / seconds / 1e6:.2f} M lane-steps/s")
    if o.only != "numpy":
        sweep = compile_numba()
        seconds, out = median_of(o.repeat, lambda: sweep(speeds, o.steps, *START.values()))
        print(f"numba: median {seconds * 1000:.1f} ms, {lane_steps / seconds / 1e6:.2f} M lane-steps/s")
        if o.csv:
            with open(o.csv, "w", encoding="utf-8") as f:
                f.write("v0,x_min,x_max,w_max\n")
                for speed, row in zip(speeds, out):
                    f.write(f"{speed!r},{min(row[0], row[2])!r},{max(row[1], row[3])!r},{row[4]!r}\n")


if __name__ == "__main__":
    main()
