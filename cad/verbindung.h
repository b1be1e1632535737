// The connection rules with their reasons: whether a shape may be linked to
// another in one of the link kinds of the editor, and when not, why, in
// plain German words naming the rule and what would be allowed instead.
// The bare rules (IsNodeAllowed, IsAbsAllowed) are the model's; this adds
// the self and predecessor checks, the kinds each link applies to, and the
// words. Free of any GUI toolkit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace t21 {

class TCadModel;
class TCadShape;

inline constexpr const char* kMeldungNurRegenschreiber =
    "Die Regenschreiber-Zuordnung ist nur zu einem Regenschreiber möglich.";
inline constexpr const char* kMeldungNurEinleitung =
    "Die Gewässer-Zuordnung ist nur zu einer Einleitungsstelle möglich.";

// The link kinds of the editor ("Verbinden" and the modifier clicks).
enum class TVerbindeModus { Keiner = 0, Parent = 1, KUE = 2, GEW = 3, BUE = 4, REG = 5 };

// The name of a link kind as the menus say it: "Folgekomponente",
// "Klärüberlauf", "Gewässer-Zuordnung", "Beckenüberlauf",
// "Regenschreiber-Zuordnung".
std::string Verbindungsart(TVerbindeModus modus);

// The German name of a shape kind by its type code (a plant: "Kläranlage");
// the code itself when it has none.
std::string Artbezeichnung(std::string_view typ);

std::string SelbstMeldung(const TCadShape& n);
std::string VorgaengerMeldung(const TCadShape& n, const TCadShape& p);

// The verdict on linking n to p in a link kind.
struct TVerbindungsUrteil {
  bool Erlaubt = false;
  // The link made when allowed. A decision box whose "nein" exit loops back
  // upstream takes it as its Parent, not as its KUE.
  TVerbindeModus Modus = TVerbindeModus::Keiner;
  // Refused: the reason, a sentence naming the broken rule and, where there
  // is one, the kinds that would be allowed ("...; zulässig: Kläranlage, ...").
  std::string Grund;
  // Refused because n is not of a kind this link applies to at all (a
  // catchment in a selection linked by its clarifier overflow): linking a
  // selection passes such shapes over.
  bool Uebergangen = false;
  // Refused with the message the drawing has always shown for it (a link to
  // itself or to its own predecessor).
  bool MitMeldung = false;
};

// The verdict on linking n to p in the kind modus: the rules of the
// selection's link operations (SelectedSetParent, SelectedSetKUE,
// SelectedSetBUE; receiving water only to a discharge point, rain gauge
// only to a rain gauge, both only for catchments).
TVerbindungsUrteil PruefeVerbindung(const TCadModel& m, TVerbindeModus modus, const TCadShape& n,
                                    const TCadShape& p);

// Makes the link of the kind art (a verdict's Modus) from n to p: Parent,
// KUE (also the rain gauge) or GEW (also the tank overflow).
void SetzeLink(TCadShape& n, TCadShape& p, TVerbindeModus art);

// The kinds n may be linked to in this kind, by their German names in the
// order of the palette (a connector counts: it passes the link on).
std::vector<std::string> ZulaessigeZiele(const TCadModel& m, TVerbindeModus modus,
                                         const TCadShape& n);

}  // namespace t21
