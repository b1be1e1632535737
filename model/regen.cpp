/*
 * Reads a rain gauge's measured series from a fixed-column text file and passes it, step by step,
 * to the catchments and surface areas that drain to the gauge. Positionieren opens the file
 * through ReadHeader, which tells the two layouts apart and reads the interval and the period. It
 * then calls ReadRain until the current record reaches the run's clock. On each step SendRain
 * takes one of the record's twelve values, or an evaporation depth when there is none, and hands
 * it to the receivers. NaechsteZeile keeps one line read ahead, so AmEnde knows the file is
 * exhausted before its last line is used.
 */
#include "model/regen.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "cad/shape.h"
#include "model/catchments.h"
#include "model/elements.h"
#include "model/simulation.h"

namespace t21 {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Field (c, n): n characters from column c (1-based), clipped to the line.
std::string Feld(const std::string& z, size_t c, size_t n) {
  // Column 0 and columns past the end give an empty field, and substr clips n, so Feld("abc", 2,
  // 5) gives "bc".
  if (c == 0 || c > z.size()) return {};
  return z.substr(c - 1, n);
}

// An all-blank field becomes empty, which Ganzzahl and Zahl treat as a missing value.
std::string Getrimmt(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

// True only when the whole trimmed field is an integer; from_chars takes a leading minus but not a
// plus, hence the skip. A field like "12x" fails, though wert may already hold 12.
bool Ganzzahl(const std::string& feld, int& wert) {
  const std::string t = Getrimmt(feld);
  if (t.empty()) return false;
  const char* a = t.data();
  if (*a == '+') ++a;
  const auto r = std::from_chars(a, t.data() + t.size(), wert);
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

enum class Wert { Zahl, Leer, Unlesbar };

// Keeps an empty field (Leer) apart from garbage or an infinite or NaN value (Unlesbar); both
// leave wert at 0, and ReadRain counts only the unreadable ones.
Wert Zahl(const std::string& feld, double& wert) {
  const std::string t = Getrimmt(feld);
  wert = 0;
  if (t.empty()) return Wert::Leer;
  const char* a = t.data();
  if (*a == '+') ++a;
  const auto r = std::from_chars(a, t.data() + t.size(), wert);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(wert)) {
    wert = 0;
    return Wert::Unlesbar;
  }
  return Wert::Zahl;
}

// Checks the time parts here and leaves the calendar date to EncodeDate.
bool Datum(int tag, int monat, int jahr, int stunde, int minute, int sekunde, TDateTime& t) {
  if (stunde < 0 || stunde > 24 || minute < 0 || minute > 59 || sekunde < 0 || sekunde > 59)
    return false;
  if (!EncodeDate(jahr, monat, tag, t)) return false;
  t += EncodeTime(stunde, minute, sekunde, 0);  // hour 24 is 00:00 of the next day
  return true;
}

}  // namespace

TREG::~TREG() = default;

void TREG::AssignValues(const TElement& e) {
  TElement::AssignValues(e);
  // Only the file name is taken from another gauge; the open file and the reading state stay as
  // they are.
  if (const auto* r = dynamic_cast<const TREG*>(&e)) FileName = r->FileName;
}

void TREG::Calc(const TRechnung&) {
  FEHLER.clear();
  SUM.Clear();
  AB.Clear();
}

// Hands out the line that was read ahead and reads the next one. FZeile is the 1-based number used
// in error messages. The file is opened in binary mode, so CRLF lines keep their CR until it is
// stripped here.
bool TREG::NaechsteZeile(std::string& zeile) {
  if (!FHatVorschau) return false;
  zeile = std::move(FVorschau);
  ++FZeile;
  FHatVorschau = static_cast<bool>(std::getline(FRainFile, FVorschau));
  if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
  return true;
}

void TREG::Schliessen() {
  if (FRainFile.is_open()) FRainFile.close();
  // Dropping the lookahead makes AmEnde true, so later ReadRain calls give zero rain without
  // touching the file.
  FHatVorschau = false;
}

bool TREG::ReadHeader() {
  Schliessen();
  // Resets everything an earlier run left behind, so Positionieren can reopen the same gauge.
  AnfangsDatum = EndDatum = AktDatum = 0;
  Regen.fill(0);
  Fehler.clear();
  FZeile = 0;
  FUebersprungen = FUnlesbar = FNegativ = 0;
  FRainFile.clear();
  // Only a regular file: a pipe would block the opening, a device never end.
  std::error_code ec;
  // On error, status returns none; none and not_found fall through, so the open below reports the
  // missing file.
  const auto art = std::filesystem::status(FileName, ec).type();
  if (art != std::filesystem::file_type::regular && art != std::filesystem::file_type::not_found &&
      art != std::filesystem::file_type::none) {
    Fehler = "Ungültige Regendatei: " + FileName +
             (art == std::filesystem::file_type::directory ? " ist ein Ordner"
                                                           : " ist keine gewöhnliche Datei");
    return false;
  }
  FRainFile.open(FileName, std::ios::binary);
  if (!FRainFile) {
    Fehler = "Regendatei nicht gefunden";
    return false;
  }
  // Primes the lookahead that NaechsteZeile relies on.
  FHatVorschau = static_cast<bool>(std::getline(FRainFile, FVorschau));
  std::string z1, z2, z3;
  if (!NaechsteZeile(z1) || !NaechsteZeile(z2)) {
    Fehler = "Ungültige Regendatei: Kopfzeilen fehlen";
    return false;
  }
  auto fehler = [this](const char* was) {
    Fehler = std::string("Ungültige Regendatei: ") + was + " im Dateikopf ist keine Zahl";
    return false;
  };
  int tag, monat, jahr, h = 0, mi = 0, s = 0;
  // A first line with " 0 0   0" in columns 6–13 marks format M; any other first line is read as
  // format L.
  if (Feld(z1, 6, 8) == " 0 0   0") {
    FFormat = "M";
    Nr = Feld(z1, 1, 5);
    Station = Feld(z1, 21, 30);
    int n = 0;
    // In format M the second line holds the interval in columns 21–25, the power of ten in 26–30,
    // the start date and time in 31–44 and the end in 45–58.
    if (!Ganzzahl(Feld(z2, 21, 5), DT)) return fehler("Intervallbreite");
    if (!Ganzzahl(Feld(z2, 26, 5), Zehnerpotenz)) return fehler("Zehnerpotenz");
    if (!Ganzzahl(Feld(z2, 31, 2), tag) || !Ganzzahl(Feld(z2, 33, 2), monat) ||
        !Ganzzahl(Feld(z2, 35, 4), jahr) || !Ganzzahl(Feld(z2, 39, 2), h) ||
        !Ganzzahl(Feld(z2, 41, 2), mi) || !Ganzzahl(Feld(z2, 43, 2), s) ||
        !Datum(tag, monat, jahr, h, mi, s, AnfangsDatum))
      return fehler("Anfangsdatum");
    if (!Ganzzahl(Feld(z2, 45, 2), tag) || !Ganzzahl(Feld(z2, 47, 2), monat) ||
        !Ganzzahl(Feld(z2, 49, 4), jahr) || !Ganzzahl(Feld(z2, 53, 2), h) ||
        !Ganzzahl(Feld(z2, 55, 2), mi) || !Ganzzahl(Feld(z2, 57, 2), s) ||
        !Datum(tag, monat, jahr, h, mi, s, EndDatum))
      return fehler("Enddatum");
    if (!Ganzzahl(Feld(z2, 59, 5), n)) return fehler("Zahl der Kopfzeilen");
    // The header declares n more lines, which are skipped; a shorter file just ends the loop, and
    // ReadRain then finds AmEnde.
    for (int i = 0; i < n && NaechsteZeile(z3); ++i) {
    }
  } else {
    FFormat = "L";
    Nr = Feld(z1, 1, 5);
    if (!Ganzzahl(Feld(z1, 6, 3), DT)) return fehler("Intervallbreite");
    Station = Getrimmt(Feld(z1, 9, 70));
    if (!Ganzzahl(Feld(z2, 21, 2), tag) || !Ganzzahl(Feld(z2, 23, 3), monat) ||
        !Ganzzahl(Feld(z2, 26, 5), jahr) || !Datum(tag, monat, jahr, 0, 0, 0, AnfangsDatum))
      return fehler("Anfangsdatum");
    if (!Ganzzahl(Feld(z2, 31, 2), tag) || !Ganzzahl(Feld(z2, 33, 3), monat) ||
        !Ganzzahl(Feld(z2, 36, 5), jahr) || !Datum(tag, monat, jahr, 0, 0, 0, EndDatum))
      return fehler("Enddatum");
    NaechsteZeile(z3);
  }
  return true;
}

bool TREG::ReadRain(const TSimulation& sim) {
  if (sim.Zeit >= sim.Ende || AmEnde()) {
    Regen.fill(0);
    return true;
  }
  std::string z;
  TDateTime t = AktDatum;
  bool schluss = false;
  // Records at or before AktDatum are counted and skipped, so a repeated or backward time never
  // moves the clock back.
  while (NaechsteZeile(z)) {
    int tag, monat, jahr, h, mi = 0;
    bool gut;
    if (FFormat == "M") {
      // A format M record holds the day, month, year, hour and minute in columns 6–17, and an E in
      // column 20 marks the closing record. Format L holds the day, month and year in columns
      // 10–17 and the hour in 19–20, with no minute.
      gut = Ganzzahl(Feld(z, 6, 2), tag) && Ganzzahl(Feld(z, 8, 2), monat) &&
            Ganzzahl(Feld(z, 10, 4), jahr) && Ganzzahl(Feld(z, 14, 2), h) &&
            Ganzzahl(Feld(z, 16, 2), mi);
      schluss = Feld(z, 20, 1) == "E";
    } else {
      gut = Ganzzahl(Feld(z, 10, 2), tag) && Ganzzahl(Feld(z, 12, 2), monat) &&
            Ganzzahl(Feld(z, 14, 4), jahr) && Ganzzahl(Feld(z, 19, 2), h);
    }
    if (!gut || !Datum(tag, monat, jahr, h, mi, 0, t)) {
      Fehler = "Ungültiger Datensatz in Zeile " + std::to_string(FZeile) + ": Datum nicht lesbar";
      Regen.fill(0);
      return false;
    }
    if (schluss) {
      // The closing record ends the series; nothing after it is read.
      Schliessen();
      break;
    }
    if (t > AktDatum) break;
    ++FUebersprungen;  // not later than the record held
  }
  AktDatum = t;
  // Because the lookahead reports the end early, a record on the file's last line sets AktDatum,
  // but its values give zero rain.
  if (t >= sim.Ende || AmEnde()) {
    Regen.fill(0);
    return true;
  }
  // Before CalcStart only the date moves on; Regen keeps what it held.
  if (t < sim.CalcStart) return true;
  // Example: a field "  125" gives 1.25 mm with divisor 100, or 0.125 mm for format L or a power
  // of ten of -3.
  const double teiler = (FFormat == "L" || Zehnerpotenz == -3) ? 1000.0 : 100.0;
  for (size_t i = 0; i < 12; ++i) {
    double w;
    // Twelve 5-column fields span columns 21–80. An empty field reads as 0 without being counted.
    if (Zahl(Feld(z, 21 + 5 * i, 5), w) == Wert::Unlesbar) ++FUnlesbar;
    if (w < 0) {
      ++FNegativ;
      w = 0;
    }
    Regen[i] = w / teiler;
  }
  return true;
}

bool TREG::Positionieren(const TSimulation& sim, std::vector<TRegenMeldung>& meldungen) {
  AEB = 0;
  FEmpfaenger.clear();
  // Only the catchments and surface areas among the owner's inflows receive rain.
  if (Owner)
    for (TCadShape* s : Owner->Zufluesse()) {
      auto* e = dynamic_cast<TElement*>(s->Data());
      if (dynamic_cast<TKEZ*>(e) || dynamic_cast<TAEO*>(e)) FEmpfaenger.push_back(e);
    }
  if (!ReadHeader()) return false;
  if (DT <= 0) {
    Fehler = "Ungültige Regendatei: Intervallbreite " + std::to_string(DT) + " min";
    return false;
  }
  auto warnung = [&](const std::string& text) { meldungen.push_back({"Warnung", Name(), text}); };
  // These are only warnings; positioning goes on.
  if (EndDatum + 1 < sim.Ende || EndDatum < sim.Start)
    warnung("Regenreihe endet " + DatumText(EndDatum));
  if (AnfangsDatum > sim.Start) warnung("Regenreihe beginnt " + DatumText(AnfangsDatum));
  if (!ReadRain(sim)) return false;
  if (AktDatum > sim.Ende) {
    warnung("Regenreihe beginnt " + DatumText(AktDatum));
  } else {
    // Reads record by record until the held record reaches the clock, within kZeitEps.
    while (AktDatum + kZeitEps < sim.Zeit) {
      if (AmEnde()) {
        warnung("Regenreihe endet bereits " + DatumText(AktDatum));
        break;
      }
      if (!ReadRain(sim)) return false;
    }
  }
  return true;
}

double TREG::Verdunstung(const TSimulation& sim) const {
  const int h = DecodeDateTime(sim.Zeit).Stunde;
  // Spreads EpotTag over the day with a cosine: the factor is 0.1 near 02:30 and 1.9 near 14:30,
  // and the 24 hourly factors average 1. Example: EpotTag 2.4, hour 14 and dt_min 5 give 0.1 ×
  // 1.89 / 60 × 5 ≈ 0.0158.
  return sim.EpotTag / 24 * (1 - 0.9 * std::cos((h - 2.5) * 2 * kPi / 24)) / 60 * sim.dt_min;
}

double TREG::SendRain(TSimulation& sim, bool& ok) {
  ok = true;
  sim.SetAktTemperatur();
  double v;
  // Evaporation applies while no record is due, after the run's end, or before any record has been
  // read (AktDatum 0).
  if (AktDatum - kZeitEps > sim.Zeit || sim.Ende + kZeitEps < sim.Zeit || AktDatum == 0) {
    v = -Verdunstung(sim);
  } else {
    int k = sim.Block;
    // For 1-minute series, k is the minutes since the record plus 1, so a clock 3 minutes after
    // the record gives k = 4.
    if (DT == 1) k = static_cast<int>(std::nearbyint((sim.Zeit - AktDatum) * 1440)) + 1;
    const double r = (k >= 1 && k <= 12) ? Regen[static_cast<size_t>(k - 1)] : 0.0;
    if (r == 0) {
      v = -Verdunstung(sim);
    } else {
      // A value is spread evenly over the MaxIntervall sub-steps of its interval.
      v = r / sim.MaxIntervall;
      sim.EsRegnet = true;
      sim.RegenEnde = sim.Zeit;
    }
    // The next record is read after the last sub-step of value 12, or as soon as k passes 12.
    if ((k == 12 && sim.Intervall == sim.MaxIntervall) || k > 12) ok = ReadRain(sim);
  }
  TFrachten& a = Zustand.Aktuell;
  // Positive v is rain and negative v is evaporation; the year's sums grow only inside the balance
  // period.
  if (v >= 0) {
    a.Regen() = v;
    a.Verdunstung() = 0;
    if (sim.IsBilanzZeit) {
      Zustand.Jahr.Regen() += v;
      Zustand.Jahr.Stunden += sim.dt_h;
    }
  } else {
    a.Verdunstung() = -v;
    a.Regen() = 0;
    if (sim.IsBilanzZeit) Zustand.Jahr.Verdunstung() += v;
  }
  // Every receiver gets the same signed value.
  for (TElement* e : FEmpfaenger) e->ReceiveRain(sim, v);
  return v;
}

void TREG::SammleHinweise(std::vector<TRegenMeldung>& meldungen) {
  auto hinweis = [&](long n, const std::string& text) {
    if (n > 0) meldungen.push_back({"Warnung", Name(), std::to_string(n) + " " + text});
  };
  hinweis(FUebersprungen, "Datensätze ohne spätere Zeit übersprungen");
  hinweis(FUnlesbar, "nicht lesbare Werte als 0 mm gelesen");
  hinweis(FNegativ, "negative Werte als 0 mm gelesen");
  // Resetting makes each report cover only the reading since the one before.
  FUebersprungen = FUnlesbar = FNegativ = 0;
}

}  // namespace t21
