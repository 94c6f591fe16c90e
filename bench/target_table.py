#!/usr/bin/env python3
"""Prints every figure of a benchmark run next to its target from bench/targets.json.

Usage: target_table.py RESULTS.json [TARGETS.json]
RESULTS.json is Google Benchmark's --benchmark_out (JSON). Exits 1 when a figure misses its
target or a benchmark reported an error, 0 otherwise; targets whose benchmarks did not run
(a --benchmark_filter left them out) are counted as not run and do not fail.
"""

import json
import math
import os
import re
import sys

TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
SUFFIX = re.compile(r"/(repeats:\d+|iterations:\d+|real_time|manual_time|min_time:[\d.]+s?)")


def base_name(name):
    return SUFFIX.sub("", name)


class Results:
    """The runs of one output file by base name: the median when there were repetitions."""

    def __init__(self, benchmarks):
        self.runs = {}
        self.errors = {}
        for run in benchmarks:
            key = base_name(run.get("run_name", run["name"]))
            if run.get("error_occurred"):
                self.errors[key] = run.get("error_message", "error")
                continue
            if run.get("run_type") == "aggregate":
                if run.get("aggregate_name") == "median":
                    self.runs[key] = run
            elif key not in self.runs or self.runs[key].get("run_type") != "aggregate":
                # Without repetitions the last iteration run stands.
                self.runs[key] = run

    def figure(self, name, measure, unit):
        """The measure of `name` in `unit`, or None when it did not run."""
        run = self.runs.get(name)
        if run is None:
            return None
        if measure in ("real_time", "cpu_time"):
            seconds = run[measure] * TIME_UNITS[run.get("time_unit", "ns")]
            return seconds / TIME_UNITS[unit] if unit in TIME_UNITS else seconds
        return run.get(measure)


def evaluate(target, results):
    """(figure, status, note) of one target row."""
    measure, unit = target["measure"], target.get("unit", "")
    time_unit = unit if unit in TIME_UNITS else "s"
    if "ratio" in target or "over" in target:
        names = target.get("ratio") or target.get("over")
        values = [results.figure(n, measure, time_unit) for n in names]
        errors = [results.errors[n] for n in names if n in results.errors]
        if errors:
            return None, "ERROR", errors[0]
        if None in values:
            return None, "not run", ""
        if "ratio" in target:
            if values[1] == 0:
                return None, "ERROR", "division by zero"
            value = values[0] / values[1]
        else:
            value = values[0] - values[1]
        if "per_counter" in target:
            # e.g. a speed-up on N cores judged per core: the first run's counter gives N.
            count = results.figure(names[0], target["per_counter"], "")
            if not count:
                return None, "ERROR", f"no {target['per_counter']}"
            value /= count
        shown = [v / TIME_UNITS["us"] if measure in ("real_time", "cpu_time") else v for v in values]
        suffix = " us" if measure in ("real_time", "cpu_time") else ""
        note = " / ".join(f"{v:.4g}{suffix}" for v in shown) if "ratio" in target else ""
    else:
        name = target["benchmark"]
        if name in results.errors:
            return None, "ERROR", results.errors[name]
        value = results.figure(name, measure, unit)
        if value is None:
            return None, "not run", ""
        # What the run says it measured (e.g. which renderer showed the window).
        note = results.runs[name].get("label", "")
    if value is None or (isinstance(value, float) and math.isnan(value)):
        return None, "ERROR", f"no {measure}"
    if "at_least" in target:
        return value, ("pass" if value >= target["at_least"] else "MISS"), note
    if "at_most" not in target:
        return value, "report", note
    return value, ("pass" if value <= target["at_most"] else "MISS"), note


def number(value):
    if value is None:
        return "-"
    if abs(value) >= 100 or value == int(value):
        return f"{value:.0f}" if abs(value) >= 100 else f"{value:g}"
    return f"{value:.3g}"


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    here = os.path.dirname(os.path.abspath(__file__))
    targets_file = argv[2] if len(argv) > 2 else os.path.join(here, "targets.json")
    with open(argv[1], encoding="utf-8") as f:
        run = json.load(f)
    with open(targets_file, encoding="utf-8") as f:
        targets = json.load(f)["targets"]
    results = Results(run.get("benchmarks", []))

    rows = []
    failed = False
    not_run = 0
    for target in targets:
        value, status, note = evaluate(target, results)
        failed |= status in ("MISS", "ERROR")
        if status == "not run":
            not_run += 1
            continue
        unit = target.get("unit", "")
        if "at_least" in target:
            bound = f">= {number(target['at_least'])} {unit}".strip()
        elif "at_most" in target:
            bound = f"<= {number(target['at_most'])} {unit}".strip()
        else:
            bound = "-"
        rows.append((target["what"], f"{number(value)} {unit}".strip() if value is not None else "-",
                     bound, status, note))

    # Benchmarks without a target are shown too, as plain figures.
    named = set()
    for target in targets:
        named.update([target["benchmark"]] if "benchmark" in target else
                     target.get("ratio") or target.get("over"))
    for name in sorted(set(results.runs) | set(results.errors)):
        if name in named:
            continue
        if name in results.errors:
            failed = True
            rows.append((name, "-", "-", "ERROR", results.errors[name]))
            continue
        r = results.runs[name]
        rows.append((name, f"{number(r['cpu_time'])} {r.get('time_unit', 'ns')} cpu", "-", "info", ""))

    header = ("figure", "measured", "target", "result", "")
    widths = [max(len(str(row[i])) for row in rows + [header]) for i in range(4)]
    line = "  ".join("-" * w for w in widths)
    context = run.get("context", {})
    print(f"{context.get('host_name', '')}, {context.get('num_cpus', '?')} CPUs, "
          f"load {context.get('load_avg', '?')}, Google Benchmark library built as "
          f"{context.get('library_build_type', '?')}")
    print(line)
    print("  ".join(str(header[i]).ljust(widths[i]) for i in range(4)))
    print(line)
    for row in rows:
        text = "  ".join(str(row[i]).ljust(widths[i]) for i in range(4))
        print(f"{text}  {row[4]}".rstrip())
    print(line)
    if not_run:
        print(f"{not_run} target(s) not run (filtered out)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
