#!/usr/bin/python3
"""Tests of tools/balance-sweep.

    test_sweep.py PlanTest RowsTest ReportTest      the sweep file, the rows file, the report
    test_sweep.py ClusterTest                        sweeps through a real scheduler and workers

The cluster tests need the sculpture-balance binary: SCULPTURE_BALANCE_BINARY, or the default
build's. Their scheduler and workers listen on 127.0.0.1 only.
"""

import hashlib
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools"))

from sweep import cluster, plan as sweepplan, report, rows as rowsfile  # noqa: E402

# Debian's Dask on its Tornado: a warning of theirs, not ours.
warnings.filterwarnings("ignore", category=DeprecationWarning, module="tornado")

SWEEP = os.path.join(ROOT, "tools", "balance-sweep")
CONTENT = os.path.join(ROOT, "content")
BINARY = os.environ.get("SCULPTURE_BALANCE_BINARY",
                        os.path.join(ROOT, "build", "default", "tools", "sculpture-balance"))
# Long enough for a test to act while a sweep is under way, even on a fast machine.
DEADLINE = 120


def shipped(path):
    with open(os.path.join(CONTENT, path), encoding="utf-8") as f:
        return json.load(f)


class TempDirTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="balance-sweep-test-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def write(self, name, data):
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(data if isinstance(data, str) else json.dumps(data))
        return path


class PlanTest(unittest.TestCase):
    def test_a_grid_of_axes_and_named_variants_expands_into_runs(self):
        plan = sweepplan.build({
            "time": "90s",
            "seeds": {"from": 5, "count": 2},
            "strategies": ["active", {"name": "casual", "args": ["--days", "3"], "time": "2h"},
                           {"name": "casual", "args": ["--days", "9"], "time": None}],
            "variants": [{"name": "cheap maps", "set": {"Configs/GameConfig.json._levelsUnlockCost[0]": 4000}}],
            "axes": [
                {"name": "merge", "set": ["Sculptures/Rings_0.json._partsCountToMerge",
                                          "Sculptures/Medusa_0.json._partsCountToMerge"], "values": [2, 4]},
                {"name": "speed", "set": "Configs/RingsSculptureData.json.MoveSpeed", "values": [0.8, 1.2]},
            ],
        }, CONTENT)
        self.assertEqual([v.name for v in plan.variants],
                         ["shipped", "cheap maps", "merge 2, speed 0.8", "merge 2, speed 1.2",
                          "merge 4, speed 0.8", "merge 4, speed 1.2"])
        self.assertEqual(plan.variants[4].sets, ["Sculptures/Rings_0.json._partsCountToMerge=4",
                                                 "Sculptures/Medusa_0.json._partsCountToMerge=4",
                                                 "Configs/RingsSculptureData.json.MoveSpeed=0.8"])
        points = plan.points()
        self.assertEqual(len(points), 6 * 3 * 2)
        self.assertEqual(len({p.id() for p in points}), len(points), "every run has its own id")
        casual = [p for p in points if p.strategy.name == "casual"]
        self.assertEqual(casual[0].args()[:6], ["--strategy", "casual", "--days", "3", "--time", "7200s"])
        self.assertEqual(casual[0].strategy.label, "casual --days 3")
        self.assertEqual(casual[-1].args()[:6], ["--strategy", "casual", "--days", "9", "--seed", "6"],
                         "time: null leaves the play time to the bot")
        self.assertEqual(sorted({p.seed for p in points}), [5, 6])
        # The same run in another sweep has the same id; another value or another name, another id.
        def first_id(name="cheap maps", price=4000, time="90s"):
            return sweepplan.build({"time": time, "seeds": [5], "strategies": ["active"], "shipped": False,
                                    "variants": [{"name": name, "set": {
                                        "Configs/GameConfig.json._levelsUnlockCost[0]": price}}]},
                                   CONTENT).points()[0].id()
        self.assertIn(first_id(), {p.id() for p in points})
        for other in (first_id(price=4001), first_id(name="other"), first_id(time="91s")):
            self.assertNotIn(other, {p.id() for p in points})

    def test_rules_make_tables_from_the_shipped_content(self):
        parts = shipped("Configs/RingsSculptureData.json")["UpgradeCostPart"]
        unlock = shipped("Configs/GameConfig.json")["_levelsUnlockCost"]
        plan = sweepplan.build({"variants": [
            {"name": "rate", "set": {"Configs/RingsSculptureData.json.UpgradeCostPart": {"ratio": 1.12}}},
            {"name": "growth", "set": {"Configs/GameConfig.json._levelsUnlockCost": {"ratio": 30, "first": 9000}}},
            {"name": "scaled", "set": {"Configs/GameConfig.json._levelsUnlockCost": {"scale": 0.5},
                                       "Configs/RingsSculptureData.json.MoveSpeed": {"scale": 1.5}}},
            {"name": "steeper", "set": {"Configs/GameConfig.json._levelsUnlockCost": {"power": 1.1}}},
        ]}, CONTENT)
        values = {v.name: [json.loads(s.split("=", 1)[1]) for s in v.sets] for v in plan.variants}
        rate = values["rate"][0]
        self.assertEqual(len(rate), len(parts))
        self.assertEqual(rate[:4], [10, 11, 13, 14])  # 10, 11.2, 12.54, 14.05
        self.assertTrue(all(isinstance(v, int) for v in rate))
        self.assertEqual(rate[39], 831)  # 10 × 1.12^39 = 830.9…
        self.assertEqual(values["growth"][0][:3], [9000, 270000, 8100000])
        self.assertEqual(values["scaled"][0], [round(u * 0.5) for u in unlock])
        self.assertEqual(values["scaled"][1], shipped("Configs/RingsSculptureData.json")["MoveSpeed"] * 1.5)
        steeper = values["steeper"][0]
        self.assertEqual(steeper[0], unlock[0])
        for made, was in zip(steeper[1:], unlock[1:]):
            grown = unlock[0] * (was / unlock[0]) ** 1.1
            self.assertLess(abs(made - grown), grown * 0.005, f"{made} for {was}")  # to 3 figures
            self.assertGreater(made, was)

    def test_a_sweep_file_that_cannot_run_says_where(self):
        cases = [
            ({"seeds": 0}, "seeds"),
            ({"seeds": [1, 1]}, "appears twice"),
            ({"time": "0s"}, "time"),
            ({"time": "forever"}, "time"),
            ({"colour": 1}, "unknown key 'colour'"),
            ({"strategies": []}, "strategies"),
            ({"strategies": ["lazy bot"]}, "strategies[0]"),
            ({"strategies": [{"name": "active", "args": ["--set", "x"]}]}, "--set is the sweep's to set"),
            ({"strategies": ["active", "active"]}, "same label"),
            ({"shipped": False}, "no variant to run"),
            ({"variants": [{"name": "a", "set": {"../Configs/GameConfig.json.x": 1}}]}, "inside the content folder"),
            ({"variants": [{"name": "a", "set": {"Configs/Nothing.json.x": 1}}]}, "has no file Configs/Nothing.json"),
            ({"variants": [{"name": "a", "set": {"Configs/GameConfig.json._levelsUnlockCos": 1}}]},
             'has no field "_levelsUnlockCos"'),
            ({"variants": [{"name": "a", "set": {"Configs/GameConfig.json._levelsUnlockCost[99]": 1}}]},
             "has no field"),
            ({"variants": [{"name": "a", "set": {"Configs/GameConfig.json._incomeLevelForNextMap": {"ratio": 2}}}]},
             "a ratio makes a table"),
            ({"variants": [{"name": "a", "set": {"Configs/GameConfig.json._levelsUnlockCost": {"ratio": -2}}}]},
             "above 0"),
            ({"variants": [{"name": "a", "set": {"Configs/GameConfig.json._debug": {"scale": 2}}}]},
             "a scale multiplies numbers"),
            ({"variants": [{"name": "a", "set": {"Configs/GameConfig.json._incomeLevelForNextMap": {"power": 2}}}]},
             "a power reshapes a table"),
            ({"variants": [{"name": "a", "set": {"Configs/GameConfig.json._debug": {"grow": 2}}}]}, "nor a rule"),
            ({"variants": [{"name": "shipped", "set": {"Configs/GameConfig.json._debug": True}}]},
             'two variants are named "shipped"'),
            ({"axes": [{"name": "m", "set": "Configs/GameConfig.json._debug", "values": []}]}, "values"),
            ({"metrics": ["earned"]}, '"earned" is not a path'),
            ({"goalPassRate": 1.5}, "goalPassRate"),
        ]
        for sweep_def, says in cases:
            with self.subTest(sweep_def=sweep_def):
                with self.assertRaises(sweepplan.PlanError) as caught:
                    sweepplan.build(sweep_def, CONTENT)
                self.assertIn(says, str(caught.exception))


class RowsTest(TempDirTest):
    def test_a_stopped_sweeps_rows_are_read_back_and_a_cut_line_dropped(self):
        whole = '{"id":"a","status":"ok"}\n{"id":"b","status":"ok"}\n'
        path = self.write("rows.jsonl", whole + '{"id":"c","sta')
        rows, keep = rowsfile.read(path)
        self.assertEqual([r["id"] for r in rows], ["a", "b"])
        writer = rowsfile.Writer(path, keep)
        writer.write({"id": "c", "status": "ok"})
        writer.close()
        with open(path, encoding="utf-8") as f:
            self.assertEqual(f.read(), whole + '{"id":"c","status":"ok"}\n')

        # A whole last row that lost its line end is kept, and the next row starts a line.
        path = self.write("rows2.jsonl", '{"id":"a"}')
        rows, keep = rowsfile.read(path)
        writer = rowsfile.Writer(path, keep)
        writer.write({"id": "b"})
        writer.close()
        self.assertEqual([r["id"] for r in rowsfile.read(path)[0]], ["a", "b"])

        # Anything else is not a rows file, and stays as it is.
        path = self.write("notes.txt", 'hello\n{"id":"a"}\n')
        with self.assertRaises(rowsfile.RowsError) as caught:
            rowsfile.read(path)
        self.assertIn("line 1", str(caught.exception))
        self.assertEqual(rowsfile.read(os.path.join(self.dir, "absent.jsonl")), ([], 0))


    def test_a_resume_runs_again_what_a_lost_worker_took_and_failures_when_asked(self):
        rows = [{"id": "ok", "status": "ok"}, {"id": "crash", "status": "error"},
                {"id": "hang", "status": "timeout"}, {"id": "lost", "status": "lost"},
                {"id": "gone", "status": "ok"}]
        wanted = {"ok", "crash", "hang", "lost", "new"}
        self.assertEqual(cluster.finished(rows, wanted, retry_errors=False), ({"ok", "crash", "hang"}, 1))
        self.assertEqual(cluster.finished(rows, wanted, retry_errors=True), ({"ok"}, 1))
        # A failure run again and then done: its last row holds.
        self.assertEqual(cluster.finished(rows + [{"id": "lost", "status": "ok"}], wanted, False)[0],
                         {"ok", "crash", "hang", "lost"})


class ReportTest(unittest.TestCase):
    def test_percentiles_lie_between_the_nearest_ranks(self):
        self.assertEqual(report.percentile([5], 0.9), 5)
        self.assertAlmostEqual(report.percentile(list(range(1, 11)), 0.1), 1.9)
        self.assertAlmostEqual(report.percentile([10, 0, 5], 0.5), 5)
        self.assertIsNone(report.spread([None, None]))

    def test_a_variant_missing_a_goal_too_often_is_marked_and_the_best_named(self):
        plan = sweepplan.build({"seeds": 4, "strategies": ["active"], "variants": [
            {"name": "slow merges", "set": {"Sculptures/Rings_0.json._partsCountToMerge": 4}}]}, CONTENT)
        rows = []
        for p in plan.points():
            slow = p.variant.name == "slow merges"
            met = not (slow and p.seed <= 2)  # met in half the runs
            rows.append({**p.task(), "status": "ok", "goalsApply": True,
                         "goals": {"firstMerge": {"what": "first merge within 90 s", "figure": 120.0 if not met else
                                                  30.0 + p.seed, "met": met, "reached": True}},
                         "maps": {"2": 600.0 + 10 * p.seed} if not slow else {}, "metrics": {}})
        rows.append({"id": "stray", "variant": "gone", "strategy": "active", "seed": 1, "status": "ok"})
        page = report.build(plan, rows, "test")
        self.assertIn("<svg", page)
        self.assertIn("Most runs meeting every goal (100%): <b>shipped</b>.", page)
        self.assertIn("<td class='broken'>50%", page)
        self.assertIn("<td class='name mark'>first merge</td>", page)
        self.assertIn("map 1 → 2", page)
        self.assertIn("not reached", page)  # the slow variant never bought map 2
        self.assertNotIn("gone", page)
        self.assertIn("8 of 8 runs", page)
        figure = report.pacing_figure(plan, rows)
        self.assertIn("Pacing goals met: active bot", figure)
        self.assertIn(">50%<", figure)
        idle = [dict(r, goalsApply=False) for r in rows]
        self.assertIsNone(report.pacing_figure(plan, idle), "no bot held to the goals, no figure")


def wait_for(condition, what):
    """Polls `condition` (an outside process's progress) until it holds or DEADLINE passes."""
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.02)
    raise AssertionError(f"timed out waiting for {what}")


def sweep_command(*args):
    return [SWEEP, *args, "--binary", BINARY, "--content", CONTENT]


def read_rows(path):
    return rowsfile.read(path)[0] if os.path.exists(path) else []


@unittest.skipUnless(os.access(BINARY, os.X_OK), f"no sculpture-balance at {BINARY}")
class ClusterTest(TempDirTest):
    """A scheduler and two workers on 127.0.0.1, as a designer would start them on machines."""

    SMALL = {"time": "2m", "seeds": 3, "strategies": ["active", "idle"],
             "variants": [{"name": "merge 3", "set": {"Sculptures/Rings_0.json._partsCountToMerge": 3}}],
             "shipped": True, "metrics": ["totals.earned", "final.coins"]}

    def start(self, command, **kwargs):
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, start_new_session=True, **kwargs)

        def stop():
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGKILL)
            process.wait()
        self.addCleanup(stop)
        return process

    def start_cluster(self, workers=2, tls=()):
        scheduler_file = os.path.join(self.dir, "scheduler.json")
        log = open(os.path.join(self.dir, "dask.log"), "w")
        self.addCleanup(log.close)
        local = ["--host", "127.0.0.1", "--no-dashboard", "--dashboard-address", "127.0.0.1:0"]
        self.start(["dask-scheduler", "--port", "0", *local, "--scheduler-file", scheduler_file, *tls],
                   stdout=log, stderr=log)

        def address_written():
            try:
                with open(scheduler_file, encoding="utf-8") as f:
                    return json.load(f).get("address")
            except (OSError, ValueError):
                return None  # not there yet, or half written
        address = wait_for(address_written, "the scheduler")
        self.workers = [self.start(["dask-worker", address, "--nthreads", "1", "--no-nanny", *local,
                                    "--name", f"w{i}", *tls], stdout=log, stderr=log)
                        for i in range(workers)]
        if tls:
            return address, None
        from distributed import Client
        client = Client(address, timeout="30s")
        self.addCleanup(client.close)
        wait_for(lambda: len(client.scheduler_info()["workers"]) == workers, "the workers")
        return address, client

    def single_run(self, row, sweep_def):
        """The same point as one sculpture-balance --json run of its own."""
        variant = next(v for v in sweep_def.get("variants", []) if v["name"] == row["variant"]) \
            if row["variant"] != "shipped" else {"set": {}}
        command = [BINARY, "--json", "-", "--content", CONTENT, "--strategy", row["strategy"],
                   "--time", sweep_def["time"], "--seed", str(row["seed"])]
        for target, value in variant["set"].items():
            command += ["--set", f"{target}={json.dumps(value)}"]
        out = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
        return out, json.loads(out)

    def test_rows_match_single_runs_of_the_same_points(self):
        address, _ = self.start_cluster()
        sweep = self.write("small.json", self.SMALL)
        rows_path = os.path.join(self.dir, "small.rows.jsonl")
        done = subprocess.run(sweep_command(sweep, "--scheduler", address, "--quiet"), stderr=subprocess.PIPE)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        rows = read_rows(rows_path)
        self.assertEqual(len(rows), 12)
        self.assertEqual({(r["variant"], r["strategy"], r["seed"]) for r in rows},
                         {(v, s, seed) for v in ("shipped", "merge 3") for s in ("active", "idle") for seed in (1, 2, 3)})
        self.assertEqual(len({r["worker"] for r in rows}), 2, "both workers ran some")
        for row in rows:
            with self.subTest(variant=row["variant"], strategy=row["strategy"], seed=row["seed"]):
                self.assertEqual(row["status"], "ok", row.get("error"))
                out, doc = self.single_run(row, self.SMALL)
                self.assertEqual(row["digest"], hashlib.sha256(out).hexdigest(), "the very same document")
                self.assertEqual(row["metrics"], {"totals.earned": doc["totals"]["earned"],
                                                  "final.coins": doc["final"]["coins"]})
                self.assertEqual(row["maps"], {str(m["map"]): m["took"] for m in doc["maps"]})
                self.assertEqual({g: (v["figure"], v["met"]) for g, v in row["goals"].items()},
                                 {g["id"]: (g["figure"], g["met"]) for g in doc["goals"]["list"]})
        # The variant is not the shipped content: its merges take three parts, and it earns otherwise.
        earned = {v: sum(r["metrics"]["totals.earned"] for r in rows if r["variant"] == v) for v in ("shipped", "merge 3")}
        self.assertNotEqual(earned["shipped"], earned["merge 3"])
        with open(os.path.join(self.dir, "small.html"), encoding="utf-8") as f:
            page = f.read()
        self.assertIn("<svg", page)
        self.assertIn("merge 3", page)

    def test_a_worker_killed_mid_sweep_loses_no_run(self):
        address, client = self.start_cluster()
        sweep_def = dict(self.SMALL, time="8m")
        sweep = self.write("kill.json", sweep_def)
        rows_path = os.path.join(self.dir, "kill.rows.jsonl")
        process = self.start(sweep_command(sweep, "--scheduler", address, "--quiet"), stderr=subprocess.PIPE)
        # Kill the first worker seen running a run, while the sweep has runs left to do.
        busy = wait_for(lambda: [w for w, tasks in client.processing().items() if tasks], "a busy worker")
        names = {w: info["name"] for w, info in client.scheduler_info()["workers"].items()}
        victim = self.workers[int(str(names[busy[0]])[1:])]
        self.assertLess(len(read_rows(rows_path)), 12, "the sweep was still going")
        victim.kill()
        victim.wait()
        _, err = process.communicate(timeout=DEADLINE)
        self.assertEqual(process.returncode, 0, err.decode())
        rows = read_rows(rows_path)
        self.assertEqual(len(rows), 12)
        self.assertEqual(len({r["id"] for r in rows}), 12)
        self.assertTrue(all(r["status"] == "ok" for r in rows))

    def test_a_stopped_sweep_resumes_with_only_what_is_missing(self):
        sweep_def = dict(self.SMALL, time="8m")
        sweep = self.write("stop.json", sweep_def)
        rows_path = os.path.join(self.dir, "stop.rows.jsonl")
        process = self.start(sweep_command(sweep, "--workers", "2", "--quiet"), stderr=subprocess.PIPE)
        wait_for(lambda: len(read_rows(rows_path)) >= 2, "two rows")
        os.kill(process.pid, signal.SIGINT)
        _, err = process.communicate(timeout=DEADLINE)
        self.assertEqual(process.returncode, 130, err.decode())
        self.assertIn(b"--resume", err)
        with open(rows_path, "rb") as f:
            before = f.read()
        kept = read_rows(rows_path)
        self.assertLess(len(kept), 12, "stopped before the end")

        # Without --resume the file is not touched.
        refused = subprocess.run(sweep_command(sweep, "--workers", "2", "--quiet"), stderr=subprocess.PIPE)
        self.assertEqual(refused.returncode, 2)
        self.assertIn(b"--resume", refused.stderr)

        done = subprocess.run(sweep_command(sweep, "--workers", "2", "--resume"), stderr=subprocess.PIPE)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        self.assertIn(f"{len(kept)} of 12 runs are in".encode(), done.stderr)
        self.assertIn(f"running the other {12 - len(kept)}".encode(), done.stderr)
        with open(rows_path, "rb") as f:
            after = f.read()
        self.assertTrue(after.startswith(before), "the rows kept are kept as they were")
        rows = read_rows(rows_path)
        self.assertEqual(len(rows), 12)
        self.assertEqual(len({r["id"] for r in rows}), 12)

    def test_a_scheduler_on_tls_takes_the_sweep_with_its_certificate(self):
        def openssl(*args):
            subprocess.run(["openssl", *args], cwd=self.dir, check=True, capture_output=True)
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
                "-days", "1", "-subj", "/CN=sweep test CA")
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", "node.key", "-out", "node.csr", "-subj", "/CN=node")
        openssl("x509", "-req", "-in", "node.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                "-out", "node.pem", "-days", "1")
        files = [os.path.join(self.dir, f) for f in ("ca.pem", "node.pem", "node.key")]
        tls = ["--protocol", "tls", "--tls-ca-file", files[0], "--tls-cert", files[1], "--tls-key", files[2]]
        address, _ = self.start_cluster(workers=1, tls=tls)
        self.assertTrue(address.startswith("tls://"), address)
        sweep = self.write("tls.json", dict(self.SMALL, seeds=1, strategies=["active"]))
        command = sweep_command(sweep, "--scheduler", address, "--quiet")
        refused = subprocess.run(command, stderr=subprocess.PIPE)
        self.assertEqual(refused.returncode, 2)
        self.assertIn(b"needs --tls-ca-file, --tls-cert and --tls-key", refused.stderr)
        done = subprocess.run(command + ["--tls-ca-file", files[0], "--tls-cert", files[1], "--tls-key", files[2]],
                              stderr=subprocess.PIPE)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        rows = read_rows(os.path.join(self.dir, "tls.rows.jsonl"))
        self.assertEqual([r["status"] for r in rows], ["ok", "ok"])
        self.assertTrue(all(r["worker"].startswith("tls://") for r in rows))

    def test_crashes_and_hangs_are_rows_with_their_error(self):
        # A binary that crashes on seed 2 and hangs on seed 3, and plays otherwise.
        fake = self.write("flaky-balance", f"""#!/bin/sh
case " $* " in
  *" --seed 2 "*) kill -SEGV $$ ;;
  *" --seed 3 "*) exec sleep 60 ;;
esac
exec "{BINARY}" "$@"
""")
        os.chmod(fake, 0o755)
        sweep = self.write("flaky.json", dict(self.SMALL, strategies=["active"], shipped=False, timeout=3))
        done = subprocess.run([SWEEP, sweep, "--binary", fake, "--content", CONTENT, "--workers", "2", "--quiet"],
                              stderr=subprocess.PIPE)
        self.assertEqual(done.returncode, 3, done.stderr.decode())
        rows = {r["seed"]: r for r in read_rows(os.path.join(self.dir, "flaky.rows.jsonl"))}
        self.assertEqual(rows[1]["status"], "ok")
        self.assertEqual(rows[2]["status"], "error")
        self.assertIn("crashed (SIGSEGV)", rows[2]["error"])
        self.assertEqual(rows[3]["status"], "timeout")
        self.assertIn("no result after 3 s", rows[3]["error"])
        with open(os.path.join(self.dir, "flaky.html"), encoding="utf-8") as f:
            self.assertIn("crashed (SIGSEGV)", f.read())

    def test_a_bad_variant_is_refused_before_anything_runs(self):
        sweep = self.write("bad.json", dict(self.SMALL, variants=[
            {"name": "zero", "set": {"Sculptures/Rings_0.json._partsCountToMerge": -1}}]))
        done = subprocess.run(sweep_command(sweep, "--workers", "2"), stderr=subprocess.PIPE)
        self.assertEqual(done.returncode, 2)
        self.assertIn(b'variant "zero"', done.stderr)
        self.assertIn(b"_partsCountToMerge", done.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "bad.rows.jsonl")))


if __name__ == "__main__":
    unittest.main()
