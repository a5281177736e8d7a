#!/usr/bin/env bash
# Before and after in one run: builds the game and its benchmarks at a base revision beside this
# tree's build, then runs, alternating between the two so both see the same machine load:
#   - one frame of the busy and of the fresh board,
#   - a full save of the busy board and a raw SQLite upsert of the same entries,
#   - a headless hour of the busy board (seeded through the game's stores) as a whole process.
#
# usage: bench/compare.sh BASE-REVISION [BUILD-DIR]
#   BUILD-DIR   this tree's release build (default build/rel), with hangar and hangar_bench built
#   BASE_BUILD  where the base is built (default: a temporary folder); kept when given, so a
#               second comparison against the same base builds nothing
#   ROUNDS      rounds of each measurement (default 3); JOBS: build jobs (default 4)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
base_rev="${1:?usage: bench/compare.sh BASE-REVISION [BUILD-DIR]}"
after_build="$(cd "${2:-$root/build/rel}" && pwd)"
rounds="${ROUNDS:-3}"
jobs="${JOBS:-4}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
base_build="${BASE_BUILD:-$work/base-build}"

for tool in hangar hangar_bench; do
    [[ -x "$after_build/$tool" ]] || { echo "compare: $after_build/$tool is not built" >&2; exit 2; }
done

base_src="$base_build/src"
if [[ ! -x "$base_build/hangar_bench" ]]; then
    echo "== building $base_rev in $base_build"
    rm -rf "$base_src"
    mkdir -p "$base_src"
    git -C "$root" archive "$base_rev" | tar -x -C "$base_src"
    cmake -S "$base_src" -B "$base_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
    cmake --build "$base_build" -j "$jobs" --target hangar hangar_bench >/dev/null
fi

label() { [[ "$1" == "$base_build" ]] && echo "before" || echo "after "; }

# Median CPU and wall time (µs) of each benchmark, one line per benchmark.
bench_round() {
    "$1/hangar_bench" --benchmark_filter='BM_Frame_|BM_SaveToPrefab_BusyBoard|BM_RawSqlite_UpsertBusySaveEntries' \
        --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null |
        python3 -c '
import json, sys
who = sys.argv[1]
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        print("%s  %-36s %10.2f us cpu  %10.2f us wall" % (who, b["run_name"], b["cpu_time"], b["real_time"]))
' "$(label "$1")"
}

# One headless hour of a freshly seeded busy board: wall and CPU seconds of the whole process.
hour_round() {
    local data="$work/hour-$(label "$1" | tr -d ' ')"
    rm -rf "$data"
    "$1/hangar_bench" --seed-board busy "$data"
    /usr/bin/time -f "%e %U %S" -o "$work/time" \
        "$1/hangar" --headless --offline --seconds 3600 --data-dir "$data" --now 2026-03-01T10:00:00Z >/dev/null
    read -r wall user sys <"$work/time"
    printf "%s  headless hour, busy board          wall %6.2f s   cpu %6.2f s\n" "$(label "$1")" "$wall" \
        "$(echo "$user + $sys" | bc)"
}

echo "== base $base_rev ($(git -C "$root" rev-parse --short "$base_rev")) against $(git -C "$root" rev-parse --short HEAD)$(git -C "$root" diff --quiet HEAD || echo ' with changes')"
echo "== $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
    echo "-- round $round"
    bench_round "$base_build"
    bench_round "$after_build"
    hour_round "$base_build"
    hour_round "$after_build"
done
echo "== load average at the end $(cut -d' ' -f1-3 /proc/loadavg)"
