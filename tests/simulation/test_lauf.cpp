// The driver of a run: checks, main loop, events, cancel, parallel runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "simulation/lauf.h"
#include "simulation/regengenerator.h"
#include "support/netzbau.h"
#include "support/regensatz.h"

using namespace t21;
using t21::test::KopfM;
using t21::test::Netzbau;
using t21::test::SatzM;
namespace fs = std::filesystem;

namespace {

// The date is encoded into d first; the time of day from EncodeTime is then added to that day
// value, so D(2001, 7, 1, 10) is 1 July 2001 at 10:00.
TDateTime D(int j, int m, int t, int h = 0, int mi = 0) {
  TDateTime d = 0;
  EncodeDate(j, m, t, d);
  return d + EncodeTime(h, mi, 0, 0);
}

// A catchment stand-in whose runoff is its rain on its sealed area, at once;
// with schluckt it absorbs all rain.
class Sofortabfluss : public TKEM {
 public:
  // Set by SystemEvents between two runs on the same model, so the second run sees rain but no
  // runoff.
  bool schluckt = false;
  // No cascade: it admits the longest step.
  double SimZeitschrittGrenze(TSimulation&) override { return 5.0; }
  void ReceiveRain(TSimulation& sim, double regen) override {
    if (regen <= 0 || schluckt) return;
    sim.HasAbfluss = true;
    // 1 mm on 1 ha is 10 m3, so 5 mm on the 2 ha of K give 100 m3. HasAbfluss is raised only here,
    // and only for positive rain that is not absorbed, which is what the event tests count on.
    Zustand.Aktuell.Q += regen * AEb * 10;  // mm on ha -> m3
  }
};

// A reach of 1 m with a fall of 1 m: the river needs a fall, and this one
// passes what it gets in the same step (its storage constant is about
// 0.001 min, far below the step).
void KurzeStrecke(TEST& e) {
  e.Profil.SOLO = 1;
  e.Profil.SOLU = 0;
  e.Profil.LEN = 1;
  e.Profil.PB = 1;
  e.Profil.KB = 30;
  e.Profil.PKZ = 41;
  e.Profil.PH = 1;
  e.Profil.BWSP = 3;
}

// K (2 ha sealed) hangs below the reach E, takes its rain from gauge R and has E as its receiving
// water. Each test supplies the rain file.
class Lauf : public ::testing::Test {
 protected:
  // The process id keeps test binaries that run at the same time from sharing files. TearDown
  // removes the directory with everything in it.
  fs::path dir = fs::temp_directory_path() / ("t21_lauf_" + std::to_string(::getpid()));
  Netzbau n;
  // Not owning. The model owns the catchment after SetElement; tests keep this pointer to switch
  // schluckt.
  Sofortabfluss* k = nullptr;

  void SetUp() override {
    fs::create_directories(dir);
    TCadShape* ks = n.Neu("KEM", "K");
    auto e = std::make_unique<Sofortabfluss>();
    // The pointer is taken before the move, because e is empty afterwards.
    k = e.get();
    n.m.SetElement(ks, std::move(e));
    k->AEb = 2;
    n.Neu("EST", "E");
    KurzeStrecke(n.El<TEST>("E"));
    n.Neu("REG", "R");
    n.Parent("K", "E").KUE("K", "R").GEW("K", "E");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Binary mode writes the bytes unchanged. The temporary stream is closed at the end of the
  // statement, so the file is complete when the path is returned.
  std::string Datei(const std::string& name, const std::string& inhalt) {
    const auto p = (dir / name).string();
    std::ofstream(p, std::ios::binary) << inhalt;
    return p;
  }
  // Always the same file name, so a second call overwrites the series of the first, as
  // UnreadableRainFileStopsCleanly relies on.
  void Regenreihe(const std::string& inhalt) { n.El<TREG>("R").FileName = Datei("r.reg", inhalt); }
  // ASSERT_TRUE in a void helper returns only from this helper; the test goes on and then fails.
  void Synthetisch(int jahre = 2) {
    TRegenGenerator g;
    g.Jahre = jahre;
    std::string fehler;
    const auto p = (dir / "syn.reg").string();
    ASSERT_TRUE(g.Schreibe(p, fehler)) << fehler;
    n.El<TREG>("R").FileName = p;
  }
  bool Zeile(const std::vector<TMeldungZeile>& t, const TMeldungZeile& z) {
    return std::find(t.begin(), t.end(), z) != t.end();
  }
};

}  // namespace

// The period touches 2001 and 2002, hence two years, and is shorter than a year, hence the warning
// about extrapolated results. The first interval lies one day before the balance start.
TEST_F(Lauf, CompletesAndConservesTheRain) {
  Synthetisch();
  TSimulationsLauf lauf(n.m);
  ASSERT_EQ(lauf.Starte(D(2001, 7, 1), D(2002, 6, 30)), TLaufErgebnis::Abgeschlossen);
  const TSimulation& s = lauf.Simulation();
  EXPECT_EQ(lauf.Jahre, (std::vector<int>{2001, 2002}));
  ASSERT_GE(lauf.CDSReport.size(), 3u);
  EXPECT_EQ(lauf.CDSReport[0], (TMeldungZeile{"Bilanzierungsbeginn", "01.07.01 00:00:00", ""}));
  EXPECT_EQ(lauf.CDSReport[1], (TMeldungZeile{"Bilanzierungsende", "30.06.02 00:00:00", ""}));
  EXPECT_EQ(lauf.CDSReport[2], (TMeldungZeile{"erstes Intervall", "30.06.01 00:00:00", ""}));
  EXPECT_TRUE(Zeile(lauf.CDSFehler,
                    {"Warnung!", "Simulationsdauer < 1 Jahr", "Ergebnisse werden hochgerechnet"}));
  // With steps of at most 5 minutes (see SimZeitschrittGrenze), a day holds 288 of them; from
  // 30.06.01 to 30.06.02 are 365 days.
  EXPECT_GE(s.step, 365 * 288);
  EXPECT_GE(s.Zeit, s.Ende - kZeitEps);
  EXPECT_EQ(n.El<TREG>("R").AEB, 2);
  // what fell on the sealed area in the balance period reached the root (the
  // year changes have closed the years into the totals of the run)
  const double regen = n.El<TREG>("R").Zustand.Summe.Regen();
  EXPECT_GT(regen, 300);
  // The same conversion as in ReceiveRain, rain in mm times 2 ha times 10, with a relative
  // tolerance of 1e-6.
  EXPECT_NEAR(n.Netz().Zustand.Summe.Q, regen * 2 * 10, 1e-6 * regen);
  EXPECT_LT(n.El<TREG>("R").Zustand.Summe.Verdunstung(), 0);
  EXPECT_FALSE(s.SystemEreignisse.empty());
  EXPECT_EQ(lauf.CDSREG1.size(), 1u);
  EXPECT_EQ(lauf.CDSREG1[0].Element, "R");
}

TEST_F(Lauf, SystemEvents) {
  // showers at 10:00 and 15:00 (5 h apart) form one event; one at 22:00
  // (7 h after the last) a second; absorbed rain on 3 July none.
  Regenreihe(KopfM() + SatzM(D(2001, 7, 1, 10), 1000) + SatzM(D(2001, 7, 1, 15), 1000) +
             SatzM(D(2001, 7, 1, 22), 1000) + SatzM(D(2001, 7, 3, 10), 1000) +
             SatzM(D(2005, 1, 1), 0, true));
  TSimulationsLauf lauf(n.m);
  ASSERT_EQ(lauf.Starte(D(2001, 7, 1), D(2001, 7, 5)), TLaufErgebnis::Abgeschlossen);
  const auto& ev = lauf.Simulation().SystemEreignisse;
  // A gap of 5 h still joins two showers and a gap of 7 h splits them, so the closing gap lies
  // between the two.
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_NEAR(ev[0].Start, D(2001, 7, 1, 10), kZeitEps);
  EXPECT_NEAR(ev[0].Ende, D(2001, 7, 1, 15), kZeitEps);
  EXPECT_NEAR(ev[1].Start, D(2001, 7, 1, 22), kZeitEps);
  EXPECT_NEAR(ev[2].Start, D(2001, 7, 3, 10), kZeitEps);

  // The same TSimulationsLauf is started a second time; rain that makes no runoff opens no event.
  k->schluckt = true;
  ASSERT_EQ(lauf.Starte(D(2001, 7, 1), D(2001, 7, 5)), TLaufErgebnis::Abgeschlossen);
  EXPECT_TRUE(lauf.Simulation().SystemEreignisse.empty());
}

// The only rain falls an hour before the end. The event is held open, and the run goes on past the
// end until the event closes.
TEST_F(Lauf, OpenEventKeepsTheRunGoing) {
  Regenreihe(KopfM() + SatzM(D(2001, 7, 4, 23), 1000) + SatzM(D(2005, 1, 1), 0, true));
  TSimulationsLauf lauf(n.m);
  ASSERT_EQ(lauf.Starte(D(2001, 7, 1), D(2001, 7, 5)), TLaufErgebnis::Abgeschlossen);
  const auto& s = lauf.Simulation();
  ASSERT_EQ(s.SystemEreignisse.size(), 1u);
  // the rain at 23:00 closes after 6 h: the run went on cycle by cycle
  EXPECT_GT(s.Zeit, D(2001, 7, 5, 5));
  // The event closes about 6 h after 23:00, around 05:00 on 5 July; 07:00 bounds how far the run
  // may overshoot.
  EXPECT_LT(s.Zeit, D(2001, 7, 5, 7));
}

TEST_F(Lauf, PreRunChecks) {
  Netzbau leer;
  TSimulationsLauf a(leer.m);
  // An empty model yields both the missing-gauge row and the missing-components row; the checks do
  // not stop at the first one.
  EXPECT_EQ(a.Starte(D(2001, 1, 1), D(2002, 1, 1)), TLaufErgebnis::Abgewiesen);
  EXPECT_TRUE(
      Zeile(a.CDSFehler, {"Fehler!", "Das System enthält keinen Regenschreiber", "Abbruch"}));
  EXPECT_TRUE(Zeile(a.CDSFehler, {"Fehler!", "Das System enthält keine Komponenten", "Abbruch"}));
  EXPECT_EQ(a.CDSReport.back(), (TMeldungZeile{"Abbruch!", "Simulation abgebrochen", ""}));

  n.El<TREG>("R").FileName = (dir / "fehlt.reg").string();
  n.Neu("KES", "S");         // no rain gauge, hangs on the root
  // SWGL is set out of range so that the SW row appears. The absent FW row below shows that only
  // this curve is reported.
  n.El<TKES>("S").SWGL = 6;  // only 0..5 exist
  n.Neu("KER", "N");         // rain gauge but no receiving water
  n.KUE("N", "R").Parent("N", "E");
  n.Neu("RUB", "B");
  n.Parent("B", "E");
  TSimulationsLauf b(n.m);
  EXPECT_EQ(b.Starte(D(2001, 1, 1), D(2002, 1, 1)), TLaufErgebnis::Abgewiesen);
  for (const TMeldungZeile& z : std::vector<TMeldungZeile>{
           {"Fehler!", "R", "Regendatei nicht gefunden"},
           {"Hinweis", "S", "Nachfolger undefiniert"},
           {"Hinweis", "E", "Nachfolger undefiniert"},
           {"Fehler!", "S", "Kein Regenschreiber!"},
           {"Fehler!", "S", "SW-Ganglinie fehlt!"},
           {"Warnung!", "N", "Keine Gewässerzuordnung"},
           {"Warnung!", "B", "BÜ undefiniert"},
           {"Warnung!", "B", "KÜ undefiniert"},
       })
    EXPECT_TRUE(Zeile(b.CDSFehler, z)) << z.S1 << " " << z.S2 << " " << z.S3;
  EXPECT_FALSE(Zeile(b.CDSFehler, {"Fehler!", "S", "FW-Ganglinie fehlt!"}));
  // 1 Jan 2001 to 1 Jan 2002 is a full year, so this period gives no warning.
  EXPECT_FALSE(Zeile(b.CDSFehler,
                     {"Warnung!", "Simulationsdauer < 1 Jahr", "Ergebnisse werden hochgerechnet"}));

  TSimulationsLauf c(n.m);
  EXPECT_EQ(c.Starte(D(2001, 1, 2), D(2001, 1, 1)), TLaufErgebnis::Abgewiesen);
  // An inverted period yields this single row and nothing else, so no other check ran.
  EXPECT_EQ(c.CDSFehler,
            (std::vector<TMeldungZeile>{{"Fehler", "Simulations-Ende <= ", "Simulationsanfang!"}}));
}

TEST_F(Lauf, UnreadableRainFileStopsCleanly) {
  Regenreihe("das ist keine Regendatei\n");
  TSimulationsLauf lauf(n.m);
  EXPECT_EQ(lauf.Starte(D(2001, 1, 1), D(2002, 1, 1)), TLaufErgebnis::Abgewiesen);
  // A missing header refuses the run before it starts.
  EXPECT_TRUE(Zeile(lauf.CDSFehler, {"Fehler!", "R", "Ungültige Regendatei: Kopfzeilen fehlen"}));

  // a broken record in the middle of the series ends the run with a row
  std::string satz = SatzM(D(2001, 7, 2, 10), 1000);
  // Two characters of the date are overwritten. The header is fine, so the run starts and fails
  // when it reaches this record, the file's fourth line, and ends as Fehlerhaft rather than
  // Abgewiesen.
  satz.replace(5, 2, "??");
  Regenreihe(KopfM() + SatzM(D(2001, 7, 1, 10), 1000) + satz + SatzM(D(2005, 1, 1), 0, true));
  EXPECT_EQ(lauf.Starte(D(2001, 7, 1), D(2001, 7, 5)), TLaufErgebnis::Fehlerhaft);
  EXPECT_TRUE(Zeile(lauf.CDSFehler,
                    {"Fehler!", "R", "Ungültiger Datensatz in Zeile 4: Datum nicht lesbar"}));
}

TEST_F(Lauf, Cancel) {
  Synthetisch();
  struct Abbrecher : TLaufBeobachter {
    TSimulationsLauf* lauf = nullptr;
    int tage = 0;
    std::vector<int> prozent;
    void NeuerTag(const TSimulation&, int p) override {
      prozent.push_back(p);
      // Cancelled from inside the observer's callback, on the 40th reported day.
      if (++tage == 40) lauf->Abbrechen();
    }
  } b;
  TSimulationsLauf lauf(n.m);
  b.lauf = &lauf;
  EXPECT_EQ(lauf.Starte(D(2001, 1, 1), D(2002, 1, 1), &b), TLaufErgebnis::Abgebrochen);
  EXPECT_EQ(b.tage, 40);
  EXPECT_EQ(lauf.CDSReport.back(), (TMeldungZeile{"Abbruch!", "Simulation abgebrochen", ""}));
  // Cancelled long before any year ends; at most 2000, the year of the first interval, may have
  // been closed.
  EXPECT_TRUE(lauf.Jahre.empty() || lauf.Jahre == std::vector<int>{2000});
  EXPECT_EQ(b.prozent[1], 0);
  // The first reported day is the interval before the start, so the second reports 0. The 40th has
  // 38 of 365 days behind it: 3800 / 365 = 10.4, rounded to 10.
  EXPECT_EQ(b.prozent[39], static_cast<int>(std::nearbyint(38 * 100.0 / 365)));
}

// Each run has its own model; the threads share only the rain file, which both of them read.
TEST_F(Lauf, ParallelRunsGiveTheSameResultsAsSingleOnes) {
  Synthetisch(3);
  const std::string datei = n.El<TREG>("R").FileName;
  // Rebuilds the fixture's network in a fresh Netzbau, pointed at the shared rain file.
  auto baue = [&](Netzbau& x) {
    TCadShape* ks = x.Neu("KEM", "K");
    auto e = std::make_unique<Sofortabfluss>();
    e->AEb = 2;
    x.m.SetElement(ks, std::move(e));
    x.Neu("EST", "E");
    KurzeStrecke(x.El<TEST>("E"));
    x.Neu("REG", "R");
    x.Parent("K", "E").KUE("K", "R").GEW("K", "E");
    x.El<TREG>("R").FileName = datei;
  };
  auto ergebnis = [](Netzbau& x, TDateTime a, TDateTime b) {
    TSimulationsLauf lauf(x.m);
    lauf.Starte(a, b);
    return std::make_pair(x.Netz().Zustand.Summe.Q, lauf.Simulation().SystemEreignisse.size());
  };
  Netzbau a1, b1, a2, b2;
  for (Netzbau* x : {&a1, &b1, &a2, &b2}) baue(*x);
  const auto allein1 = ergebnis(a1, D(2001, 1, 1), D(2003, 12, 31));
  const auto allein2 = ergebnis(b1, D(2002, 3, 1), D(2003, 6, 30));
  std::pair<double, size_t> par1, par2;
  std::thread t1([&] { par1 = ergebnis(a2, D(2001, 1, 1), D(2003, 12, 31)); });
  std::thread t2([&] { par2 = ergebnis(b2, D(2002, 3, 1), D(2003, 6, 30)); });
  t1.join();
  t2.join();
  // Exact equality of the sum and of the event count, with no tolerance.
  EXPECT_EQ(par1, allein1);  // bit-identical
  EXPECT_EQ(par2, allein2);
  EXPECT_GT(allein1.first, 0);
}
