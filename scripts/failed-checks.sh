#!/usr/bin/env bash
# Prints, after a failed CTest run, only what failed: each failed check with its place, each
# sanitizer report's summary, each test program that timed out or crashed. The whole output of
# a failed program is long with the offscreen platform's warnings; this keeps the cause in view.
#     scripts/failed-checks.sh build
set -uo pipefail
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
echo "What failed:"
grep -E -A1 '^(FAIL!|XPASS) ' "$log" | grep -v '^--$'
grep -E 'runtime error:|^SUMMARY: [A-Za-z]+Sanitizer|^ERROR: [A-Za-z]+Sanitizer' "$log"
awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 }
     /^Test (Failed|Timeout)|^Test Fail|Exception|Child aborted/ { print name ": " $0 }' "$log"
exit 0
