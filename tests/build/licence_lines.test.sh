#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source, header, script and build file of the program says its licence in its first
# lines (after a #! line), and the licence text ships beside them. The data keep their own
# licences, listed in NOTICE, and are not looked at.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
cd "$src"

# Tracked and new files alike, so that a file is caught before it is committed; outside a
# git checkout (an unpacked source tarball) every file counts.
project_files() {
    if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z --cached --others --exclude-standard
    else
        find . -path ./.git -prune -o -type f -printf '%P\0'
    fi
}

# What the first lines of a file must say, or nothing for a file that carries no line.
wanted_line() {
    case $1 in
        data/* | fuzz/corpus/* | docs/* | debian/* | build*/* | obj-*/*) ;;
        *.cpp | *.h | *.h.in) echo '// SPDX-License-Identifier: GPL-3.0-or-later' ;;
        *.sh | *.py | *.cmake | CMakeLists.txt | */CMakeLists.txt | Makefile | scripts/* | .ci/*)
            echo '# SPDX-License-Identifier: GPL-3.0-or-later' ;;
    esac
}

failures=0
checked=0
while IFS= read -r -d '' file; do
    want=$(wanted_line "$file")
    [ -n "$want" ] && [ -f "$file" ] || continue
    checked=$((checked + 1))
    first=$(head -n 2 -- "$file")
    if [[ $first == '#!'* ]]; then first=$(sed -n 2p -- "$file"); else first=$(head -n 1 -- "$file"); fi
    if [ "$first" != "$want" ]; then
        echo "FAILED: $file does not start with: $want"
        failures=$((failures + 1))
    fi
done < <(project_files)

if ! grep -q 'GNU GENERAL PUBLIC LICENSE' COPYING 2>/dev/null || ! grep -q 'Version 3, 29 June 2007' COPYING; then
    echo "FAILED: COPYING does not hold the GNU GPL version 3"
    failures=$((failures + 1))
fi
# A check that found nothing to look at has not checked anything.
if [ "$checked" -lt 50 ]; then
    echo "FAILED: only $checked files looked at; the file list is broken"
    failures=$((failures + 1))
fi
echo "$checked files looked at, $failures failures"
[ "$failures" -eq 0 ]
