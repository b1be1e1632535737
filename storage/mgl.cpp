/*
 * Reads and writes the measurement text: the text is split into lines, the header is checked, and
 * each further line is split at its first semicolon into a time (read against the date pattern of
 * f) and a flow (read in f's number format). Each point is appended to a hydrograph that keeps a
 * running volume. LiesMGLText builds into a local curve and moves it into ziel only on success.
 * LiesMGL adds a size limit and restores ziel.Datei on failure. Writing formats each point with
 * MGLZeit and CSVZahl, then writes through a temporary file that is renamed into place.
 */
#include "storage/mgl.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "storage/tabelle.h"

namespace t21 {

namespace {

// Two times closer than this (a millisecond) are the same time.
constexpr double kMGLZeitEps = 1e-8;

// Leading and trailing blanks off.
std::string Getrimmt(const std::string& s) {
  // Only spaces and tabs are trimmed; an all-blank string gives an empty one.
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

// A whole number of 1..max digits at p; false when there is none.
bool Ziffern(const std::string& s, size_t& p, int min, int max, int& wert) {
  // p moves past the digits even when fewer than min were found; every caller then returns false.
  int n = 0;
  wert = 0;
  while (p < s.size() && n < max && std::isdigit(static_cast<unsigned char>(s[p]))) {
    wert = wert * 10 + (s[p] - '0');
    ++p;
    ++n;
  }
  return n >= min;
}

// A number in the local format: an optional sign, digits with the local
// decimal separator (or a point), an optional exponent; nothing else.
bool ZahlLesen(const std::string& text, const TZahlenformat& f, double& v) {
  std::string s = Getrimmt(text);
  if (s.empty()) return false;
  // Both f's first decimal character and a point are taken as the separator, at most once, and
  // turned into a point, so "1,5" with a comma format reads as 1.5.
  const char dez = f.Dezimal.empty() ? '.' : f.Dezimal[0];
  bool trenner = false;
  for (char& c : s) {
    if (c == dez || c == '.') {
      if (trenner) return false;
      trenner = true;
      c = '.';
    } else if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != 'e' &&
               c != 'E') {
      return false;
    }
  }
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  in >> v;
  // eof is required so that text the stream does not consume, such as "1-2", fails instead of
  // reading as 1.
  return !in.fail() && in.eof() && std::isfinite(v);
}

}  // namespace

void TGanglinie::Anhaengen(TDateTime t, double q) {
  // The first point starts the volume at 0. l/s times days times 86400 s, divided by 1000 l per
  // m3, gives the factor 86.4: 10 l/s held for 0.5 day adds 432 m3.
  if (Zeit.empty())
    Summe.push_back(0);
  else
    Summe.push_back(Summe.back() + Q.back() * (t - Zeit.back()) * 86.4);
  Zeit.push_back(t);
  Q.push_back(q);
}

std::string MGLZeilenFehler(int zeile) {
  return "Ungültiger Eintrag in Zeile " + std::to_string(zeile) + " der Messwert-Datei";
}

std::string MGLZeit(TDateTime t, const TZahlenformat& f) {
  // On whole seconds, so that 23:59:59.6 does not read as the day before.
  const TDateTime s = std::round(t * 86400.0) / 86400.0;
  const TDatumTeile d = DecodeDateTime(s);
  char uhr[16];
  std::snprintf(uhr, sizeof uhr, " %02d:%02d:%02d", d.Stunde, d.Minute, d.Sekunde);
  return CSVDatum(s, f) + uhr;
}

bool MGLZeitLesen(const std::string& text, const TZahlenformat& f, TDateTime& t) {
  const std::string s = Getrimmt(text);
  const std::string& m = f.Datum.empty() ? std::string("dd.MM.yyyy") : f.Datum;
  int tag = -1, monat = -1, jahr = -1;
  size_t p = 0;
  // n is the length of a run of one pattern letter. For d and M the run length does not matter and
  // one or two digits are read; any other character must appear n times.
  for (size_t i = 0; i < m.size();) {
    size_t n = 1;
    while (i + n < m.size() && m[i + n] == m[i]) ++n;
    const char c = m[i];
    if (c == 'd' || c == 'M') {
      int w;
      if (!Ziffern(s, p, 1, 2, w)) return false;
      (c == 'd' ? tag : monat) = w;
    } else if (c == 'y') {
      const size_t a = p;
      int w;
      if (!Ziffern(s, p, 2, 4, w)) return false;
      // Two digits map 0..49 to 2000..2049 and 50..99 to 1950..1999; three digits are refused.
      if (p - a == 2)
        w += w < 50 ? 2000 : 1900;
      else if (p - a != 4)
        return false;
      jahr = w;
    } else {
      for (size_t k = 0; k < n; ++k)
        if (p >= s.size() || s[p++] != c) return false;
    }
    i += n;
  }
  TDateTime d = 0;
  // Day, month and year must all occur in the pattern, and EncodeDate must accept them.
  if (tag < 0 || monat < 0 || jahr < 0 || !EncodeDate(jahr, monat, tag, d)) return false;
  int h = 0, mi = 0, se = 0;
  // The time is optional: spaces, 'T' or spaces then 'T', then h or hh, ':mm' and optionally
  // ':ss'; nothing may follow.
  if (p < s.size()) {
    if (s[p] != ' ' && s[p] != 'T') return false;
    while (p < s.size() && s[p] == ' ') ++p;
    if (p < s.size() && s[p] == 'T') ++p;
    if (!Ziffern(s, p, 1, 2, h) || p >= s.size() || s[p++] != ':' || !Ziffern(s, p, 2, 2, mi))
      return false;
    if (p < s.size() && s[p] == ':') {
      ++p;
      if (!Ziffern(s, p, 2, 2, se)) return false;
    }
    if (p != s.size() || h > 23 || mi > 59 || se > 59) return false;
  }
  // For a negative day number the time is subtracted, so the fraction still grows in size with the
  // time of day.
  t = d + (d < 0 ? -1 : 1) * EncodeTime(h, mi, se, 0);
  return true;
}

bool LiesMGLText(const std::string& text, TGanglinie& ziel, std::string& meldung,
                 const TZahlenformat& f) {
  std::vector<std::string> zeilen;
  {
    std::string z;
    std::istringstream in(text);
    while (std::getline(in, z)) {
      // Stripping CR lets files with CR LF line ends read like LF files.
      if (!z.empty() && z.back() == '\r') z.pop_back();
      zeilen.push_back(z);
    }
    // Empty lines at the end are no entries.
    while (!zeilen.empty() && Getrimmt(zeilen.back()).empty()) zeilen.pop_back();
  }
  if (zeilen.empty()) {
    meldung = kMGLLeer;
    return false;
  }
  std::string kopf = zeilen[0];
  if (kopf.rfind("\xEF\xBB\xBF", 0) == 0) kopf.erase(0, 3);
  if (kopf != "T;Q") {
    meldung = kMGLUngueltig;
    return false;
  }
  TGanglinie g;
  double summe = 0;
  for (size_t i = 1; i < zeilen.size(); ++i) {
    const std::string& z = zeilen[i];
    const size_t s = z.find(';');
    TDateTime t = 0;
    double q = 0;
    if (s == std::string::npos || !MGLZeitLesen(z.substr(0, s), f, t) ||
        !ZahlLesen(z.substr(s + 1, 100), f, q)) {
      meldung = MGLZeilenFehler(static_cast<int>(i));
      return false;
    }
    // The comparison pairs values by their time and sums volumes over the
    // intervals: a line that does not come after the one before is refused
    // rather than read into a curve that runs backwards.
    if (!g.Zeit.empty() && !(t > g.Zeit.back() + kMGLZeitEps)) {
      // A time within kMGLZeitEps days of the one before counts as equal and is refused as well.
      meldung = MGLZeilenFehler(static_cast<int>(i)) + ": die Zeit " + MGLZeit(t, f) +
                " liegt nicht nach der Zeit der Zeile " + std::to_string(i - 1) + " (" +
                MGLZeit(g.Zeit.back(), f) + "); die Zeilen müssen zeitlich aufsteigend sein";
      return false;
    }
    summe += q;
    g.Anhaengen(t, q);
  }
  // At least two points are needed for any interval.
  if (g.Zeit.size() < 2) {
    meldung = g.Zeit.empty()
                  ? std::string(
                        "Die Messwert-Datei enthält nach der Kopfzeile keine Messwerte; ein "
                        "Abgleich braucht mindestens zwei")
                  : std::string(
                        "Die Messwert-Datei enthält nur einen Messwert (Zeile 1); ein "
                        "Abgleich braucht mindestens zwei");
    return false;
  }
  g.Mittel = g.Q.empty() ? 0 : summe / static_cast<double>(g.Q.size());
  // ziel.Datei is copied first, so the name that LiesMGL set survives the move.
  g.Datei = ziel.Datei;
  ziel = std::move(g);
  meldung.clear();
  return true;
}

bool LiesMGL(const std::string& datei, TGanglinie& ziel, std::string& meldung,
             const TZahlenformat& f) {
  std::string text, fehler;
  // A measurement is text of a few lines per step: 256 MB are years of
  // minutes.
  if (!DateiLesen(datei, text, fehler, std::uintmax_t{256} << 20)) {
    meldung = "Die Messwert-Datei kann nicht gelesen werden: " + fehler;
    return false;
  }
  // The name is set before parsing so that the new curve carries it; on failure the old name is
  // put back.
  const std::string alt = ziel.Datei;
  ziel.Datei = datei;
  bool ok = false;
  try {
    ok = LiesMGLText(text, ziel, meldung, f);
  } catch (const std::bad_alloc&) {
    meldung = "Die Messwert-Datei " + datei + " ist zu groß für den freien Arbeitsspeicher";
  }
  if (ok) return true;
  ziel.Datei = alt;
  return false;
}

std::string MGLText(const std::vector<TDateTime>& zeit, const std::vector<double>& q,
                    const TZahlenformat& f) {
  std::string t = "T;Q\r\n";
  // Only as many points as the shorter vector holds are written.
  for (size_t i = 0; i < zeit.size() && i < q.size(); ++i)
    t += MGLZeit(zeit[i], f) + ";" + CSVZahl(q[i], f) + "\r\n";
  return t;
}

bool SchreibeMGL(const std::string& datei, const std::vector<TDateTime>& zeit,
                 const std::vector<double>& q, std::string& fehler, const TZahlenformat& f) {
  namespace fs = std::filesystem;
  // An existing file of the temporary name is truncated and overwritten.
  const std::string tmp = datei + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      fehler = "Die Datei " + datei + " kann nicht geschrieben werden";
      return false;
    }
    out << MGLText(zeit, q, f);
    // Flushing before the check lets write errors show up while the target is still untouched; the
    // partial temporary file is removed.
    out.flush();
    if (!out) {
      out.close();
      std::error_code ec;
      fs::remove(tmp, ec);
      fehler = "Die Datei " + datei + " kann nicht geschrieben werden";
      return false;
    }
  }
  std::error_code ec;
  // On a failed rename the temporary file is removed and datei stays as it was.
  fs::rename(tmp, datei, ec);
  if (ec) {
    fs::remove(tmp, ec);
    fehler = "Die Datei " + datei + " kann nicht geschrieben werden";
    return false;
  }
  return true;
}

}  // namespace t21
