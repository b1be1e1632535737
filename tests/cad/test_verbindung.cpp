// The reasons of the connection rules: every refusal names the rule and
// what would be allowed, and the verdict agrees with the bare rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cad/verbindung.h"
#include "model/network.h"

using namespace t21;

namespace {

// The list of targets that several Parent-mode refusals share after "zulässig:". It is joined into
// the expected text, so those cases differ only in their first clause.
const std::string kNachDrossel =
    "Kläranlage, Regenüberlauf, Regenüberlaufbecken, ortsspezifische Maßnahme, Mischwassernetz, "
    "Schmutzwassernetz, Connector";
// The kinds a GEW or REG assignment may go to. It appears in parentheses in the refusal when the
// chosen element is not one of them.
const std::string kEinzugsgebiete =
    "Mischwassernetz, Schmutzwassernetz, Regenwassernetz, oberirdisches Einzugsgebiet, Teilfläche "
    "(AEV)";

}  // namespace

// Each case builds a fresh model with one source and one target shape, then checks the verdict,
// its exact reason, its mode when allowed and, for Parent, agreement with IsNodeAllowed.
TEST(Verbindung, JedeAblehnungNenntDieRegelUndWasZulaessigIst) {
  struct Fall {
    const char* quelle;
    const char* ziel;
    TVerbindeModus modus;
    // An empty reason means the connection must be allowed. Any other text is compared for
    // equality with the refusal, so a change of wording or punctuation fails the case.
    std::string grund;  // "" allowed
  } faelle[] = {
      {"KEM", "RUB", TVerbindeModus::Parent, ""},
      {"RUB", "EST", TVerbindeModus::Parent,
       "Ein Drosselabfluss kann nicht direkt in eine Einleitungsstelle geführt werden; zulässig: " +
           kNachDrossel + "."},
      {"KEM", "EST", TVerbindeModus::Parent,
       "Der Abfluss eines Mischwassernetzes kann nicht direkt in eine Einleitungsstelle geführt "
       "werden; zulässig: " +
           kNachDrossel + "."},
      {"KLG", "KEM", TVerbindeModus::Parent,
       "Der Ablauf einer Kläranlage kann nicht direkt in ein Mischwassernetz geführt werden; "
       "zulässig: ortsspezifische Maßnahme, Regenwassernetz, Einleitungsstelle, Connector."},
      {"KEM", "VFL", TVerbindeModus::Parent,
       "Der Abfluss eines Mischwassernetzes kann nicht direkt in eine Versickerungsfläche geführt "
       "werden; zulässig: " +
           kNachDrossel + "."},
      {"REG", "RUB", TVerbindeModus::Parent,
       "Ein Regenschreiber hat keinen Abfluss; er wird Einzugsgebieten über die "
       "Regenschreiber-Zuordnung zugeordnet."},
      {"REC", "LIN", TVerbindeModus::Parent,
       "Ein Rechteck kann nicht mit einer Linie verbunden werden; zulässig: Rechteck, abgerundetes "
       "Rechteck, Ellipse, Raute, Entscheidung, Punkt."},
      {"LIN", "REC", TVerbindeModus::Parent, "Eine Linie hat keine Folgekomponente."},
      {"RUB", "EST", TVerbindeModus::KUE, ""},
      {"RUB", "KEM", TVerbindeModus::KUE, ""},
      {"RUB", "VBE", TVerbindeModus::KUE,
       "Ein Klärüberlauf kann nicht in ein Versickerungsbecken geführt werden; zulässig: "
       "Kläranlage, Regenüberlauf, Regenüberlaufbecken, Regenklärbecken, ortsspezifische Maßnahme, "
       "Mischwassernetz, Schmutzwassernetz, Regenwassernetz, Einleitungsstelle, Connector."},
      {"RUB", "REG", TVerbindeModus::KUE,
       "Ein Klärüberlauf kann nicht in einen Regenschreiber geführt werden; zulässig: Kläranlage, "
       "Regenüberlauf, Regenüberlaufbecken, Regenklärbecken, ortsspezifische Maßnahme, "
       "Mischwassernetz, Schmutzwassernetz, Regenwassernetz, Einleitungsstelle, Connector."},
      {"KEM", "EST", TVerbindeModus::KUE,
       "Ein Mischwassernetz hat keinen Klärüberlauf; einen haben: Regenüberlauf, "
       "Regenüberlaufbecken, Regenklärbecken, ortsspezifische Maßnahme, Einleitungsstelle, "
       "Entscheidung."},
      {"RU", "EST", TVerbindeModus::BUE,
       "Ein Regenüberlauf hat keinen Beckenüberlauf; einen haben: Regenüberlaufbecken, "
       "Regenklärbecken, ortsspezifische Maßnahme."},
      {"KEM", "EST", TVerbindeModus::GEW, ""},
      {"KEM", "RUB", TVerbindeModus::GEW, kMeldungNurEinleitung},
      {"RUB", "EST", TVerbindeModus::GEW,
       "Ein Gewässer wird nur Einzugsgebieten zugeordnet (" + kEinzugsgebiete +
           "), nicht einem Regenüberlaufbecken."},
      {"KEM", "REG", TVerbindeModus::REG, ""},
      {"KEM", "RUB", TVerbindeModus::REG, kMeldungNurRegenschreiber},
      {"RUB", "REG", TVerbindeModus::REG,
       "Ein Regenschreiber wird nur Einzugsgebieten zugeordnet (" + kEinzugsgebiete +
           "), nicht einem Regenüberlaufbecken."},
  };
  // A new model per case keeps shapes from earlier cases out of the rules. The connector test
  // below shows that a verdict can depend on what else is linked.
  for (const Fall& f : faelle) {
    TM3Model m;
    TCadShape* q = m.CreateShape(f.quelle, "Q", 0, 0);
    TCadShape* z = m.CreateShape(f.ziel, "Z", 100, 0);
    // The arguments are the model, the mode, the source and then the target.
    const TVerbindungsUrteil u = PruefeVerbindung(m, f.modus, *q, *z);
    // The verdict is allowed exactly when the expected reason is empty. The streamed pair names
    // the failing case, since the loop prints no index.
    EXPECT_EQ(u.Erlaubt, f.grund.empty()) << f.quelle << " -> " << f.ziel;
    EXPECT_EQ(u.Grund, f.grund) << f.quelle << " -> " << f.ziel;
    // The mode is checked only on an allowed verdict, which must carry the mode that was asked
    // for.
    if (u.Erlaubt) {
      EXPECT_EQ(u.Modus, f.modus);
    }
    // The bare rules agree where they decide.
    if (f.modus == TVerbindeModus::Parent) {
      // IsNodeAllowed takes the target first and the source second, the reverse of
      // PruefeVerbindung, so swapping them would test another pair. It is checked only for Parent.
      EXPECT_EQ(u.Erlaubt, m.IsNodeAllowed(z, q)) << f.quelle << " -> " << f.ziel;
    }
  }
}

// For each of the 17 kinds as source, in Parent and KUE mode, the names listed by ZulaessigeZiele
// must match the verdicts for those same kinds as targets.
TEST(Verbindung, ZulaessigeZieleStimmenMitDenRegelnUeberein) {
  // Every kind listed as allowed is accepted, every other kind refused.
  const char* arten[] = {"KEM", "KES", "KER", "AEO", "AEK", "RU",  "RUB", "RKB", "OMA",
                         "KLG", "EST", "REG", "VFL", "VBE", "VMU", "VRI", "VSC"};
  for (TVerbindeModus modus : {TVerbindeModus::Parent, TVerbindeModus::KUE}) {
    for (const char* q : arten) {
      TM3Model m;
      TCadShape* n = m.CreateShape(q, "Q", 0, 0);
      // The list is taken before any target shape exists, so it depends only on the source kind
      // and the mode.
      const auto liste = ZulaessigeZiele(m, modus, *n);
      for (const char* z : arten) {
        // All targets go into the source's model and build up over the inner loop. Each is named
        // "Z" plus its kind, so the names stay distinct.
        TCadShape* p = m.CreateShape(z, std::string("Z") + z, 0, 0);
        // The list holds display names, so the kind code goes through Artbezeichnung before the
        // search.
        const bool gelistet =
            std::find(liste.begin(), liste.end(), Artbezeichnung(z)) != liste.end();
        const TVerbindungsUrteil u = PruefeVerbindung(m, modus, *n, *p);
        // A verdict marked Uebergangen is not held to the list.
        if (!u.Uebergangen) {
          EXPECT_EQ(u.Erlaubt, gelistet) << q << " -> " << z;
        }
      }
    }
  }
}

TEST(Verbindung, ConnectorenReichenDieRegelWeiterUndWerdenGenannt) {
  TM3Model m;
  TCadShape* e = m.CreateShape("EST", "E", 0, 0);
  TCadShape* c = m.CreateShape("CON", "C", 0, 0);
  TCadShape* k = m.CreateShape("KEM", "K", 0, 0);
  TCadShape* r = m.CreateShape("KER", "R", 0, 0);
  // C drains into E, so a link into C is judged as a link into E.
  c->SetParent(e);
  // Below a connector that drains into the discharge point.
  TVerbindungsUrteil u = PruefeVerbindung(m, TVerbindeModus::Parent, *k, *c);
  EXPECT_FALSE(u.Erlaubt);
  EXPECT_EQ(u.Grund,
            "Über den Connector C: Der Abfluss eines Mischwassernetzes kann nicht direkt in eine "
            "Einleitungsstelle geführt werden; zulässig: " +
                kNachDrossel + ".");
  // KER into the same connector is allowed, so the refusal above comes from the source kind and
  // not from the connector itself.
  EXPECT_TRUE(PruefeVerbindung(m, TVerbindeModus::Parent, *r, *c).Erlaubt);
  // A connector with a combined net upstream may not go to the point.
  TCadShape* c2 = m.CreateShape("CON", "C2", 0, 0);
  // K now drains into C2, which puts the KEM shape upstream of C2.
  k->SetParent(c2);
  u = PruefeVerbindung(m, TVerbindeModus::Parent, *c2, *e);
  EXPECT_FALSE(u.Erlaubt);
  // rfind at position 0 checks only that the reason starts with this prefix. The rest of the
  // message is not compared.
  EXPECT_EQ(u.Grund.rfind("Über den Connector C2: Der Abfluss eines Mischwassernetzes", 0), 0u)
      << u.Grund;
  // Itself and its predecessor: the messages the drawing has always shown.
  u = PruefeVerbindung(m, TVerbindeModus::Parent, *c2, *k);
  EXPECT_TRUE(u.MitMeldung);
  EXPECT_EQ(u.Grund, VorgaengerMeldung(*c2, *k));
  // E onto itself in BUE mode is marked Uebergangen rather than decided.
  u = PruefeVerbindung(m, TVerbindeModus::BUE, *e, *e);
  EXPECT_TRUE(u.Uebergangen);
}
