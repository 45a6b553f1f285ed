#!/usr/bin/env bash
# compare-replay.sh BEFORE_BIN AFTER_BIN [CORPUS]
#
# Replays every stream of the corpus through two builds of vosta-replay and
# exits 1 on any difference: with every row count (--rows 0 to 50), both
# languages (--lang 0 and 1), packets served in the replay's own folder and
# in a transfer directory (--dir), and with and without the log (--log).
# Compared for each run: the JSON, stderr, the exit status, the log file's
# bytes, and what the transfer directory and its parent folder hold afterwards
# (names, kinds, sizes, contents), or that the replay's own folder is gone.
#
# CORPUS: a folder of stream folders, each holding the burst files of one
# stream in name order (what tools/replay/make_corpus.py writes). Without it,
# the corpus is made from this tree into a temporary folder.
# JOBS (default 8): how many streams are compared side by side.
set -euo pipefail

usage="usage: tools/replay/compare-replay.sh BEFORE_BIN AFTER_BIN [CORPUS]"
if (($# < 2 || $# > 3)); then
  echo "$usage" >&2
  exit 2
fi
before=$(realpath "$1")
after=$(realpath "$2")
for bin in "$before" "$after"; do
  if [ ! -x "$bin" ]; then
    echo "compare-replay: $bin is not a program" >&2
    exit 2
  fi
done
jobs=${JOBS:-8}
per_stream=$((51 * 2 * 2 * 2))  # rows 0 to 50, two languages, two folders, log off and on
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/compare-replay-XXXXXX")
trap 'rm -rf "$work"' EXIT

if (($# == 3)); then
  corpus=$(realpath "$3")
else
  corpus="$work/corpus"
  mkdir "$corpus"
  "$here/make_corpus.py" "$corpus"
fi
mapfile -t streams < <(find "$corpus" -mindepth 1 -maxdepth 1 -type d | sort)
if ((${#streams[@]} == 0)); then
  echo "compare-replay: no streams in $corpus" >&2
  exit 2
fi

# The folder around the transfer directory, as the fuzz targets set it up:
# the files the packets of the corpus name (chunks of 8192 and a short one,
# one whole chunk, empty, no extension, bytes no answer can carry, a code page
# 932 name, a folder, a FIFO), and beside it files a name that escapes aims at.
program_text() {  # program_text SIZE: lines of a robot program, cut to SIZE bytes
  local line=0 text=""
  while ((${#text} < $1)); do
    text+="  JMOVE #p$line"$'\r\n'
    line=$((line + 1))
  done
  printf '%s' "${text:0:$1}"
}
template="$work/template"
mkdir -p "$template/transfer/sub" "$template/other"
program_text 3000 >"$template/transfer/prog.as"
printf 'the older backup' >"$template/transfer/prog.Bas"
program_text 20000 >"$template/transfer/big.pg"
program_text 8192 >"$template/transfer/exact.as"
: >"$template/transfer/empty.as"
printf 'no extension, no backup' >"$template/transfer/noext"
printf 'ab\0cd\x17ef' >"$template/transfer/nul.as"
printf 'a name in code page 932' >"$template/transfer/"$'\x83\x8d'".as"
printf 'ro' >"$template/transfer/"$'\xe3\x83\xad'".as"
mkfifo "$template/transfer/pipe.p"
printf 'outside' >"$template/outside.as"
printf 'outside backup' >"$template/outside.Bas"
printf 'x' >"$template/x"
printf 'other' >"$template/other/prog.as"

# compare_stream INDEX STREAM: every combination of one stream; prints one
# line per difference and "compared N" at the end.
compare_stream() {
  local index=$1 stream=$2
  local place="$work/run/$index"
  local files=("$stream"/*)
  local rows lang dir log side status left compared=0
  shopt -s nullglob dotglob
  mkdir -p "$place"
  for rows in $(seq 0 50); do
    for lang in 0 1; do
      for dir in own given; do
        for log in off on; do
          for side in before after; do
            local args=(--rows "$rows" --lang "$lang")
            rm -rf "$place/sandbox" "$place/tmp" "$place/session.log"
            mkdir "$place/tmp"
            if [ "$dir" = given ]; then
              cp -a "$template" "$place/sandbox"
              args+=(--dir "$place/sandbox/transfer/")
            fi
            [ "$log" = on ] && args+=(--log "$place/session.log")
            status=0
            TMPDIR="$place/tmp" "${!side}" "${args[@]}" "${files[@]}" >"$place/$side.json" 2>"$place/$side.err" ||
              status=$?
            {
              echo "status $status"
              cat "$place/$side.err"
              if [ -e "$place/session.log" ]; then
                echo "log $(sha256sum <"$place/session.log")"
              fi
              left=("$place/tmp"/*)
              echo "left in the replay's own folder: ${left[*]}"
              if [ -d "$place/sandbox" ]; then
                (cd "$place/sandbox" && find . \( -type f -printf '%p f %s\n' \) -o -printf '%p %y\n' | LC_ALL=C sort &&
                  find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
              fi
            } >"$place/$side.state"
          done
          compared=$((compared + 1))
          if ! cmp -s "$place/before.json" "$place/after.json" || ! cmp -s "$place/before.state" "$place/after.state"
          then
            echo "differs: $(basename "$stream") --rows $rows --lang $lang --dir $dir --log $log"
          fi
        done
      done
    done
  done
  echo "compared $compared"
  rm -rf "$place"
}
export -f compare_stream
export work template before after

results="$work/results"
for i in "${!streams[@]}"; do printf '%s\0%s\0' "$i" "${streams[$i]}"; done |
  xargs -0 -n 2 -P "$jobs" bash -c 'compare_stream "$@"' _ >"$results"

combinations=$(awk '/^compared /{n += $2} END {print n + 0}' "$results")
differences=$(grep -c '^differs: ' "$results" || true)
echo "compare-replay: ${#streams[@]} streams, $combinations combinations ($((combinations * 2)) runs)," \
  "$differences differ"
if ((differences > 0)); then
  grep '^differs: ' "$results" | head -n 20
  exit 1
fi
if ((combinations != ${#streams[@]} * per_stream)); then
  echo "compare-replay: expected $((${#streams[@]} * per_stream)) combinations" >&2
  exit 1
fi
