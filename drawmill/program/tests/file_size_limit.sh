#!/bin/sh
# The drafting program under a file-size limit that no drawing fits in: it ends
# as a failed run (status 1), not killed by the limit's signal, and the older
# drawings beside the project stay as they were, with nothing else left there.
#   file_size_limit.sh <Drawmill> <demo project> <folder>
set -u
program=$1 project=$2 folder=$3
rm -rf "$folder" && mkdir -p "$folder" || exit 2
cp "$project" "$folder/Demo.vrf" || exit 2
for kind in piping wiring; do
  printf 'an older drawing\n' > "$folder/demo_System1_$kind diagram.dxf"
done
# 512 bytes: the limit is given in blocks of that size.
(ulimit -f 1 && DRAWMILL_SMOKE="$folder/chooser.png" exec "$program" "$folder/Demo.vrf" > "$folder/../file_size_limit.txt" 2>&1)
status=$?
if [ "$status" -ne 1 ]; then
  echo "the program ended with status $status, not 1"
  exit 1
fi
for kind in piping wiring; do
  if [ "$(cat "$folder/demo_System1_$kind diagram.dxf")" != "an older drawing" ]; then
    echo "the older $kind drawing was not kept"
    exit 1
  fi
done
left=$(ls -A "$folder" | sort | tr '\n' '|')
if [ "$left" != "Demo.vrf|demo_System1_piping diagram.dxf|demo_System1_wiring diagram.dxf|" ]; then
  echo "left beside the project: $left"
  exit 1
fi
