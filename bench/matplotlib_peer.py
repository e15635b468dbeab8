#!/usr/bin/python3
"""What ui_bench's BM_VykresliUlozAgainstPlottingScript measures the program against: one
"Vykresli" + "Ulož" with N = 1000 written plainly in Python, as a student would. It integrates
the start values with the fourth-order Runge-Kutta-Nystroem step in a Python loop, writes the
1010-line log (Windows-1250, CR LF), draws the four 450 x 350 charts with matplotlib as square
black points with a bold title, and saves them as BMP through Pillow. Nothing is flushed to the
disk.

Usage: matplotlib_peer.py [RUNS]   (7 unless given)
Times each run in-process and prints the median of all runs but the first (matplotlib's first
figure pays for its fonts), with the fastest and slowest:
    matplotlib peer: compute+log+4 charts+save median 123.4 ms (min 120.1, max 130.2)
Needs Debian's python3-matplotlib, python3-numpy and python3-pil.
"""
import os
import statistics
import sys
import tempfile
import time

import matplotlib
import numpy as np

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (after the back end is chosen)
from PIL import Image  # noqa: E402

STEPS, H = 1000, 0.1
V0, MASS, SPRING, A, B, C = 10.0, 1.0, 1.0, 0.002, 0.000001, 4.0


def friction(w):
    return -A * w + B * w * w * w + (C if w > 0 else -C)


def acceleration(t, x, v):
    return -friction(v - V0) / MASS - SPRING / MASS * x


def integrate():
    xs, vs = [0.0], [0.0]
    t = x = v = 0.0
    q = H * H / 2
    for _ in range(STEPS):
        k1 = q * acceleration(t, x, v)
        mid = H * v / 2 + x + k1 / 4
        k2 = q * acceleration(H / 2 + t, mid, k1 / H + v)
        k3 = q * acceleration(H / 2 + t, mid, k2 / H + v)
        k4 = q * acceleration(t + H, H * v + x + k3, 2 * k3 / H + v)
        t += H
        x, v = H * v + x + (k1 + k2 + k3) / 3, (2 * k2 + k1 + 2 * k3 + k4) / (3 * H) + v
        xs.append(x)
        vs.append(v)
    return np.array(xs), np.array(vs)


def write_log(path, times, xs, vs, fs):
    lines = [f"počet krokov= {STEPS}", f"veľkosť kroku= {H} s", f"unášacia rýchlosť= {V0} m/s",
             f"hmotnosť= {MASS} kg", f"konštanta pružiny= {SPRING} N/m", f"koeficient a= {A}",
             f"koeficient b= {B}", f"koeficient c= {C}", "", "čas, súradnica, rýchlosť, f()"]
    lines += [f"{times[i]:.4f}     {xs[i]:.4f}     {vs[i]:.4f}     {fs[i]:.4f}" for i in range(1, STEPS + 1)]
    with open(path, "w", encoding="cp1250", newline="\r\n") as log:
        log.write("\n".join(lines) + "\n")


def save_chart(path, xs, ys, title):
    figure = plt.figure(figsize=(4.5, 3.5), dpi=100)
    axes = figure.add_subplot()
    axes.scatter(xs, ys, s=6, marker="s", c="k")
    axes.set_title(title, fontweight="bold")
    figure.canvas.draw()
    size = figure.canvas.get_width_height()
    Image.frombuffer("RGBA", size, figure.canvas.buffer_rgba()).convert("RGB").save(path)
    plt.close(figure)


def vykresli_uloz(directory):
    xs, vs = integrate()
    times = np.arange(STEPS + 1) * H
    ws = vs - V0
    fs = np.array([friction(w) for w in ws])
    stamp = os.path.join(directory, time.strftime("%y%m%d_%H%M%S"))
    write_log(stamp + ".txt", times, xs, vs, fs)
    charts = [(times, xs, "súradnica vs. čas"), (xs, vs, "rýchlosť vs. súradnica"),
              (times, vs, "rýchlosť vs. čas"), (ws, fs, "f() vs. rýchlosť")]
    for n, (x, y, title) in enumerate(charts, 1):
        save_chart(f"{stamp}graf{n}.bmp", x[1:], y[1:], title)


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 7
    with tempfile.TemporaryDirectory() as directory:
        ms = []
        for _ in range(max(runs, 2)):
            start = time.perf_counter()
            vykresli_uloz(directory)
            ms.append((time.perf_counter() - start) * 1000)
    counted = ms[1:]
    print(f"matplotlib peer: compute+log+4 charts+save median {statistics.median(counted):.1f} ms "
          f"(min {min(counted):.1f}, max {max(counted):.1f})")


if __name__ == "__main__":
    main()
