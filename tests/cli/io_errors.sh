#!/bin/sh
# kolbrant-calc against real files and descriptors: a full disk, a closed
# output, a file-size limit, a closed or unreadable input. Each case must end
# with its exit status and its message as the last line on standard error.
#   io_errors.sh KOLBRANT_CALC WORK_DIRECTORY
calc="$1"
work="$2"
mkdir -p "$work" || exit 1
schedule="$work/schedule.csv"
{
  echo "id,shape,TL1,TT1"
  i=0
  while [ $i -lt 2000 ]; do
    echo "KZ$i,L,$((600 + i % 100)),180"
    i=$((i + 1))
  done
} >"$schedule"

failures=0
# expect STATUS MESSAGE COMMAND: runs COMMAND in a shell, with $calc and
# $schedule set, its standard error in $work/err.
expect() {
  status="$1"
  message="$2"
  command="$3"
  calc="$calc" schedule="$schedule" work="$work" sh -c "$command" 2>"$work/err"
  got=$?
  last=$(tail -n 1 "$work/err")
  if [ "$got" -ne "$status" ] || [ "$last" != "$message" ]; then
    echo "FAILED: $command" >&2
    echo "  exit status $got, expected $status; last line of standard error:" >&2
    echo "  $last" >&2
    echo "  expected: $message" >&2
    failures=$((failures + 1))
  fi
}

full="kolbrant-calc: cannot write the output: No space left on device"
if [ -w /dev/full ]; then
  expect 4 "$full" '"$calc" L >/dev/full'
  expect 4 "$full" '"$calc" --csv "$schedule" >/dev/full'
  expect 4 "$full" '"$calc" --help >/dev/full'
fi
expect 4 "kolbrant-calc: cannot write the output: Bad file descriptor" '"$calc" L >&-'
expect 4 "kolbrant-calc: cannot write the output: Bad file descriptor" '"$calc" --csv "$schedule" >&-'
expect 4 "kolbrant-calc: cannot write the output: File too large" \
  'ulimit -f 1 && "$calc" --csv "$schedule" >"$work/cut.csv"'
expect 2 "kolbrant-calc: cannot read standard input: Bad file descriptor" '"$calc" --csv <&-'
expect 2 "kolbrant-calc: cannot read standard input: Is a directory" '"$calc" --csv <"$work"'
expect 2 "kolbrant-calc: cannot read $work: Is a directory" '"$calc" --csv "$work" >/dev/null'
expect 2 "kolbrant-calc: standard input, line 1: a record longer than 1 MiB, the limit" \
  'head -c 3000000 /dev/zero | "$calc" --csv'
expect 0 "" '"$calc" --csv "$schedule" >"$work/out.csv"'
expect 0 "" '"$calc" --csv "$work/out.csv" >"$work/again.csv" && cmp -s "$work/out.csv" "$work/again.csv"'

[ "$failures" -eq 0 ] || exit 1
echo "io_errors: every case as expected"
