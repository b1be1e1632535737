#!/usr/bin/env bash
# Outputs of a build on fixed projects, to show that a change of structure
# leaves every output byte for byte as it was.
#
#   scripts/ausgaben_vergleich.sh BUILD_DIR OUT_DIR
#       writes the outputs of BUILD_DIR's programs into OUT_DIR (emptied first)
#   scripts/ausgaben_vergleich.sh --vergleiche BUILD_DIR [BASIS_DIR]
#       writes them into a temporary folder and compares them with BASIS_DIR
#       (default /work/basis-ausgaben): prints the differing files, exit 1 on
#       a difference, 0 when every file is the same
#
# Projects: the bundled example, a small peer network (bench/peer_netz_schreiben)
# and a network built with `t21 element neu` holding every element kind.
# Per project: `t21 verify` (text and JSON), `t21 simulate --format json` (the
# run-time row dropped) with its stored results and the text of their report,
# `t21 export` CSV and the XML parts of the XLSX, the text and the pages (as
# small pictures) of the `t21 report` PDF, the `t21 bild` PNG, and the exit
# codes and messages of each call.
set -euo pipefail

QUELLE="$(cd "$(dirname "$0")/.." && pwd)"

vergleichen=0
if [ "${1:-}" = "--vergleiche" ]; then
  vergleichen=1
  shift
fi
if [ $# -lt 1 ] || { [ $vergleichen -eq 0 ] && [ $# -lt 2 ]; }; then
  echo "Aufruf: $0 BUILD_DIR OUT_DIR | $0 --vergleiche BUILD_DIR [BASIS_DIR]" >&2
  exit 2
fi
BUILD="$(cd "$1" && pwd)"
T21="$BUILD/cli/t21"
PEER="$BUILD/bench/peer_netz_schreiben"
for p in "$T21" "$PEER" "$BUILD/report/t21-bericht" "$BUILD/painting/t21-bild"; do
  [ -x "$p" ] || { echo "$0: $p fehlt (cmake --build $1 --target t21 t21_bericht t21_bild peer_netz_schreiben)" >&2; exit 2; }
done

if [ $vergleichen -eq 1 ]; then
  BASIS="${2:-/work/basis-ausgaben}"
  [ -d "$BASIS" ] || { echo "$0: $BASIS fehlt" >&2; exit 2; }
  NEU="$(mktemp -d)"
  trap 'rm -rf "$NEU"' EXIT
  bash "$0" "$BUILD" "$NEU" >/dev/null
  if diff -rq "$BASIS" "$NEU" >"$NEU.diff"; then
    rm -f "$NEU.diff"
    echo "Alle Ausgaben gleich ($(find "$BASIS" -type f | wc -l) Dateien)."
    exit 0
  fi
  sed -e "s#$BASIS#BASIS#g" -e "s#$NEU#NEU#g" "$NEU.diff"
  rm -f "$NEU.diff"
  exit 1
fi

OUT="$2"
rm -rf "$OUT"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ARBEIT="$(mktemp -d)"
trap 'rm -rf "$ARBEIT"' EXIT
export LC_ALL=C.UTF-8 TZ=UTC QT_QPA_PLATFORM=offscreen

# Runs a command, keeps its exit code and its messages (paths made relative).
lauf() {
  local name="$1"
  shift
  local rc=0
  "$@" >"$OUT/$name" 2>"$OUT/$name.meldungen" || rc=$?
  sed -i -e "s#$ARBEIT/##g" -e "s#$OUT/##g" "$OUT/$name.meldungen"
  echo "$rc" >"$OUT/$name.rc"
}

# --- the projects ---------------------------------------------------------
mkdir -p "$ARBEIT/beispiel" "$ARBEIT/peer" "$ARBEIT/alle"
cp "$QUELLE"/beispiel/* "$ARBEIT/beispiel/"
"$PEER" "$ARBEIT/peer/Peer" "$QUELLE/beispiel/Beispiel_Regen.REG" 2 2

# Every element kind, linked as the editor allows; the rain gauge, receiving
# water and overflow links are not offered by `t21 element`, so they are set in
# the project file.
cp "$QUELLE"/beispiel/* "$ARBEIT/alle/"
P="$ARBEIT/alle/Beispiel.T21"
neu() { "$T21" element neu "$P" --typ "$1" --name "$2" ${3:+--nach "$3"} 2>>"$OUT/alle.aufbau"; }
setze() { "$T21" element setze "$P" --element "$1" --feld "$2" --wert "$3" 2>>"$OUT/alle.aufbau"; }
neu EST GEST
neu KLG GKLG GEST
neu RKB GRKB GEST
neu RUB GRUB GKLG
neu RU GRU GRUB
neu KEM GKEM GRU
neu KES GKES GRUB
neu KER GKER GRKB
neu AEO GAEO GKEM
neu OMA GOMA GEST
neu CON GCON GEST
for v in VFL VBE VMU VRI VSC; do
  neu "$v" "G$v"
  neu AEK "GAEK$v" "G$v"
done
neu REG GREG
setze GREG FileName Beispiel_Regen.REG
for f in "SOLO 100" "SOLU 99" "LEN 1000" "BSO 2" "HB 1" "BWSP 4" "KST 30"; do
  setze GEST $f
done
for b in GRU GRUB GRKB; do setze "$b" QM 20; done
setze GOMA QD 20
sed -i "s#$ARBEIT/##g" "$OUT/alle.aufbau"
sed -i -e 's/\(Name="GKE[MSR]" Typ="KE[MSR]" Parent="[A-Z]*"\)/\1 KUE="GREG" GEW="GEST"/g' \
  -e 's/\(Name="G\(RU\|RUB\|RKB\|OMA\)" Typ="[A-Z]*" Parent="[A-Z]*"\)/\1 KUE="GEST"/g' "$P"

# --- the outputs ----------------------------------------------------------
for projekt in beispiel/Beispiel peer/Peer alle/Beispiel; do
  d="${projekt%%/*}"
  p="$ARBEIT/$projekt.T21"
  # The project files as written (the generated ones are outputs too).
  [ "$d" = beispiel ] || cp "$p" "$OUT/$d.T21"
  lauf "$d.verify.txt" "$T21" verify "$p"
  lauf "$d.verify.json" "$T21" verify --format json "$p"
  lauf "$d.simulate.json" "$T21" simulate --threads 1 --format json --out "$ARBEIT/$d.erg" "$p"
  sed -i '/"S1":"Rechenzeit"/d' "$OUT/$d.simulate.json"
  # The stored results with the run time set aside, and their report.
  sed -i 's/<ROW S1="Rechenzeit" S2="[^"]*"/<ROW S1="Rechenzeit" S2="ZEIT"/' "$ARBEIT/$d.erg/"*
  mkdir -p "$OUT/$d.ergebnisse"
  cp "$ARBEIT/$d.erg/"* "$OUT/$d.ergebnisse/"
  erg="$(ls "$ARBEIT/$d.erg/"*_CDSReport.s21)"
  lauf "$d.ergebnisbericht" "$T21" report "$erg" --projekt "$p" -o "$ARBEIT/$d.erg.pdf"
  pdftotext -layout "$ARBEIT/$d.erg.pdf" "$OUT/$d.ergebnisbericht.txt"
  lauf "$d.export" "$T21" export "$p" --csv "$OUT/$d.export.csv" --xlsx "$ARBEIT/$d.xlsx"
  mkdir -p "$OUT/$d.xlsx"
  (cd "$OUT/$d.xlsx" && unzip -qo "$ARBEIT/$d.xlsx")
  lauf "$d.report" "$T21" report "$p" -o "$ARBEIT/$d.pdf"
  pdftotext -layout "$ARBEIT/$d.pdf" "$OUT/$d.report.txt"
  # The pages as pictures: the drawings and charts of the reports.
  mkdir -p "$OUT/$d.report.seiten"
  pdftoppm -r 30 -png "$ARBEIT/$d.pdf" "$OUT/$d.report.seiten/s"
  if [ "$d" = beispiel ]; then
    mkdir -p "$OUT/$d.ergebnisbericht.seiten"
    pdftoppm -r 30 -png "$ARBEIT/$d.erg.pdf" "$OUT/$d.ergebnisbericht.seiten/s"
  fi
  lauf "$d.bild" "$T21" bild "$p" -o "$OUT/$d.bild.png"
done
# Today's date (project date of a new project, print date of the reports)
# and the workbook's time stamps are the only things that change by the day;
# the source tree's path (the peer network's rain file is stored with it)
# the only thing that changes by the checkout.
# The page pictures show the print date as it is: compare with a baseline
# written the same day.
heute_punkte="$(date +%d.%m.%Y)"
heute_ziffern="$(date +%Y%m%d)"
find "$OUT" -type f ! -name '*.png' -print0 | xargs -0 sed -i -e "s/$heute_punkte/HEUTE/g" \
  -e "s/$heute_ziffern/HEUTE/g" \
  -e "s#$QUELLE#QUELLE#g" \
  -e 's#\(<dcterms:[a-z]* xsi:type="dcterms:W3CDTF">\)[^<]*#\1ZEIT#g'
echo "Ausgaben in $OUT: $(find "$OUT" -type f | wc -l) Dateien"
