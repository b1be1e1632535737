/*
 * Parses and formats numbers, currency amounts, dates and times with the separators of a
 * TBenutzerFormat. The readers trim their text, rewrite or split it by hand and return false on
 * anything left over. The writers build strings digit by digit, so rounding and grouping follow
 * fixed rules rather than the C locale. A number pattern is split into sections, measured by
 * Zahlbild, turned into digit strings by Ziffern and then walked placeholder by placeholder in
 * FormatFloat. Date values count days from 1899-12-30 with the time of day as fraction, and
 * FormatDateTime expands runs of pattern letters, calling itself for compound codes.
 */
#include "script/benutzerformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/datum.h"

namespace t21::script {

namespace {

bool IstZiffer(char c) {
  return c >= '0' && c <= '9';
}
bool IstLeer(char c) {
  // Compares as unsigned, so control characters count as blank but bytes of 128 and above do not.
  return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Getrimmt(std::string_view t) {
  while (!t.empty() && IstLeer(t.front())) t.remove_prefix(1);
  while (!t.empty() && IstLeer(t.back())) t.remove_suffix(1);
  return t;
}

// Folds ASCII letters only; all other bytes must match exactly.
bool GleichOhneFall(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Days from 0001-01-01 to 1899-12-30; 0001-01-01 was a Monday.
constexpr double kTageBisNull = 693593;
constexpr double kKalenderEnde = 2958466;  // 10000-01-01

std::string Zweistellig(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

// Zero-padded to breite digits: Ganz(7, 3) gives "007"; a breite of 0 means no padding.
std::string Ganz(long long v, int breite = 0) {
  char b[32];
  std::snprintf(b, sizeof b, "%0*lld", breite, v);
  return b;
}

// 0 = Sunday … 6 = Saturday.
int Wochentag(const TDatumTeile& d) {
  // Serial 0 is 1899-12-30; adding kTageBisNull counts from 0001-01-01 instead.
  TDateTime tag = 0;
  EncodeDate(d.Jahr, d.Monat, d.Tag, tag);
  const long long n = static_cast<long long>(tag + kTageBisNull);  // 0 = Monday
  // Shifts Monday-based numbering to Sunday-based: 1899-12-30 gives n = 693593, n % 7 = 5
  // (Saturday), and (5 + 1) % 7 = 6.
  return static_cast<int>((n % 7 + 1) % 7);
}

const char* const kTagKurz[7] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
const char* const kTagLang[7] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                 "Donnerstag", "Freitag", "Samstag"};
const char* const kMonatKurz[12] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                    "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
const char* const kMonatLang[12] = {"Januar",    "Februar", "März",     "April",
                                    "Mai",       "Juni",    "Juli",     "August",
                                    "September", "Oktober", "November", "Dezember"};

// Reads an unsigned run of digits; false when there is none or too many.
bool Ziffern(std::string_view& t, int maxStellen, int& wert, int& stellen) {
  // Leaves t just after the digits read, so callers can check the next character.
  wert = 0;
  stellen = 0;
  while (!t.empty() && IstZiffer(t.front())) {
    // Example: "123" with maxStellen 2 fails at the third digit.
    if (++stellen > maxStellen) return false;
    wert = wert * 10 + (t.front() - '0');
    t.remove_prefix(1);
  }
  return stellen > 0;
}

bool DatumTeilLesen(std::string_view& t, const TBenutzerFormat& f, double& tag) {
  int d, m, j, n;
  if (!Ziffern(t, 2, d, n) || t.empty() || t.front() != f.Datumstrenner) return false;
  t.remove_prefix(1);
  if (!Ziffern(t, 2, m, n) || t.empty() || t.front() != f.Datumstrenner) return false;
  t.remove_prefix(1);
  if (!Ziffern(t, 4, j, n)) return false;
  // A one- or two-digit year is windowed: 49 becomes 2049 and 50 becomes 1950; three or four
  // digits are taken as written.
  if (n <= 2) j += j < 50 ? 2000 : 1900;
  // EncodeDate checks the day and month ranges and gives the result.
  return EncodeDate(j, m, d, tag);
}

bool ZeitTeilLesen(std::string_view& t, const TBenutzerFormat& f, double& zeit) {
  int h, mi, s = 0, ms = 0, n;
  if (!Ziffern(t, 2, h, n) || t.empty() || t.front() != f.Zeittrenner) return false;
  t.remove_prefix(1);
  if (!Ziffern(t, 2, mi, n)) return false;
  // Seconds are optional, and a fraction is allowed only after seconds.
  if (!t.empty() && t.front() == f.Zeittrenner) {
    t.remove_prefix(1);
    if (!Ziffern(t, 2, s, n)) return false;
    if (!t.empty() && (t.front() == '.' || t.front() == f.Dezimaltrenner)) {
      t.remove_prefix(1);
      // Up to three fraction digits, scaled to milliseconds: ".5" gives 500 and ".05" gives 50.
      if (!Ziffern(t, 3, ms, n)) return false;
      while (n++ < 3) ms *= 10;
    }
  }
  // Only upper bounds are checked, since parsed digits are never negative.
  if (h > 23 || mi > 59 || s > 59) return false;
  zeit = EncodeTime(h, mi, s, ms);
  return true;
}

// Keeps the first `behalten` digits of z, rounded half away from zero; true
// when the carry put a new "1" in front.
bool Runden(std::string& z, size_t behalten) {
  // Only the first dropped digit decides: "1994" kept to 3 digits gives "199", and "1995" gives
  // "200".
  const bool auf = z.size() > behalten && z[behalten] >= '5';
  // A z shorter than behalten is padded with zeros.
  z.resize(behalten, '0');
  if (!auf) return false;
  for (size_t k = z.size(); k-- > 0;) {
    if (z[k] != '9') {
      ++z[k];
      return false;
    }
    z[k] = '0';
  }
  // A carry through all nines, as in "9995" kept to 3, gives "000" and then "1000", one digit
  // longer, which the true result signals.
  z.insert(z.begin(), '1');
  return true;
}

void Gruppiert(std::string& r, const std::string& ziffern, size_t ab, size_t bis, bool tausender,
               char trenner) {
  for (size_t d = ab; d < bis; ++d) {
    r += ziffern[d];
    // rest counts to the end of the whole string, not to bis, so the groups stay aligned when a
    // number is written in several calls: "1234567" with '.' gives 1.234.567.
    const size_t rest = ziffern.size() - d - 1;
    if (tausender && rest > 0 && rest % 3 == 0) r += trenner;
  }
}

}  // namespace

bool ZahlLesen(std::string_view text, const TBenutzerFormat& f, double& wert) {
  std::string_view t = Getrimmt(text);
  // The special words are matched case-insensitively before any digits.
  if (GleichOhneFall(t, "NAN")) {
    wert = std::nan("");
    return true;
  }
  if (GleichOhneFall(t, "INF") || GleichOhneFall(t, "+INF")) {
    wert = HUGE_VAL;
    return true;
  }
  if (GleichOhneFall(t, "-INF")) {
    wert = -HUGE_VAL;
    return true;
  }
  // Rewritten into the one form std::from_chars reads.
  std::string c;
  c.reserve(t.size());
  size_t i = 0;
  bool negativ = false;
  // The sign is removed here and applied at the end, so "-0" yields negative zero.
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negativ = t[i++] == '-';
  int ziffern = 0;
  while (i < t.size() && IstZiffer(t[i])) c += t[i++], ++ziffern;
  // Only the user's decimal separator counts as the point; thousands separators are not accepted.
  if (i < t.size() && t[i] == f.Dezimaltrenner) {
    c += '.';
    ++i;
    while (i < t.size() && IstZiffer(t[i])) c += t[i++], ++ziffern;
  }
  // At least one mantissa digit is needed, before or after the point.
  if (ziffern == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    c += 'e';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) c += t[i++];
    int exp = 0;
    while (i < t.size() && IstZiffer(t[i])) c += t[i++], ++exp;
    // An 'e' without exponent digits is refused.
    if (exp == 0) return false;
  }
  // Any leftover character makes the whole text invalid.
  if (i != t.size()) return false;
  double v = 0;
  const auto r = std::from_chars(c.data(), c.data() + c.size(), v);
  if (r.ptr != c.data() + c.size()) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond the range of a double: infinity or zero, by the decimal
    // exponent of the first significant digit.
    long long lage = 0, exp = 0;
    // punkt is where the integer digits end: at the point, else at the 'e'.
    const size_t punkt = std::min(c.find('.'), c.find('e'));
    const size_t erste = c.find_first_of("123456789");
    // lage is the decimal position of the first nonzero digit, and its sum with the exponent
    // decides. "123e400" has lage 3, so 403 > 0 gives infinity. "0.001e-400" has lage -2, so the
    // value becomes 0. An exponent too long to read counts as ±1000000.
    if (erste != std::string::npos && erste < c.find('e'))
      lage = erste < punkt ? static_cast<long long>(punkt - erste)
                           : -static_cast<long long>(erste - punkt - 1);
    if (const size_t e = c.find('e'); e != std::string::npos) {
      const char* a = c.data() + e + 1;
      if (*a == '+') ++a;
      if (std::from_chars(a, c.data() + c.size(), exp).ec != std::errc())
        exp = *a == '-' ? -1000000 : 1000000;
    }
    v = lage + exp > 0 ? HUGE_VAL : 0.0;
  }
  wert = negativ ? -v : v;
  return true;
}

bool GanzzahlLesen(std::string_view text, long long& wert) {
  std::string_view t = Getrimmt(text);
  // from_chars does not take a leading '+', so it is removed here; a '-' is left to from_chars.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return false;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), wert);
  // Fails on overflow or on any character left after the digits.
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

std::string GleitText(double v, const TBenutzerFormat& f) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  if (v == 0) return "0";
  char b[64];
  // 15 significant digits; trailing zeros are dropped below.
  std::snprintf(b, sizeof b, "%.14e", std::fabs(v));
  // b = "d.dddddddddddddde±XX"
  std::string ziffern;
  const char* p = b;
  for (; *p && *p != 'e'; ++p)
    if (IstZiffer(*p)) ziffern += *p;
  // e is the decimal exponent of the first digit.
  const int e = std::atoi(p + 1);
  while (ziffern.size() > 1 && ziffern.back() == '0') ziffern.pop_back();
  std::string r = v < 0 ? "-" : "";
  // Exponents from -4 to 14 are written plainly: 1234.5 gives "1234" + separator + "5", and
  // 0.00012 gives "0" + separator + "00012". All others use E notation without plus sign or
  // leading zeros, so 1e15 gives "1E15".
  if (e >= -4 && e <= 14) {
    if (e >= 0) {
      const size_t ganz = static_cast<size_t>(e) + 1;
      if (ziffern.size() <= ganz) {
        r += ziffern + std::string(ganz - ziffern.size(), '0');
      } else {
        r += ziffern.substr(0, ganz) + f.Dezimaltrenner + ziffern.substr(ganz);
      }
    } else {
      r += std::string("0") + f.Dezimaltrenner + std::string(static_cast<size_t>(-e - 1), '0') +
           ziffern;
    }
  } else {
    r += ziffern.substr(0, 1);
    if (ziffern.size() > 1) r += f.Dezimaltrenner + ziffern.substr(1);
    r += "E" + std::to_string(e);
  }
  return r;
}

// z holds the amount times 10000, that is four fixed decimals.
std::string WaehrungText(long long z, const TBenutzerFormat& f) {
  const bool negativ = z < 0;
  // Negated as unsigned so that the most negative value does not overflow.
  const unsigned long long a =
      negativ ? 0ULL - static_cast<unsigned long long>(z) : static_cast<unsigned long long>(z);
  std::string r = (negativ ? "-" : "") + std::to_string(a / 10000);
  // Trailing zeros of the fraction are cut: 15000 gives "1" + separator + "5", 10000 gives just
  // "1", and -12345 gives "-1" + separator + "2345".
  std::string bruch = Ganz(static_cast<long long>(a % 10000), 4);
  while (!bruch.empty() && bruch.back() == '0') bruch.pop_back();
  if (!bruch.empty()) r += f.Dezimaltrenner + bruch;
  return r;
}

bool ImKalender(double t) {
  // From 0001-01-01 up to but not including 10000-01-01.
  return t >= -kTageBisNull && t < kKalenderEnde;
}

std::string DatumZeitWertText(double t, const TBenutzerFormat& f) {
  std::string r;
  // A value with a fraction but no whole days is shown as a time only; 0 itself is shown as the
  // date 1899-12-30.
  const bool nurZeit = t != 0 && std::trunc(t) == 0;
  const std::string zeit = std::string("hh") + f.Zeittrenner + "nn" + f.Zeittrenner + "ss";
  // A value outside the calendar is written as a plain number.
  if (!FormatDateTime(nurZeit ? zeit : "", t, f, r)) return GleitText(t, f);
  return r;
}

bool DatumZeitLesen(std::string_view text, TDatumArt art, const TBenutzerFormat& f, double& t) {
  std::string_view s = Getrimmt(text);
  double tag = 0, zeit = 0;
  switch (art) {
    case TDatumArt::Datum:
      if (!DatumTeilLesen(s, f, tag) || !s.empty()) return false;
      break;
    case TDatumArt::Zeit:
      if (!ZeitTeilLesen(s, f, zeit) || !s.empty()) return false;
      break;
    case TDatumArt::DatumZeit: {
      std::string_view probe = s;
      // The time alone is tried first on a copy, so a failed attempt leaves s untouched.
      if (ZeitTeilLesen(probe, f, zeit) && probe.empty()) break;
      // The attempt may have set zeit before failing on trailing text.
      zeit = 0;
      if (!DatumTeilLesen(s, f, tag)) return false;
      if (!s.empty()) {
        // Date and time must be separated by at least one blank.
        if (!IstLeer(s.front())) return false;
        s = Getrimmt(s);
        if (!ZeitTeilLesen(s, f, zeit) || !s.empty()) return false;
      }
      break;
    }
  }
  // Before 1899-12-30 the time of day counts away from the date, as the
  // calendar of the program stores it.
  t = tag < 0 ? tag - zeit : tag + zeit;
  return true;
}

namespace {

// The sections of a number pattern (positive;negative;zero), split at
// semicolons outside quotes.
std::vector<std::string_view> Abschnitte(std::string_view muster) {
  // The result always has at least one section; separators inside quotes don't split, and an
  // unclosed quote keeps the rest in one section.
  std::vector<std::string_view> abschnitte;
  size_t anfang = 0;
  char quote = 0;
  for (size_t i = 0; i < muster.size(); ++i) {
    const char c = muster[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      abschnitte.push_back(muster.substr(anfang, i - anfang));
      anfang = i + 1;
    }
  }
  abschnitte.push_back(muster.substr(anfang));
  return abschnitte;
}

// The layout of a pattern section: its placeholders before and after the
// decimal point, the first and last '0', thousands and exponent.
struct TZahlbild {
  int GanzPlatz = 0, ErsteNull = -1, BruchPlatz = 0, LetzteNull = 0;
  bool Punkt = false, Tausender = false, Exponent = false;
};

// Example: "#,##0.00" gives GanzPlatz 4, ErsteNull 3, BruchPlatz 2, LetzteNull 2 and Tausender.
TZahlbild Zahlbild(std::string_view m) {
  TZahlbild z;
  char quote = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    const char c = m[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if (z.Exponent) {
      // the exponent's digits: written where the exponent is
    } else if (c == '0' || c == '#') {
      if (z.Punkt) {
        ++z.BruchPlatz;
        if (c == '0') z.LetzteNull = z.BruchPlatz;
      } else {
        if (c == '0' && z.ErsteNull < 0) z.ErsteNull = z.GanzPlatz;
        ++z.GanzPlatz;
      }
    } else if (c == '.') {
      z.Punkt = true;
    } else if (c == ',') {
      z.Tausender = true;
    } else if ((c == 'E' || c == 'e') && i + 1 < m.size() && (m[i + 1] == '+' || m[i + 1] == '-')) {
      z.Exponent = true;
      ++i;
    }
  }
  return z;
}

// The digits of a >= 0 for a pattern section: before the point (without
// leading zeros beyond the section's '0's), after it (to its last '0'), and
// the exponent where the section has one.
void Ziffern(double a, const TZahlbild& bild, std::string& ganz, std::string& bruch, int& e) {
  const int ganzPlatz = bild.GanzPlatz, bruchPlatz = bild.BruchPlatz;
  // minGanz counts the placeholders from the first '0' to the point: 2 for "#00" and 1 for
  // "#,##0".
  const int minGanz = bild.ErsteNull < 0 ? 0 : ganzPlatz - bild.ErsteNull;
  const int stellen = std::min(bruchPlatz, 18);
  // The digits are printed with 25 more places than kept, which shows
  // whether a double lies exactly half way; such halves round away from zero.
  constexpr int kMehr = 25;
  if (bild.Exponent) {
    // E notation keeps at least one digit before the point.
    const int vorn = std::max(ganzPlatz, 1);
    const size_t behalten = static_cast<size_t>(vorn + stellen);
    std::vector<char> b(64 + behalten + kMehr);
    std::snprintf(b.data(), b.size(), "%.*e", vorn + stellen - 1 + kMehr, a);
    std::string z;
    const char* p = b.data();
    for (; *p && *p != 'e'; ++p)
      if (IstZiffer(*p)) z += *p;
    int hoch = std::atoi(p + 1);
    if (Runden(z, behalten)) {
      // The carry's extra digit is dropped and moved into the exponent: "9995" kept to 3 digits
      // becomes "100" with hoch one higher.
      z.pop_back();
      ++hoch;
    }
    // e is the exponent of the first digit less the places before the point: 12345 with "0.00E+00"
    // keeps "1" and "23" with e = 4; with "00.0E+00" it keeps "12" and "3" with e = 3.
    e = a == 0 ? 0 : hoch - (vorn - 1);
    ganz = z.substr(0, static_cast<size_t>(vorn));
    bruch = z.substr(static_cast<size_t>(vorn));
  } else {
    const int n = std::snprintf(nullptr, 0, "%.*f", stellen + kMehr, a);
    std::vector<char> b(static_cast<size_t>(n) + 1);
    std::snprintf(b.data(), b.size(), "%.*f", stellen + kMehr, a);
    const std::string_view roh(b.data());
    const size_t punkt = roh.find('.');
    std::string z(roh.substr(0, punkt));
    size_t vorn = z.size();
    z += roh.substr(punkt + 1);
    if (Runden(z, vorn + static_cast<size_t>(stellen))) ++vorn;
    ganz = z.substr(0, vorn);
    bruch = z.substr(vorn);
    const size_t null = ganz.find_first_not_of('0');
    // Leading zeros are stripped, so 0.5 has an empty integer part unless the pattern asks for a
    // '0'.
    ganz.erase(0, null == std::string::npos ? ganz.size() : null);
  }
  while (static_cast<int>(bruch.size()) < bruchPlatz) bruch += '0';
  if (static_cast<int>(ganz.size()) < minGanz)
    ganz.insert(0, static_cast<size_t>(minGanz) - ganz.size(), '0');
  while (static_cast<int>(bruch.size()) > bild.LetzteNull && bruch.back() == '0') bruch.pop_back();
}

}  // namespace

std::string FormatFloat(std::string_view muster, double v, const TBenutzerFormat& f) {
  if (std::isnan(v) || std::isinf(v)) return GleitText(v, f);
  // Sections outside quotes.
  const std::vector<std::string_view> abschnitte = Abschnitte(muster);
  std::string_view m = abschnitte[0];
  bool minus = v < 0;
  // A nonempty negative section is used for negative values and supplies its own sign, so no minus
  // is added.
  if (v < 0 && abschnitte.size() >= 2 && !abschnitte[1].empty()) {
    m = abschnitte[1];
    minus = false;
  } else if (v == 0 && abschnitte.size() >= 3 && !abschnitte[2].empty()) {
    m = abschnitte[2];
  }
  // An empty chosen section, as for an empty pattern, falls back to the plain form.
  if (m.empty()) return GleitText(v, f);

  const TZahlbild bild = Zahlbild(m);
  const int ganzPlatz = bild.GanzPlatz, bruchPlatz = bild.BruchPlatz;
  const bool tausender = bild.Tausender;
  std::string ganz, bruch;
  int e = 0;
  Ziffern(std::fabs(v), bild, ganz, bruch, e);

  std::string r;
  int ganzIndex = 0, bruchIndex = 0;
  bool imBruch = false, ganzFertig = false;
  const int ueberschuss = static_cast<int>(ganz.size()) - ganzPlatz;
  const auto restGanz = [&] {
    // The digits that have no placeholder of their own go before the first one.
    if (!ganzFertig && ganzPlatz == 0)
      Gruppiert(r, ganz, 0, ganz.size(), tausender, f.Tausendertrenner);
    ganzFertig = true;
  };
  char quote = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    const char c = m[i];
    if (quote) {
      if (c == quote)
        quote = 0;
      else
        r += c;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if ((c == '0' || c == '#') && !imBruch) {
      // Surplus digits all go before the first placeholder: 12345 with "00" writes "123" here,
      // then "4" and "5".
      if (ganzIndex == 0 && ueberschuss > 0)
        Gruppiert(r, ganz, 0, static_cast<size_t>(ueberschuss), tausender, f.Tausendertrenner);
      // d aligns placeholders with digits from the right: 7 with "##0" gives d = -2, -1, 0, so
      // only the last placeholder writes "7".
      const int d = ganzIndex - (ganzPlatz - static_cast<int>(ganz.size()));
      if (d >= 0)
        Gruppiert(r, ganz, static_cast<size_t>(d), static_cast<size_t>(d) + 1, tausender,
                  f.Tausendertrenner);
      ++ganzIndex;
      ganzFertig = true;
    } else if (c == '0' || c == '#') {
      if (bruchIndex < static_cast<int>(bruch.size())) r += bruch[static_cast<size_t>(bruchIndex)];
      ++bruchIndex;
    } else if (c == '.' && !imBruch) {
      restGanz();
      imBruch = true;
      // The separator is written only when fraction digits remain: 2 with "0.##" gives "2".
      if (!bruch.empty()) r += f.Dezimaltrenner;
    } else if (c == ',' || c == '.') {
      // the thousands flag; a second point is not written
    } else if ((c == 'E' || c == 'e') && i + 1 < m.size() && (m[i + 1] == '+' || m[i + 1] == '-')) {
      restGanz();
      imBruch = true;
      // Fraction placeholders after the exponent write nothing.
      bruchIndex = bruchPlatz;
      r += c;
      // A negative exponent always gets '-', a positive one gets '+' only when the pattern has
      // "E+".
      if (e < 0)
        r += '-';
      else if (m[i + 1] == '+')
        r += '+';
      ++i;
      int n = 0;
      while (i + 1 < m.size() && m[i + 1] == '0') ++i, ++n;
      // The zeros after the sign set the minimum exponent width, at most 4: "E+00" with e = 5
      // gives "E+05".
      r += Ganz(e < 0 ? -static_cast<long long>(e) : e, std::min(n, 4));
    } else {
      r += c;
    }
  }
  restGanz();
  // An output without a digit from 1 to 9 gets no minus: -0.001 with "0.00" gives "0" + separator
  // + "00".
  const bool nichtNull =
      std::any_of(r.begin(), r.end(), [](char c) { return c >= '1' && c <= '9'; });
  if (minus && nichtNull) r.insert(r.begin(), '-');
  return r;
}

bool FormatDateTime(std::string_view muster, double t, const TBenutzerFormat& f,
                    std::string& ergebnis) {
  // Outside the calendar nothing is written and false is returned.
  if (!ImKalender(t)) return false;
  const TDatumTeile d = DecodeDateTime(t);
  if (muster.empty()) muster = "c";
  std::string r;
  bool nachStunde = false;
  const std::string kurzDatum =
      std::string("dd") + f.Datumstrenner + "mm" + f.Datumstrenner + "yyyy";
  for (size_t i = 0; i < muster.size();) {
    const char c = muster[i];
    size_t n = 1;
    // Runs are counted without regard to case: "MMm" is one run of three.
    const char k = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    while (i + n < muster.size()) {
      char x = muster[i + n];
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
      if (x != k) break;
      ++n;
    }
    if (c == '\'' || c == '"') {
      // Quoted text is copied up to the closing quote; an unclosed quote copies the rest.
      const auto ende = muster.find(c, i + 1);
      const size_t bis = ende == std::string_view::npos ? muster.size() : ende;
      r.append(muster.substr(i + 1, bis - i - 1));
      i = bis + 1;
      continue;
    }
    std::string teil;
    switch (k) {
      // Runs of 1 and 2 give the day, 3 and 4 the weekday name, 5 the short date, and 6 or more
      // the long date with weekday and month names.
      case 'd':
        if (n == 1)
          teil = std::to_string(d.Tag);
        else if (n == 2)
          teil = Zweistellig(d.Tag);
        else if (n == 3)
          teil = kTagKurz[Wochentag(d)];
        else if (n == 4)
          teil = kTagLang[Wochentag(d)];
        else if (n == 5)
          FormatDateTime(kurzDatum, t, f, teil);
        else
          FormatDateTime("dddd, d. mmmm yyyy", t, f, teil);
        break;
      case 'm':
        // Right after an hour, with only separators or literals between, 'm' and 'mm' mean
        // minutes; runs of 3 or more are always month names.
        if (nachStunde && n <= 2) {
          teil = n == 1 ? std::to_string(d.Minute) : Zweistellig(d.Minute);
        } else if (n == 1) {
          teil = std::to_string(d.Monat);
        } else if (n == 2) {
          teil = Zweistellig(d.Monat);
        } else if (n == 3) {
          teil = kMonatKurz[d.Monat - 1];
        } else {
          teil = kMonatLang[d.Monat - 1];
        }
        break;
      case 'y':
        // Runs of 1 or 2 give the last two digits, longer runs give the year padded to four
        // digits: year 5 gives "0005".
        teil = n <= 2 ? Zweistellig(d.Jahr % 100) : Ganz(d.Jahr, 4);
        break;
      case 'h':
        teil = n == 1 ? std::to_string(d.Stunde) : Zweistellig(d.Stunde);
        // Sets nachStunde and skips the reset below, so the next m run means minutes.
        nachStunde = true;
        r += teil;
        i += n;
        continue;
      case 'n':
        teil = n == 1 ? std::to_string(d.Minute) : Zweistellig(d.Minute);
        break;
      case 's':
        teil = n == 1 ? std::to_string(d.Sekunde) : Zweistellig(d.Sekunde);
        break;
      case 'z':
        // z and zz give unpadded milliseconds, zzz and longer pad them to three digits.
        teil = n < 3 ? std::to_string(d.Milli) : Ganz(d.Milli, 3);
        break;
      case 'c': {
        FormatDateTime(kurzDatum, t, f, teil);
        // The time is added only when it is not exactly midnight.
        if (d.Stunde || d.Minute || d.Sekunde || d.Milli) {
          std::string z;
          FormatDateTime(std::string("hh") + f.Zeittrenner + "nn" + f.Zeittrenner + "ss", t, f, z);
          teil += " " + z;
        }
        break;
      }
      case 't':
        // 't' gives hours and minutes, and 'tt' or longer adds seconds.
        FormatDateTime(n == 1 ? std::string("hh") + f.Zeittrenner + "nn"
                              : std::string("hh") + f.Zeittrenner + "nn" + f.Zeittrenner + "ss",
                       t, f, teil);
        break;
      // '/' and ':' become the user's separators without resetting nachStunde, so "hh:mm" gives
      // minutes.
      case '/':
        teil = std::string(n, f.Datumstrenner);
        r += teil;
        i += n;
        continue;
      case ':':
        teil = std::string(n, f.Zeittrenner);
        r += teil;
        i += n;
        continue;
      // Any other character, digits included, is copied as written and also keeps nachStunde.
      default:
        teil = std::string(muster.substr(i, n));
        r += teil;
        i += n;
        continue;
    }
    // Every other code ends the hour context.
    nachStunde = false;
    r += teil;
    i += n;
  }
  ergebnis = std::move(r);
  return true;
}

}  // namespace t21::script
