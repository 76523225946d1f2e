"""The sweep file and the runs it asks for.

A sweep file is one JSON object:

    {
      "time": "15m",                                  play time of every run (as --time takes it)
      "seeds": 50,                                    seeds 1..50; or a list [3, 7, 9]; or {"from": 1, "count": 50}
      "strategies": ["active", "idle",                the bots; a name, or an object with the
                     {"name": "casual", "args": ["--days", "3"], "label": "casual 3d"}],
                                                      options passed to the bot and its own label/time
                                                      ("time": null: the bot's own, no --time)
      "shipped": true,                                a variant with the content as it is (default true)
      "variants": [                                   named sets of content overrides
        {"name": "cheaper parts", "set": {"Configs/RingsSculptureData.json.UpgradeCostPart": {"ratio": 1.2}}}
      ],
      "axes": [                                       a grid: every combination of the axes' values
        {"name": "merge count",                       is a variant of its own
         "set": ["Sculptures/Rings_0.json._partsCountToMerge", "Sculptures/Medusa_0.json._partsCountToMerge"],
         "values": [2, 4]}
      ],
      "metrics": ["totals.earned", "final.incomePerSecond"],   more figures of each run's document
      "timeout": 120,                                 seconds a run may take (default from the play time)
      "goalPassRate": 0.9                             a variant breaks a goal met in fewer runs than this
    }

A field is named as `sculpture-balance --set` names it: FILE.json.FIELD, with .name for a member
and [N] for an element. A value is the JSON to put there, or, for a number or an array of
numbers, a rule worked out against the content folder:
    {"ratio": R}            a table whose every entry is R times the one before, from its own first
                            entry (or "first": F), as long as it is now
    {"power": P}            a table's growth from its first entry raised to the power P: every
                            entry becomes first × (entry / first)^P, so that its shape holds (a
                            table of squares stays a power of n, a geometric one stays geometric)
                            and P above 1 makes it steeper, below 1 flatter
    {"scale": S}            the number, or every entry, times S
Whole-number fields stay whole numbers; a table made by a rule keeps 3 significant figures, as the
shipped tables do.
"""

import hashlib
import itertools
import json
import math
import os
import re

from .durations import parse_duration

TOP_KEYS = {"time", "seeds", "strategies", "shipped", "variants", "axes", "metrics", "timeout", "goalPassRate"}
FIELD_RE = re.compile(r"^(?P<file>[^=]*?\.json)\.(?P<field>[^=]+)$")
PATH_STEP_RE = re.compile(r"\.?([^.\[\]]+)|\[(\d+)\]")

SHIPPED = "shipped"


class PlanError(Exception):
    """A sweep file that cannot be run: the message says where and why."""


def split_path(path):
    """"_levelsCamProperties[0].defaultDistance" -> ["_levelsCamProperties", 0, "defaultDistance"]."""
    steps, at = [], 0
    while at < len(path):
        m = PATH_STEP_RE.match(path, at)
        # A name starts the path; after it, every name follows a dot.
        if not m or m.end() == at or (at == 0 and m.group(1) is None) or \
                (m.group(1) is not None and m.group(0).startswith(".") == (at == 0)):
            return None
        steps.append(m.group(1) if m.group(1) is not None else int(m.group(2)))
        at = m.end()
    return steps or None


def dig(document, path):
    """The value at a path of split_path's form, or None when the document has nothing there."""
    node = document
    for step in path:
        if isinstance(step, int):
            if not isinstance(node, list) or step >= len(node):
                return None
        elif not isinstance(node, dict) or step not in node:
            return None
        node = node[step]
    return node


def _significant(value, digits=3, whole=False):
    """`value` to `digits` significant figures, halves away from zero; a whole number if `whole`."""
    if value == 0:
        return 0
    places = digits - 1 - int(math.floor(math.log10(abs(value))))
    if whole:
        places = min(places, 0)
    step = 10.0 ** -places
    rounded = math.copysign(math.floor(abs(value) / step + 0.5) * step, value)
    return int(rounded) if whole else round(rounded, max(places, 0))


class Content:
    """The content folder's files, read once each, to work the rules out against."""

    def __init__(self, folder):
        self.folder = folder
        self._files = {}

    def value(self, target):
        m = FIELD_RE.match(target)
        if not m:
            raise PlanError(f'"{target}" is not FILE.json.FIELD, such as Sculptures/Rings_0.json._partsCountToMerge')
        file, field = m.group("file"), m.group("field")
        parts = file.split("/")
        if file.startswith("/") or any(p in ("", ".", "..") for p in parts):
            raise PlanError(f'"{target}": the file must be a path inside the content folder')
        steps = split_path(field)
        if steps is None:
            raise PlanError(f'"{target}": "{field}" is not a field (.name for a member, [N] for an element)')
        if file not in self._files:
            path = os.path.join(self.folder, file)
            try:
                with open(path, encoding="utf-8") as f:
                    self._files[file] = json.load(f)
            except FileNotFoundError:
                raise PlanError(f'"{target}": the content has no file {file}') from None
            except (OSError, ValueError) as e:
                raise PlanError(f'"{target}": cannot read {path}: {e}') from None
        found = dig(self._files[file], steps)
        if found is None:
            raise PlanError(f'"{target}": {file} has no field "{field}"')
        return found


def _whole(values):
    return all(isinstance(v, int) and not isinstance(v, bool) for v in values)


def resolve_value(target, value, content):
    """The JSON value that `value` (a literal or a rule) puts at `target`."""
    current = content.value(target)
    if not isinstance(value, dict) or isinstance(current, dict):
        return value
    if "ratio" in value and set(value) <= {"ratio", "first"}:
        ratio = value["ratio"]
        if not isinstance(current, list) or not current or not all(isinstance(v, (int, float)) for v in current):
            raise PlanError(f'"{target}": a ratio makes a table, and the field holds {json.dumps(current)[:60]}')
        first = value.get("first", current[0])
        if not _number(ratio) or ratio <= 0 or not _number(first):
            raise PlanError(f'"{target}": {json.dumps(value)}: the ratio and first entry must be numbers above 0')
        whole = _whole(current)
        return [_significant(first * ratio ** i, whole=whole) for i in range(len(current))]
    if set(value) == {"power"}:
        power = value["power"]
        if not isinstance(current, list) or len(current) < 2 or not all(_number(v) and v > 0 for v in current):
            raise PlanError(f'"{target}": a power reshapes a table of numbers above 0, and the field holds '
                            f'{json.dumps(current)[:60]}')
        if not _number(power) or power <= 0:
            raise PlanError(f'"{target}": {json.dumps(value)}: the power must be a number above 0')
        first, whole = current[0], _whole(current)
        return [first if i == 0 else _significant(first * (v / first) ** power, whole=whole)
                for i, v in enumerate(current)]
    if set(value) == {"scale"}:
        scale = value["scale"]
        if not _number(scale):
            raise PlanError(f'"{target}": {json.dumps(value)}: the scale must be a number')
        if _number(current):
            return int(round(current * scale)) if _whole([current]) else current * scale
        if isinstance(current, list) and current and all(_number(v) for v in current):
            return [int(round(v * scale)) for v in current] if _whole(current) else [v * scale for v in current]
        raise PlanError(f'"{target}": a scale multiplies numbers, and the field holds {json.dumps(current)[:60]}')
    raise PlanError(f'"{target}": {json.dumps(value)} is neither a value for the field nor a rule '
                    '({"ratio": R}, {"ratio": R, "first": F}, {"power": P} or {"scale": S})')


def _number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)


def describe(value):
    """A short text of a value or a rule, for the report."""
    if isinstance(value, dict) and set(value) <= {"ratio", "first", "scale", "power"}:
        return ", ".join(f"{k} {v}" for k, v in value.items())
    text = json.dumps(value, separators=(",", ":"))
    return text if len(text) <= 40 else text[:37] + "..."


class Variant:
    def __init__(self, name, sets, described):
        self.name = name
        self.sets = sets                # ["FILE.json.FIELD=VALUE", ...] as --set takes them
        self.described = described      # [(target, short text)] for the report


class Strategy:
    def __init__(self, label, name, args, play_seconds):
        self.label = label
        self.name = name
        self.args = args
        self.play_seconds = play_seconds


class Point:
    """One run: a variant, a bot and a seed."""

    def __init__(self, variant, strategy, seed):
        self.variant = variant
        self.strategy = strategy
        self.seed = seed

    def args(self):
        """sculpture-balance's options for this run, but for --json and --content."""
        args = ["--strategy", self.strategy.name, *self.strategy.args]
        if self.strategy.play_seconds is not None:
            args += ["--time", f"{self.strategy.play_seconds:.10g}s"]
        args += ["--seed", str(self.seed)]
        for s in self.variant.sets:
            args += ["--set", s]
        return args

    def id(self):
        """Names the run by its variant, its bot and what it does, so that a rows file is resumed
        only by the same runs (two variants that happen to change the same are two runs)."""
        key = [self.variant.name, self.strategy.label, self.args()]
        return hashlib.sha1(json.dumps(key).encode()).hexdigest()[:16]

    def task(self):
        return {"id": self.id(), "variant": self.variant.name, "strategy": self.strategy.label,
                "seed": self.seed, "time": self.strategy.play_seconds, "args": self.args()}


class Plan:
    def __init__(self, variants, strategies, seeds, metrics, timeout, pass_rate):
        self.variants = variants
        self.strategies = strategies
        self.seeds = seeds
        self.metrics = metrics          # [(name, path steps)]
        self.timeout = timeout
        self.pass_rate = pass_rate

    def points(self):
        return [Point(v, s, seed) for v in self.variants for s in self.strategies for seed in self.seeds]


def _expect(cond, where, what):
    if not cond:
        raise PlanError(f"{where}: {what}")


def _seeds(value):
    if isinstance(value, int) and not isinstance(value, bool):
        _expect(1 <= value <= 100000, "seeds", "a count from 1 to 100000")
        return list(range(1, value + 1))
    if isinstance(value, list):
        _expect(value and all(isinstance(s, int) and not isinstance(s, bool) and s >= 0 for s in value),
                "seeds", "a list of whole numbers of 0 or more")
        _expect(len(set(value)) == len(value), "seeds", "a seed appears twice")
        return value
    if isinstance(value, dict):
        _expect(set(value) == {"from", "count"}, "seeds", 'an object takes "from" and "count"')
        start, count = value["from"], value["count"]
        _expect(all(isinstance(v, int) and not isinstance(v, bool) for v in (start, count))
                and start >= 0 and 1 <= count <= 100000, "seeds", "from 0 or more, count from 1 to 100000")
        return list(range(start, start + count))
    raise PlanError("seeds: a count, a list of seeds or {\"from\": N, \"count\": N}")


def _play_seconds(value, where):
    seconds = parse_duration(value)
    _expect(seconds is not None and 0 < seconds <= 24 * 3600, where,
            f"a play time above 0 and at most 24h, such as 90s, 15m or 2h; found {json.dumps(value)}")
    return seconds


def _strategies(value, play_seconds):
    _expect(isinstance(value, list) and value, "strategies", 'a list of bots, such as ["active", "idle"]')
    out = []
    for i, s in enumerate(value):
        where = f"strategies[{i}]"
        if isinstance(s, str):
            s = {"name": s}
        _expect(isinstance(s, dict), where, "a name or an object")
        unknown = set(s) - {"name", "args", "label", "time"}
        if unknown:
            raise PlanError(f"{where}: unknown key {sorted(unknown)[0]!r} (name, args, label, time)")
        name = s.get("name")
        _expect(isinstance(name, str) and re.fullmatch(r"[A-Za-z0-9_-]+", name or ""), where,
                "a name of letters, digits, - and _")
        args = s.get("args", [])
        _expect(isinstance(args, list) and all(isinstance(a, str) for a in args), where,
                "args: a list of texts, such as [\"--days\", \"3\"]")
        for a in args:
            _expect(a.split("=")[0] not in ("--json", "--content", "--set", "--data-dir", "--svg",
                                            "--strategy", "--seed", "--time"),
                    where, f"args: {a} is the sweep's to set")
        label = s.get("label", name if not args else f"{name} {' '.join(args)}")
        _expect(isinstance(label, str) and label, where, "label: a text")
        # "time": null leaves the play time to the bot (one that plays days of sessions).
        seconds = play_seconds if "time" not in s else None if s["time"] is None else \
            _play_seconds(s["time"], where + ".time")
        out.append(Strategy(label, name, args, seconds))
    labels = [s.label for s in out]
    _expect(len(set(labels)) == len(labels), "strategies", "two bots have the same label")
    return out


def _sets(value, where, content):
    """{target: value} -> ([--set texts], [(target, short text)])."""
    _expect(isinstance(value, dict) and value, where, 'an object of fields and values, {"FILE.json.FIELD": VALUE}')
    sets, described = [], []
    for target, v in value.items():
        try:
            resolved = resolve_value(target, v, content)
        except PlanError as e:
            raise PlanError(f"{where}: {e}") from None
        sets.append(f"{target}={json.dumps(resolved, separators=(',', ':'))}")
        described.append((target, describe(v)))
    return sets, described


def load(path, content_folder):
    try:
        with open(path, encoding="utf-8") as f:
            sweep_def = json.load(f)
    except OSError as e:
        raise PlanError(f"cannot read the sweep file {path}: {e.strerror}") from None
    except ValueError as e:
        raise PlanError(f"the sweep file {path} is not JSON: {e}") from None
    return build(sweep_def, content_folder)


def build(sweep_def, content_folder):
    _expect(isinstance(sweep_def, dict), "the sweep file", "a JSON object")
    unknown = set(sweep_def) - TOP_KEYS
    if unknown:
        raise PlanError(f"the sweep file: unknown key {sorted(unknown)[0]!r} (it takes {', '.join(sorted(TOP_KEYS))})")
    content = Content(content_folder)
    play_seconds = _play_seconds(sweep_def.get("time", "15m"), "time")
    strategies = _strategies(sweep_def.get("strategies", ["active"]), play_seconds)
    seeds = _seeds(sweep_def.get("seeds", 10))

    variants = []
    shipped = sweep_def.get("shipped", True)
    _expect(isinstance(shipped, bool), "shipped", "true or false")
    if shipped:
        variants.append(Variant(SHIPPED, [], []))
    listed = sweep_def.get("variants", [])
    _expect(isinstance(listed, list), "variants", "a list")
    for i, v in enumerate(listed):
        where = f"variants[{i}]"
        _expect(isinstance(v, dict) and set(v) == {"name", "set"}, where, 'an object with "name" and "set"')
        _expect(isinstance(v["name"], str) and v["name"].strip(), where, "name: a text")
        sets, described = _sets(v["set"], where, content)
        variants.append(Variant(v["name"], sets, described))

    axes = sweep_def.get("axes", [])
    _expect(isinstance(axes, list), "axes", "a list")
    grid = []
    for i, axis in enumerate(axes):
        where = f"axes[{i}]"
        _expect(isinstance(axis, dict) and set(axis) == {"name", "set", "values"}, where,
                'an object with "name", "set" (a field or a list of fields) and "values"')
        targets = axis["set"] if isinstance(axis["set"], list) else [axis["set"]]
        _expect(targets and all(isinstance(t, str) for t in targets), where, "set: a field or a list of fields")
        _expect(isinstance(axis["values"], list) and axis["values"], where, "values: a list")
        _expect(isinstance(axis["name"], str) and axis["name"].strip(), where, "name: a text")
        choices = []
        for value in axis["values"]:
            sets, described = _sets({t: value for t in targets}, where, content)
            choices.append((f"{axis['name']} {describe(value)}", sets, described))
        grid.append(choices)
    if grid:
        for combination in itertools.product(*grid):
            variants.append(Variant(", ".join(c[0] for c in combination),
                                    [s for c in combination for s in c[1]],
                                    [d for c in combination for d in c[2]]))
    _expect(variants, "the sweep file", "no variant to run (shipped is false and there are no variants or axes)")
    names = [v.name for v in variants]
    twice = sorted({n for n in names if names.count(n) > 1})
    if twice:
        raise PlanError(f'variants: two variants are named "{twice[0]}"')

    metrics = sweep_def.get("metrics", [])
    _expect(isinstance(metrics, list) and all(isinstance(m, str) for m in metrics), "metrics",
            'a list of paths into a run\'s document, such as "totals.earned"')
    parsed_metrics = []
    for m in metrics:
        steps = split_path(m)
        _expect(steps is not None and steps[0] in ("run", "totals", "final", "maps", "goals", "milestones"),
                "metrics", f'"{m}" is not a path into a run\'s document (totals.…, final.…, maps[N].…)')
        parsed_metrics.append((m, steps))

    timeout = sweep_def.get("timeout")
    if timeout is None:
        # Runs go at several hundred times real time; a run that takes 20 times longer than the
        # slowest we have seen has hung.
        timeout = 60 + max(24 * 3600 if s.play_seconds is None else s.play_seconds for s in strategies) / 20
    _expect(_number(timeout) and timeout > 0, "timeout", "seconds above 0")
    pass_rate = sweep_def.get("goalPassRate", 0.9)
    _expect(_number(pass_rate) and 0 < pass_rate <= 1, "goalPassRate", "a share above 0 and at most 1")
    return Plan(variants, strategies, seeds, parsed_metrics, float(timeout), float(pass_rate))
