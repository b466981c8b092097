#!/usr/bin/env bash
#SBATCH --job-name=cascade-merge
#SBATCH --output=cascade-merge-%j.out
# After the autoplay.sbatch array: merges its N slices in $CASCADE_OUT into the summary one run of all
# seeds gives, $CASCADE_OUT/summary.json (and the table, summary.txt). Submit it behind the array:
#   sbatch --dependency=afterany:<array job id> scripts/slurm/merge.sbatch
# afterany, not afterok: a slice whose games partly failed still counts (the summary names the failed
# seeds), and a missing or cut-short slice makes the merge fail with its name rather than leave this
# job waiting for ever.
# Settings, from the environment, as for autoplay.sbatch:
#   CASCADE_SHARDS  the array's size N (default: 8, the array's default)
#   CASCADE_OUT     the folder of the slices (default: autoplay-out under the folder the job starts in)
#   CASCADE_BIN     the cascade program (default: build/default/cascade under the submit folder, else
#                   `cascade` on PATH)
# `bash merge.sbatch --check` checks the settings without merging.
set -euo pipefail

fail() {
  echo "merge.sbatch: $*" >&2
  exit 1
}

check_only=0
if [ "$#" -gt 0 ]; then
  [ "$1" = "--check" ] && [ "$#" -eq 1 ] || fail "takes no arguments but --check; settings come from CASCADE_* variables"
  check_only=1
fi

shards="${CASCADE_SHARDS:-8}"
[[ "$shards" =~ ^[1-9][0-9]{0,8}$ ]] || fail "CASCADE_SHARDS must be a whole number from 1, not \"$shards\""
out="${CASCADE_OUT:-autoplay-out}"
[ -n "$out" ] || fail "CASCADE_OUT is empty"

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

[ "$check_only" -eq 1 ] && exit 0

[ -d "$out" ] || fail "no output folder \"$out\": did the autoplay.sbatch array run with this CASCADE_OUT?"
slices=()
missing=()
for ((i = 1; i <= shards; i++)); do
  slice="$out/slice-$i-of-$shards.json"
  slices+=("$slice")
  [ -f "$slice" ] || missing+=("$i")
done
if [ "${#missing[@]}" -gt 0 ]; then
  found="$(cd -- "$out" && find . -maxdepth 1 -name 'slice-*-of-*.json' -printf '%f\n' | sort -V | head -n 20 | tr '\n' ' ' || true)"
  fail "slices ${missing[*]} of $shards are missing in \"$out\" (their tasks failed; see their output)${found:+; there are $found}"
fi

set +e
"$bin" autoplay merge --json "${slices[@]}" >"$out/.summary.json.$$"
code=$?
set -e
if [ "$code" -ne 0 ] && [ "$code" -ne 2 ]; then
  rm -f -- "$out/.summary.json.$$"
  fail "cascade autoplay merge exited $code"
fi
mv -f -- "$out/.summary.json.$$" "$out/summary.json"
"$bin" autoplay merge "${slices[@]}" | tee "$out/summary.txt" || true
echo "merge.sbatch: wrote $out/summary.json and $out/summary.txt" >&2
exit "$code"
