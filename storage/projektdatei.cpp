#include "storage/projektdatei.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <optional>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "model/elementarten.h"
#include "model/elements.h"
#include "storage/dateiformat_t21.h"
#include "storage/datenpaket.h"
#include "storage/felder.h"
#include "storage/projekttabellen.h"

namespace t21 {

namespace {

void Par(TTabelle& par, const char* art, const TParameter& p, bool mitQ, bool mitDO2,
         std::optional<double> t = std::nullopt) {
  const int z = par.Anhaengen();
  par.Setze(z, "Art", std::string(art));
  if (mitQ) par.Setze(z, "Q", p.Q);
  par.Setze(z, "BSB", p.BSB);
  par.Setze(z, "NH4", p.NH4);
  par.Setze(z, "AFS", p.AFS);
  par.Setze(z, "CSB", p.CSB);
  par.Setze(z, "PH", p.PH);
  par.Setze(z, "ALK", p.ALK);
  if (mitDO2) par.Setze(z, "DO2", p.DO2);
  par.Setze(z, "xxx", 0.0);
  if (t) par.Setze(z, "T", *t);
}

void SchreibeFlaechen(const TAEs& aes, TTabelle& t) {
  for (const TAE& f : aes.Liste) {
    const int r = t.Anhaengen();
    t.Setze(r, "Name", f.Bezeichnung);
    t.Setze(r, "AE", f.AE);
    t.Setze(r, "B", f.B);
    t.Setze(r, "fD", f.fD);
    t.Setze(r, "AEb", f.AEb);
    t.Setze(r, "Kategorie", f.Kategorie);
  }
}

// The project record's rain series and the model's hydrographs into its
// record z of the file.
void SchreibeNetzlisten(const TNET& n, TTabelle& t, int z) {
  TTabelle& kos = t.Kind(z, "KOS");
  const int k = kos.Anhaengen();
  kos.Setze(k, "Name", n.Spenden.name);
  for (int i = 0; i < 18; ++i)
    kos.Setze(k, kKosSpalten[i], n.Spenden.values[static_cast<size_t>(i)]);
  kos.Setze(k, "R4320", n.Spenden.values[18]);
  const TM3Model* m = n.Owner ? dynamic_cast<const TM3Model*>(n.Owner->Model()) : nullptr;
  const TReferenzListen& ref = m ? m->Referenz : StandardReferenzListen();
  TTabelle& sw = t.Kind(z, "SWGL");
  for (int i = 0; i < ref.SWGanglinien.Count(); ++i) {
    const auto& g = ref.SWGanglinien.Eintraege[static_cast<size_t>(i)];
    const int r = sw.Anhaengen();
    sw.Setze(r, "Nr", i);
    sw.Setze(r, "Name", g.name);
    for (int s = 0; s < 24; ++s)
      sw.Setze(r, "H" + std::to_string(s), g.werte[static_cast<size_t>(s)]);
  }
  TTabelle& fw = t.Kind(z, "FWGL");
  for (int i = 0; i < ref.FWGanglinien.Count(); ++i) {
    const auto& g = ref.FWGanglinien.Eintraege[static_cast<size_t>(i)];
    const int r = fw.Anhaengen();
    fw.Setze(r, "Nr", i);
    fw.Setze(r, "Name", g.name);
    for (int s = 1; s <= 12; ++s)
      fw.Setze(r, "H" + std::to_string(s), g.werte[static_cast<size_t>(s - 1)]);
  }
}

// The background of a discharge point as it was entered: concentrations,
// the pH without the eutrophication surcharge; the oxygen deficit follows
// from it.
void SchreibeHintergrund(const TEST& est, TTabelle& par) {
  const THintergrund& hg = est.Hintergrund;
  const int v = par.Anhaengen();
  par.Setze(v, "Art", std::string("VB"));
  par.Setze(v, "BSB", hg.BSB);
  par.Setze(v, "NH4", hg.NH4);
  par.Setze(v, "AFS", hg.AFS);
  par.Setze(v, "CSB", hg.CSB);
  par.Setze(v, "ALK", hg.ALK);
  par.Setze(v, "DO2", est.CV.cDO2());
  par.Setze(v, "PH", hg.PH);
  par.Setze(v, "xxx", 0.0);
}

// The sub-areas of a sub-area element or an infiltration facility, null for
// every other kind.
const TAEs* Teilflaechen(const TElement& e, TElementTyp art) {
  switch (art) {
    using enum TElementTyp;
    case AEK:
      return &static_cast<const TAEK&>(e).AEs;
    case VFL:
    case VBE:
    case VMU:
    case VRI:
    case VSC:
      return &static_cast<const TVersickerung&>(e).AEs;
    default:
      return nullptr;
  }
}
TAEs* Teilflaechen(TElement& e, TElementTyp art) {
  switch (art) {
    using enum TElementTyp;
    case AEK:
      return &static_cast<TAEK&>(e).AEs;
    case VFL:
    case VBE:
    case VMU:
    case VRI:
    case VSC:
      return &static_cast<TVersickerung&>(e).AEs;
    default:
      return nullptr;
  }
}

// What an element of the kind keeps in the file besides the values of its
// record: quality records, series, hydrographs and sub-areas. t and z are
// its record, if the kind has one.
void SchreibeZusaetze(const TElement& e, TElementTyp art, TTabelle& hyd, int h, TTabelle* t,
                      int z) {
  TTabelle& par = hyd.Kind(h, "PAR");
  switch (art) {
    using enum TElementTyp;
    case NET: {
      const auto& n = static_cast<const TNET&>(e);
      SchreibeNetzlisten(n, *t, z);
      Par(par, "CR", n.CR, false, true, n.Temperatur);
      Par(par, "CDN", n.cDN, false, false);
      break;
    }
    case KEM:
    case KES:
    case KER: {
      const auto& k = static_cast<const TKEZ&>(e);
      Par(par, "CH", k.CH, false, false);
      Par(par, "CG", k.CG, false, false);
      TTabelle& aes = t->Kind(z, "AES");
      for (const TAE& a : k.AEs.Liste) {
        const int r = aes.Anhaengen();
        aes.Setze(r, "Name", a.Bezeichnung);
        aes.Setze(r, "AE", a.AE);
        aes.Setze(r, "B", static_cast<double>(a.B));
        aes.Setze(r, "fD", a.fD);
        aes.Setze(r, "Kategorie", a.Kategorie);
      }
      break;
    }
    case EST:
      SchreibeHintergrund(static_cast<const TEST&>(e), par);
      break;
    case OMA:
      Par(par, "ETA", static_cast<const TOMA&>(e).ETA, true, true);
      break;
    case KLG:
      Par(par, "ETA", static_cast<const TKLG&>(e).ETA, false, true);
      break;
    default:
      if (const TAEs* flaechen = Teilflaechen(e, art))
        SchreibeFlaechen(*flaechen, hyd.Kind(h, "AEKF"));
      break;
  }
}

void SchreibeElement(const TElement& e, TTabelle& hyd, int h) {
  hyd.Setze(h, "RW", e.SUM.RW);
  hyd.Setze(h, "HW", e.SUM.HW);
  hyd.Setze(h, "GELAENDE", e.SUM.Gelaende);
  const std::string memo = Zeilen(e.Memo);
  hyd.Setze(h, "MEMO", memo);
  if (memo.size() > 512) hyd.Setze(h, "MEMOLANG", memo);
  hyd.Setze(h, "STRASSE", e.SUM.Strasse);
  hyd.Setze(h, "Script", Zeilen(e.Script));
  hyd.Setze(h, "ScriptAktiv", e.ScriptActive);
  hyd.Kind(h, "PAR");

  const TElementArt* art = ElementArtVon(e.Typ());
  const TDateiSatz* satz = art ? DateiSatz(art->Art) : nullptr;
  TTabelle* t = nullptr;
  int z = 0;
  if (satz) {
    t = &hyd.Kind(h, satz->Satz);
    z = t->Anhaengen();
    FelderInDatei(e, satz->Tabelle, *t, z);
    if (satz->Unter) {
      TTabelle& d = t->Kind(z, satz->Unter);
      FelderInDatei(e, satz->UnterTabelle, d, d.Anhaengen());
    }
  } else if (!art || (art->Art != TElementTyp::KLG && art->Art != TElementTyp::AEK)) {
    // surface areas and infiltration facilities: named values
    WerteInDatei(e, hyd.Kind(h, "WERTE"));
  }
  if (art) SchreibeZusaetze(e, art->Art, hyd, h, t, z);
}

double Z(const TTabelle& t, int z, const char* s, double ersatz = 0) {
  return AlsZahl(t.Wert(z, s), ersatz);
}
int32_t I(const TTabelle& t, int z, const char* s, int32_t ersatz = 0) {
  return AlsGanzzahl(t.Wert(z, s), ersatz);
}
bool B(const TTabelle& t, int z, const char* s) {
  return AlsBool(t.Wert(z, s));
}
std::string T(const TTabelle& t, int z, const char* s) {
  return AlsText(t.Wert(z, s));
}
bool Hat(const TTabelle& t, int z, const char* s) {
  return t.Schema().Index(s) >= 0 && !IstNull(t.Wert(z, s));
}
const TTabelle* Erste(const TTabelle& t, int z, const char* kind) {
  const TTabelle* k = t.Kind(z, kind);
  return k && k->Anzahl() > 0 ? k : nullptr;
}

void LiesParameter(const TTabelle& p, int z, TParameter& ziel) {
  ziel.BSB = Z(p, z, "BSB");
  ziel.NH4 = Z(p, z, "NH4");
  ziel.AFS = Z(p, z, "AFS");
  ziel.CSB = Z(p, z, "CSB");
  ziel.PH = Z(p, z, "PH");
  ziel.ALK = Z(p, z, "ALK");
}

// The project record's quality records, rain series and the model's
// hydrographs, t its record of the file.
void LiesNetz(TNET& n, const TTabelle& hyd, int h, const TTabelle& t, TM3Model& m) {
  // Temperature and altitude decide saturation, pKs and the rain water's
  // oxygen deficit.
  n.cO2sat = O2Saettigung(n.Temperatur, n.mNN);
  n.pks = PKsWert(n.Temperatur);
  n.CR.DO2 = n.crDO2 / 100 * n.cO2sat;
  // The rain water as the project keeps it (the deficit as a
  // concentration, its share of the saturation follows) and the rain
  // water load of the simulation.
  if (const TTabelle* par = Erste(hyd, h, "PAR"))
    for (int z = 0; z < par->Anzahl(); ++z) {
      const std::string art = T(*par, z, "Art");
      if (art == "CDN") LiesParameter(*par, z, n.cDN);
      if (art != "CR") continue;
      LiesParameter(*par, z, n.CR);
      if (!Hat(*par, z, "DO2")) continue;
      n.CR.DO2 = Z(*par, z, "DO2");
      if (n.cO2sat > 0) n.crDO2 = std::round(n.CR.DO2 / n.cO2sat * 100 * 1e9) / 1e9;
    }
  if (const TTabelle* fw = Erste(t, 0, "FWGL")) {
    m.Referenz.FWGanglinien.Eintraege.clear();
    for (int r = 0; r < fw->Anzahl(); ++r) {
      std::array<double, 12> w{};
      for (int s = 1; s <= 12; ++s)
        w[static_cast<size_t>(s - 1)] = Z(*fw, r, ("H" + std::to_string(s)).c_str());
      m.Referenz.FWGanglinien.AddGL(T(*fw, r, "Name"), w);
    }
  }
  if (const TTabelle* sw = Erste(t, 0, "SWGL")) {
    m.Referenz.SWGanglinien.Eintraege.clear();
    for (int r = 0; r < sw->Anzahl(); ++r) {
      std::array<double, 24> w{};
      for (int s = 0; s < 24; ++s)
        w[static_cast<size_t>(s)] = Z(*sw, r, ("H" + std::to_string(s)).c_str());
      m.Referenz.SWGanglinien.AddGL(T(*sw, r, "Name"), w);
    }
  }
  if (const TTabelle* kos = Erste(t, 0, "KOS")) {
    TSpenden s;
    s.name = T(*kos, 0, "Name");
    for (int i = 0; i < 18; ++i) s.values[static_cast<size_t>(i)] = Z(*kos, 0, kKosSpalten[i]);
    s.values[18] = Hat(*kos, 0, "R4320") ? Z(*kos, 0, "R4320") : 0;
    n.Spenden = s;
  }
}

// A catchment's concentrations and sub-areas (files of older versions name
// the sub-area's share PSIm), t its record of the file.
void LiesGebiet(TKEZ& k, const TTabelle& hyd, int h, const TTabelle& t) {
  if (const TTabelle* par = Erste(hyd, h, "PAR"))
    for (int z = 0; z < par->Anzahl(); ++z)
      LiesParameter(*par, z, T(*par, z, "Art") == "CH" ? k.CH : k.CG);
  k.AEs.Liste.clear();
  if (const TTabelle* aes = Erste(t, 0, "AES")) {
    const bool psim = aes->Schema().Index("PSIm") >= 0;
    for (int z = 0; z < aes->Anzahl(); ++z) {
      TAE a;
      a.Bezeichnung = T(*aes, z, "Name");
      a.AE = Z(*aes, z, "AE");
      a.B = I(*aes, z, "B");
      a.fD = Z(*aes, z, psim ? "PSIm" : "fD");
      a.Kategorie = I(*aes, z, "Kategorie");
      a.AEb = a.B * a.AE / 100;
      k.AEs.Liste.push_back(a);
    }
  }
}

// A structure's throttle in force and its kind's own record: a discharge
// point's values and its background set from the concentrations at the
// low flow, a measure's values and removal record. t is the structure's
// record of the file.
void LiesBauwerk(TBauwerk& b, TElementTyp art, const TDateiSatz& satz, const TTabelle& hyd, int h,
                 const TTabelle& t, const TNET& net) {
  b.QDaktiv = b.QD;
  if (art == TElementTyp::RU) b.MaxQKUE = 999999;
  const TTabelle* par = Erste(hyd, h, "PAR");
  const TTabelle* d = satz.Unter ? Erste(t, 0, satz.Unter) : nullptr;
  if (art == TElementTyp::EST) {
    if (!d) return;
    auto& est = static_cast<TEST&>(b);
    FelderAusDatei(est, satz.UnterTabelle, *d, 0);
    est.Profil.PKZ = 41;
    if (par) {
      est.Hintergrund = {Z(*par, 0, "BSB"), Z(*par, 0, "NH4"), Z(*par, 0, "AFS"),
                         Z(*par, 0, "CSB"), Z(*par, 0, "ALK"), Z(*par, 0, "PH")};
      est.SetzeHintergrund(O2Saettigung(net.Temperatur, net.mNN));
    }
  } else if (art == TElementTyp::OMA) {
    auto& oma = static_cast<TOMA&>(b);
    if (d) FelderAusDatei(oma, satz.UnterTabelle, *d, 0);
    if (par) {
      TParameter& eta = oma.ETA;
      eta.Q = Z(*par, 0, "Q");
      LiesParameter(*par, 0, eta);
      eta.DO2 = Z(*par, 0, "DO2");
    }
  }
}

// The named values and sub-areas of a kind without a record of its own.
void LiesWerteUndFlaechen(TElement& e, TAEs* flaechen, const TTabelle& hyd, int h) {
  if (const TTabelle* t = Erste(hyd, h, "WERTE")) WerteAusDatei(e, *t);
  if (const TTabelle* t = Erste(hyd, h, "AEKF"); t && flaechen) {
    flaechen->Liste.clear();
    for (int z = 0; z < t->Anzahl(); ++z) {
      TAE f;
      f.Bezeichnung = T(*t, z, "Name");
      f.AE = Z(*t, z, "AE");
      f.B = I(*t, z, "B");
      f.fD = Z(*t, z, "fD");
      f.AEb = Z(*t, z, "AEb");
      f.Kategorie = I(*t, z, "Kategorie");
      flaechen->Liste.push_back(f);
    }
  }
}

// The element of a shape from its element record h: the common values,
// then the record of its kind and what the kind keeps besides.
void LiesElement(TElement& e, const TTabelle& hyd, int h, TM3Model& m) {
  e.SUM.RW = Z(hyd, h, "RW");
  e.SUM.HW = Z(hyd, h, "HW");
  e.SUM.Gelaende = Z(hyd, h, "GELAENDE");
  e.SUM.Strasse = T(hyd, h, "STRASSE");
  e.Memo = ZeilenAus(Hat(hyd, h, "MEMOLANG") ? T(hyd, h, "MEMOLANG") : T(hyd, h, "MEMO"));
  e.Script = ZeilenAus(T(hyd, h, "Script"));
  e.ScriptActive = B(hyd, h, "ScriptAktiv");

  const TElementArt* art = ElementArtVon(e.Typ());
  if (!art) return;
  const TDateiSatz* satz = DateiSatz(art->Art);
  if (!satz) {
    if (art->Art == TElementTyp::KLG) {
      auto& klg = static_cast<TKLG&>(e);
      if (const TTabelle* par = Erste(hyd, h, "PAR")) {
        LiesParameter(*par, 0, klg.ETA);
        klg.ETA.DO2 = Z(*par, 0, "DO2");
      }
    } else {
      LiesWerteUndFlaechen(e, Teilflaechen(e, art->Art), hyd, h);
    }
    return;
  }
  const TTabelle* t = Erste(hyd, h, satz->Satz);
  if (!t) return;
  FelderAusDatei(e, satz->Tabelle, *t, 0);
  switch (art->Art) {
    using enum TElementTyp;
    case NET:
      LiesNetz(static_cast<TNET&>(e), hyd, h, *t, m);
      break;
    case KEM:
    case KES:
    case KER:
      LiesGebiet(static_cast<TKEZ&>(e), hyd, h, *t);
      break;
    case RU:
    case RUB:
    case RKB:
    case EST:
    case OMA:
      LiesBauwerk(static_cast<TBauwerk&>(e), art->Art, *satz, hyd, h, *t, m.Netz());
      break;
    default:
      break;
  }
}

// Shapes made the way the drawing makes them, but outside any model, so that
// a shape read from a row enters its model with the id it was stored with.
class TFormVorlage : public TCadModel {
 public:
  std::unique_ptr<TCadShape> Neu(std::string_view typ, std::string_view name, double x, double y) {
    TCadShape* s = CreateShape(typ, name, x, y);
    return s ? Remove(s) : nullptr;
  }
};

// A project file of an older version, which opening read with its decimal
// commas repaired, is kept as it is in datei + "~" before it is replaced for
// the first time; a copy kept before stays. False with fehler set when the
// copy cannot be written.
bool AlteFassungAufbewahren(const std::string& datei, std::string& fehler) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(datei, ec) || std::filesystem::exists(datei + "~", ec))
    return true;
  std::string text, f;
  if (!DateiLesen(datei, text, f)) return true;
  const std::optional<std::string> version = ErsterWert(text, "ProgVersion");
  if (!version || *version == kProgVersion) return true;
  return SchreibeDateiAtomar(datei + "~", text, fehler);
}

}  // namespace

std::string SchriftstilText(const TSchrift& f) {
  std::string s;
  if (f.Fett) s += 'b';
  if (f.Kursiv) s += 'i';
  if (f.Unterstrichen) s += 'u';
  if (f.Durchgestrichen) s += 's';
  return s;
}

void SchriftstilLesen(const std::string& t, TSchrift& f) {
  f.Fett = t.find('b') != std::string::npos;
  f.Kursiv = t.find('i') != std::string::npos;
  f.Unterstrichen = t.find('u') != std::string::npos;
  f.Durchgestrichen = t.find('s') != std::string::npos;
}

std::string PunkteAlsText(const std::vector<TPunkt>& p) {
  std::string r;
  char b[64];
  for (const TPunkt& q : p) {
    for (double v : {q.X, q.Y}) {
      std::snprintf(b, sizeof b, "%.6f;", v);
      for (char* c = b; *c; ++c)
        if (*c == '.') *c = ',';
      r += b;
    }
  }
  return r;
}

std::vector<TPunkt> PunkteAusText(const std::string& text) {
  std::vector<TPunkt> r;
  size_t i = 0;
  auto teil = [&]() {
    const size_t e = text.find(';', i);
    const std::string s = text.substr(i, e == std::string::npos ? std::string::npos : e - i);
    i = e == std::string::npos ? text.size() : e + 1;
    return TextZuZahl(s, 0);
  };
  while (text.size() - i > 1) {
    TPunkt p;
    p.X = teil();
    p.Y = teil();
    r.push_back(p);
  }
  return r;
}

namespace {

std::shared_ptr<TTabelle> Paket(bool valLang) {
  static const auto mit = ProjektdateiSchema(true);
  static const auto ohne = ProjektdateiSchema(false);
  return std::make_shared<TTabelle>(valLang ? mit : ohne);
}

bool IstPolylinie(const TCadShape& s) {
  return s.Typ() == "POL" || s.Typ() == "POG";
}

// The leading vertices of a vertex text that fit into Val, whole vertices
// only (x and y each end with ";"), so that a reader of Val alone gets the
// start of the polyline.
std::string ValAnfang(const std::string& punkte) {
  if (punkte.size() <= kValBreite) return punkte;
  size_t ende = 0;
  int trenner = 0;
  for (size_t i = 0; i < kValBreite; ++i)
    if (punkte[i] == ';' && ++trenner % 2 == 0) ende = i + 1;
  return punkte.substr(0, ende);
}

}  // namespace

std::shared_ptr<TTabelle> NeuesProjektPaket() {
  return Paket(true);
}

void ShapeInZeile(const TCadShape& s, TTabelle& shp, int r) {
  shp.Setze(r, "Name", s.Name);
  shp.Setze(r, "Typ", s.Typ());
  if (s.Parent()) shp.Setze(r, "Parent", s.Parent()->Name);
  if (s.KUE()) shp.Setze(r, "KUE", s.KUE()->Name);
  if (s.GEW()) shp.Setze(r, "GEW", s.GEW()->Name);
  shp.Setze(r, "X1", s.X1);
  shp.Setze(r, "Y1", s.Y1);
  shp.Setze(r, "X2", s.X2);
  shp.Setze(r, "Y2", s.Y2);
  shp.Setze(r, "FontCharSet", s.Font.CharSet);
  shp.Setze(r, "FontColor", s.Font.Color);
  shp.Setze(r, "FontSize", s.Font.Size);
  shp.Setze(r, "FontName", s.Font.Name);
  shp.Setze(r, "FontStyle", SchriftstilText(s.Font));
  shp.Setze(r, "PenColor", s.Pen.Color);
  shp.Setze(r, "PenMode", s.Pen.Mode);
  shp.Setze(r, "PenWidth", s.Pen.Width);
  shp.Setze(r, "BrushColor", s.Brush.Color);
  shp.Setze(r, "BrushStyle", s.Brush.Style);
  shp.Setze(r, "HGespiegelt", s.HGespiegelt);
  shp.Setze(r, "VGespiegelt", s.VGespiegelt);
  shp.Setze(r, "Solid", s.Solid);
  shp.Setze(r, "Visible", s.Visible);
  shp.Setze(r, "Ausrichtung", s.Ausrichtung);
  if (IstPolylinie(s)) {
    // Val holds the vertices as far as they fit; the whole list of a longer
    // polyline goes into ValLang.
    const std::string punkte = PunkteAlsText(s.Koordinaten);
    shp.Setze(r, "Val", ValAnfang(punkte));
    if (punkte.size() > kValBreite) shp.Setze(r, "ValLang", punkte);
  } else {
    shp.Setze(r, "Val", s.Val);
  }
  shp.Setze(r, "TextPos", s.TextPos);
  shp.Setze(r, "Alignment", s.Al);
  shp.Setze(r, "Format", s.Fmt);
  // Ids beyond the 32 bits of an Integer column are not stored: such a
  // shape gets a new one when it is read.
  if (s.Id > 0 && s.Id <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    shp.Setze(r, "ShapeID", static_cast<int32_t>(s.Id));
  if (const TElement* e = TM3Model::ElementOf(&s)) {
    TTabelle& hyd = shp.Kind(r, "HYD");
    SchreibeElement(*e, hyd, hyd.Anhaengen());
  }
}

std::shared_ptr<TTabelle> ModellAlsPaket(const TM3Model& m) {
  bool valLang = false;
  for (int i = 0; i < m.Count() && !valLang; ++i) {
    const TCadShape* s = m.GetNode(i);
    valLang = IstPolylinie(*s) && PunkteAlsText(s->Koordinaten).size() > kValBreite;
  }
  auto mod = Paket(valLang);
  const int z = mod->Anhaengen();
  const TAnsichtEinstellungen& v = m.ParViewSettings;
  mod->Setze(z, "ProgVersion", std::string(kProgVersion));
  mod->Setze(z, "OrgX", v.OrgX);
  mod->Setze(z, "OrgY", v.OrgY);
  mod->Setze(z, "Zoom", v.Zoom);
  mod->Setze(z, "GridMinor", v.GridMinor);
  mod->Setze(z, "GridMajor", v.GridMajor);
  mod->Setze(z, "GridColor", v.GridColor);
  mod->Setze(z, "ShowParent", v.ShowParent);
  mod->Setze(z, "ShowKUE", v.ShowKUE);
  mod->Setze(z, "ShowGEW", v.ShowGEW);
  mod->Setze(z, "FontCharSet", m.Font.CharSet);
  mod->Setze(z, "FontColor", m.Font.Color);
  mod->Setze(z, "FontSize", m.Font.Size);
  mod->Setze(z, "FontName", m.Font.Name);
  mod->Setze(z, "FontStyle", SchriftstilText(m.Font));
  mod->Setze(z, "SelPenColor", v.SelPen.Color);
  mod->Setze(z, "SelPenMode", v.SelPen.Mode);
  mod->Setze(z, "SelPenWidth", v.SelPen.Width);
  mod->Setze(z, "AutoOeffnen", m.AutoOeffnen);
  mod->Setze(z, "AmRaster", m.AmRasterAusrichten);
  mod->Setze(z, "ShowBUE", v.ShowBUE);
  mod->Setze(z, "ShowREG", v.ShowREG);
  mod->Setze(z, "ShowGrid", v.ShowGrid);
  TTabelle& shp = mod->Kind(z, "SHP");
  for (int i = 0; i < m.Count(); ++i) {
    const TCadShape* s = m.GetNode(i);
    const int r = shp.Anhaengen();
    ShapeInZeile(*s, shp, r);
    // The selection is the views' state, kept by the project file only.
    shp.Setze(r, "Selected", m.IsSelected(s));
  }
  return mod;
}

bool A3_SaveAs(const TM3Model& m, const std::string& dateiname, std::string& fehler) {
  const std::string datei = dateiname + ".T21";
  if (!AlteFassungAufbewahren(datei, fehler)) return false;
  return SchreibePaket(*ModellAlsPaket(m), datei, fehler);
}

namespace {

// The shape of row r with the id given (0: the model's next).
TCadShape* FormAusZeile(TM3Model& m, const TTabelle& shp, int r, uint64_t id,
                        std::vector<std::string>& hinweise) {
  const std::string name = T(shp, r, "Name");
  const std::string typ = NeuerTypcode(T(shp, r, "Typ"));
  std::unique_ptr<TCadShape> neu = TFormVorlage().Neu(typ, name, Z(shp, r, "X1"), Z(shp, r, "Y1"));
  if (!neu) {
    hinweise.push_back("Form " + name + " mit unbekanntem Typ \"" + typ + "\" übergangen");
    return nullptr;
  }
  // The id enters the model with the shape; one taken already is replaced
  // by the model's next.
  neu->Id = id;
  TCadShape* s = neu.get();
  m.Add(std::move(neu));
  s->X2 = Z(shp, r, "X2", s->X2);
  s->Y2 = Z(shp, r, "Y2", s->Y2);
  s->Font.CharSet = I(shp, r, "FontCharSet", s->Font.CharSet);
  s->Font.Color = I(shp, r, "FontColor", s->Font.Color);
  s->Font.Size = I(shp, r, "FontSize", s->Font.Size);
  if (Hat(shp, r, "FontName")) s->Font.Name = T(shp, r, "FontName");
  SchriftstilLesen(T(shp, r, "FontStyle"), s->Font);
  s->Pen.Color = I(shp, r, "PenColor", s->Pen.Color);
  s->Pen.Mode = I(shp, r, "PenMode", s->Pen.Mode);
  s->Pen.Width = I(shp, r, "PenWidth", s->Pen.Width);
  s->Brush.Color = I(shp, r, "BrushColor", s->Brush.Color);
  s->Brush.Style = I(shp, r, "BrushStyle", s->Brush.Style);
  s->HGespiegelt = B(shp, r, "HGespiegelt");
  s->VGespiegelt = B(shp, r, "VGespiegelt");
  s->Solid = B(shp, r, "Solid");
  s->Visible = Hat(shp, r, "Visible") ? B(shp, r, "Visible") : true;
  s->Ausrichtung = I(shp, r, "Ausrichtung", s->Ausrichtung);
  s->Val = T(shp, r, "Val");
  if (typ == "POL" || typ == "POG")
    s->Koordinaten = PunkteAusText(Hat(shp, r, "ValLang") ? T(shp, r, "ValLang") : s->Val);
  s->TextPos = I(shp, r, "TextPos", s->TextPos);
  s->Al = T(shp, r, "Alignment");
  s->Fmt = T(shp, r, "Format");
  if (s->IsM3Shape()) {
    if (auto element = CreateHydElement(typ)) {
      if (const TTabelle* hyd = Erste(shp, r, "HYD")) LiesElement(*element, *hyd, 0, m);
      m.SetElement(s, std::move(element));
      if (!m.Liste.Add(s->Name, s))
        hinweise.push_back("Element " + s->Name + " ist doppelt vorhanden");
    }
  }
  return s;
}

uint64_t GespeicherteId(const TTabelle& shp, int r) {
  const int32_t id = I(shp, r, "ShapeID");
  return id > 0 ? static_cast<uint64_t>(id) : 0;
}

}  // namespace

TCadShape* ShapeAusZeile(TM3Model& m, const TTabelle& shp, int r,
                         std::vector<std::string>& hinweise) {
  return FormAusZeile(m, shp, r, GespeicherteId(shp, r), hinweise);
}

namespace {

// The drawing's settings from the settings record.
void EinstellungenLesen(TM3Model& m, const TTabelle& t) {
  TAnsichtEinstellungen& v = m.ParViewSettings;
  v.OrgX = Z(t, 0, "OrgX", v.OrgX);
  v.OrgY = Z(t, 0, "OrgY", v.OrgY);
  v.Zoom = Z(t, 0, "Zoom", v.Zoom);
  v.GridMinor = Z(t, 0, "GridMinor", v.GridMinor);
  v.GridMajor = Z(t, 0, "GridMajor", v.GridMajor);
  v.GridColor = I(t, 0, "GridColor", v.GridColor);
  v.ShowParent = B(t, 0, "ShowParent");
  v.ShowKUE = B(t, 0, "ShowKUE");
  v.ShowGEW = B(t, 0, "ShowGEW");
  v.ShowBUE = B(t, 0, "ShowBUE");
  v.ShowREG = B(t, 0, "ShowREG");
  v.ShowGrid = B(t, 0, "ShowGrid");
  v.SelPen.Color = I(t, 0, "SelPenColor", v.SelPen.Color);
  v.SelPen.Mode = I(t, 0, "SelPenMode", v.SelPen.Mode);
  v.SelPen.Width = I(t, 0, "SelPenWidth", v.SelPen.Width);
  m.Font.CharSet = I(t, 0, "FontCharSet", m.Font.CharSet);
  m.Font.Color = I(t, 0, "FontColor", m.Font.Color);
  m.Font.Size = I(t, 0, "FontSize", m.Font.Size);
  if (Hat(t, 0, "FontName")) m.Font.Name = T(t, 0, "FontName");
  SchriftstilLesen(T(t, 0, "FontStyle"), m.Font);
  m.AutoOeffnen = B(t, 0, "AutoOeffnen");
  m.AmRasterAusrichten = B(t, 0, "AmRaster");
}

// The id of each shape row: the stored ids as they are. Rows without one
// (files of older versions) or with one an earlier row has get ids after
// the highest stored one, in row order, so that they take no stored id
// away.
std::vector<uint64_t> FormIds(const TM3Model& m, const TTabelle* shp) {
  const int zeilen = shp ? shp->Anzahl() : 0;
  std::vector<uint64_t> ids(static_cast<size_t>(zeilen));
  std::unordered_set<uint64_t> vergeben;
  uint64_t frei = m.NaechsteId();
  for (int r = 0; r < zeilen; ++r) {
    const uint64_t id = GespeicherteId(*shp, r);
    if (id > 0 && vergeben.insert(id).second) ids[static_cast<size_t>(r)] = id;
    frei = std::max(frei, id + 1);
  }
  for (uint64_t& id : ids)
    if (id == 0) id = frei++;
  return ids;
}

// The links of the shapes made from the rows (null: a row skipped), by
// name; a link to a name not found is skipped with a note.
void FormenVerbinden(TM3Model& m, const TTabelle& shp, const std::vector<TCadShape*>& erzeugt,
                     std::vector<std::string>& hinweise) {
  for (int r = 0; r < shp.Anzahl(); ++r) {
    TCadShape* s = erzeugt[static_cast<size_t>(r)];
    if (!s) continue;
    auto ziel = [&](const char* spalte) -> TCadShape* {
      const std::string n = T(shp, r, spalte);
      if (n.empty()) return nullptr;
      TCadShape* z = m.Liste.Find(n);
      if (!z || z->Name != n) z = m.GetNode(n);
      if (!z)
        hinweise.push_back("Verbindung von " + s->Name + " zu unbekanntem Element " + n +
                           " übergangen");
      return z;
    };
    if (TCadShape* p = ziel("Parent")) s->SetParent(p);
    if (TCadShape* k = ziel("KUE")) s->SetKUE(k);
    if (TCadShape* g = ziel("GEW")) s->SetGEW(g);
  }
}

// The message after reading a file of an older version, which held decimal
// commas; the scripts of structures may need changes.
std::string AltfassungMeldung(const std::string& dateiname, bool scriptInEntlastung) {
  std::string meldung =
      "In der Datei mit den Eingangsdaten wurden alle Kommata\n\rdurch einen Punkt "
      "ersetzt.\n\r\n\rDie Originaldatei wird beim Speichern in " +
      dateiname + ".T21~ umbenannt." + "\n\r\n\r";
  if (scriptInEntlastung)
    meldung += std::string("Bitte korrigieren sie ihre Bewirtschaftungs-Scripts, wenn") + "\n\r" +
               "sie hierin eine der Funktionen MIN, MAX, FormatFloat," + "\n\r" +
               "FormatDateTime, Copy, DKI oder DKZ verwenden.";
  return meldung;
}

// The root at index 0, hidden, without a successor; made when the file has
// none. Rings of successors broken and every element shape without a
// successor hung on the root.
TCadShape* WurzelEinrichten(TM3Model& m, std::vector<std::string>& hinweise) {
  TCadShape* wurzel = m.GetNode(kWurzelName);
  if (!wurzel || !dynamic_cast<TNET*>(TM3Model::ElementOf(wurzel))) {
    hinweise.push_back(std::string("Projektdatensatz \"") + kWurzelName +
                       "\" fehlte und wurde neu angelegt");
    wurzel = m.TCadModel::CreateShape(Typcode(TElementTyp::NET), kWurzelName, 0, 0);
    m.SetElement(wurzel, std::make_unique<TNET>());
    m.Liste.Add(wurzel->Name, wurzel);
  }
  m.Move(m.IndexOf(wurzel), 0);
  wurzel->Visible = false;
  m.Deselect(wurzel);
  wurzel->SetParent(nullptr);
  // A ring of successors never reaches the root, and its elements would be
  // left out of every computation: it is broken as the older folders' loader
  // breaks it, and reported.
  for (const TCadShape* s : ParentRingeLoesen(m))
    hinweise.push_back(s->Name + ": Name der Zielkomponente korrigiert.");
  for (int i = 1; i < m.Count(); ++i) {
    TCadShape* s = m.GetNode(i);
    if (s->IsM3Shape() && !s->Parent() && !s->Ist(TElementTyp::NET)) s->SetParent(wurzel);
  }
  return wurzel;
}

}  // namespace

TLadeErgebnis ModellAusPaket(TM3Model& m, const TTabelle& mod, const std::string& dateiname,
                             TDataModule1*) {
  TLadeErgebnis e;
  if (mod.Anzahl() < 1) {
    e.Fehler = "Das Projekt " + dateiname + " enthält kein Modell.";
    return e;
  }
  const std::string version = AlsText(mod.Wert(0, "ProgVersion"));

  m.DeleteAll();
  m.PrintList.clear();
  m.FileName = dateiname;
  m.Drawing = true;
  m.Referenz = StandardReferenzListen();
  EinstellungenLesen(m, mod);

  const TTabelle* shp = mod.Kind(0, "SHP");
  const std::vector<uint64_t> ids = FormIds(m, shp);
  std::vector<TCadShape*> erzeugt;
  bool scriptInEntlastung = false;
  for (size_t r = 0; r < ids.size(); ++r) {
    TCadShape* s = FormAusZeile(m, *shp, static_cast<int>(r), ids[r], e.Hinweise);
    erzeugt.push_back(s);
    if (const TElement* el = s && s->IsBauwerk() ? TM3Model::ElementOf(s) : nullptr)
      scriptInEntlastung = scriptInEntlastung || !el->Script.empty();
  }
  if (shp) FormenVerbinden(m, *shp, erzeugt, e.Hinweise);
  if (version != kProgVersion) e.Meldung = AltfassungMeldung(m.FileName, scriptInEntlastung);

  // Selection to the tail, the root to index 0.
  for (int r = 0; shp && r < shp->Anzahl(); ++r)
    if (TCadShape* s = erzeugt[static_cast<size_t>(r)]; s && B(*shp, r, "Selected"))
      m.SetSelected(s);
  TCadShape* wurzel = WurzelEinrichten(m, e.Hinweise);
  m.SetzeAktuell(wurzel);
  m.Modified = 0;
  m.Drawing = false;

  TNET& net = m.Netz();
  net.SetzePsiTafel(net.Spenden.GetR15());
  m.AllesRechnen();
  e.Ok = true;
  return e;
}

std::vector<TCadShape*> ParentRingeLoesen(TM3Model& m) {
  std::vector<TCadShape*> geloest;
  TCadShape* wurzel = m.Root();
  // 0: not seen, 1: on the path being followed, 2: done.
  std::unordered_map<const TCadShape*, char> zustand;
  std::vector<TCadShape*> pfad;
  for (int i = 1; i < m.Count(); ++i) {
    pfad.clear();
    TCadShape* p = m.GetNode(i);
    for (; p && p != wurzel && p->IsM3Shape(); p = p->Parent()) {
      char& z = zustand[p];
      if (z == 2) break;
      if (z == 1) {
        TCadShape* c = pfad.back();
        c->SetParent(wurzel);
        geloest.push_back(c);
        break;
      }
      z = 1;
      pfad.push_back(p);
    }
    for (TCadShape* q : pfad) zustand[q] = 2;
  }
  return geloest;
}

TLadeErgebnis A3_Laden(TM3Model& m, const std::string& dateiname, TDataModule1* dm) {
  TLadeErgebnis e;
  std::string datei = dateiname + ".T21";
  if (!std::filesystem::exists(datei) && std::filesystem::exists(dateiname + ".t21"))
    datei = dateiname + ".t21";  // the extension in any case
  std::string text, fehler;
  if (!DateiLesen(datei, text, fehler)) {
    e.Fehler = fehler;
    return e;
  }
  std::shared_ptr<TTabelle> mod;
  try {
    mod = LiesPaketText(text, fehler);
    if (mod && mod->Anzahl() > 0 && AlsText(mod->Wert(0, "ProgVersion")) != kProgVersion) {
      // An older version wrote decimal commas into number fields: read again
      // with them. The file stays as it is; saving keeps it as datei + "~".
      TPaketLesen lesen;
      lesen.Dezimalkomma = true;
      mod = LiesPaketText(text, fehler, &lesen);
    }
  } catch (const std::bad_alloc&) {
    mod.reset();
    fehler = "Die Datei " + datei + " ist zu groß für den freien Arbeitsspeicher.";
  }
  if (!mod) {
    e.Fehler = fehler;
    return e;
  }
  // A packet without the drawing's table is no project file, whatever it
  // holds: building a model from it would make up everything but the root.
  const int shp = mod->Schema().Index("SHP");
  if (mod->Anzahl() < 1 || shp < 0 ||
      mod->Schema().Felder[static_cast<size_t>(shp)].Typ != TFeldTyp::Nested) {
    e.Fehler = "Die Projektdatei " + datei + " enthält kein Modell.";
    return e;
  }
  e = ModellAusPaket(m, *mod, dateiname, dm);
  if (!e.Ok) return e;

  // Side files, each on its own: a failure skips only that file.
  // Only regular files: a pipe or a device of that name would never end.
  std::error_code ec;
  if (dm && std::filesystem::is_regular_file(dateiname + ".DEF", ec))
    dm->LoadUserDefaults(dateiname + ".DEF");
  std::ifstream prl;
  if (std::filesystem::is_regular_file(dateiname + ".PRL", ec)) prl.open(dateiname + ".PRL");
  for (std::string z; prl && std::getline(prl, z);) {
    if (!z.empty() && z.back() == '\r') z.pop_back();
    if (!z.empty()) m.PrintList.push_back(z);
  }
  return e;
}

bool Speichern(TM3Model& m, std::string& fehler, const TDataModule1* dm) {
  if (!A3_SaveAs(m, m.FileName, fehler)) return false;
  // The side files, each written whole or not at all. A failure is
  // reported and the project stays modified, so that saving can be tried
  // again.
  bool ok = !dm || dm->SaveUserDefaults(m.FileName, &fehler);
  std::string prl;
  for (const auto& z : m.PrintList) prl += z + "\r\n";
  ok = SchreibeDateiAtomar(m.FileName + ".PRL", prl, fehler) && ok;
  ok = SchreibeGanglinien(m.Referenz, m.FileName, fehler) && ok;
  if (!ok) return false;
  m.Modified = 0;
  return true;
}

}  // namespace t21
