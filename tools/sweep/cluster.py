"""Runs a plan's points on Dask workers and gathers their rows.

Every point is one task; a task runs one sculpture-balance process and returns its row, so a
worker with one thread runs one game at a time. Without a scheduler address, a local cluster of
one worker per core (or --workers) starts on 127.0.0.1 and stops with the sweep.
"""

import logging
import os
import shutil
import sys
import tempfile
import time
import weakref

from . import rows as rowsfile
from . import runner
from .durations import clock


class SweepStopped(Exception):
    """Ctrl-C or SIGTERM: the rows so far are kept."""


def _quiet_dask():
    # The scheduler's own warnings (a worker lost, a task re-run) are the sweep's to report.
    for name in ("distributed", "distributed.worker", "distributed.scheduler", "distributed.nanny",
                 "distributed.core", "distributed.comm"):
        logging.getLogger(name).setLevel(logging.CRITICAL)


class Progress:
    """Runs done / total, the rate and the time left, on one line of the terminal (or a line
    every few seconds when standard error is not one)."""

    def __init__(self, total, already, stream=sys.stderr, quiet=False):
        self.total = total
        self.done = already
        self.fresh = 0
        self.failed = 0
        self.start = time.monotonic()
        self.stream = stream
        self.quiet = quiet
        self.tty = stream.isatty()
        self._last = 0.0

    def add(self, row):
        self.done += 1
        self.fresh += 1
        self.failed += row.get("status") != "ok"
        now = time.monotonic()
        if self.quiet or (not self.tty and now - self._last < 5 and self.done < self.total):
            return
        self._last = now
        self.stream.write(("\r" if self.tty else "") + self.line(now) + ("" if self.tty else "\n"))
        self.stream.flush()

    def line(self, now=None):
        elapsed = (now or time.monotonic()) - self.start
        rate = self.fresh / elapsed if elapsed > 0 else 0.0
        left = (self.total - self.done) / rate if rate > 0 else None
        failed = f", {self.failed} failed" if self.failed else ""
        return (f"balance-sweep: {self.done}/{self.total} runs{failed}, {rate:.1f} runs/s, "
                f"time left {clock(left) if left is not None else '?'}   ")

    def finish(self):
        if self.tty and not self.quiet and self.fresh:
            self.stream.write("\n")
            self.stream.flush()


def connect(scheduler=None, workers=None, tls=None):
    """A client of the scheduler at `scheduler`, or of a new local cluster; and the cluster.

    `tls` is (CA file, certificate, key) for a tls:// scheduler: the scheduler and the client
    each prove themselves with a certificate of that CA, and no other peer gets in.
    """
    from distributed import Client, LocalCluster
    from distributed.security import Security

    _quiet_dask()
    if scheduler:
        security = None
        if tls:
            ca, cert, key = tls
            security = Security(tls_ca_file=ca, tls_client_cert=cert, tls_client_key=key, require_encryption=True)
        return Client(scheduler, timeout="30s", security=security), None
    # The workers' scratch folders go with the cluster, not into a shared /tmp/dask-worker-space.
    scratch = tempfile.mkdtemp(prefix="balance-sweep-")
    # Everything it listens on, the HTTP servers of the scheduler and the workers too, is on
    # this machine only.
    cluster = LocalCluster(n_workers=workers or os.cpu_count(), threads_per_worker=1, processes=True,
                           host="127.0.0.1", dashboard_address=None, silence_logs=logging.CRITICAL,
                           local_directory=scratch, worker_dashboard_address="127.0.0.1:0",
                           scheduler_kwargs={"dashboard": False, "dashboard_address": "127.0.0.1:0"})
    weakref.finalize(cluster, shutil.rmtree, scratch, True)
    client = Client(cluster)
    client.register_worker_plugin(_LeaveInterruptsToTheSweep(), name="balance-sweep-interrupts")
    return client, cluster


class _LeaveInterruptsToTheSweep:
    """Ctrl-C at the terminal reaches every process of its group: the local workers leave it to
    the sweep, which stops them in order."""

    def setup(self, worker):
        import signal

        signal.signal(signal.SIGINT, signal.SIG_IGN)


def _lost_row(task, error):
    row = {key: task[key] for key in ("id", "variant", "strategy", "seed", "time")}
    # Not the run's own result: a resume runs it again.
    row.update(status="lost", error=error, wall=None)
    return row


def _describe_failure(exc):
    name = type(exc).__name__
    if name == "KilledWorker":
        return "every worker that took this run was lost before it finished"
    return f"the task failed on its worker: {name}: {exc}"


def finished(rows, wanted, retry_errors):
    """The ids of the points a resume need not run again, and how many rows are of no point of
    the plan. A failed run is done (a crash is a result) unless `retry_errors`; a run whose
    workers were lost under it is never done."""
    done, stray = set(), 0
    for row in rows:
        if row["id"] not in wanted:
            stray += 1
        elif row.get("status") == "ok" or (row.get("status") != "lost" and not retry_errors):
            done.add(row["id"])
    return done, stray


def run(plan, client, rows_path, binary, content, resume=False, retry_errors=False, quiet=False,
        stream=sys.stderr):
    """Runs the points that have no row in `rows_path` yet; returns a summary of this sweep.

    Which rows count as done: see finished().
    """
    import cloudpickle
    from distributed import as_completed

    # The workers get the run function itself, so that they need none of this folder.
    cloudpickle.register_pickle_by_value(runner)

    points = plan.points()
    wanted = {p.id(): p for p in points}
    existing, keep = rowsfile.read(rows_path)
    if existing and not resume:
        raise rowsfile.RowsError(
            f"{rows_path} already holds {len(existing)} rows: --resume runs only what is missing, "
            "or give another --rows file")
    done, stray = finished(existing, wanted, retry_errors)
    todo = [p for p in points if p.id() not in done]
    if stray and not quiet:
        stream.write(f"balance-sweep: {stray} rows of {rows_path} are of runs this sweep does not have; "
                     "they stay in the file and out of the report\n")
    if resume and not quiet:
        stream.write(f"balance-sweep: {len(done)} of {len(points)} runs are in {rows_path}; "
                     f"running the other {len(todo)}\n")

    writer = rowsfile.Writer(rows_path, keep)
    progress = Progress(len(points), len(points) - len(todo), stream, quiet)
    metrics = plan.metrics
    summary = {"runs": 0, "failed": 0, "seconds": 0.0, "runSeconds": 0.0,
               "workers": len(client.scheduler_info().get("workers", {}))}
    start = time.monotonic()
    futures = {}
    try:
        for p in todo:
            task = p.task()
            future = client.submit(runner.run_point, task, binary, content, plan.timeout, metrics,
                                   key=f"balance-run-{task['id']}-{os.getpid()}", pure=False)
            futures[future] = task
        for future in as_completed(list(futures)):
            task = futures.pop(future)
            try:
                row = future.result()
            except Exception as e:  # the worker's failure, not the run's: still a row
                row = _lost_row(task, _describe_failure(e))
            writer.write(row)
            progress.add(row)
            summary["runs"] += 1
            summary["failed"] += row["status"] != "ok"
            summary["runSeconds"] += row.get("wall") or 0.0
    except KeyboardInterrupt:
        raise SweepStopped() from None
    finally:
        for future in futures:
            future.cancel()
        writer.close()
        progress.finish()
        summary["seconds"] = time.monotonic() - start
    return summary
