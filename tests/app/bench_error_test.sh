#!/usr/bin/env bash
# A benchmark program whose run holds a benchmark that stopped on an error ends with status 1;
# the same program asked only for the benchmark that measures ends with 0.
set -u
bench="$1"
"$bench" >/dev/null 2>&1
status=$?
if [ "$status" -ne 1 ]; then
  echo "FAIL: a run with a benchmark that stopped on an error ended with status $status, not 1"
  exit 1
fi
"$bench" --benchmark_filter=BM_Measures >/dev/null 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: a run whose benchmarks all measured ended with status $status, not 0"
  exit 1
fi
"$bench" --benchmark_format=json >/dev/null 2>&1
status=$?
if [ "$status" -ne 1 ]; then
  echo "FAIL: in JSON, a run with a benchmark that stopped on an error ended with status $status, not 1"
  exit 1
fi
echo "an error fails the run"
