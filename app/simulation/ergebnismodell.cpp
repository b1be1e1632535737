/*
 * Turns result tables into what the result pages show. Day numbers become QDateTime and back,
 * values become German display text, and a TErgebnisFilter decides row by row which rows pass and
 * writes itself out as a condition text. Gefiltert copies the passing rows into a new table over
 * the same schema. TErgebnisModell keeps only the indices of the passing rows of a table it does
 * not own and maps model rows onto them. Zeige and SetzeFilter both end in Neu, which rebuilds the
 * row list and the per-column whole-number flags inside one model reset.
 */
#include "app/simulation/ergebnismodell.h"

#include <cmath>

#include "report/ergebnisbericht.h"

namespace t21 {

namespace {

// Day 0 of TDateTime, in UTC so that no time zone or daylight shift enters either conversion.
const QDateTime kNullpunkt(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);

// One German locale, built on first use and shared, gives Integer and Float cells the decimal
// comma and thousands grouping.
const QLocale& Deutsch() {
  static const QLocale l(QLocale::German, QLocale::Germany);
  return l;
}

// ASCII-only upper case: bytes outside a to z, including the bytes of UTF-8 umlauts, stay as they
// are.
std::string Gross(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// "Name" = 'x' with quotes in x doubled.
std::string Zitat(const std::string& s) {
  // Example: O'Brien becomes 'O''Brien'.
  std::string r = "'";
  for (char c : s) {
    r += c;
    if (c == '\'') r += '\'';
  }
  return r + "'";
}

// An unknown or empty operator compares as true, so a filter with a column but no operator keeps
// every row it reaches.
bool Vergleiche(double a, const std::string& op, double b) {
  if (op == "=") return a == b;
  if (op == "<>") return a != b;
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  if (op == ">=") return a >= b;
  return true;
}

// Compares text by the byte order of std::string, not by locale, with the same fallback of true
// for an unknown operator.
bool VergleicheText(const std::string& a, const std::string& op, const std::string& b) {
  if (op == "=") return a == b;
  if (op == "<>") return a != b;
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  if (op == ">=") return a >= b;
  return true;
}

}  // namespace

QDateTime AlsQDateTime(TDateTime t) {
  // Fractional days become milliseconds, rounded to the nearest: 1.5 days gives 129600000 ms,
  // which is 1899-12-31 12:00.
  return kNullpunkt.addMSecs(static_cast<qint64>(std::llround(t * 86400000.0)));
}

TDateTime AusQDateTime(const QDateTime& d) {
  // The wall-clock date and time of d are read as UTC whatever its time spec, so this undoes
  // AlsQDateTime for the UTC values it produces.
  QDateTime u(d.date(), d.time(), Qt::UTC);
  return static_cast<double>(kNullpunkt.msecsTo(u)) / 86400000.0;
}

QString AnzeigeText(const TFeld& f, const TWert& w) {
  // A null value shows as an empty cell, whatever the field type.
  if (IstNull(w)) return {};
  switch (f.Typ) {
    case TFeldTyp::Date:
      return AlsQDateTime(AlsZahl(w)).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case TFeldTyp::Boolean:
      return AlsBool(w) ? QStringLiteral("Ja") : QStringLiteral("Nein");
    case TFeldTyp::Integer:
      return Deutsch().toString(AlsGanzzahl(w));
    case TFeldTyp::Float: {
      const double v = AlsZahl(w);
      // NaN and the infinities show as "-" rather than as a number.
      if (!std::isfinite(v)) return QStringLiteral("-");
      // Three decimals: 1234.5 shows as 1.234,500.
      return Deutsch().toString(v, 'f', 3);
    }
    default:
      // Text and every other field type show their text form unchanged.
      return QString::fromStdString(AlsText(w));
  }
}

int NamensSpalte(const TTabelle& t) {
  // The first of these names the schema has wins, so a table with both Name and Element uses Name.
  for (const char* n : {"Name", "Element", "Regenschreiber"}) {
    const int i = t.Schema().Index(n);
    if (i >= 0) return i;
  }
  return -1;
}

bool TErgebnisFilter::Passt(const TTabelle& t, int z) const {
  const TSchema& s = t.Schema();
  // Each criterion rejects a row only when its column exists; a table without that column lets the
  // row through for that criterion.
  if (Art == TAuswahl::Element) {
    const int i = NamensSpalte(t);
    if (i >= 0 && AlsText(t.Wert(z, i)) != Element) return false;
  } else if (Art == TAuswahl::Gruppe) {
    const int i = s.Index("Typ");
    if (i >= 0) {
      const std::string typ = AlsText(t.Wert(z, i));
      bool drin = false;
      // A group with an empty Typen list matches no row of a table that has a Typ column.
      for (const std::string& g : Typen) drin = drin || typ == g;
      if (!drin) return false;
    }
  }
  if (!Jahr.empty()) {
    const int i = s.Index("Jahr");
    if (i >= 0 && AlsText(t.Wert(z, i)) != Jahr) return false;
  }
  if (!Nr.empty()) {
    int i = s.Index("Nr");
    // Tables name the event column either Nr or Nr.; Nr is tried first.
    if (i < 0) i = s.Index("Nr.");
    if (i >= 0 && AlsText(t.Wert(z, i)) != Nr) return false;
  }
  if (!Parameter.empty()) {
    const int i = s.Index("Parameter");
    if (i >= 0 && AlsText(t.Wert(z, i)) != Parameter) return false;
  }
  if (OK >= 0) {
    // OK 'TRUE' is a violated requirement; the mark "*" in OKS says the
    // same and decides where the table has it.
    const int m = s.Index("OKS");
    const int i = s.Index("OK");
    // Example: OK = 1 keeps a row whose OKS is "*"; where OKS is missing, the Boolean OK column
    // decides instead.
    if (m >= 0) {
      if ((AlsText(t.Wert(z, m)) == "*") != (OK == 1)) return false;
    } else if (i >= 0 && AlsBool(t.Wert(z, i)) != (OK == 1)) {
      return false;
    }
  }
  if (!Spalte.empty()) {
    const int i = s.Index(Spalte);
    if (i >= 0) {
      const TFeld& f = s.Felder[static_cast<size_t>(i)];
      const TWert& w = t.Wert(z, i);
      // An empty comparison value counts as 0, here and in Text, so the two agree.
      const std::string wert = Wert.empty() ? "0" : Wert;
      if (f.Typ == TFeldTyp::Float || f.Typ == TFeldTyp::Integer || f.Typ == TFeldTyp::Date) {
        // A row with a null numeric value never passes a comparison; dates compare as their day
        // numbers.
        if (IstNull(w)) return false;
        if (!Vergleiche(AlsZahl(w), Operator, TextZuZahl(wert, 0))) return false;
      } else if (f.Typ == TFeldTyp::Boolean) {
        // TRUE or Ja in any case, or 1, mean true; anything else means false, and the two Booleans
        // are then compared as numbers.
        const bool b = Gross(wert) == "TRUE" || wert == "1" || Gross(wert) == "JA";
        if (!Vergleiche(AlsBool(w), Operator, b)) return false;
      } else if (!VergleicheText(AlsText(w), Operator, wert)) {
        return false;
      }
    }
  }
  return true;
}

std::string TErgebnisFilter::Text(const TTabelle& t) const {
  std::string r;
  // Joins the clauses with " and ", with no separator before the first one.
  auto und = [&r](const std::string& s) { r += (r.empty() ? "" : " and ") + s; };
  if (Art == TAuswahl::Element) {
    const int i = NamensSpalte(t);
    und((i >= 0 ? t.Schema().Felder[static_cast<size_t>(i)].Name : "Name") + " = " +
        Zitat(Element));
  } else if (Art == TAuswahl::Gruppe) {
    std::string g;
    // Several types are joined with "or" and wrapped in parentheses so that the "and" around them
    // binds correctly, e.g. (Typ = 'A' or Typ = 'B').
    for (const std::string& typ : Typen) g += (g.empty() ? "" : " or ") + ("Typ = " + Zitat(typ));
    und(Typen.size() > 1 ? "(" + g + ")" : g);
  }
  if (!Jahr.empty()) und("Jahr = " + Zitat(Jahr));
  if (!Nr.empty()) und("Nr = " + Zitat(Nr));
  if (!Parameter.empty()) und("Parameter = " + Zitat(Parameter));
  // OK 1 is written as 'TRUE' and 0 as 'FALSE', the spelling the table's own values use.
  if (OK >= 0) und(std::string("OK = ") + (OK ? "'TRUE'" : "'FALSE'"));
  // The column and the operator appear verbatim; only the value is quoted.
  if (!Spalte.empty()) und(Spalte + " " + Operator + " " + Zitat(Wert.empty() ? "0" : Wert));
  return r;
}

TTabelle Gefiltert(const TTabelle& t, const TErgebnisFilter& f) {
  // The copy shares the schema of t and receives the passing rows cell by cell, in their original
  // order.
  TTabelle r(t.SchemaPtr());
  for (int z = 0; z < t.Anzahl(); ++z) {
    if (!f.Passt(t, z)) continue;
    const int n = r.Anhaengen();
    for (int i = 0; i < t.Spalten(); ++i) r.Setze(n, i, t.Wert(z, i));
  }
  return r;
}

void TErgebnisModell::Zeige(const TTabelle* t) {
  FTabelle = t;
  Neu();
}

void TErgebnisModell::SetzeFilter(const TErgebnisFilter& f) {
  FFilter = f;
  Neu();
}

void TErgebnisModell::Neu() {
  // The reset brackets both rebuilds, so attached views never see the row list and the flags out
  // of step.
  beginResetModel();
  FZeilen.clear();
  if (FTabelle)
    for (int z = 0; z < FTabelle->Anzahl(); ++z)
      if (FFilter.Passt(*FTabelle, z)) FZeilen.push_back(z);
  FGanzzahlig.clear();
  if (FTabelle)
    for (int i = 0; i < FTabelle->Spalten(); ++i)
      FGanzzahlig.push_back(Ganzzahlig(*FTabelle, i, FZeilen));
  endResetModel();
}

int TErgebnisModell::Tabellenzeile(int zeile) const {
  // A row out of range gives -1, which data answers with no value.
  return zeile >= 0 && zeile < static_cast<int>(FZeilen.size()) ? FZeilen[size_t(zeile)] : -1;
}

int TErgebnisModell::rowCount(const QModelIndex& p) const {
  // A flat table: the children of any valid index have no rows.
  return p.isValid() ? 0 : static_cast<int>(FZeilen.size());
}

int TErgebnisModell::columnCount(const QModelIndex& p) const {
  return p.isValid() || !FTabelle ? 0 : FTabelle->Spalten();
}

QVariant TErgebnisModell::data(const QModelIndex& i, int rolle) const {
  if (!FTabelle || !i.isValid()) return {};
  const int z = Tabellenzeile(i.row());
  if (z < 0) return {};
  const TFeld& f = FTabelle->Schema().Felder[static_cast<size_t>(i.column())];
  if (rolle == Qt::DisplayRole) {
    // The size check covers a column index beyond the flags.
    const bool ganz = size_t(i.column()) < FGanzzahlig.size() && FGanzzahlig[size_t(i.column())];
    return QString::fromStdString(Zellentext(*FTabelle, z, i.column(), ganz));
  }
  // Numbers align right, except in assessment columns; every other cell aligns left.
  if (rolle == Qt::TextAlignmentRole)
    return (f.Typ == TFeldTyp::Float || f.Typ == TFeldTyp::Integer) &&
                   !IstBewertungsspalte(*FTabelle, i.column())
               ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
               : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

QVariant TErgebnisModell::headerData(int s, Qt::Orientation o, int rolle) const {
  if (rolle != Qt::DisplayRole && rolle != Qt::ToolTipRole) return {};
  // Row headers count from 1 and have no tool tip.
  if (o == Qt::Vertical) return rolle == Qt::DisplayRole ? QVariant(s + 1) : QVariant();
  if (!FTabelle || s < 0 || s >= FTabelle->Spalten()) return {};
  const TFeld& f = FTabelle->Schema().Felder[static_cast<size_t>(s)];
  if (rolle == Qt::ToolTipRole) return QString::fromStdString(f.Name);
  // A label in the schema takes precedence over the heading derived from the table and field
  // names.
  if (!f.Label.empty()) return QString::fromStdString(f.Label);
  // The quantity over its unit; the stored name shows as the tool tip.
  return QString::fromStdString(Spaltenkopf(FTabelle->Schema().Name, f.Name).Text(true));
}

}  // namespace t21
