/*
 * Turns an infix script expression into a blank-separated postfix text and evaluates that text,
 * either directly or through a recorded list of steps. ParseIn keeps an output string and an
 * operator stack, one code per character. Forms with arguments (COPY, FORMATFLOAT, FORMATDATETIME,
 * IF, MIN, MAX and any other word followed by "(") are worked out while parsing, and the result is
 * spliced back into the input. PostfixLesen reads the postfix text for two targets: TRechner, a
 * fixed-size value stack that computes, and TAufzeichner, which records a TPostfixCode for the
 * Calc overloads to replay. Names and calls reach the caller only through OnGetValue, OnShow and
 * OnFunction.
 */
#include "script/parser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "model/datum.h"
#include "script/operatoren.h"
#include "script/text.h"

namespace t21::script {

namespace {

// Nesting of the forms with arguments (each level parses its arguments anew).
constexpr int kMaxTiefe = 200;
// Forms replaced within one expression; a result of OnFunction that names a
// call again would otherwise be expanded for ever.
constexpr int kMaxErsetzungen = 10000;

bool IstZiffer(char c) {
  return c >= '0' && c <= '9';
}

// The characters that begin an operator in infix text; ParseIn and TokenEnde stop a token at each
// of them, but not at ",", so "1,5" stays one token.
bool IstOpZeichen(char c) {
  return c == '*' || c == '+' || c == '-' || c == '/' || c == '<' || c == '=' || c == '>' ||
         c == '^';
}

// Nearest whole number, halves to the even neighbour, whatever the rounding
// mode of the processor.
double HalbGerade(double x) {
  // Example: 2.5 rounds to 3, which is 0.5 away, so r = 2 * round(1.25) = 2; 3.5 gives 2 *
  // round(1.75) = 4; -2.5 gives -2.
  double r = std::round(x);
  if (std::fabs(r - x) == 0.5) r = 2.0 * std::round(x / 2.0);
  return r;
}

bool AlsLongLong(double r, long long& v) {
  // Written as a negation so that NaN, which fails both comparisons, is refused too; the upper
  // bound is exclusive because 2^63 does not fit in a long long, while -2^63 does.
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return false;
  v = static_cast<long long>(r);
  return true;
}

// ---------------------------------------------------------------------------
// Reading a postfix text. The same reader feeds the evaluation of the text
// and the compiler, so both see the same constants, names and operators in
// the same order.

template <class Ziel>
void PostfixLesen(std::string_view s, const TBenutzerFormat& f, Ziel& z) {
  char art = 0;  // the kind selected by "%" for the next quoted text
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Blanks, unary plus and op::Fak codes are dropped without a step, so none of them changes the
    // value.
    if (c == ' ' || c == op::UnaerPlus || c == op::Fak) {
      ++i;
      continue;
    }
    if (c == '%') {
      // "%" is followed by one kind letter, folded to upper case by the ASCII offset and skipped
      // together with it; at the end of s the kind is 0.
      art = i + 1 < s.size() ? s[i + 1] : 0;
      if (art >= 'a' && art <= 'z') art = static_cast<char>(art - 32);
      i += 2;
      continue;
    }
    if (c == '\'') {
      bool geschlossen;
      const size_t e = QuoteEnde(s, i, geschlossen);
      std::string text = Unquote(s.substr(i, e - i));
      i = e;
      // Only D, T and Z make a date, and art is cleared only here, so "%d'01.02.2003'" gives a
      // date constant.
      if (art == 'D' || art == 'T' || art == 'Z') {
        const TDatumArt da = art == 'D'   ? TDatumArt::Datum
                             : art == 'T' ? TDatumArt::Zeit
                                          : TDatumArt::DatumZeit;
        art = 0;
        double t;
        if (!DatumZeitLesen(text, da, f, t)) {
          z.Fehler("kein Datum: '" + text + "'");
          // After a failed read nothing more is read, so for the recorder the error step is the
          // last one.
          return;
        }
        z.Konstante(TVariant::Datum(t));
      } else {
        z.Konstante(TVariant::Txt(std::move(text)));
      }
      continue;
    }
    if (c == '[') {
      bool geschlossen;
      const size_t e = KlammerEnde(s, i, geschlossen);
      // When the bracket is closed, e lies past "]" and the name stops before it; otherwise the
      // name runs to e. "[abc]" gives "ABC".
      z.Name(Gross(s.substr(i + 1, (geschlossen ? e - 1 : e) - i - 1)));
      i = e;
      continue;
    }
    if (OperatorZuCode(c)) {
      z.Operator(c);
      ++i;
      continue;
    }
    // Every other token runs to the next blank; it is either a number or a name.
    size_t e = s.find(' ', i);
    if (e == std::string_view::npos) e = s.size();
    const std::string_view token = s.substr(i, e - i);
    i = e;
    // Parse writes numbers that begin with ",", "." or a digit; all are numbers here too.
    if (token[0] == '.' || token[0] == ',' || IstZiffer(token[0])) {
      std::string zahl(token);
      // Each "." becomes the separator of the format before ZahlLesen reads it, so "1.5" is read
      // whichever separator is set.
      for (char& ch : zahl)
        if (ch == '.') ch = f.Dezimaltrenner;
      double d;
      if (!ZahlLesen(zahl, f, d)) {
        z.Fehler("keine Zahl: '" + std::string(token) + "'");
        return;
      }
      z.Konstante(TVariant::Gleitzahl(d));
    } else {
      z.Name(Gross(token));
    }
  }
}

// ---------------------------------------------------------------------------
// The evaluation: a stack of kStapelGroesse values and the operators.

const std::string& ElementfunktionName(unsigned char code) {
  static const std::array<std::string, 6> kNamen = {"QD",     "ZUFLUSS", "ABFLUSS",
                                                    "INHALT", "VOLUMEN", "DROSSEL"};
  // The index is code - op::Qd, so the six names must follow the order of the codes op::Qd to
  // op::Drossel; only those codes reach here.
  return kNamen[code - op::Qd];
}

// Evaluates postfix steps on a stack of at most kStapelGroesse values: constants and names push,
// and each operator replaces its operands with its result. Errors throw TScriptFehler, so a call
// of Fehler ends the evaluation.
class TRechner {
 public:
  explicit TRechner(TbbParser& p) : p_(p), f_(p.Format) {}

  void Konstante(const TVariant& v) { Neu() = v; }
  void Konstante(TVariant&& v) { Neu() = std::move(v); }
  void Name(const std::string& gross) {
    TVariant& v = Neu();
    // Without OnGetValue a name pushes the empty value that Neu left.
    if (p_.OnGetValue) p_.OnGetValue(gross, v);
  }
  [[noreturn]] void Fehler(const std::string& meldung) { throw TScriptFehler(meldung); }
  void Operator(unsigned char code);

  // The result is the bottom value; when several are left it is the first one pushed, and an empty
  // stack gives an empty TVariant.
  TVariant Ergebnis() { return n_ > 0 ? std::move(st_[0]) : TVariant(); }

 private:
  TVariant& Neu() {
    if (n_ == kStapelGroesse)
      throw TScriptFehler("Ausdruck zu umfangreich: mehr als " + std::to_string(kStapelGroesse) +
                          " Werte gleichzeitig offen");
    TVariant& v = st_[static_cast<size_t>(n_++)];
    // Slots are reused after operators pop, so the old value must be cleared before it is filled
    // again.
    v.Leeren();
    return v;
  }
  TVariant Binaer(unsigned char code, const TVariant& a, const TVariant& b);
  void Unaer(unsigned char code, TVariant& v);

  TbbParser& p_;
  const TBenutzerFormat& f_;
  std::array<TVariant, kStapelGroesse> st_;
  int n_ = 0;
};

void TRechner::Operator(unsigned char code) {
  const TOperator* o = OperatorZuCode(code);
  // Codes come only through PostfixLesen, which checks OperatorZuCode, so o is not null here.
  if (n_ < o->Stellen) throw TScriptFehler("Operator ohne Operand");
  if (o->Stellen == 2) {
    TVariant& a = st_[static_cast<size_t>(n_ - 2)];
    // The result of two operands replaces the lower one and the stack shrinks by one; a one-place
    // operator rewrites the top in place.
    a = Binaer(code, a, st_[static_cast<size_t>(n_ - 1)]);
    --n_;
  } else {
    Unaer(code, st_[static_cast<size_t>(n_ - 1)]);
  }
}

TVariant TRechner::Binaer(unsigned char code, const TVariant& a, const TVariant& b) {
  const auto wahr = [](bool w) { return TVariant::Ganzzahl(w ? 1 : 0); };
  switch (code) {
    case op::Mal:
    // And shares the product, so with truth values 0 and 1 the result is 1 only when both are
    // nonzero.
    case op::And:
      return VarMul(a, b, f_);
    case op::Durch:
      // A divisor that compares equal to 0 gives the integer 0, not infinity; any other quotient
      // is a float, so 6/3 gives 2.0.
      if (VarVergleich(b, TVariant::Ganzzahl(0), f_) == TVergleich::Gleich)
        return TVariant::Ganzzahl(0);
      return TVariant::Gleitzahl(AlsZahl(a, f_) / AlsZahl(b, f_));
    case op::Hoch:
      return TVariant::Gleitzahl(std::pow(AlsZahl(a, f_), AlsZahl(b, f_)));
    case op::Plus:
      return VarAdd(a, b, f_);
    case op::Minus:
      return VarSub(a, b, f_);
    case op::Or: {
      // A sum of truth values: texts count as numbers, they are not joined.
      const auto zahl = [&](const TVariant& v) {
        return v.Typ == TVarTyp::Text ? TVariant::Gleitzahl(AlsZahl(v, f_)) : v;
      };
      return VarAdd(zahl(a), zahl(b), f_);
    }
    case op::Mod: {
      // Integers are used as they are; anything else is rounded half to even, so 7.5 mod 2 becomes
      // 8 mod 2 = 0.
      const auto ganz = [&](const TVariant& v, long long& r) {
        if (v.Typ == TVarTyp::Ganzzahl) {
          r = v.Ganz;
          return true;
        }
        return AlsLongLong(HalbGerade(AlsZahl(v, f_)), r);
      };
      long long x, y;
      // A value outside the long long range, or NaN, makes the remainder NaN.
      if (!ganz(a, x) || !ganz(b, y)) return TVariant::Gleitzahl(std::nan(""));
      // A remainder by 0 is 0, as the quotient by 0 is.
      if (y == 0 || y == -1) return TVariant::Ganzzahl(0);
      // The sign follows the dividend: -7 mod 3 is -1.
      return TVariant::Ganzzahl(x % y);
    }
    case op::Min:
      // On a tie Min and Max both give b.
      return VarVergleich(a, b, f_) == TVergleich::Kleiner ? a : b;
    case op::Max:
      return VarVergleich(a, b, f_) == TVergleich::Groesser ? a : b;
    default:
      break;
  }
  // Every remaining code is a comparison, giving the integer 1 or 0; any code not named here is
  // taken as op::Ungleich.
  const TVergleich v = VarVergleich(a, b, f_);
  switch (code) {
    case op::Kleiner:
      return wahr(v == TVergleich::Kleiner);
    case op::Gleich:
      return wahr(v == TVergleich::Gleich);
    case op::Groesser:
      return wahr(v == TVergleich::Groesser);
    case op::GroesserGleich:
      return wahr(v == TVergleich::Groesser || v == TVergleich::Gleich);
    case op::KleinerGleich:
      return wahr(v == TVergleich::Kleiner || v == TVergleich::Gleich);
    default:  // op::Ungleich
      return wahr(v != TVergleich::Gleich);
  }
}

// The part of the date t that a date function gives.
long long Datumsteil(unsigned char code, double t) {
  const TDatumTeile d = DecodeDateTime(t);
  switch (code) {
    case op::DayOfWeek: {
      TDateTime tag = 0;
      // Only the date part is encoded, so the time of day cannot shift the weekday.
      EncodeDate(d.Jahr, d.Monat, d.Tag, tag);
      // 0001-01-01, day 0 of the count below, was a Monday.
      return static_cast<long long>(tag + 693593) % 7 + 1;
    }
    case op::DayOfMonth:
      return d.Tag;
    case op::DayOfYear:
      return DayOfTheYear(t);
    case op::HourOf:
      return d.Stunde;
    case op::MonthOf:
      return d.Monat;
    case op::MinuteOf:
      return d.Minute;
    // Only YearOf reaches the default case, since Unaer calls this for just the seven date codes.
    default:
      return d.Jahr;
  }
}

// The numeric functions of one argument: y = f(x); false for another code.
bool Zahlfunktion(unsigned char code, double x, double& y) {
  const double pi = std::numbers::pi;
  switch (code) {
    case op::Int:
      y = std::trunc(x);
      return true;
    case op::Frac:
      y = x - std::trunc(x);
      return true;
    case op::Ln:
      y = std::log(x);
      return true;
    case op::Log:
      y = std::log10(x);
      return true;
    case op::Exp:
      y = std::exp(x);
      return true;
    case op::Sin:
      y = std::sin(x);
      return true;
    case op::Cos:
      y = std::cos(x);
      return true;
    case op::Tan:
      y = std::tan(x);
      return true;
    case op::Cot:
      // At x = 0 this divides by zero and gives infinity; Coth below behaves the same.
      y = 1.0 / std::tan(x);
      return true;
    case op::Grad:
      // Degrees to radians: 180 gives pi.
      y = x * pi / 180.0;
      return true;
    case op::Sqrt:
      y = std::sqrt(x);
      return true;
    case op::Abs:
      y = std::fabs(x);
      return true;
    case op::Cosh:
      y = std::cosh(x);
      return true;
    case op::Sinh:
      y = std::sinh(x);
      return true;
    case op::Tanh:
      y = std::tanh(x);
      return true;
    case op::Coth:
      y = 1.0 / std::tanh(x);
      return true;
    case op::ASin:
      y = std::asin(x);
      return true;
    case op::ACos:
      y = std::acos(x);
      return true;
    case op::ATan:
      y = std::atan(x);
      return true;
    case op::ACot:
      // Arc cotangent in the range 0 to pi: 0 gives pi/2.
      y = pi / 2.0 - std::atan(x);
      return true;
    default:
      return false;
  }
}

void TRechner::Unaer(unsigned char code, TVariant& v) {
  const auto gleit = [&](double d) { v = TVariant::Gleitzahl(d); };
  const auto ganz = [&](long long i) { v = TVariant::Ganzzahl(i); };
  const auto text = [&](std::string t) { v = TVariant::Txt(std::move(t)); };
  switch (code) {
    case op::UnaerMinus:
      v = VarNeg(v, f_);
      return;
    case op::Not:
      // Not gives 1 for a value equal to 0 and 0 for anything else.
      ganz(VarVergleich(v, TVariant::Ganzzahl(0), f_) == TVergleich::Gleich ? 1 : 0);
      return;
    case op::Round: {
      // Integers stay as they are; other values are rounded half to even, and become an integer
      // only if they fit, so 2.5 gives 2 and 1e300 stays a float.
      if (v.Typ == TVarTyp::Ganzzahl) return;
      const double r = HalbGerade(AlsZahl(v, f_));
      long long i;
      if (AlsLongLong(r, i))
        ganz(i);
      else
        gleit(r);
      return;
    }
    case op::Sign: {
      const double x = AlsZahl(v, f_);
      // NaN fails both tests and gives 0.
      ganz(x > 0 ? 1 : x < 0 ? -1 : 0);
      return;
    }
    case op::Str:
      text(AlsText(v, f_));
      return;
    case op::Uppercase:
      text(Gross(AlsText(v, f_)));
      return;
    case op::Lowercase:
      text(Klein(AlsText(v, f_)));
      return;
    case op::LTrim:
    case op::RTrim:
    case op::Trim: {
      const std::string t = AlsText(v, f_);
      size_t a = 0, b = t.size();
      // Every byte up to the blank counts as space, control characters included; bytes above 127
      // do not. Trim of "  ab\t" gives "ab".
      const auto leer = [&](size_t k) { return static_cast<unsigned char>(t[k]) <= ' '; };
      if (code != op::RTrim)
        while (a < b && leer(a)) ++a;
      if (code != op::LTrim)
        while (b > a && leer(b - 1)) --b;
      text(t.substr(a, b - a));
      return;
    }
    case op::Length:
      ganz(static_cast<long long>(Zeichenzahl(AlsText(v, f_))));
      return;
    case op::StrToDate:
    case op::StrToTime:
    case op::StrToDateTime: {
      const TDatumArt art = code == op::StrToDate   ? TDatumArt::Datum
                            : code == op::StrToTime ? TDatumArt::Zeit
                                                    : TDatumArt::DatumZeit;
      const std::string t = AlsText(v, f_);
      double d;
      // Text that cannot be read as the chosen kind of date ends the evaluation.
      if (!DatumZeitLesen(t, art, f_, d)) throw TScriptFehler("kein Datum: '" + t + "'");
      v = TVariant::Datum(d);
      return;
    }
    case op::DayOfWeek:
    case op::DayOfMonth:
    case op::DayOfYear:
    case op::HourOf:
    case op::MonthOf:
    case op::MinuteOf:
    case op::YearOf: {
      const double t = AlsDatum(v, f_);
      // A day count outside the calendar has no date: not-a-number flows on.
      if (!ImKalender(t)) return gleit(std::nan(""));
      return ganz(Datumsteil(code, t));
    }
    case op::Show:
      // The value stays on the stack unchanged, and without OnShow this does nothing.
      if (p_.OnShow) p_.OnShow(AlsText(v, f_));
      return;
    case op::Qd:
    case op::Zufluss:
    case op::Abfluss:
    case op::Inhalt:
    case op::Volumen:
    case op::Drossel: {
      // These calls receive the value as the first argument and zero for the other two; the result
      // is always text, empty when there is no OnFunction.
      static const TVariant kNull = TVariant::Ganzzahl(0);
      std::string val;
      if (p_.OnFunction) p_.OnFunction(ElementfunktionName(code), v, kNull, kNull, val);
      text(std::move(val));
      return;
    }
    default:
      break;
  }
  // Any other code goes to the numeric functions; a code that is none of them leaves v unchanged.
  const double x = AlsZahl(v, f_);
  if (double y; Zahlfunktion(code, x, y)) gleit(y);
}

// Records what the reader finds as steps of a TPostfixCode.
struct TAufzeichner {
  TPostfixCode& c;

  void Konstante(TVariant&& v) {
    c.Schritte.push_back(
        {TSchrittArt::Konstante, 0, static_cast<std::uint32_t>(c.Konstanten.size())});
    c.Konstanten.push_back(std::move(v));
  }
  void Name(std::string&& gross) {
    std::uint32_t slot = 0;
    while (slot < c.Namen.size() && c.Namen[slot] != gross) ++slot;
    if (slot == c.Namen.size()) c.Namen.push_back(std::move(gross));
    c.Schritte.push_back({TSchrittArt::Name, 0, slot});
  }
  void Operator(unsigned char code) { c.Schritte.push_back({TSchrittArt::Operator, code, 0}); }
  // PostfixLesen stops after an error, so a Fehler step always ends the code, and Calc throws
  // there after running the earlier steps.
  void Fehler(std::string meldung) {
    c.Schritte.push_back({TSchrittArt::Fehler, 0, static_cast<std::uint32_t>(c.Fehler.size())});
    c.Fehler.push_back(std::move(meldung));
  }
};

// ---------------------------------------------------------------------------
// Parse

struct TArgumente {
  std::vector<std::string> Texte;
  // s.size() when the closing parenthesis is missing.
  size_t Ende;  // behind the closing parenthesis
};

// s[auf] is "(": the texts between the top-level commas up to the matching
// ")" (to the end of s when there is none), every "[" and "]" in them turned
// into a quote.
TArgumente ArgumenteLesen(const std::string& s, size_t auf) {
  TArgumente a{{}, s.size()};
  int tiefe = 0;
  bool quote = false;
  size_t anfang = auf + 1, ende = s.size();
  for (size_t j = auf + 1; j < s.size(); ++j) {
    const char c = s[j];
    // Inside quotes, commas and parentheses belong to the text: "COPY('a,b',1,(2))" gives "'a,b'",
    // "1" and "(2)".
    if (quote) {
      if (c == '\'') quote = false;
    } else if (c == '\'') {
      quote = true;
    } else if (c == '(') {
      ++tiefe;
    } else if (c == ',' && tiefe == 0) {
      a.Texte.push_back(s.substr(anfang, j - anfang));
      anfang = j + 1;
    } else if (c == ')' && tiefe-- == 0) {
      ende = j;
      a.Ende = j + 1;
      break;
    }
  }
  // The last argument is always added, so "()" gives one empty text.
  a.Texte.push_back(s.substr(anfang, ende - anfang));
  for (auto& t : a.Texte)
    for (char& c : t)
      if (c == '[' || c == ']') c = '\'';
  return a;
}

}  // namespace

std::string TbbParser::Parse(const std::string& s) {
  return ParseIn(s, 0);
}

TVariant TbbParser::Auswerten(const std::string& argument, int tiefe) {
  // Arguments are parsed one level deeper and computed at once, during parsing, with the callbacks
  // as they are set then.
  return Calc(ParseIn(argument, tiefe + 1));
}

namespace {

// The operator at s[i], i moved past it: two-character comparisons, and a
// sign where no operand precedes (nachOperand false) is unary.
unsigned char OperatorLesen(const std::string& s, size_t& i, bool nachOperand) {
  const char c = s[i];
  const char n = i + 1 < s.size() ? s[i + 1] : 0;
  unsigned char code = static_cast<unsigned char>(c);
  size_t laenge = 1;
  if (c == '<' && n == '>') {
    code = op::Ungleich, laenge = 2;
  } else if (c == '>' && n == '=') {
    code = op::GroesserGleich, laenge = 2;
  } else if (c == '<' && n == '=') {
    code = op::KleinerGleich, laenge = 2;
  } else if (c == '-' && !nachOperand) {
    code = op::UnaerMinus;
  } else if (c == '+' && !nachOperand) {
    code = op::UnaerPlus;
  }
  i += laenge;
  return code;
}

// The end of the token starting at s[i]: a quoted text, a bracketed name, or
// up to a blank, parenthesis or operator outside double quotes.
size_t TokenEnde(const std::string& s, size_t i) {
  // A "%" prefix and its kind letter belong to the token, so "%d'...'" ends where the quoted text
  // ends.
  if (s[i] == '%') i = std::min(i + 2, s.size());
  bool geschlossen;
  if (i < s.size() && s[i] == '\'') return QuoteEnde(s, i, geschlossen);
  if (i < s.size() && s[i] == '[') return KlammerEnde(s, i, geschlossen);
  bool doppelt = false;
  for (; i < s.size(); ++i) {
    const char ch = s[i];
    if (ch == '"') {
      // Inside double quotes, blanks, parentheses and operator characters do not end the token.
      doppelt = !doppelt;
    } else if (!doppelt && (ch == ' ' || ch == '(' || ch == ')' || IstOpZeichen(ch))) {
      break;
    }
  }
  return i;
}

}  // namespace

// s is taken by value because forms with arguments are replaced in it while it is read. O collects
// the postfix text, and S is true when an operand came last, so that a following sign is binary.
std::string TbbParser::ParseIn(std::string s, int tiefe) {
  if (tiefe > kMaxTiefe) throw TScriptFehler("Ausdruck zu tief geschachtelt");
  std::string O;
  std::string K;  // the operator stack, one code per character
  bool S = false;
  int ersetzungen = 0;
  const auto top = [&] { return static_cast<unsigned char>(K.back()); };
  // Pops every operator whose Klasse is not above that of c, so operators of equal Klasse apply
  // from left to right; a prefix operator is pushed without popping, and after any operator the
  // next sign is unary.
  const auto vorrang = [&](unsigned char c) {
    S = false;
    if (!IstPraefix(c) && !K.empty() && Klasse(c) >= Klasse(top())) {
      while (!K.empty() && Klasse(c) >= Klasse(top())) {
        O += K.back();
        K.pop_back();
      }
    }
    K += static_cast<char>(c);
  };

  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == ' ') {
      ++i;
      continue;
    }
    // A semicolon ends the expression; anything after it is ignored.
    if (c == ';') break;
    if (c == '(') {
      K += '(';
      // A sign right after "(" is unary, as in "(-2)".
      S = false;
      ++i;
      continue;
    }
    if (c == ')') {
      while (!K.empty() && K.back() != '(') {
        O += K.back();
        K.pop_back();
      }
      // Only the matching "(" is dropped; a ")" without one just empties the stack into the
      // output.
      if (!K.empty()) K.pop_back();
      ++i;
      continue;
    }
    if (IstOpZeichen(c)) {
      vorrang(OperatorLesen(s, i, S));
      continue;
    }

    // A token.
    const size_t anfang = i;
    i = TokenEnde(s, i);
    const std::string token = s.substr(anfang, i - anfang);
    S = true;
    // Numbers are copied as written, each followed by a blank that separates it in the postfix
    // text.
    if (token[0] == ',' || token[0] == '.' || IstZiffer(token[0])) {
      O += token + ' ';
      continue;
    }
    const std::string gross = Gross(token);
    // Words that name operators are pushed like operators, even when "(" follows; their argument
    // is then parsed as an ordinary parenthesised operand.
    if (const TOperator* o = Funktionswort(gross)) {
      vorrang(o->Code);
      continue;
    }
    // Names, quoted texts and bracketed names go to the output with their quotes and brackets, and
    // PostfixLesen reads them from there.
    if (i >= s.size() || s[i] != '(') {
      O += token + ' ';
      continue;
    }

    // A form with arguments: replaced in s by its result, and read on from there.
    if (++ersetzungen > kMaxErsetzungen) throw TScriptFehler("Ausdruck zu umfangreich");
    const TArgumente a = ArgumenteLesen(s, i);
    const auto arg = [&](size_t k) { return k < a.Texte.size() ? a.Texte[k] : std::string(); };
    std::string ersatz;
    if (gross == "COPY") {
      const std::string text = AlsText(Auswerten(arg(0), tiefe), Format);
      const long long von = AlsGanzzahl(Auswerten(arg(1), tiefe), Format);
      const long long anzahl = AlsGanzzahl(Auswerten(arg(2), tiefe), Format);
      // The result is quoted so that, read again, it becomes a text constant.
      ersatz = Quote(TeilText(text, von, anzahl));
    } else if (gross == "FORMATFLOAT") {
      const std::string muster = AlsText(Auswerten(arg(0), tiefe), Format);
      const double v = AlsZahl(Auswerten(arg(1), tiefe), Format);
      ersatz = Quote(FormatFloat(muster, v, Format));
    } else if (gross == "FORMATDATETIME") {
      const std::string muster = AlsText(Auswerten(arg(0), tiefe), Format);
      const TVariant w = Auswerten(arg(1), tiefe);
      // A date value is used as it is; anything else is read as text into a date and time.
      double t = w.Gleit;
      std::string text;
      if (w.Typ != TVarTyp::Datum) {
        text = AlsText(w, Format);
        if (!DatumZeitLesen(text, TDatumArt::DatumZeit, Format, t))
          throw TScriptFehler("kein Datum: '" + text + "'");
      }
      if (!FormatDateTime(muster, t, Format, text))
        throw TScriptFehler("kein Datum: '" + AlsText(w, Format) + "'");
      ersatz = Quote(text);
    } else if (gross == "IF") {
      const double bedingung = AlsZahl(Auswerten(arg(0), tiefe), Format);
      // Only the truncated condition above 0 counts as true, so 0.9 picks the third argument; only
      // the chosen argument is parsed, inside parentheses. "IF(1,2,3)+4" becomes "(2)+4".
      ersatz = "(" + (std::trunc(bedingung) > 0 ? arg(1) : arg(2)) + ")";
    } else if (gross == "MIN" || gross == "MAX") {
      // Both arguments go straight to the output, followed by the Min or Max code, and the form is
      // removed from s because ersatz stays empty. S stays true, so a following sign is binary.
      O += ParseIn(arg(0), tiefe + 1) + ' ' + ParseIn(arg(1), tiefe + 1) +
           static_cast<char>(gross == "MIN" ? op::Min : op::Max);
    } else {
      std::array<TVariant, 3> p;
      // Any other word with "(" goes to OnFunction with up to three argument texts, still
      // unevaluated; its answer is parsed further in parentheses, and with no callback the form
      // becomes "()" and adds nothing.
      for (size_t k = 0; k < 3 && k < a.Texte.size(); ++k) p[k] = TVariant::Txt(a.Texte[k]);
      std::string val;
      if (OnFunction) OnFunction(gross, p[0], p[1], p[2], val);
      ersatz = "(" + val + ")";
    }
    s.replace(anfang, a.Ende - anfang, ersatz);
    // Reading goes on from the start of the replacement, so a result that contains another form is
    // expanded in turn.
    i = anfang;
  }
  while (!K.empty()) {
    // Operators left over go to the output; an unclosed "(" is dropped.
    if (K.back() != '(') O += K.back();
    K.pop_back();
  }
  return O;
}

TVariant TbbParser::Calc(const std::string& s) {
  TRechner r(*this);
  PostfixLesen(s, Format, r);
  return r.Ergebnis();
}

TVariant TbbParser::Execute(const std::string& s) {
  // Forms with arguments are computed during Parse, so their callbacks run before the postfix
  // evaluation begins.
  return Calc(Parse(s));
}

// Only reads the postfix text, so the same text gives the same steps each time; names are looked
// up later, when Calc runs.
TPostfixCode TbbParser::Compile(const std::string& s) const {
  TPostfixCode c;
  TAufzeichner z{c};
  PostfixLesen(s, Format, z);
  return c;
}

TVariant TbbParser::Calc(const TPostfixCode& code) {
  TRechner r(*this);
  for (const TSchritt& s : code.Schritte) {
    switch (s.Art) {
      case TSchrittArt::Konstante:
        r.Konstante(code.Konstanten[s.Index]);
        break;
      case TSchrittArt::Name:
        // Names are asked from OnGetValue again on each run.
        r.Name(code.Namen[s.Index]);
        break;
      case TSchrittArt::Operator:
        r.Operator(s.Code);
        break;
      case TSchrittArt::Fehler:
        r.Fehler(code.Fehler[s.Index]);
    }
  }
  return r.Ergebnis();
}

TVariant TbbParser::Calc(const TPostfixCode& code, std::span<const TVariant> werte) {
  static const TVariant kLeer;
  TRechner r(*this);
  for (const TSchritt& s : code.Schritte) {
    switch (s.Art) {
      case TSchrittArt::Konstante:
        r.Konstante(code.Konstanten[s.Index]);
        break;
      case TSchrittArt::Name:
        // Here a name takes the value at its slot instead of calling OnGetValue; a slot beyond the
        // span gives an empty value.
        r.Konstante(s.Index < werte.size() ? werte[s.Index] : kLeer);
        break;
      case TSchrittArt::Operator:
        r.Operator(s.Code);
        break;
      case TSchrittArt::Fehler:
        r.Fehler(code.Fehler[s.Index]);
    }
  }
  return r.Ergebnis();
}

}  // namespace t21::script
