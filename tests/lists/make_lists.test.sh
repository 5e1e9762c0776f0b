#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Derives every shipped list, NOTICE and the counts manifest afresh from the source tables in
# data/namedays/ and fails on any difference from what the repository holds. Then, in a copy
# of those files, shows that the check notices a changed list and a list that no source makes,
# and that a correction whose row has gone from its source stops the converter.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
convert="$repo/tools/make_lists.py"
command -v python3 >/dev/null || { echo "missing python3"; exit 1; }

python3 "$convert" --check "$repo"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
work="$scratch/repo"
out="$scratch/out"
fresh_copy() {
    rm -rf "$work"
    mkdir -p "$work/data" "$work/tests/lists"
    cp -r "$repo/data/namedays" "$repo/data/lists" "$work/data/"
    cp "$repo/NOTICE" "$work/"
    cp "$repo/tests/lists/ShippedLists.counts.tsv" "$work/tests/lists/"
}
must_fail() {
    local what=$1
    shift
    if "$@" >"$out" 2>&1; then
        echo "not caught: $what"
        cat "$out"
        exit 1
    fi
    echo "caught: $what: $(head -n 1 "$out")"
}

fresh_copy
python3 "$convert" --check "$work"

sed -i 's/Patrick, Patrice/Patrice/' "$work/data/lists/France.txt"
must_fail "a list that lost a name" python3 "$convert" --check "$work"

fresh_copy
printf '1.1\tAnna\t0\r\n' >"$work/data/lists/Extra.txt"
must_fail "a list that no source makes" python3 "$convert" --check "$work"

fresh_copy
sed -i '/^3\t17\tPatrice$/d' "$work/data/namedays/FR.tsv"
must_fail "a correction that finds nothing to correct" python3 "$convert" --check "$work"

fresh_copy
python3 "$convert" "$work" >/dev/null
python3 "$convert" --check "$work"
cmp "$work/data/lists/France.txt" "$repo/data/lists/France.txt"

# Every piece of every list must read as a first name: what a source slips in beside the
# names stops the converter, naming the piece; names that only look unusual pass.
not_names=(
    "10	2	Olav 1030"                 # a year
    "10	2	Olav (konge)"              # a gloss in brackets
    "10	2	Olav_den_hellige"          # a wiki title
    "10	2	''Olsok''"                 # wiki markup
    "10	2	Olav og Olve"              # joined by a word in small letters
    "10	2	Olav II"                   # a regnal number
    "10	2	Olav / Olsok"              # a slash
    "10	2	St. Olav"                  # an abbreviation
    "10	2	Olav Haraldsson den Hellige"  # a byname
)
for row in "${not_names[@]}"; do
    fresh_copy
    printf '%s\n' "$row" >>"$work/data/namedays/NO.tsv"
    must_fail "not a name: $row" python3 "$convert" --check "$work"
    grep -q "not a first name" "$out" || { echo "no scan report for: $row"; cat "$out"; exit 1; }
done
fresh_copy
printf '10\t2\t%s\n' "Jean-Pierre" "D'Arcy" "Anne Marie" "Ólafía" >>"$work/data/namedays/NO.tsv"
python3 "$convert" "$work" >/dev/null
iconv -f cp1252 -t utf-8 "$work/data/lists/Norge.txt" | grep -q "Jean-Pierre, D'Arcy, Anne Marie, Ólafía"

# A Greek name without its accent gets it back on its capital vowel; one whose accent
# belongs on a small letter and that no table row gives stops the converter.
fresh_copy
printf '10\t2\t%s\n' "Αγαθη" >>"$work/data/namedays/GR.tsv"
python3 "$convert" "$work" >/dev/null
grep -q "Άγαθη" "$work/data/lists/Ελλάδα.txt"
fresh_copy
printf '10\t2\t%s\n' "Σοφια" >>"$work/data/namedays/GR.tsv"
must_fail "a Greek name without its accent" python3 "$convert" --check "$work"

# The Romanian table ships only the rows its source is sure of, each name followed by its
# diminutives; a date with more names than an entry holds is written as several lines.
fresh_copy
printf '3\t3\tTestina\tapproximate\tTesti\n3\t4\tProbina\tconvention\tProbi; Bina\n' \
    >>"$work/data/namedays/RO.tsv"
python3 -c '
letters = "αβγδεζηθικλμνξοπρστυφχψω"
for i in range(150):
    print(f"E\t1\tΌνομα{letters[i // 24]}{letters[i % 24]}")' >>"$work/data/namedays/GR-easter.tsv"
python3 "$convert" "$work" >/dev/null
! grep -q "Testina" "$work/data/lists/România.txt"
grep -q "^3.4	Probina, Probi, Bina	0" "$work/data/lists/România.txt"
[ "$(grep -c '^E\.1	' "$work/data/lists/Ελλάδα.txt")" = 2 ]
grep '^E\.1	' "$work/data/lists/Ελλάδα.txt" | while IFS= read -r line; do
    [ "$(printf '%s' "$line" | cut -f2 | awk -F', ' '{print NF}')" = 75 ]
done
# The lines counted from Easter follow the fixed dates, E before O.
grep -n '' "$work/data/lists/Ελλάδα.txt" | awk -F'[:.]' '
    /^[0-9]+:[0-9]/ { if (seen) bad = 1 } /^[0-9]+:[EO]\./ { seen = 1 } END { exit bad }'
