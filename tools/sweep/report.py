"""The sweep's report: one HTML page with its figures drawn inline as SVG, readable offline.

For each bot: the pacing goals' pass rate of every variant (the figure to pick a variant by),
the spread over seeds (10th percentile, median, 90th percentile) of the time each map took and
of each goal's figure, and a table of the variants side by side with the shipped content. A
goal a variant meets in fewer runs than the sweep's goalPassRate is marked as broken.
"""

import datetime
import html
import math

from .durations import clock
from .plan import SHIPPED

# How the goals are shown in the figure's columns.
GOAL_SHORT = {
    "firstPart": "first part",
    "firstIncome": "first income",
    "firstMerge": "first merge",
    "map2": "map 2",
    "longestWait": "longest wait",
    "firstInterstitial": "first ad",
    "interstitialGap": "ad gap",
    "interstitialsPerHour": "ads / hour",
    "casualMap2": "map 2 day",
    "casualLastMap": "last map day",
}


def percentile(values, share):
    """The share-th quantile, between the two nearest ranks."""
    if not values:
        return None
    ordered = sorted(values)
    at = share * (len(ordered) - 1)
    low = math.floor(at)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (at - low)


def spread(values):
    values = [v for v in values if v is not None]
    if not values:
        return None
    return (percentile(values, 0.1), percentile(values, 0.5), percentile(values, 0.9), len(values))


def short_goal(goal_id):
    if goal_id in GOAL_SHORT:
        return GOAL_SHORT[goal_id]
    if goal_id.startswith("map"):
        return f"map {goal_id[3:]} pace"
    return goal_id


def fmt(value, unit):
    if value is None:
        return "–"
    if unit == "s":
        return f"{value:.1f} s" if abs(value) < 60 else clock(value)
    if unit == "x":
        return f"{value:.2f}x"
    if unit == "day":
        # Days counted from 1, with the time of day: 1.625 is day 1 at 15:00.
        minutes = int(round(value * 24 * 60))
        return f"day {minutes // 1440} {minutes // 60 % 24:02d}:{minutes % 60:02d}"
    if abs(value) >= 1e3:
        for scale, suffix in ((1e12, "T"), (1e9, "B"), (1e6, "M"), (1e3, "K")):
            if abs(value) >= scale:
                scaled = value / scale
                return f"{scaled:,.0f}{suffix}" if abs(scaled) >= 1000 else f"{scaled:.3g}{suffix}"
    return f"{value:.3g}" if isinstance(value, float) else str(value)


def latest_rows(rows, plan):
    """The last row of each point of the plan (a resumed sweep may have re-run a failure)."""
    wanted = {p.id() for p in plan.points()}
    by_id = {}
    for row in rows:
        if row.get("id") in wanted:
            by_id[row["id"]] = row
    return list(by_id.values())


class Group:
    """The rows of one variant and one bot."""

    def __init__(self, rows):
        self.rows = rows
        self.ok = [r for r in rows if r.get("status") == "ok"]
        self.failed = [r for r in rows if r.get("status") != "ok"]

    def goal_ids(self):
        ids = []
        for r in self.ok:
            for g in r.get("goals", {}):
                if g not in ids:
                    ids.append(g)
        return ids

    def goal_text(self, goal_id):
        for r in self.ok:
            if goal_id in r.get("goals", {}):
                return r["goals"][goal_id]["what"]
        return goal_id

    def pass_rate(self, goal_id):
        """(share met, runs that could tell), over the runs held to the goals."""
        told = [r["goals"][goal_id] for r in self.ok
                if r.get("goalsApply") and goal_id in r.get("goals", {}) and r["goals"][goal_id]["reached"]]
        if not told:
            return None, 0
        return sum(g["met"] for g in told) / len(told), len(told)

    def all_goals_rate(self):
        held = [r for r in self.ok if r.get("goalsApply")]
        if not held:
            return None
        return sum(all(g["met"] or not g["reached"] for g in r["goals"].values()) for r in held) / len(held)

    def goal_unit(self, goal_id):
        """The unit a run gives the goal's figure in (older rows give none: guessed by its name)."""
        for r in self.ok:
            unit = r.get("goals", {}).get(goal_id, {}).get("unit")
            if unit is not None:
                return unit
        return _goal_unit(goal_id)

    def goal_figures(self, goal_id):
        return [r["goals"][goal_id]["figure"] for r in self.ok if goal_id in r.get("goals", {})]

    def map_times(self, map_number):
        return [r.get("maps", {}).get(map_number) for r in self.ok]

    def metric(self, name):
        return [r.get("metrics", {}).get(name) for r in self.ok]


def _goal_unit(goal_id):
    if goal_id.startswith("casual"):
        return "day"
    return "x" if goal_id.startswith("map") and goal_id != "map2" else ("" if goal_id == "interstitialsPerHour" else "s")


def _colour(share):
    """Red through amber to green."""
    if share is None:
        return "#e8e8e8"
    hue = 120 * share
    return f"hsl({hue:.0f},62%,{70 - 12 * share:.0f}%)"


def goal_figure(variants, groups, goal_ids, pass_rate):
    """The pass rate of every goal for every variant, and of all of them together."""
    name_w, cell_w, cell_h, head_h = 230, 74, 26, 64
    columns = goal_ids + ["every goal"]
    # Wide enough for the key beneath, however few the columns.
    width = max(name_w + cell_w * len(columns) + 60, 560)
    height = head_h + cell_h * len(variants) + 24
    rates = {v.name: groups[v.name].all_goals_rate() for v in variants}
    scored = [rates[v.name] for v in variants if rates[v.name] is not None]
    best = [v.name for v in variants if scored and rates[v.name] == max(scored)]
    if len(best) == len(variants) > 1:
        best_marked = []  # a tie of all says nothing
    else:
        best_marked = best
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}" font-family="sans-serif" font-size="12">']
    for i, c in enumerate(columns):
        x = name_w + cell_w * i + cell_w / 2
        label = short_goal(c) if c != "every goal" else c
        out.append(f'<text x="{x:.0f}" y="{head_h - 8}" text-anchor="start" '
                   f'transform="rotate(-35 {x:.0f} {head_h - 8})">{html.escape(label)}</text>')
    for row, v in enumerate(variants):
        y = head_h + cell_h * row
        g = groups[v.name]
        weight = ' font-weight="bold"' if v.name in best_marked else ""
        mark = " ★" if v.name in best_marked else ""
        out.append(f'<text x="{name_w - 8}" y="{y + cell_h * 0.65:.0f}" text-anchor="end"{weight}>'
                   f'{html.escape(v.name + mark)}</text>')
        for i, c in enumerate(columns):
            share, told = (rates[v.name], len([r for r in g.ok if r.get("goalsApply")])) if c == "every goal" \
                else g.pass_rate(c)
            x = name_w + cell_w * i
            broken = share is not None and share < pass_rate and c != "every goal"
            stroke = ' stroke="#b00020" stroke-width="2"' if broken else ' stroke="#fff"'
            out.append(f'<rect x="{x + 1}" y="{y + 1}" width="{cell_w - 2}" height="{cell_h - 2}" '
                       f'fill="{_colour(share)}"{stroke}><title>{html.escape(g.goal_text(c) if c != "every goal" else c)}: '
                       f'{"no run told" if share is None else f"{share:.0%} of {told} runs"}</title></rect>')
            text = "–" if share is None else f"{share:.0%}"
            out.append(f'<text x="{x + cell_w / 2:.0f}" y="{y + cell_h * 0.65:.0f}" text-anchor="middle">{text}</text>')
    out.append(f'<text x="4" y="{height - 6}" fill="#555">Share of runs meeting each goal; outlined: below '
               f'{pass_rate:.0%}; ★ the most runs meeting every goal.</text>')
    out.append("</svg>")
    return "".join(out), best


def spread_figure(title, variants, spreads, unit):
    """One bar a variant from the 10th to the 90th percentile, with the median marked."""
    present = [s for s in spreads.values() if s]
    if not present:
        return ""
    name_w, plot_w, bar_h, top = 230, 420, 20, 30
    width, height = name_w + plot_w + 80, top + bar_h * len(variants) + 30
    high = max(s[2] for s in present)
    low = min(0.0, min(s[0] for s in present))
    span = (high - low) or 1.0

    def x(v):
        return name_w + plot_w * (v - low) / span

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}" font-family="sans-serif" font-size="12">',
           f'<text x="4" y="16" font-weight="bold">{html.escape(title)}</text>']
    for tick in range(5):
        value = low + span * tick / 4
        tx = x(value)
        out.append(f'<line x1="{tx:.1f}" y1="{top - 4}" x2="{tx:.1f}" y2="{height - 24}" stroke="#ddd"/>')
        out.append(f'<text x="{tx:.1f}" y="{height - 10}" text-anchor="middle" fill="#555">'
                   f'{html.escape(fmt(value, unit))}</text>')
    for row, v in enumerate(variants):
        y = top + bar_h * row
        out.append(f'<text x="{name_w - 8}" y="{y + bar_h * 0.7:.0f}" text-anchor="end">{html.escape(v.name)}</text>')
        s = spreads.get(v.name)
        if not s:
            out.append(f'<text x="{name_w + 4}" y="{y + bar_h * 0.7:.0f}" fill="#888">not reached</text>')
            continue
        p10, p50, p90, n = s
        colour = "#7a9cc6" if v.name != SHIPPED else "#999"
        out.append(f'<rect x="{x(p10):.1f}" y="{y + 4}" width="{max(x(p90) - x(p10), 1.5):.1f}" height="{bar_h - 8}" '
                   f'fill="{colour}"><title>{html.escape(v.name)}: p10 {fmt(p10, unit)}, median {fmt(p50, unit)}, '
                   f'p90 {fmt(p90, unit)} ({n} runs)</title></rect>')
        out.append(f'<line x1="{x(p50):.1f}" y1="{y + 1}" x2="{x(p50):.1f}" y2="{y + bar_h - 1}" stroke="#1b2a41" stroke-width="2"/>')
        out.append(f'<text x="{x(p90) + 6:.1f}" y="{y + bar_h * 0.7:.0f}" fill="#333">{html.escape(fmt(p50, unit))}</text>')
    out.append("</svg>")
    return "".join(out)


def _cell(s, unit, base):
    if not s:
        return '<td class="na">–</td>'
    p10, p50, p90, n = s
    delta = ""
    if base and base[1] and p50 is not None and base is not s:
        change = (p50 - base[1]) / abs(base[1]) if base[1] else 0.0
        delta = f' <span class="delta">{change:+.0%}</span>'
    return (f'<td><b>{html.escape(fmt(p50, unit))}</b>{delta}<br><span class="range">'
            f'{html.escape(fmt(p10, unit))} – {html.escape(fmt(p90, unit))}</span>'
            f'{f" <span class=range>({n})</span>" if n else ""}</td>')


def _bot_title(strategy):
    if strategy.play_seconds is None:
        return f"{strategy.label} bot"
    return f"{strategy.label} bot, {clock(strategy.play_seconds)} of play"


def _bot(plan, rows, strategy):
    """One bot's rows by variant, the goals they were judged on, and whether the bot is held to them."""
    groups = {v.name: Group([r for r in rows if r["variant"] == v.name and r["strategy"] == strategy.label])
              for v in plan.variants}
    goal_ids = []
    for g in groups.values():
        for goal in g.goal_ids():
            if goal not in goal_ids:
                goal_ids.append(goal)
    held = any(r.get("goalsApply") for g in groups.values() for r in g.ok)
    return groups, goal_ids, held


def pacing_figure(plan, rows):
    """The pacing-goals figures of every bot held to the goals, one under the other with a
    title each, as an SVG document of its own (for a page that shows the figure alone); None
    when no bot is held to them."""
    rows = latest_rows(rows, plan)
    panels = []
    for strategy in plan.strategies:
        groups, goal_ids, held = _bot(plan, rows, strategy)
        if held and goal_ids:
            svg, _ = goal_figure(plan.variants, groups, goal_ids, plan.pass_rate)
            runs = len(groups[plan.variants[0].name].rows)
            panels.append((f"Pacing goals met: {_bot_title(strategy)}, {runs} seeds a variant", svg))
    if not panels:
        return None
    size = [(int(svg.split('width="', 1)[1].split('"', 1)[0]), int(svg.split('height="', 1)[1].split('"', 1)[0]))
            for _, svg in panels]
    width = max(w for w, _ in size)
    height = sum(h + 30 for _, h in size)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}" font-family="sans-serif"><rect width="100%" height="100%" fill="#fff"/>']
    y = 0
    for (title, svg), (_, h) in zip(panels, size):
        out.append(f'<text x="4" y="{y + 20}" font-size="14" font-weight="bold">{html.escape(title)}</text>')
        out.append(svg.replace("<svg ", f'<svg y="{y + 28}" ', 1))
        y += h + 30
    out.append("</svg>\n")
    return "".join(out)


def build(plan, rows, title):
    rows = latest_rows(rows, plan)
    variants = plan.variants
    parts = [f"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>{html.escape(title)}</title>
<style>
body {{ font-family: sans-serif; margin: 24px; color: #1b2a41; max-width: 1200px; }}
table {{ border-collapse: collapse; margin: 8px 0 20px; font-size: 13px; }}
th, td {{ border: 1px solid #ccd; padding: 4px 8px; vertical-align: top; text-align: right; white-space: nowrap; }}
th {{ background: #eef1f6; }} td.name, th.name {{ text-align: left; }}
.range {{ color: #667; font-size: 11px; }} .delta {{ color: #445; font-size: 11px; }}
.broken {{ background: #fbe3e6; }} .na {{ color: #999; }} .mark {{ color: #b00020; font-weight: bold; }}
figure {{ margin: 8px 0 16px; }} code {{ font-size: 12px; }}
</style></head><body>
<h1>{html.escape(title)}</h1>
<p>{len(rows)} of {len(plan.points())} runs: {len(variants)} variants × {len(plan.strategies)} bots × {len(plan.seeds)} seeds.
Spreads are over seeds: the 10th percentile, the median (bold) and the 90th percentile; the change beside a
median is against the shipped content; (n) is how many runs got that far. A goal a variant meets in fewer than
{plan.pass_rate:.0%} of its runs is broken (marked in red). Made {datetime.datetime.now():%Y-%m-%d %H:%M}.</p>
"""]
    parts.append("<h2>Variants</h2><table><tr><th class=name>variant</th><th class=name>content changed</th></tr>")
    for v in variants:
        changes = "<br>".join(f"<code>{html.escape(t)}</code> = {html.escape(d)}" for t, d in v.described) or "as shipped"
        parts.append(f"<tr><td class=name>{html.escape(v.name)}</td><td class=name>{changes}</td></tr>")
    parts.append("</table>")

    for strategy in plan.strategies:
        groups, goal_ids, held = _bot(plan, rows, strategy)
        base = groups.get(SHIPPED)
        parts.append(f"<h2>{html.escape(_bot_title(strategy))}</h2>")
        if held and goal_ids:
            svg, best = goal_figure(variants, groups, goal_ids, plan.pass_rate)
            parts.append(f"<h3>Pacing goals met</h3><figure>{svg}</figure>")
            if best:
                names = ", ".join(f"<b>{html.escape(b)}</b>" for b in best)
                share = groups[best[0]].all_goals_rate()
                if len(best) == len(variants) and len(variants) > 1:
                    parts.append(f"<p>Every variant has as many runs meeting every goal ({share:.0%}).</p>")
                else:
                    parts.append(f"<p>Most runs meeting every goal ({share:.0%}): {names}"
                                 f"{' (a tie)' if len(best) > 1 else ''}.</p>")
            parts.append("<table><tr><th class=name>variant</th>" +
                         "".join(f"<th title='{html.escape(groups[variants[0].name].goal_text(g))}'>"
                                 f"{html.escape(short_goal(g))}</th>" for g in goal_ids) + "<th class=name>breaks</th></tr>")
            for v in variants:
                g = groups[v.name]
                cells, broken = [], []
                for goal in goal_ids:
                    share, told = g.pass_rate(goal)
                    bad = share is not None and share < plan.pass_rate
                    if bad:
                        broken.append(short_goal(goal))
                    cells.append(f"<td class='{'broken' if bad else ''}'>"
                                 f"{'–' if share is None else f'{share:.0%}'}<br><span class=range>{told} runs</span></td>")
                parts.append(f"<tr><td class=name>{html.escape(v.name)}</td>{''.join(cells)}"
                             f"<td class='name mark'>{html.escape(', '.join(broken))}</td></tr>")
            parts.append("</table>")
        elif goal_ids:
            parts.append("<p>This bot is not held to the pacing goals; their figures are below all the same.</p>")

        maps = sorted({m for g in groups.values() for r in g.ok for m in r.get("maps", {})}, key=int)
        if maps:
            parts.append("<h3>Time on each map, until the next one is bought</h3>")
            for m in maps:
                spreads = {v.name: spread(groups[v.name].map_times(m)) for v in variants}
                parts.append(f"<figure>{spread_figure(f'map {int(m) - 1} → map {m}', variants, spreads, 's')}</figure>")
        tables = [
            ("Variants side by side: maps and totals",
             [(f"map {int(m) - 1} → {m}", "s", lambda g, m=m: g.map_times(m)) for m in maps] +
             [(name, "", lambda g, name=name: g.metric(name)) for name, _ in plan.metrics]),
            ("Variants side by side: the pacing goals' figures",
             [(short_goal(goal), next((g.goal_unit(goal) for g in groups.values() if g.ok), _goal_unit(goal)),
               lambda g, goal=goal: g.goal_figures(goal)) for goal in goal_ids]),
        ]
        for heading, columns in tables:
            if not columns:
                continue
            parts.append(f"<h3>{html.escape(heading)}</h3><table><tr><th class=name>variant</th>" +
                         "".join(f"<th>{html.escape(c[0])}</th>" for c in columns) + "<th>runs</th></tr>")
            base_spreads = {c[0]: spread(c[2](base)) for c in columns} if base else {}
            for v in variants:
                g = groups[v.name]
                cells = [_cell(spread(values(g)), unit, base_spreads.get(name) if v.name != SHIPPED else None)
                         for name, unit, values in columns]
                failed = f"<br><span class=mark>{len(g.failed)} failed</span>" if g.failed else ""
                parts.append(f"<tr><td class=name>{html.escape(v.name)}</td>{''.join(cells)}"
                             f"<td>{len(g.ok)}{failed}</td></tr>")
            parts.append("</table>")
        failures = [r for g in groups.values() for r in g.failed]
        if failures:
            parts.append("<h3>Failed runs</h3><table><tr><th class=name>variant</th><th>seed</th><th class=name>error</th></tr>")
            for r in failures[:50]:
                parts.append(f"<tr><td class=name>{html.escape(r['variant'])}</td><td>{r['seed']}</td>"
                             f"<td class=name>{html.escape(str(r.get('error')))}</td></tr>")
            if len(failures) > 50:
                parts.append(f"<tr><td colspan=3 class=name>… and {len(failures) - 50} more</td></tr>")
            parts.append("</table>")
    parts.append("</body></html>\n")
    return "".join(parts)
