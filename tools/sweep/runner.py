"""One run of a sweep, on whichever machine the scheduler gives it to.

run_point is sent to the workers by value (they need not have this folder), so it imports what
it uses itself and uses nothing else of this package.
"""


def run_point(task, binary, content, timeout, metrics):
    """Plays one point (see _play) and stamps its row with when the task began and ended on the
    worker's clock (seconds since the epoch), for measuring what the scheduling costs."""
    import time

    started = time.time()
    row = _play(task, binary, content, timeout, metrics)
    row["started"] = started
    row["ended"] = time.time()
    return row


def _play(task, binary, content, timeout, metrics):
    """Plays one point with a sculpture-balance process and returns its row.

    A run that fails (a crash, a refusal, a hang past `timeout`) gives a row with its error;
    this never raises for the run's own failure. SCULPTURE_BALANCE and SCULPTURE_CONTENT in
    the worker's environment point a machine at its own binary and content when they stand
    elsewhere there.
    """
    import hashlib
    import json
    import os
    import signal
    import socket
    import subprocess
    import time

    binary = os.environ.get("SCULPTURE_BALANCE", binary)
    content = os.environ.get("SCULPTURE_CONTENT", content)
    row = {key: task[key] for key in ("id", "variant", "strategy", "seed", "time")}
    row["host"] = socket.gethostname()
    try:
        from distributed import get_worker

        row["worker"] = get_worker().address
    except (ImportError, ValueError):
        pass  # called outside a worker
    command = [binary, "--json", "-", "--content", content, *task["args"]]
    start = time.monotonic()
    try:
        # In a session of its own, so that a Ctrl-C meant for the sweep does not end the run
        # as a crash; a stopped sweep leaves the runs under way to finish.
        done = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=timeout, check=False, start_new_session=True)
    except subprocess.TimeoutExpired:
        row.update(status="timeout", error=f"no result after {timeout:g} s: stopped")
        row["wall"] = time.monotonic() - start
        return row
    except OSError as e:
        row.update(status="error", error=f"cannot start {binary}: {e.strerror}")
        row["wall"] = time.monotonic() - start
        return row
    row["wall"] = time.monotonic() - start

    said = done.stderr.decode("utf-8", "replace").strip().splitlines()
    last_words = said[-1] if said else ""
    if done.returncode < 0:
        try:
            name = signal.Signals(-done.returncode).name
        except ValueError:
            name = f"signal {-done.returncode}"
        row.update(status="error", error=f"crashed ({name})" + (f": {last_words}" if last_words else ""))
        return row
    if done.returncode != 0:
        row.update(status="error", error=last_words or f"exit status {done.returncode}")
        return row
    try:
        doc = json.loads(done.stdout)
    except ValueError:
        row.update(status="error", error="the run's document is not JSON")
        return row

    row["status"] = "ok"
    row["digest"] = hashlib.sha256(done.stdout).hexdigest()
    row["goalsApply"] = bool(doc["goals"]["apply"])
    row["goals"] = {g["id"]: {"what": g["what"], "figure": g["figure"], "unit": g.get("unit", ""), "met": g["met"],
                              "reached": g["reached"]}
                    for g in doc["goals"]["list"]}
    row["maps"] = {str(m["map"]): m["took"] for m in doc["maps"]}
    values = {}
    for name, steps in metrics:
        node = doc
        for step in steps:
            if isinstance(step, int):
                node = node[step] if isinstance(node, list) and step < len(node) else None
            else:
                node = node.get(step) if isinstance(node, dict) else None
            if node is None:
                break
        values[name] = node if isinstance(node, (int, float)) and not isinstance(node, bool) else None
    row["metrics"] = values
    return row
