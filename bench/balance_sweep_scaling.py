#!/usr/bin/python3
"""How balance sweeps scale with the workers of a local Dask cluster.

    bench/balance_sweep_scaling.py [--workers 1,2,4,8,ALL] [--time 10m] [--seeds 60] [--json FILE]
                                   [--binary FILE] [--content DIR]

Runs the same sweep (the shipped content and one variant × the active and idle bots × 60 seeds:
240 runs) once for each number of workers, each on a fresh local cluster, and prints for each:
the sweep's time (from the first run sent to the last row back; the cluster's start-up apart),
the speed-up over one worker and the efficiency (speed-up ÷ workers), the mean time of a run
(its sculpture-balance process), and the scheduler's overhead per run: the time a worker spends
between the end of one run's process and the start of the next one's (the task's own Python,
the result's way back, the scheduler's next choice), as a share of a run's time. The load
average before each sweep says how busy the machine was; on a machine shared with other work
the figures are disturbed, so take them again on a quiet one.
"""

import argparse
import json
import os
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))

from sweep import cluster, plan as sweepplan, rows as rowsfile  # noqa: E402


def the_sweep(play_time, seeds, content):
    return sweepplan.build({
        "time": play_time, "seeds": seeds, "strategies": ["active", "idle"],
        "variants": [{"name": "merge 2", "set": {"Sculptures/Rings_0.json._partsCountToMerge": 2}}],
    }, content)


def overhead_per_run(rows):
    """Mean seconds per run that a worker spent outside the run's process, between two runs."""
    by_worker = {}
    for r in rows:
        by_worker.setdefault(r.get("worker"), []).append(r)
    spent, runs = 0.0, 0
    for worker_rows in by_worker.values():
        worker_rows.sort(key=lambda r: r["started"])
        for before, after in zip(worker_rows, worker_rows[1:]):
            # The gap between two tasks, and the task's time around its process.
            spent += max(0.0, after["started"] - before["ended"]) + (before["ended"] - before["started"] - before["wall"])
            runs += 1
    return spent / runs if runs else None


def measure(plan, workers, binary, content):
    load = os.getloadavg()[0]
    started = time.monotonic()
    client, local = cluster.connect(workers=workers)
    startup = time.monotonic() - started
    with tempfile.TemporaryDirectory(prefix="sweep-bench-") as folder:
        rows_path = os.path.join(folder, "rows.jsonl")
        try:
            summary = cluster.run(plan, client, rows_path, binary, content, quiet=True)
        finally:
            client.close()
            local.close()
        rows, _ = rowsfile.read(rows_path)
    ok = [r for r in rows if r["status"] == "ok"]
    mean_run = sum(r["wall"] for r in ok) / len(ok)
    return {"workers": workers, "runs": len(rows), "failed": len(rows) - len(ok), "seconds": summary["seconds"],
            "startup": startup, "meanRun": mean_run, "overheadPerRun": overhead_per_run(ok),
            "loadBefore": load, "loadAfter": os.getloadavg()[0]}


def main():
    cores = os.cpu_count()
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--workers", default=f"1,2,4,8,{cores}",
                        help=f"numbers of workers to try, ALL for one per core (default 1,2,4,8,{cores})")
    parser.add_argument("--time", default="10m", help="play time of each run (default 10m)")
    parser.add_argument("--seeds", type=int, default=60, help="seeds (default 60: 240 runs)")
    parser.add_argument("--json", help="also write the figures to this file")
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "default", "tools", "sculpture-balance"))
    parser.add_argument("--content", default=os.path.join(ROOT, "content"))
    args = parser.parse_args()
    try:
        counts = [cores if w.strip().upper() == "ALL" else int(w) for w in args.workers.split(",")]
    except ValueError:
        parser.error(f"--workers: expected numbers such as 1,2,4,8,ALL, found {args.workers}")
    if any(c < 1 for c in counts):
        parser.error("--workers: at least 1 each")
    if not os.access(args.binary, os.X_OK):
        parser.error(f"no sculpture-balance at {args.binary}: build the default preset first")
    plan = the_sweep(args.time, args.seeds, args.content)

    print(f"balance sweep scaling: {len(plan.points())} runs of {args.time}, {cores} cores, "
          f"load average {os.getloadavg()[0]:.1f} at the start")
    print(f"{'workers':>7} {'sweep':>9} {'speed-up':>9} {'efficiency':>10} {'run':>7} {'overhead/run':>13} "
          f"{'of a run':>8} {'start-up':>8} {'load':>11}")
    results = []
    for workers in counts:
        r = measure(plan, workers, args.binary, args.content)
        one = next((x for x in results if x["workers"] == 1), None)
        base = one or (r if workers == 1 else None)
        r["speedup"] = base["seconds"] / r["seconds"] if base else None
        r["efficiency"] = r["speedup"] / workers if base else None
        r["overheadShare"] = r["overheadPerRun"] / r["meanRun"] if r["overheadPerRun"] is not None else None
        results.append(r)
        speedup = f"{r['speedup']:.2f}x" if base else "–"
        efficiency = f"{r['efficiency']:.2f}" if base else "–"
        overhead = f"{r['overheadPerRun'] * 1000:.1f} ms" if r["overheadPerRun"] is not None else "–"
        share = f"{r['overheadShare']:.2%}" if r["overheadShare"] is not None else "–"
        failed = f"  ({r['failed']} runs failed)" if r["failed"] else ""
        print(f"{workers:>7} {r['seconds']:>8.1f}s {speedup:>9} {efficiency:>10} {r['meanRun']:>6.2f}s {overhead:>13} "
              f"{share:>8} {r['startup']:>7.1f}s {r['loadBefore']:>5.1f}→{r['loadAfter']:<5.1f}{failed}", flush=True)
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump({"cores": cores, "time": args.time, "runs": len(plan.points()), "results": results}, f, indent=2)


if __name__ == "__main__":
    main()
