#!/usr/bin/env bash
#SBATCH --job-name=cascade-autoplay
#SBATCH --array=1-8
#SBATCH --output=cascade-autoplay-%A_%a.out
# One task of a Slurm job array that plays slice I of N of `cascade autoplay` (I = the task's id, N =
# the array's size) and writes its partial results to $CASCADE_OUT/slice-I-of-N.json; merge.sbatch puts
# the slices back together. Submit it as an array numbered 1..N, e.g.
#   CASCADE_BIN=/shared/cascade/cascade CASCADE_LEVELS=1,2 sbatch --array=1-16 scripts/slurm/autoplay.sbatch
# Settings, from the environment the job is submitted with:
#   CASCADE_BIN     the cascade program (default: build/default/cascade under the submit folder, else
#                   `cascade` on PATH); its data folder is the `data` beside it unless CASCADE_DATA is set
#   CASCADE_DATA    the game data folder, when it is not next to the program
#   CASCADE_LEVELS  level numbers separated by commas or spaces, or "all" (default: all)
#   CASCADE_RUNS    games per level, at least the array's size (default: 100)
#   CASCADE_SEED    first seed, 0 to 2^64-1 (default: 1)
#   CASCADE_AGENT   best or random (default: best)
#   CASCADE_JOBS    worker processes per task (default: the task's CPUs, SLURM_CPUS_PER_TASK, else 1)
#   CASCADE_OUT     folder for the slices (default: autoplay-out under the folder the job starts in)
# `bash autoplay.sbatch --check` with CASCADE_SHARDS=N checks the settings without playing.
set -euo pipefail

fail() {
  echo "autoplay.sbatch: $*" >&2
  exit 1
}

positive() {
  [[ "$1" =~ ^[1-9][0-9]{0,8}$ ]]
}

check_only=0
if [ "$#" -gt 0 ]; then
  [ "$1" = "--check" ] && [ "$#" -eq 1 ] || fail "takes no arguments but --check; settings come from CASCADE_* variables"
  check_only=1
fi

if [ "$check_only" -eq 1 ]; then
  shards="${CASCADE_SHARDS:-8}"
  positive "$shards" || fail "CASCADE_SHARDS must be a whole number from 1, not \"$shards\""
  shard=1
else
  [ -n "${SLURM_ARRAY_TASK_ID:-}" ] && [ -n "${SLURM_ARRAY_TASK_COUNT:-}" ] ||
    fail "not a task of a job array: submit it with sbatch --array=1-N"
  shard="$SLURM_ARRAY_TASK_ID"
  shards="$SLURM_ARRAY_TASK_COUNT"
  # Slice I of N needs the ids 1..N exactly: 0-3 or 1-8:2 would play some slices twice and others never.
  [ "${SLURM_ARRAY_TASK_MIN:-}" = 1 ] && [ "${SLURM_ARRAY_TASK_MAX:-}" = "$shards" ] ||
    fail "the array must be numbered 1-N with every id (this one is ${SLURM_ARRAY_TASK_MIN:-?}-${SLURM_ARRAY_TASK_MAX:-?} with $shards tasks)"
fi

bin="${CASCADE_BIN:-}"
if [ -z "$bin" ]; then
  if [ -x "${SLURM_SUBMIT_DIR:-$PWD}/build/default/cascade" ]; then
    bin="${SLURM_SUBMIT_DIR:-$PWD}/build/default/cascade"
  else
    bin="$(command -v cascade || true)"
  fi
  [ -n "$bin" ] || fail "no cascade program: set CASCADE_BIN to its path"
fi
[ -f "$bin" ] && [ -x "$bin" ] || fail "CASCADE_BIN \"$bin\" is not an executable file"

global=()
if [ -n "${CASCADE_DATA:-}" ]; then
  [ -d "$CASCADE_DATA" ] || fail "CASCADE_DATA \"$CASCADE_DATA\" is not a folder"
  global=(--data "$CASCADE_DATA")
fi

levels_text="${CASCADE_LEVELS:-all}"
levels=()
if [ "$levels_text" = all ]; then
  levels=(--all)
else
  [[ "$levels_text" != *$'\n'* ]] || fail "CASCADE_LEVELS must be on one line"
  IFS=', ' read -r -a numbers <<<"$levels_text"
  for n in "${numbers[@]}"; do
    [ -z "$n" ] && continue
    positive "$n" || fail "CASCADE_LEVELS must be level numbers from 1 separated by commas or spaces, or \"all\"; \"$n\" is none"
    levels+=(--level "$n")
  done
  [ "${#levels[@]}" -gt 0 ] || fail "CASCADE_LEVELS names no level"
fi

runs="${CASCADE_RUNS:-100}"
positive "$runs" || fail "CASCADE_RUNS must be a whole number from 1, not \"$runs\""
[ "$runs" -ge "$shards" ] || fail "CASCADE_RUNS ($runs) must be at least the number of slices ($shards), or some would be empty"
seed="${CASCADE_SEED:-1}"
[[ "$seed" =~ ^[0-9]{1,20}$ ]] || fail "CASCADE_SEED must be a whole number from 0 to 18446744073709551615, not \"$seed\""
agent="${CASCADE_AGENT:-best}"
[ "$agent" = best ] || [ "$agent" = random ] || fail "CASCADE_AGENT must be best or random, not \"$agent\""
jobs="${CASCADE_JOBS:-${SLURM_CPUS_PER_TASK:-1}}"
positive "$jobs" || fail "CASCADE_JOBS must be a whole number from 1, not \"$jobs\""
out="${CASCADE_OUT:-autoplay-out}"
[ -n "$out" ] || fail "CASCADE_OUT is empty"

[ "$check_only" -eq 1 ] && exit 0

mkdir -p -- "$out" || fail "cannot make the output folder \"$out\""
slice="$out/slice-$shard-of-$shards.json"
partial="$out/.slice-$shard-of-$shards.json.${SLURM_JOB_ID:-$$}"
# A slice left from an earlier array must not stand in for this one if this task fails.
rm -f -- "$slice" "$partial"

echo "autoplay.sbatch: slice $shard/$shards of ${levels[*]} --runs $runs --seed $seed on $jobs workers, $(hostname)" >&2
set +e
"$bin" "${global[@]}" autoplay "${levels[@]}" --runs "$runs" --seed "$seed" --agent "$agent" --jobs "$jobs" \
  --shard "$shard/$shards" --json >"$partial"
code=$?
set -e
# 0: every game ended; 2: some failed, but each is in the slice with its seed, for the summary to name.
if [ "$code" -eq 0 ] || [ "$code" -eq 2 ]; then
  mv -f -- "$partial" "$slice"
  echo "autoplay.sbatch: wrote $slice" >&2
else
  rm -f -- "$partial"
  echo "autoplay.sbatch: cascade autoplay exited $code; slice $shard/$shards not written" >&2
fi
exit "$code"
