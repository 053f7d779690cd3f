#!/usr/bin/env bash
# Prints the ten slowest test programs of a CTest JUnit report, slowest first, in seconds:
#     scripts/slowest-tests.sh build/junit.xml
set -euo pipefail
grep -o '<testcase [^>]*>' "$1" |
    sed -E 's/.*name="([^"]*)".*time="([^"]*)".*/\2 \1/' |
    sort -rn | head -n 10 | awk '{ printf "%8.1f s  %s\n", $1, $2 }'
