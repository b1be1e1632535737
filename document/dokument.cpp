/*
 * Runs the document's edit cycle. Beginne opens a TCommit, which records the model's structure and
 * hooks VorDemLoeschen so that every shape deleted, or announced with Aendern, is first written as
 * a row into a packet table. Push calls Abschluss, which compares the structure before and after
 * and builds a TSchritt holding the added, removed, changed and relinked ids, the rows of both
 * sides and the model-wide settings. Anwenden brings the model to either side of such a step;
 * Rueckgaengig and Wiederholen move FSchritt through the step list and restore each side's
 * revision. Melden then tells every observer.
 */
#include "document/dokument.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "simulation/ereignis.h"
#include "storage/tabelle.h"

namespace t21 {

namespace {

// An empty packet whose SHP table takes shape rows.
std::shared_ptr<TTabelle> NeueZeilen() {
  // Zeilen looks up the SHP child of row 0, so this append must be the new packet's first row.
  auto paket = NeuesProjektPaket();
  paket->Kind(paket->Anhaengen(), "SHP");
  return paket;
}
TTabelle& Zeilen(TTabelle& paket) {
  return paket.Kind(0, "SHP");
}

// WerteVon and Setze must name the same fields as TModellWerte; a field missing from either is not
// undone.
TModellWerte WerteVon(const TM3Model& m) {
  return {m.Font, m.PrintList, m.ParViewSettings, m.AutoOeffnen, m.AmRasterAusrichten, m.Referenz};
}

void Setze(TM3Model& m, const TModellWerte& w) {
  m.Font = w.Font;
  m.PrintList = w.PrintList;
  m.ParViewSettings = w.ParViewSettings;
  m.AutoOeffnen = w.AutoOeffnen;
  m.AmRasterAusrichten = w.AmRasterAusrichten;
  m.Referenz = w.Referenz;
}

// Copies geometry and looks only; id, name, links and element are left to the caller.
void AttributeUebernehmen(TCadShape& ziel, const TCadShape& q) {
  ziel.X1 = q.X1;
  ziel.Y1 = q.Y1;
  ziel.X2 = q.X2;
  ziel.Y2 = q.Y2;
  ziel.X3 = q.X3;
  ziel.Y3 = q.Y3;
  ziel.X4 = q.X4;
  ziel.Y4 = q.Y4;
  ziel.Font = q.Font;
  ziel.Pen = q.Pen;
  ziel.Brush = q.Brush;
  ziel.Koordinaten = q.Koordinaten;
  ziel.Solid = q.Solid;
  ziel.HGespiegelt = q.HGespiegelt;
  ziel.VGespiegelt = q.VGespiegelt;
  ziel.Visible = q.Visible;
  ziel.ShowArrows = q.ShowArrows;
  ziel.Ausrichtung = q.Ausrichtung;
  ziel.TextPos = q.TextPos;
  ziel.Val = q.Val;
  ziel.Al = q.Al;
  ziel.Fmt = q.Fmt;
}

// Brings an existing shape back to a stored row: its attributes, its name
// and its element. The shape object stays, so do its links and its place.
// The row is read in the model itself, so that an element reads the
// project record as it does when loading (the project record's row brings
// the project's hydrographs back with it).
void ZeileZurueck(TM3Model& m, TCadShape& ziel, const TTabelle& shp, int r) {
  std::vector<std::string> hinweise;
  // The row becomes a temporary shape q in the model; only its attributes, name and data are kept
  // from it.
  TCadShape* q = ShapeAusZeile(m, shp, r, hinweise);
  if (!q) return;
  AttributeUebernehmen(ziel, *q);
  const std::string name = q->Name;
  std::unique_ptr<TCadData> d = q->TakeData();
  m.DeleteShape(q);  // its list entry, if the name was free, goes with it
  // The old list entry is removed only while it still points to ziel, so a name now held by
  // another shape keeps its entry.
  if (name != ziel.Name) {
    if (m.Liste.Find(ziel.Name) == &ziel) m.Liste.Remove(ziel.Name);
    ziel.Name = name;
    if (ziel.IsM3Shape()) m.Liste.Add(ziel.Name, &ziel);
  }
  // With no data in the row, ziel keeps the element it has.
  if (d) m.SetElement(&ziel, std::unique_ptr<TElement>(static_cast<TElement*>(d.release())));
}

}  // namespace

// ------------------------------------------------------------------ commit

TCommit::TCommit(TDokument& d, std::string titel)
    : FDok(&d), FTitel(std::move(titel)), FVorher(NeueZeilen()) {
  // Abschluss compares against this to find added, removed and relinked shapes.
  FStrukturVorher = d.FModel->Struktur();
  // Whatever the edit deletes, also through the model's own operations, is
  // kept as it was.
  d.FModel->VorDemLoeschen = [this](const TCadShape& s) { Vormerken(s); };
}

TCommit::TCommit(TCommit&& c) noexcept
    : FDok(c.FDok),
      FTitel(std::move(c.FTitel)),
      FStrukturVorher(std::move(c.FStrukturVorher)),
      FVorher(std::move(c.FVorher)),
      FZeileVorher(std::move(c.FZeileVorher)),
      FAngesagt(std::move(c.FAngesagt)),
      FModellVorher(std::move(c.FModellVorher)),
      FOffen(c.FOffen) {
  // The source is closed so that its destructor does not roll back, and the hook is pointed at
  // this object because the old lambda captured the source's address.
  c.FOffen = false;
  if (FOffen) FDok->FModel->VorDemLoeschen = [this](const TCadShape& s) { Vormerken(s); };
}

TCommit::~TCommit() {
  // A pushed or moved-from commit is closed and does nothing.
  if (!FOffen) return;
  // Dropped without a push: back to where it started.
  TDokument& d = *FDok;
  TDokument::TSchritt s = d.Abschluss(*this);
  // Applying the step backwards restores every recorded row and the structure from before; the
  // full pass then recomputes the restored model.
  d.Anwenden(s, false);
  d.FModel->RechnenAufgeschoben = false;
  d.FModel->AllesRechnen();
}

TM3Model& TCommit::Model() {
  return *FDok->FModel;
}

void TCommit::Vormerken(const TCadShape& s) {
  // The first record wins: a shape announced and later deleted keeps its state from before the
  // first change.
  if (FZeileVorher.count(s.Id)) return;
  TTabelle& shp = Zeilen(*FVorher);
  const int r = shp.Anhaengen();
  ShapeInZeile(s, shp, r);
  FZeileVorher[s.Id] = r;
}

TCadShape* TCommit::Aendern(uint64_t id) {
  TCadShape* s = Model().GetNodeById(id);
  if (!s) return nullptr;
  Vormerken(*s);
  // Each id is listed once, in the order of its first announcement; Abschluss files these under
  // Geaendert.
  if (std::find(FAngesagt.begin(), FAngesagt.end(), id) == FAngesagt.end()) FAngesagt.push_back(id);
  return s;
}

TCadShape* TCommit::Erzeuge(std::string_view typ, std::string_view name, double x, double y) {
  // The new element's records receive the project's current column
  // defaults (design defaults, its ".DEF", F4 and the defaults editor), and
  // the element reads them. The tables only stage the records: they are
  // emptied again, the defaults stay.
  TDataModule1& dm = FDok->FTabellen;
  TCadShape* s = ElementAnlegen(dm, Model(), std::string(typ), std::string(name), x, y);
  dm.CreateDatabase();
  return s;
}

void TCommit::Entferne(uint64_t id) {
  TCadShape* s = Model().GetNodeById(id);
  // An unknown id and the root are ignored.
  if (!s || s == Model().Root()) return;
  Model().DeleteShape(s);
}

void TCommit::Umbenennen(uint64_t id, const std::string& name) {
  // Aendern records the old name before RenameNode changes it.
  if (TCadShape* s = Aendern(id)) Model().RenameNode(name, s);
}

void TCommit::AendereModell() {
  // Only the first call records, so several changes in one commit undo to the values from before
  // all of them.
  if (!FModellVorher) FModellVorher = WerteVon(Model());
}

// ---------------------------------------------------------------- document

TDokument::TDokument() : FModel(std::make_unique<TM3Model>()) {
  FModel->SetzeAktuell(FModel->Root());
  // Current and saved revision are equal, so a new document is not Modified.
  FRevision = FGespeichert = NeueRevision();
}

TDokument::~TDokument() = default;

std::unique_ptr<TDokument> TDokument::Oeffnen(const std::string& dateiname, TLadeErgebnis& e) {
  auto d = std::make_unique<TDokument>();
  e = A3_Laden(*d->FModel, dateiname, &d->FTabellen);
  if (!e.Ok) return nullptr;
  d->FRevision = d->FGespeichert = d->NeueRevision();
  return d;
}

std::unique_ptr<TDokument> TDokument::Importieren(const std::string& datei, TImport& i,
                                                  const TOeffnenOptionen& o) {
  i = {};
  const TImporter* imp = ImporterFuer(datei);
  if (!imp) {
    i.Fehler = kUngueltigeDateibezeichnung;
    return nullptr;
  }
  auto d = std::make_unique<TDokument>();
  i = imp->Lesen(*d->FModel, d->FTabellen, datei, o);
  if (!i.Ok) return nullptr;
  // NeueRevision starts at 1, so FGespeichert 0 never equals a revision and the import stays
  // Modified until saved.
  d->FRevision = d->FGespeichert = d->NeueRevision();
  // Not yet a project file: changed, with no step behind it.
  if (i.Umgewandelt) d->FGespeichert = 0;
  return d;
}

std::unique_ptr<TDokument> TDokument::AusModell(const TM3Model& m, const std::string& dateiname) {
  auto d = std::make_unique<TDokument>();
  if (!ModellAusPaket(*d->FModel, *ModellAlsPaket(m), dateiname, &d->FTabellen).Ok) return nullptr;
  d->FRevision = d->FGespeichert = d->NeueRevision();
  return d;
}

void TDokument::LaufUebernehmen(const TDataModule2& ergebnisse,
                                std::map<std::string, TStartzustaende> startzustaende,
                                uint64_t revision) {
  // Held as shared const, so a window still holding an older run keeps it after this replaces it.
  auto l = std::make_shared<TLangzeitlauf>();
  l->Ereignisse = EreignisseAus(ergebnisse);
  l->Startzustaende = std::move(startzustaende);
  l->Revision = revision;
  FLetzterLauf = std::move(l);
}

bool TDokument::Speichern(std::string& fehler) {
  if (!t21::Speichern(*FModel, fehler, &FTabellen)) return false;
  // Only a successful save marks the current revision as saved.
  FGespeichert = FRevision;
  return true;
}

bool TDokument::SpeichernUnter(const std::string& dateiname, std::string& fehler) {
  const std::string alt = FModel->FileName;
  FModel->FileName = dateiname;
  if (Speichern(fehler)) return true;
  // A failed save leaves the old file name in place.
  FModel->FileName = alt;
  return false;
}

const TElement& TDokument::Zufluss(uint64_t id) const {
  // Gathering the inflow fills the model's accumulator only.
  FModel->HoleZufluss(FModel->GetNodeById(id));
  // The reference is into the model's accumulator and is overwritten by the next call.
  return FModel->Zufluss();
}

std::unique_ptr<TElement> TDokument::Arbeitskopie(uint64_t id) {
  TCadShape* s = FModel->GetNodeById(id);
  const TElement* e = TM3Model::ElementOf(s);
  if (!e) return nullptr;
  std::unique_ptr<TElement> kopie = CreateHydElement(e->Typ());
  // A type without its own element class falls back to a plain TElement.
  if (!kopie) kopie = std::make_unique<TElement>();
  kopie->AssignValues(*e);
  kopie->Owner = s;
  return kopie;
}

TCommit TDokument::Beginne(std::string titel) {
  // One edit at a time: an open commit is completed first.
  FCommitOffen = true;
  // Computing waits until Abschluss clears this, so an edit is computed once, at the push.
  FModel->RechnenAufgeschoben = true;
  return TCommit(*this, std::move(titel));
}

TDokument::TSchritt TDokument::Abschluss(TCommit& c) {
  c.FOffen = false;
  FModel->VorDemLoeschen = nullptr;
  TSchritt s;
  s.Titel = c.FTitel;
  s.StrukturVorher = std::move(c.FStrukturVorher);
  s.StrukturNachher = FModel->Struktur();
  s.Vorher = std::move(c.FVorher);
  s.ZeileVorher = std::move(c.FZeileVorher);
  s.ModellVorher = std::move(c.FModellVorher);
  if (s.ModellVorher) s.ModellNachher = WerteVon(*FModel);

  std::unordered_map<uint64_t, const TStrukturEintrag*> vorher;
  for (const auto& e : s.StrukturVorher) vorher[e.Id] = &e;
  std::unordered_set<uint64_t> nachher;
  for (const auto& e : s.StrukturNachher) nachher.insert(e.Id);
  const std::unordered_set<uint64_t> angesagt(c.FAngesagt.begin(), c.FAngesagt.end());

  s.Nachher = NeueZeilen();
  TTabelle& zeilen = Zeilen(*s.Nachher);
  auto nachherZeile = [&](uint64_t id) {
    const int r = zeilen.Anhaengen();
    ShapeInZeile(*FModel->GetNodeById(id), zeilen, r);
    s.ZeileNachher[id] = r;
  };
  // Sorting example: an id only in the new structure goes to Hinzu, an announced one to Geaendert,
  // both with an after row; an unannounced one whose structure entry differs goes to Verbunden
  // without a row, since SetzeStruktur alone restores its links.
  for (const auto& e : s.StrukturNachher) {
    const auto v = vorher.find(e.Id);
    if (v == vorher.end()) {
      s.Hinzu.push_back(e.Id);
      nachherZeile(e.Id);
    } else if (angesagt.count(e.Id)) {
      s.Geaendert.push_back(e.Id);
      nachherZeile(e.Id);
    } else if (!(*v->second == e)) {
      s.Verbunden.push_back(e.Id);
    }
  }
  // Rows of removed shapes already lie in Vorher, written by the VorDemLoeschen hook.
  for (const auto& e : s.StrukturVorher)
    if (!nachher.count(e.Id)) s.Weg.push_back(e.Id);
  FModel->RechnenAufgeschoben = false;
  FCommitOffen = false;
  return s;
}

void TDokument::Anwenden(const TSchritt& s, bool vorwaerts) {
  TM3Model& m = *FModel;
  // Undo swaps the roles: what the edit added is deleted, and what it removed is recreated from
  // the Vorher rows.
  const auto& weg = vorwaerts ? s.Weg : s.Hinzu;
  const auto& neu = vorwaerts ? s.Hinzu : s.Weg;
  const TTabelle& zeilen = Zeilen(vorwaerts ? *s.Nachher : *s.Vorher);
  const auto& zeile = vorwaerts ? s.ZeileNachher : s.ZeileVorher;
  // Selection and current shape are kept by id, because shapes are deleted and recreated below.
  const std::vector<uint64_t> auswahl = m.Auswahl.Ids();
  const uint64_t aktuell = m.Auswahl.Aktuell;

  m.RechnenAufgeschoben = true;
  for (uint64_t id : weg)
    if (TCadShape* p = m.GetNodeById(id)) m.DeleteShape(p);
  for (uint64_t id : s.Geaendert)
    if (TCadShape* p = m.GetNodeById(id); p && zeile.count(id))
      ZeileZurueck(m, *p, zeilen, zeile.at(id));
  std::vector<std::string> hinweise;
  for (uint64_t id : neu)
    if (zeile.count(id)) ShapeAusZeile(m, zeilen, zeile.at(id), hinweise);
  // Set after the shapes exist, so links and order can refer to recreated shapes.
  m.SetzeStruktur(vorwaerts ? s.StrukturNachher : s.StrukturVorher);
  if (const auto& w = vorwaerts ? s.ModellNachher : s.ModellVorher) Setze(m, *w);
  m.RechnenAufgeschoben = false;

  m.Auswahl.Leeren();
  for (uint64_t id : auswahl) m.SetSelected(m.GetNodeById(id));
  // The root becomes current when the former current shape is gone.
  m.SetzeAktuell(m.GetNodeById(aktuell) ? m.GetNodeById(aktuell) : m.Root());
}

void TDokument::Push(TCommit& c) {
  if (!c.FOffen || c.FDok != this) return;
  TSchritt s = Abschluss(c);
  if (s.Hinzu.empty() && s.Weg.empty() && s.Geaendert.empty() && s.Verbunden.empty() &&
      !s.ModellVorher)
    return;  // nothing changed: no step, no pass, no notice
  FModel->AllesRechnen();
  s.RevVorher = FRevision;
  s.RevNachher = FRevision = NeueRevision();

  const TAenderung a = Notiz(s, TAenderung::TArt::Bearbeitet);
  // A new step drops every step that could still be redone.
  FSchritte.resize(FSchritt);
  FSchritte.push_back(std::move(s));
  // Example: with MaxSchritte 200 and 201 steps, the oldest goes and FSchritt becomes 200.
  if (FSchritte.size() > MaxSchritte) FSchritte.erase(FSchritte.begin());
  FSchritt = FSchritte.size();
  Melden(a);
}

std::string TDokument::RueckgaengigTitel() const {
  return KannRueckgaengig() ? FSchritte[FSchritt - 1].Titel : std::string();
}

std::string TDokument::WiederholenTitel() const {
  return KannWiederholen() ? FSchritte[FSchritt].Titel : std::string();
}

void TDokument::Rueckgaengig() {
  // Undo and redo are refused while a commit is open, since its rows describe the model as it is
  // now.
  if (KannRueckgaengig() && !FCommitOffen) Gehe(FSchritte[--FSchritt], false);
}

void TDokument::Wiederholen() {
  if (KannWiederholen() && !FCommitOffen) Gehe(FSchritte[FSchritt++], true);
}

void TDokument::Gehe(const TSchritt& s, bool vorwaerts) {
  Anwenden(s, vorwaerts);
  FModel->AllesRechnen();
  // Returning to the recorded revision lets Modified compare with FGespeichert: undoing back to
  // the saved step leaves the project unchanged again.
  FRevision = vorwaerts ? s.RevNachher : s.RevVorher;
  Melden(Notiz(s, vorwaerts ? TAenderung::TArt::Wiederholt : TAenderung::TArt::Rueckgaengig));
}

TAenderung TDokument::Notiz(const TSchritt& s, TAenderung::TArt art) const {
  const bool rueckwaerts = art == TAenderung::TArt::Rueckgaengig;
  TAenderung a;
  a.Art = art;
  a.Titel = s.Titel;
  a.Revision = FRevision;
  // Undo reports the step's additions as removals and its removals as additions.
  a.Hinzugefuegt = rueckwaerts ? s.Weg : s.Hinzu;
  a.Entfernt = rueckwaerts ? s.Hinzu : s.Weg;
  a.Geaendert = s.Geaendert;
  a.Geaendert.insert(a.Geaendert.end(), s.Verbunden.begin(), s.Verbunden.end());
  a.Modell = s.ModellVorher.has_value();
  return a;
}

int TDokument::Beobachte(TBeobachter b) {
  FBeobachter[FNaechsterBeobachter] = std::move(b);
  // Numbers start at 1 and are never reused, so a stale number cannot unsubscribe a newer
  // observer.
  return FNaechsterBeobachter++;
}

void TDokument::Abmelden(int nummer) {
  FBeobachter.erase(nummer);
}

void TDokument::Melden(const TAenderung& a) {
  // A copy: an observer may unsubscribe while being told.
  const auto beobachter = FBeobachter;
  for (const auto& [n, b] : beobachter) b(a);
}

}  // namespace t21
