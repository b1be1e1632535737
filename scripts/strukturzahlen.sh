#!/usr/bin/env bash
# Figures of the code's structure, to compare a tree before and after a change
# of structure:
#   - element type codes written as string literals ("KEM"), per folder and
#     per file, apart from the files that are the kinds' tables (the kind
#     registry and the file formats' tables, TABELLEN below);
#   - the longest functions of the .cpp files of the source folders;
#   - dynamic_cast in storage/ and simulation/;
#   - calls of the positional SetData per folder.
#
#   scripts/strukturzahlen.sh [QUELLE]     (default: this tree)
#
# TABELLEN (environment, space separated paths relative to QUELLE) names the
# files where the codes are data; by default the files whose name says they
# are the registry of kinds (arten.*, elementarten.*) or a file format's
# table (dateiformat_*: storage/dateiformat_t21.* for the project file
# ".T21", storage/dateiformat_alt.* for the two older folder formats,
# report/dateiformat_eingabedaten.* for the input echo saved with a run's
# results).
set -euo pipefail

QUELLE="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$QUELLE"
ORDNER="cad model simulation script storage document austausch tools cli painting report app"
TESTORDNER="tests bench fuzz"

python3 - "$ORDNER" "$TESTORDNER" "${TABELLEN-}" <<'EOF'
import os, re, sys

ordner = sys.argv[1].split()
testordner = sys.argv[2].split()
tabellen = set(sys.argv[3].split())

def dateien(wurzeln, endungen=(".cpp", ".h")):
    for w in wurzeln:
        for d, _, namen in sorted(os.walk(w)):
            for n in sorted(namen):
                if n.endswith(endungen):
                    yield os.path.join(d, n)

def ist_tabelle(pfad):
    if pfad in tabellen:
        return True
    if tabellen:
        return False
    name = os.path.basename(pfad)
    return name.startswith(("elementarten.", "arten.", "dateiformat_"))

CODES = ("NET KEM KES KER AEO AEK RU RUB RKB OMA KLG EST CON REG VFL VBE VMU VRI VSC "
         "KEZ RUE EBW").split()
CODE_RE = re.compile(r'"(' + "|".join(CODES) + r')"')

def ohne_kommentare(text):
    # Comments blanked (newlines kept); string and character literals kept.
    aus, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            aus.append("\n" * text.count("\n", i, j))
            i = j
        elif text.startswith('R"', i) and (i == 0 or not (text[i-1].isalnum() or text[i-1] == "_")):
            k = text.find("(", i)
            ende = ")" + text[i + 2:k] + '"'
            j = text.find(ende, k)
            j = n if j < 0 else j + len(ende)
            aus.append(text[i:j])
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            aus.append(text[i:j + 1])
            i = j + 1
        else:
            aus.append(c)
            i += 1
    return "".join(aus)

def ohne_literale(text):
    return re.sub(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', '""', text)

# --- type codes as literals ------------------------------------------------
print("Typcodes als Zeichenketten-Literale (ohne Kommentare)")
je_ordner, je_datei, in_tabellen = {}, {}, 0
for p in dateien(ordner + testordner):
    z = len(CODE_RE.findall(ohne_kommentare(open(p, encoding="utf-8", errors="replace").read())))
    if not z:
        continue
    if ist_tabelle(p):
        in_tabellen += z
        continue
    top = p.split("/")[0] if p.split("/")[0] in testordner else os.path.dirname(p)
    je_ordner[top] = je_ordner.get(top, 0) + z
    je_datei[p] = z
quelle = sum(v for k, v in je_ordner.items() if k.split("/")[0] not in testordner)
for k in sorted(je_ordner):
    print(f"  {k:24} {je_ordner[k]:6}")
print(f"  Summe Quellordner        {quelle:6}")
print(f"  Summe tests/bench/fuzz   {sum(je_ordner.values()) - quelle:6}")
print(f"  in den Tabellen der Arten {in_tabellen:5}")
print("  Dateien mit den meisten:")
for p, z in sorted(je_datei.items(), key=lambda x: (-x[1], x[0]))[:15]:
    print(f"    {z:5}  {p}")

# --- longest functions -------------------------------------------------------
KEIN_KOPF = re.compile(r'^\s*(?:if|for|while|switch|catch|do|else|try|return)\b')
BLOCK = re.compile(r'\b(?:namespace|class|struct|union|enum)\b')

def funktionen(p):
    text = ohne_literale(ohne_kommentare(open(p, encoding="utf-8", errors="replace").read()))
    offen = None
    stapel = []  # per open brace: "block" (namespace, class, ...), "funktion", "innen"
    kopf_anfang = 0
    zeile = lambda pos: text.count("\n", 0, pos) + 1
    for m in re.finditer(r"[{};]", text):
        c, pos = m.group(), m.start()
        if c == "{":
            if "funktion" in stapel or "innen" in stapel:
                stapel.append("innen")
            else:
                kopf = text[kopf_anfang:pos]
                # Skip a leading access specifier or preprocessor lines.
                kopf = re.sub(r'^(\s*(#[^\n]*|public:|private:|protected:))*', "", kopf)
                if "(" in kopf and not KEIN_KOPF.match(kopf) and not re.search(r'=\s*$', kopf) \
                        and not BLOCK.match(kopf.strip()):
                    klammer = kopf.find("(")
                    name = re.findall(r'[\w:~<>=!+\-*/\[\]]+\s*$', kopf[:klammer])
                    name = name[0].strip() if name else "?"
                    # The line of the name, not of leading template lines.
                    start = kopf_anfang + len(text[kopf_anfang:pos]) - len(kopf) + klammer
                    stapel.append("funktion")
                    offen = (name, zeile(start))
                else:
                    stapel.append("block")
            kopf_anfang = pos + 1
        elif c == "}":
            art = stapel.pop() if stapel else "block"
            if art == "funktion":
                name, anfang = offen
                yield name, anfang, zeile(pos) - anfang + 1
            kopf_anfang = pos + 1
        else:
            if not stapel or stapel[-1] == "block":
                kopf_anfang = pos + 1

liste = []
for p in dateien(ordner, (".cpp",)):
    for name, anfang, laenge in funktionen(p):
        liste.append((laenge, f"{p}:{anfang}", name))
liste.sort(key=lambda x: (-x[0], x[1]))
print()
print(f"Längste Funktionen (.cpp der Quellordner, Zeilen vom Namen bis zur schließenden Klammer; {len(liste)} Funktionen)")
for laenge, ort, name in liste[:20]:
    print(f"  {laenge:5}  {ort:45} {name}")
print(f"  über 120 Zeilen: {sum(1 for x in liste if x[0] > 120)}, über 80 Zeilen: {sum(1 for x in liste if x[0] > 80)}")

# --- dynamic_cast -------------------------------------------------------------
print()
print("dynamic_cast (ohne Kommentare)")
for w in ("storage", "simulation"):
    z = sum(ohne_kommentare(open(p, encoding="utf-8").read()).count("dynamic_cast<")
            for p in dateien([w]))
    print(f"  {w:24} {z:6}")

# --- positional SetData -------------------------------------------------------
print()
print("Aufrufe von SetData (ohne Deklarationen und Definitionen)")
aufruf = re.compile(r'(?<![\w:])SetData\s*\(')
deklaration = re.compile(r'\bvoid\s+SetData\s*\(')
je = {}
for p in dateien(ordner + testordner):
    t = ohne_kommentare(open(p, encoding="utf-8").read())
    z = len(aufruf.findall(t)) - len(deklaration.findall(t))
    if z > 0:
        k = os.path.dirname(p)
        je[k] = je.get(k, 0) + z
for k in sorted(je):
    print(f"  {k:24} {je[k]:6}")
print(f"  Summe                    {sum(je.values()):6}")
EOF
