#!/usr/bin/env bash
# Cost per element-step of the peer network's layout at 10 x 10 (211
# elements) and 100 x 10 (2,101 elements), for one build and optionally a
# reference build, run by run.
#
#   bench/netzgroesse_messen.sh BUILD [REFERENZBUILD] [WIEDERHOLUNGEN]
#
# BUILD and REFERENZBUILD are build folders with cli/t21 (BUILD also with
# bench/peer_netz_schreiben). Each measurement is the CPU time of a run over
# June to August 2001 less that of a run over June alone, so that loading
# the project and writing the results drop out; divided by the elements and
# the steps of July and August (2.5-minute steps) it is the cost of one
# element-step. CPU time is perf's task-clock where perf counts it, else
# user + sys of /usr/bin/time (10 ms steps). The builds alternate run by run.
# Each line: build, network, CPU seconds of both runs, ns per element-step;
# per repetition the ratio of the large network to the small one and, with
# a reference, of the build to the reference. Load average before and
# after.
set -euo pipefail

build=$(cd "$1" && pwd)
referenz=${2:+$(cd "$2" && pwd)}
wiederholungen=${3:-3}
quelle=$(cd "$(dirname "$0")/.." && pwd)
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT

regen="$quelle/beispiel/Beispiel_Regen.REG"
"$build/bench/peer_netz_schreiben" "$ordner/n10" "$regen" 10 10
"$build/bench/peer_netz_schreiben" "$ordner/n100" "$regen" 100 10

# Steps of July and August 2001: 62 days of 576 steps.
schritte=$((62 * 576))
elemente() { echo $(($1 * 21 + 1)); }

perf_zaehlt=0
perf stat -x, -e task-clock -o "$ordner/perf" true 2>/dev/null && perf_zaehlt=1

cpu() {  # t21 PROJEKT BIS -> CPU seconds
  local aufruf=("$1" simulate "$2" --von 2001-06-01 --bis "$3" --threads 1 --format json)
  if ((perf_zaehlt)); then
    perf stat -x, -e task-clock -o "$ordner/perf" "${aufruf[@]}" >/dev/null 2>&1
    awk -F, '/task-clock/ {printf "%.3f\n", $1 / 1000}' "$ordner/perf"
  else
    /usr/bin/time -f "%U %S" -o "$ordner/zeit" "${aufruf[@]}" >/dev/null 2>&1
    awk '{print $1 + $2}' "$ordner/zeit"
  fi
}

messen() {  # t21 PUNKTE -> "juni juni_bis_august ns"
  local netz="$ordner/n$2.T21" a b
  a=$(cpu "$1" "$netz" 2001-07-01)
  b=$(cpu "$1" "$netz" 2001-09-01)
  awk -v a="$a" -v b="$b" -v n="$(elemente "$2")" -v s="$schritte" \
    'BEGIN { printf "%.2f %.2f %.1f\n", a, b, (b - a) / (n * s) * 1e9 }'
}

echo "Last vorher: $(cut -d' ' -f1-3 /proc/loadavg)"
printf "%-4s %-10s %-8s %8s %8s %8s\n" Lauf Build Netz Juni Juni-Aug ns/Schritt
for ((w = 1; w <= wiederholungen; ++w)); do
  declare -A ns=()
  builds=(neu)
  [[ -n "$referenz" ]] && builds=(neu ref)
  # Alternate which build goes first.
  ((w % 2 == 0)) && [[ -n "$referenz" ]] && builds=(ref neu)
  for b in "${builds[@]}"; do
    t21="$build/cli/t21"
    [[ "$b" == ref ]] && t21="$referenz/cli/t21"
    for p in 10 100; do
      read -r juni beide wert < <(messen "$t21" "$p")
      ns[$b$p]=$wert
      printf "%-4s %-10s %-8s %8s %8s %8s\n" "$w" "$b" "${p}x10" "$juni" "$beide" "$wert"
    done
  done
  zeile="     2101/211: neu $(awk -v x="${ns[neu100]}" -v y="${ns[neu10]}" 'BEGIN{printf "%.2f", x/y}')"
  if [[ -n "$referenz" ]]; then
    zeile+=", ref $(awk -v x="${ns[ref100]}" -v y="${ns[ref10]}" 'BEGIN{printf "%.2f", x/y}')"
    zeile+="; neu/ref 211: $(awk -v x="${ns[neu10]}" -v y="${ns[ref10]}" 'BEGIN{printf "%.2f", x/y}')"
    zeile+=", 2101: $(awk -v x="${ns[neu100]}" -v y="${ns[ref100]}" 'BEGIN{printf "%.2f", x/y}')"
  fi
  echo "$zeile"
  unset ns
done
echo "Last nachher: $(cut -d' ' -f1-3 /proc/loadavg)"
