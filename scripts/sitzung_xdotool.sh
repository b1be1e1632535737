#!/usr/bin/env bash
# A session as a user would have it: starts tamkor21 on a virtual screen
# (Xvfb) with settings of its own (a first start), builds the network of two
# catchments, a CSO tank, a treatment plant, a discharge point and a rain
# gauge by clicking the palette and dragging the links from the connection
# dots, saves it under a name ("Speichern unter...", Ctrl+U), and checks the
# saved project with t21: the six elements and their seven links. It counts
# the gestures it needed (mouse clicks and drags, key entries; typing a file
# name counts as one entry) and prints the figure. A demonstration, not a
# test of the CI: the positions of the palette buttons and of the menu entry
# are those of the window as it opens on this screen (1180 x 800 at its
# default layout), the drawing at zoom 0,9.
#
#   scripts/sitzung_xdotool.sh [BUILD-ORDNER]     (default: build)
#
# Needs xdotool, Xvfb and sqlite3 (scripts/install-deps.sh); with ImageMagick's
# "import" it also keeps pictures of the steps in the work folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
app="$build/app/tamkor21"
t21="$build/cli/t21"
for p in "$app" "$t21"; do
  [[ -x $p ]] || { echo "Es fehlt $p: zuerst bauen (Ziele tamkor21 und t21)." >&2; exit 1; }
done
command -v xdotool >/dev/null || { echo "xdotool fehlt: bash scripts/install-deps.sh" >&2; exit 1; }

arbeit=$(mktemp -d /tmp/t21-sitzung.XXXXXX)
projekt="$arbeit/Sitzung.T21"
export HOME="$arbeit/home" XDG_CONFIG_HOME="$arbeit/home/.config" LC_ALL=C.UTF-8
mkdir -p "$XDG_CONFIG_HOME"

# A free display for Xvfb.
nummer=77
while [[ -e /tmp/.X$nummer-lock ]]; do nummer=$((nummer + 1)); done
export DISPLAY=:$nummer
Xvfb "$DISPLAY" -screen 0 1600x1000x24 -nolisten tcp >"$arbeit/xvfb.log" 2>&1 &
xvfb=$!
app_pid=
aufraeumen() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap aufraeumen EXIT
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

"$app" >"$arbeit/tamkor21.log" 2>&1 &
app_pid=$!
fenster=$(xdotool search --sync --name '^QTZ Tamkor21' | tail -1)
# Without a window manager nobody gives the window the keyboard: that much
# a desktop does on its own (not counted).
xdotool windowfocus "$fenster"

# --- the gestures, each counted ------------------------------------------
klicks=0 zuege=0 tasten=0
pause() { sleep "${T21_PAUSE:-0.4}"; }
klick() {  # klick X Y: a left click at a point of the screen
  xdotool mousemove "$1" "$2" click 1
  klicks=$((klicks + 1))
  pause
}
ziehen() {  # ziehen X1 Y1 X2 Y2: press, drag in steps, release
  xdotool mousemove "$1" "$2" mousedown 1
  local i
  for i in 1 2 3 4 5 6; do
    xdotool mousemove $(($1 + ($3 - $1) * i / 6)) $(($2 + ($4 - $2) * i / 6))
    sleep 0.05
  done
  xdotool mouseup 1
  zuege=$((zuege + 1))
  pause
}
taste() {  # taste KEY...: one key entry (a key or a chord)
  xdotool key "$@"
  tasten=$((tasten + 1))
  pause
}
tippe() {  # tippe TEXT: typing one entry into the field that has the focus
  xdotool type --delay 20 "$1"
  tasten=$((tasten + 1))
  pause
}
bild() { command -v import >/dev/null && import -window root "$arbeit/$1.png" || true; }

# The information box at start: "Start".
taste Return
# New components need no dialog here: "Editor automatisch öffnen" off
# (menu "Bearbeiten", its third entry).
klick 88 8
klick 160 75

# The palette (first tool bar row; each button 33 pixels wide).
declare -A palette=([KEM]=682 [RUB]=846 [KLG]=946 [EST]=978 [REG]=1044)
palette_y=38
# A component: its palette button, a click in the drawing at the screen-lower
# left corner (a point of the grid: new components snap to it), Return takes
# the proposed name (KEM.1, ...).
neu() {
  klick "${palette[$1]}" "$palette_y"
  klick "$2" "$3"
  taste Return
}
# Grid points of the drawing on screen: x = 10 + 18 i, y = 138 + 18 j (a
# grid step of 20 drawing units at zoom 0,9); components are 50 x 50 units
# (45 pixels), the tank 70 x 50, the discharge point 50 x 20. New network
# components flow to the left: the outlet is the middle of the left edge.
neu REG 694 228
neu KEM 694 336
neu KEM 694 444
neu RUB 514 390
neu KLG 334 390
neu EST 154 480
bild 1_elemente

# The links, each a drag from a connection dot onto the target.
ziehen 694 313 545 367  # KEM.1 outlet -> tank: next component
bild 2_ziehen_ergebnis
ziehen 694 421 545 367  # KEM.2 outlet -> tank
ziehen 514 367 356 367  # tank outlet (throttle) -> treatment plant
ziehen 569 390 176 471  # tank overflow dot -> discharge point
ziehen 334 367 176 471  # treatment plant outlet -> discharge point
ziehen 694 205 716 313  # rain gauge outlet -> KEM.1: its rain gauge
ziehen 694 205 716 421  # rain gauge outlet -> KEM.2
bild 3_netz

# Save under a name: "Speichern &unter..." (Ctrl+U); the proposed name is
# selected, the typed one replaces it.
taste ctrl+u
sleep 1
tippe "$projekt"
taste Return
sleep 1
bild 4_gespeichert

# --- the check ------------------------------------------------------------
# The saved project through t21: its elements and links as the GeoPackage
# export lists them (layers elemente and verbindungen), read with sqlite3.
[[ -s $projekt ]] || { echo "FEHLER: $projekt wurde nicht gespeichert." >&2; exit 1; }
gpkg="$arbeit/Sitzung.gpkg"
"$t21" export "$projekt" --gpkg "$gpkg" >/dev/null
elemente=$(sqlite3 -separator ' ' "$gpkg" "select name, art from elemente order by name;")
links=$(sqlite3 -separator ' ' "$gpkg" "select von, nach, art from verbindungen order by von, nach;")
erwartet_elemente='EST.1 EST
KEM.1 KEM
KEM.2 KEM
KLG.1 KLG
REG.1 REG
RUB.1 RUB'
erwartet_links='KEM.1 REG.1 Regenschreiber
KEM.1 RUB.1 Ablauf
KEM.2 REG.1 Regenschreiber
KEM.2 RUB.1 Ablauf
KLG.1 EST.1 Ablauf
RUB.1 EST.1 Beckenüberlauf
RUB.1 KLG.1 Drossel'
echo "Projekt: $projekt"
echo "Elemente:"; sed 's/^/  /' <<<"$elemente"
echo "Verbindungen:"; sed 's/^/  /' <<<"$links"
echo "Gesten: $klicks Klicks, $zuege Züge, $tasten Tasteneingaben;" \
  "zusammen $((klicks + zuege + tasten))"
if [[ $elemente != "$erwartet_elemente" || $links != "$erwartet_links" ]]; then
  echo "FEHLER: das gespeicherte Netz ist nicht das gezeichnete (Bilder in $arbeit)." >&2
  exit 1
fi
echo "Das gespeicherte Netz ist das gezeichnete."
