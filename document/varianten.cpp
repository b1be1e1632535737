/*
 * Runs a plan of variants of one project, where each variant is a set of element values, and
 * collects their results in four tables. A plan is read from semicolon- or tab-separated text: the
 * head names ELEMENT.SPALTE or NAME columns, and each further nonblank line is one variant.
 * PlanPruefen and PlanWert check names and values against a model. TVariantenAuftrag copies the
 * project once; worker threads then take variants by a shared counter, apply the values through
 * ElementFeldSetzen on a private document, simulate and summarise into that variant's own TLauf.
 * Rechne joins the summaries of the variants that ran, in plan order.
 */
#include "document/varianten.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <istream>
#include <mutex>
#include <ostream>
#include <thread>

#include "cad/arten.h"
#include "document/dokument.h"
#include "document/elementeingabe.h"
#include "model/network.h"
#include "simulation/lauf.h"
#include "storage/projektdatei.h"
#include "storage/zahleingabe.h"

namespace t21 {

namespace {

// Trims blanks, tabs and line ends at both ends; an all-blank string gives an empty one.
std::string Getrimmt(const std::string& s) {
  const char* leer = " \t\r\n";
  const size_t a = s.find_first_not_of(leer);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(leer) - a + 1);
}

// Upper-cases only a, so b must already be upper case.
bool GrossGleich(const std::string& a, const char* b) {
  std::string g = a;
  for (char& c : g) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return g == b;
}

// Linear search by exact, case-sensitive name; the first match wins if names repeat.
const TElement* ElementNamens(const TM3Model& m, const std::string& name) {
  for (int i = 0; i < m.Count(); ++i) {
    const TElement* e = TM3Model::ElementOf(m.GetNode(i));
    if (e && e->Name() == name) return e;
  }
  return nullptr;
}

std::shared_ptr<TSchema> NeuesSchema(const char* name,
                                     std::vector<std::pair<const char*, TFeldTyp>> spalten) {
  auto schema = std::make_shared<TSchema>();
  schema->Name = name;
  // Every table starts with the plan line number and the variant name, which Zeile fills as
  // columns 0 and 1.
  spalten.insert(spalten.begin(), {{"Zeile", TFeldTyp::Integer}, {"Variante", TFeldTyp::String}});
  for (const auto& [n, typ] : spalten) {
    TFeld f;
    f.Name = n;
    f.Typ = typ;
    // Every column gets the same width.
    f.Breite = 1 << 20;
    schema->Felder.push_back(f);
  }
  return schema;
}

const std::shared_ptr<const TSchema>& Schema(int t) {
  const TFeldTyp z = TFeldTyp::Float, x = TFeldTyp::String;
  // Built once on first call and shared by all summaries; t must lie in 0 to kVariantenTafeln-1,
  // unchecked.
  static const std::array<std::shared_ptr<const TSchema>, kVariantenTafeln> schemata{
      NeuesSchema("Laeufe", {{"Ergebnis", x}, {"Meldung", x}, {"Aenderungen", x}}),
      NeuesSchema("Bauwerke", {{"Element", x},
                               {"Typ", x},
                               {"Jahr", x},
                               {"Entlastungen", z},
                               {"Volumen", z},
                               {"VolumenKUE", z},
                               {"VolumenBUE", z},
                               {"DauerKUE", z},
                               {"DauerBUE", z}}),
      NeuesSchema("Bewertung", {{"Element", x}, {"Abfluss", x}, {"O2", x}, {"NH3", x}, {"AFS", x}}),
      NeuesSchema("Bilanz", {{"Posten", x}, {"Wert", x}, {"Anteil", x}}),
  };
  return schemata[static_cast<size_t>(t)];
}

// A row of table t for variant v, its further cells in column order.
void Zeile(TTabelle& t, const TVariante& v, std::vector<TWert> werte) {
  // werte fill columns from 2 on in schema order; if fewer values are given, the remaining cells
  // are left unset.
  const int n = t.Anhaengen();
  t.Setze(n, 0, TWert(static_cast<int32_t>(v.Zeile)));
  t.Setze(n, 1, TWert(v.Name));
  for (size_t i = 0; i < werte.size(); ++i) t.Setze(n, static_cast<int>(i + 2), werte[i]);
}

}  // namespace

// ---------------------------------------------------------------- the plan

std::vector<std::string> CsvZellen(const std::string& zeile, char trenner) {
  // Starts with one empty cell, so an empty line yields one empty cell and a trailing separator an
  // empty last cell. Inside quotes a doubled quote is one quote and the separator is kept:
  // a;"b;""c""";d reads as a, b;"c", d.
  std::vector<std::string> z(1);
  bool zitat = false;
  for (size_t i = 0; i < zeile.size(); ++i) {
    const char c = zeile[i];
    if (zitat) {
      if (c == '"' && i + 1 < zeile.size() && zeile[i + 1] == '"') {
        z.back() += '"';
        ++i;
      } else if (c == '"') {
        zitat = false;
      } else {
        z.back() += c;
      }
    } else if (c == '"') {
      zitat = true;
    } else if (c == trenner) {
      z.emplace_back();
    } else {
      z.back() += c;
    }
  }
  // Cells are trimmed after unquoting, so blanks at the edges of quoted text are lost too.
  for (std::string& s : z) s = Getrimmt(s);
  return z;
}

std::string PlanZelleLesen(std::string w) {
  // A cell without a comma has its points turned into commas, so 2.5 reads as 2,5; if a comma is
  // present, the points stay, as in 1.000,5.
  if (w.find(',') == std::string::npos) std::replace(w.begin(), w.end(), '.', ',');
  return w;
}

bool PlanSpalteTeilen(const std::string& kopf, std::string& element, std::string& spalte) {
  // The last point splits the head, so element names may contain points: "RÜB 1.2.V" gives element
  // "RÜB 1.2" and column "V". NAME, no point, or a point first or last makes no element column.
  const size_t punkt = kopf.rfind('.');
  if (GrossGleich(kopf, "NAME") || punkt == std::string::npos || punkt == 0 ||
      punkt + 1 == kopf.size())
    return false;
  element = Getrimmt(kopf.substr(0, punkt));
  spalte = Getrimmt(kopf.substr(punkt + 1));
  return true;
}

bool PlanTabelleLesen(std::istream& in, const std::string& datei, TPlanTabelle& t,
                      std::string& fehler) {
  // The table is reset first, so on failure it may hold a partial result.
  t = {};
  std::string zeile;
  int nr = 0;
  char trenner = ';';
  while (std::getline(in, zeile)) {
    ++nr;
    // Only the first line of the file is checked for the three-byte prefix.
    if (nr == 1 && zeile.rfind("\xEF\xBB\xBF", 0) == 0) zeile.erase(0, 3);
    // Blank lines are skipped but still counted, so messages and TZeile.Nr give the line in the
    // file.
    if (Getrimmt(zeile).empty()) continue;
    if (t.Kopf.empty()) {
      // Semicolons, else tabs (a plan of one column has neither).
      trenner = zeile.find(';') != std::string::npos ? ';' : '\t';
      t.Kopf = CsvZellen(zeile, trenner);
      // Every head cell must be NAME or ELEMENT.SPALTE; one other cell refuses the whole plan,
      // naming its 1-based column.
      for (size_t c = 0; c < t.Kopf.size(); ++c) {
        const std::string& k = t.Kopf[c];
        std::string e, s;
        if (!GrossGleich(k, "NAME") && !PlanSpalteTeilen(k, e, s)) {
          fehler = datei + ", Zeile " + std::to_string(nr) + ", Spalte " + std::to_string(c + 1) +
                   " \"" + k + "\": erwartet NAME oder ELEMENT.SPALTE (z. B. \"RÜB Mitte.V\")";
          return false;
        }
      }
      continue;
    }
    std::vector<std::string> z = CsvZellen(zeile, trenner);
    // Rows shorter than the head are allowed; PlanVarianten stops at the shorter of the two.
    if (z.size() > t.Kopf.size()) {
      fehler = datei + ", Zeile " + std::to_string(nr) + ": " + std::to_string(z.size()) +
               " Werte, die Kopfzeile hat nur " + std::to_string(t.Kopf.size()) + " Spalten";
      return false;
    }
    t.Zeilen.push_back({nr, std::move(z)});
  }
  // A file of blank lines only has no head.
  if (t.Kopf.empty()) {
    fehler = datei + ": der Plan ist leer (erwartet eine Kopfzeile mit ELEMENT.SPALTE)";
    return false;
  }
  return true;
}

void PlanSchreiben(const TPlanTabelle& t, std::ostream& out) {
  auto zeile = [&out](const std::vector<std::string>& zellen) {
    for (size_t c = 0; c < zellen.size(); ++c) {
      const std::string& s = zellen[c];
      out << (c ? ";" : "");
      // Cells containing a semicolon, quote or line end are quoted with doubled quotes, the
      // inverse of CsvZellen. Output always uses semicolons, even for a plan read with tabs.
      if (s.find_first_of(";\"\r\n") == std::string::npos) {
        out << s;
        continue;
      }
      out << '"';
      for (char ch : s) out << (ch == '"' ? "\"\"" : std::string(1, ch));
      out << '"';
    }
    out << "\n";
  };
  zeile(t.Kopf);
  for (const TPlanTabelle::TZeile& z : t.Zeilen) zeile(z.Zellen);
}

// Each row becomes one variant named after its file line unless a NAME cell gives a name. Empty
// cells add no change, so that element keeps the project's value.
std::vector<TVariante> PlanVarianten(const TPlanTabelle& t) {
  std::vector<TVariante> plan;
  for (const TPlanTabelle::TZeile& z : t.Zeilen) {
    TVariante v;
    v.Zeile = z.Nr;
    v.Name = "Zeile " + std::to_string(z.Nr);
    for (size_t c = 0; c < z.Zellen.size() && c < t.Kopf.size(); ++c) {
      if (z.Zellen[c].empty()) continue;
      std::string element, spalte;
      if (PlanSpalteTeilen(t.Kopf[c], element, spalte))
        v.Aenderungen.push_back({element, spalte, PlanZelleLesen(z.Zellen[c])});
      else if (GrossGleich(t.Kopf[c], "NAME"))
        v.Name = z.Zellen[c];
    }
    plan.push_back(std::move(v));
  }
  return plan;
}

bool PlanLesen(std::istream& in, const std::string& datei, std::vector<TVariante>& plan,
               std::string& fehler) {
  // plan is cleared first, so it stays empty when reading fails.
  plan.clear();
  TPlanTabelle t;
  if (!PlanTabelleLesen(in, datei, t, fehler)) return false;
  plan = PlanVarianten(t);
  return true;
}

bool PlanPruefen(const TM3Model& m, const std::vector<TVariante>& plan, const std::string& datei,
                 std::string& fehler) {
  for (const TVariante& v : plan)
    for (const TVariantenAenderung& a : v.Aenderungen) {
      const std::string spalte = "Spalte \"" + a.Element + "." + a.Spalte + "\"";
      const TElement* e = ElementNamens(m, a.Element);
      if (!e) {
        fehler =
            datei + ", Zeile 1, " + spalte + ": das Projekt hat kein Element \"" + a.Element + "\"";
        return false;
      }
      std::string meldung;
      if (!FeldDesElements(e->Typ(), a.Spalte, &meldung)) {
        fehler = datei + ", Zeile 1, " + spalte + ": " +
                 (meldung.empty() ? "das Element hat keine Spalte \"" + a.Spalte + "\"" : meldung);
        return false;
      }
    }
  return true;
}

bool PlanWert(const TM3Model& m, const std::string& element, const std::string& spalte,
              const std::string& text, std::string& wert, std::string& meldung) {
  const TElement* e = ElementNamens(m, element);
  if (!e) {
    meldung = "Das Projekt hat kein Element \"" + element + "\".";
    return false;
  }
  const auto f = FeldDesElements(e->Typ(), spalte, &meldung);
  if (!f) return false;
  const std::string t = Getrimmt(text);
  // Non-numeric values are checked with FeldwertLesen but kept as the trimmed text. Numbers are
  // read with the field's checks and rewritten by ZahlDeutsch with every point removed.
  if (f->Typ != TFeldTyp::Float && f->Typ != TFeldTyp::Integer) {
    if (!FeldwertLesen(*f, t, meldung)) return false;
    wert = t;
    return true;
  }
  const TZahlEingabe z = LiesFeldwert(*f, t);
  if (!z.Ok()) {
    meldung = z.Meldung;
    return false;
  }
  wert = ZahlDeutsch(*z.Wert);
  std::erase(wert, '.');
  return true;
}

// ----------------------------------------------------------------- summary

TVariantenZusammenfassung::TVariantenZusammenfassung() {
  // One table per index, in the order Schema builds them.
  for (int t = 0; t < kVariantenTafeln; ++t)
    Tafeln.push_back(std::make_unique<TTabelle>(Schema(t)));
}

// Appends every row of z after this object's rows, table by table and cell by cell; both sides
// must share schemas, which holds for summaries made by this constructor.
void TVariantenZusammenfassung::Anfuegen(const TVariantenZusammenfassung& z) {
  for (size_t t = 0; t < Tafeln.size(); ++t) {
    const TTabelle& q = *z.Tafeln[t];
    TTabelle& d = *Tafeln[t];
    for (int r = 0; r < q.Anzahl(); ++r) {
      const int n = d.Anhaengen();
      for (int c = 0; c < q.Spalten(); ++c) d.Setze(n, c, q.Wert(r, c));
    }
  }
}

std::string VariantenErgebnistext(int code) {
  // Reads the codes set by Variante: 0 completed, 130 cancelled, 1 refused; 2 and any other code
  // read as faulty.
  switch (code) {
    case 0:
      return "abgeschlossen";
    case 130:
      return "abgebrochen";
    case 1:
      return "abgewiesen";
    default:
      return "fehlerhaft";
  }
}

void VarianteZusammenfassen(const TVariante& v, int code, const std::string& meldung,
                            const TDataModule2& dm, TVariantenZusammenfassung& z) {
  using enum TVariantenTafel;
  std::string aenderungen;
  for (const TVariantenAenderung& a : v.Aenderungen)
    aenderungen += (aenderungen.empty() ? "" : "; ") + a.Element + "." + a.Spalte + " = " + a.Wert;
  // Every variant gets a Laeufe row with its outcome and its changes joined as element.column =
  // value.
  Zeile(z[Laeufe], v, {VariantenErgebnistext(code), meldung, aenderungen});
  // The result tables are filled only for a completed run.
  if (code != 0) return;
  // Per structure and year (and the mean of the years, "i.M."): overflow
  // events, volumes (m3) and hours over the overflow after the tank and the
  // tank overflow.
  for (const TTabelle* t : {&dm.CDSSumA128, &dm.CDSSumOMA}) {
    // A table without a Typ column gets the OMA type code for each of its rows.
    const bool mitTyp = t->Schema().Index("Typ") >= 0;
    for (int r = 0; r < t->Anzahl(); ++r) {
      const std::string element = AlsText(t->Wert(r, "Element"));
      const std::string jahr = AlsText(t->Wert(r, "Jahr"));
      // Rows of the whole system and the simulation total are skipped.
      if (element.rfind("Gesamtsystem", 0) == 0 || jahr == "Simulation") continue;
      auto zahl = [&](const char* s) { return AlsZahl(t->Wert(r, s)); };
      // Volumen is the sum of QKUE and QBUE; for example, 120 and 30 give 150.
      Zeile(z[Bauwerke], v,
            {element, mitTyp ? AlsText(t->Wert(r, "Typ")) : Typcode(TElementTyp::OMA), jahr,
             zahl("n"), zahl("QKUE") + zahl("QBUE"), zahl("QKUE"), zahl("QBUE"), zahl("TKUE"),
             zahl("TBUE")});
    }
  }
  auto urteil = [&](const std::string& e, const char* p) {
    return TWert(std::string(AnforderungenVerletzt(dm, e, p) ? "verletzt" : "eingehalten"));
  };
  // Each requirement is judged for each element listed in CDSHDAbfluss.
  for (int r = 0; r < dm.CDSHDAbfluss.Anzahl(); ++r) {
    const std::string e = AlsText(dm.CDSHDAbfluss.Wert(r, "Element"));
    Zeile(z[Bewertung], v,
          {e, urteil(e, "Abfluss"), urteil(e, "O2"), urteil(e, "NH3"), urteil(e, "AFS")});
  }
  // The volume balance of the sealed areas, as the run's report has it.
  bool drin = false;
  for (const TMeldungZeile& m : TDataModule2::Meldungen(dm.CDSReport)) {
    if (m.S1 == "Volumenbilanz befestigte Flächen") {
      drin = true;
      continue;
    }
    // Rows after the heading are copied up to the first blank S1; without the heading nothing is
    // copied.
    if (!drin) continue;
    if (Getrimmt(m.S1).empty()) break;
    Zeile(z[Bilanz], v, {m.S1, m.S2, m.S3});
  }
}

// -------------------------------------------------------------------- runs

std::unique_ptr<TM3Model> VariantenModell(TDokument& d, const TVariante& v, std::string& meldung) {
  for (const TVariantenAenderung& a : v.Aenderungen) {
    // Each change is one commit on d. The first refusal returns null with the plan line and
    // column, and the changes already made stay in this private copy.
    const TEingabeErgebnis e = ElementFeldSetzen(d, a.Element, a.Spalte, a.Wert);
    if (!e.Ok) {
      meldung = "Zeile " + std::to_string(v.Zeile) + ", Spalte \"" + a.Element + "." + a.Spalte +
                "\": " + e.Meldung;
      return nullptr;
    }
  }
  // The simulation model is rebuilt from a package of the edited model rather than taken from d.
  auto m = std::make_unique<TM3Model>("Simulation");
  ModellAusPaket(*m, *ModellAlsPaket(d.Model()), d.Model().FileName);
  return m;
}

struct TVariantenAuftrag::TLauf {
  // Written by the run's observer and read by Prozent() on other threads, hence atomic; Gelaufen
  // and Z are written only by the worker that took the variant and read after the join.
  std::atomic<int> Prozent{0};
  bool Gelaufen = false;
  TVariantenZusammenfassung Z;
};

namespace {

class TVariantenBeobachter : public TLaufBeobachter {
 public:
  TVariantenBeobachter(TSimulationsLauf& lauf, const TAuftragsKern& auftrag,
                       std::atomic<int>& prozent)
      : FLauf(lauf), FAuftrag(auftrag), FProzent(prozent) {}
  void NeuerTag(const TSimulation&, int prozent) override {
    // A cancel of the job is noticed once per simulated day and passed on to the run.
    if (FAuftrag.Abgebrochen()) FLauf.Abbrechen();
    FProzent.store(std::clamp(prozent, 0, 100), std::memory_order_relaxed);
  }

 private:
  TSimulationsLauf& FLauf;
  const TAuftragsKern& FAuftrag;
  std::atomic<int>& FProzent;
};

}  // namespace

TVariantenAuftrag::TVariantenAuftrag(const TDokument& d, std::vector<TVariante> plan, TDateTime von,
                                     TDateTime bis, int jobs)
    : TAuftrag(d), FPlan(std::move(plan)), FVon(von), FBis(bis) {
  // hardware_concurrency may return 0, hence the floor of 1.
  const int kerne = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // The given number of jobs or the core count, at most one per variant and at least one: 3
  // variants on 8 cores give 3, and an empty plan gives 1.
  FJobs = std::max(1, std::min(static_cast<int>(FPlan.size()), jobs > 0 ? jobs : kerne));
  // One TLauf per plan entry, made here so the workers never resize FLaeufe.
  for (size_t i = 0; i < FPlan.size(); ++i) FLaeufe.push_back(std::make_unique<TLauf>());
}

TVariantenAuftrag::~TVariantenAuftrag() {
  // Before the plan and the runs go: the work reads them.
  Beende();
}

bool TVariantenAuftrag::Starte() {
  // The work captures this, which is why the destructor waits for it.
  return TAuftrag::Starte([this](TM3Model& kopie, TAuftrag&) { return Rechne(kopie); });
}

int TVariantenAuftrag::Prozent() const {
  // An empty plan counts as finished; otherwise the mean of the per-variant percentages, rounded
  // down: 100, 50 and 0 give 50.
  if (FPlan.empty()) return 100;
  long summe = 0;
  for (const auto& l : FLaeufe) summe += l->Prozent.load(std::memory_order_relaxed);
  return static_cast<int>(summe / static_cast<long>(FPlan.size()));
}

TVariantenZusammenfassung TVariantenAuftrag::Rechne(const TM3Model& kopie) {
  std::mutex kopieren;
  // naechste hands out each index once across all workers.
  std::atomic<size_t> naechste{0};
  std::vector<std::thread> arbeiter;
  for (int j = 0; j < FJobs; ++j)
    arbeiter.emplace_back([&] {
      for (;;) {
        const size_t i = naechste.fetch_add(1);
        // After a cancel no new variant is taken; the ones under way end through their observers.
        if (i >= FPlan.size() || Abgebrochen()) return;
        Variante(kopie, i, kopieren);
        Melde({++FErledigt, Anzahl()});
      }
    });
  for (std::thread& t : arbeiter) t.join();
  TVariantenZusammenfassung alle;
  for (const auto& l : FLaeufe)
    if (l->Gelaufen) alle.Anfuegen(l->Z);
  return alle;
}

void TVariantenAuftrag::Variante(const TM3Model& kopie, size_t i, std::mutex& kopieren) {
  const TVariante& v = FPlan[i];
  TLauf& l = *FLaeufe[i];
  std::unique_ptr<TDokument> d;
  {
    // The job's copy is read by one variant at a time.
    const std::lock_guard<std::mutex> sperre(kopieren);
    // Each variant edits its own document made from the copy, so the changes of one never reach
    // another.
    d = TDokument::AusModell(kopie, kopie.FileName);
  }
  std::string meldung = d ? "" : "Das Projekt konnte nicht kopiert werden.";
  // Stays 2 when copying or setting a value fails before any run; it reads as faulty.
  int code = 2;
  TDataModule2 dm;
  if (std::unique_ptr<TM3Model> m = d ? VariantenModell(*d, v, meldung) : nullptr) {
    // The document is dropped once the model is built, before the run.
    d.reset();
    TSimulationsLauf lauf(*m);
    // Each run uses one thread; the parallelism comes from the workers.
    lauf.SetzeThreads(1);
    TVariantenBeobachter beobachter(lauf, *this, l.Prozent);
    const TLaufErgebnis e = lauf.Starte(FVon, FBis, &beobachter);
    // The results are taken whatever the outcome; only code 0 reads them beyond the Laeufe row.
    dm = std::move(lauf.Ergebnisse());
    switch (e) {
      case TLaufErgebnis::Abgeschlossen:
        code = 0;
        break;
      case TLaufErgebnis::Abgebrochen:
        code = 130;
        meldung = "Simulation abgebrochen";
        break;
      case TLaufErgebnis::Abgewiesen:
        code = 1;
        meldung = "Der Systemaufbau ist fehlerhaft, der Simulationslauf wird abgebrochen";
        break;
      case TLaufErgebnis::Fehlerhaft: {
        // The finding that ended the run is the last fault among the messages.
        std::string grund;
        // The last row whose S1 starts with "Fehler" wins.
        for (const TMeldungZeile& z : lauf.CDSFehler)
          if (z.S1.rfind("Fehler", 0) == 0) grund = z.S2 + ": " + z.S3;
        meldung = "Simulation wegen eines Datenfehlers beendet" +
                  (grund.empty() ? std::string() : " – " + grund);
        break;
      }
    }
  }
  // Set to 100 even after a refusal or cancel, so that Prozent() reaches 100 once every variant
  // has ended.
  l.Prozent = 100;
  VarianteZusammenfassen(v, code, meldung, dm, l.Z);
  l.Gelaufen = true;
}

}  // namespace t21
