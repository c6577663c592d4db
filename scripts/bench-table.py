#!/usr/bin/python3
"""Runs bench/peers_bench (ours beside numpy, SciPy and std:: in one process,
sides interleaved at random, several repetitions) and writes the table of
medians into bench/README.md between its table markers.

  scripts/bench-table.py [build-dir] [repetitions]
"""
import json
import os
import platform
import subprocess
import sys
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
reps = int(sys.argv[2]) if len(sys.argv) > 2 else 5
root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
exe = os.path.join(build, "bench", "peers_bench")
readme = os.path.join(root, "bench", "README.md")
begin, end = "<!-- peers table begin -->", "<!-- peers table end -->"

load_before = os.getloadavg()[0]
env = dict(os.environ, OPENBLAS_NUM_THREADS="1")
out = subprocess.run(
    [exe, "--benchmark_format=json", f"--benchmark_repetitions={reps}",
     "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true",
     "--benchmark_min_time=0.1"],
    check=True, capture_output=True, text=True, env=env).stdout
load_after = os.getloadavg()[0]
runs = json.loads(out)["benchmarks"]

median = {}
label = {}
# Rows that fix their own repetitions (the benchmark's setting wins over the flag).
own_reps = {}
for b in runs:
    if b.get("aggregate_name") != "median":
        continue
    name = b["run_name"]
    side, op, n = name.split("/")[:3]
    median[(side, op, int(n))] = b["cpu_time"] * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
    if b.get("label"):
        label[(side, op)] = b["label"]
    if b.get("repetitions", reps) != reps:
        own_reps[op] = b["repetitions"]


def fmt(ns):
    for unit, f in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= f:
            return f"{ns / f:.3g} {unit}"
    return f"{ns:.3g} ns"


def size(n):
    e = len(str(n)) - 1
    d, r = divmod(n, 10 ** e)
    return f"{d}e{e}" if r == 0 and e > 0 else str(n)


order = ["Exp", "ExpVec", "Ln", "Sqrt", "SqrtVec", "Sum", "Mean", "Max", "Min", "MaxIdx", "XChart", "SChart",
         "EWMAChart", "Percentile", "InterQuartile", "MeanT", "Sort",
         "NormalCDF", "NormalCDFInv", "StudentCDF", "StudentCDFNu2_5",
         "StudentCDFNu50", "StudentCDFNu137_5", "StudentCDFNu1000", "StudentCDFNu1e5", "LoadVec",
         "LoadQrm", "SaveVec", "SaveVecSync", "SaveQrm", "SaveQrmSync", "PCACov", "Gamma2_5",
         "Gamma100"]
rows = []
for (side, op, n), ours in sorted(
        median.items(), key=lambda kv: (order.index(kv[0][1]) if kv[0][1] in order else 99,
                                        kv[0][1], kv[0][2])):
    if side != "Ours":
        continue
    for peer_side in ("Peer", "Peer2", "Peer3", "Peer4"):
        peer = median.get((peer_side, op, n))
        if peer is None:
            continue
        rows.append(f"| {op} | {size(n)} | {fmt(ours)} | {label.get((peer_side, op), '?')} "
                    f"| {fmt(peer)} | {ours / peer:.2f} |")

cpu = "?"
with open("/proc/cpuinfo") as f:
    for line in f:
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
flags = open("/proc/cpuinfo").read()
isa = "AVX-512" if "avx512f" in flags else ("AVX2" if "avx2" in flags else "SSE2")
reps_note = "".join(
    f" ({', '.join(sorted(o for o in own_reps if own_reps[o] == r))}: {r})"
    for r in sorted(set(own_reps.values())))
table = "\n".join([
    begin,
    f"Machine: {cpu}, {os.cpu_count()} cores, {isa}, {platform.system()} {platform.release()}; "
    f"one thread, CPU time; {reps} repetitions{reps_note} with the sides interleaved at random, medians; "
    f"load average {load_before:.1f} before and {load_after:.1f} after the run "
    f"({time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}). Ratio = our time / the peer's.",
    "",
    "| operation | n | ours | peer | peer's time | ratio |",
    "|---|---|---|---|---|---|",
    *rows,
    end,
])

text = open(readme).read()
a, b = text.index(begin), text.index(end) + len(end)
open(readme, "w").write(text[:a] + table + text[b:])
print(table)
