// Water quantity and quality records: a flow with eight quality parameters,
// in load form (fields hold concentration times Q) or in concentration form
// (Q = 0, fields hold concentrations). Plain value types; no heap.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>

namespace t21 {

// 10^-6.3, the first dissociation constant of the carbonate system.
extern const double kK1;

// Safe reciprocal: 0 for |x| <= 1e-11, else 1/x.
inline double Kehrwert(double x) {
  return (x <= 1e-11 && x >= -1e-11) ? 0.0 : 1.0 / x;
}

// What is left of a quantity that decays geometrically and never reaches 0
// by itself: the outflows of a reservoir cascade after rain, the filling of
// a drying depression store, the rain water still in a river reach. Such a
// rest ends at exactly 0 once it falls below kRestGrenze, in one place per
// kind (TSpeiKa::QAB, TKEZ::Neff, TFrachten::OhneReste at the stores that
// only decay). The bound lies far under every digit a result shows (volumes
// in m3 or mm*ha, loads in g: a molecule of water is 3e-29 m3) and far above
// the subnormal numbers below 2.2e-308, whose arithmetic the processor does
// many times slower and which a rest would otherwise reach after a few days
// and carry on for as long as the dry spell lasts. A rest at 0 also lets
// the steps of a catchment at rest and of the tank below it repeat exactly.
inline constexpr double kRestGrenze = 1e-30;
inline double OhneRest(double x) {
  return (x < kRestGrenze && x > -kRestGrenze) ? 0.0 : x;
}

// Whether two values have the same bits (unlike ==: 0 and -0 differ, a NaN
// equals itself). A computation repeated on inputs of the same bits gives
// the same bits, which is what a step may skip on.
inline bool Bitgleich(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

namespace paare {
// The record operations take the fields two or four at a time: each lane
// does the very operation of the field-by-field code (a product, then a
// sum; no fused multiply-add), so the bits are the same. A piece is named by
// its byte offset in the record, plus 1 for four fields (offsets are
// multiples of 16); the pH field's two values between CSB/ALK and GK are
// left out of every piece but those of Clear. Plain x86-64 takes a piece of
// four as two SSE2 operations; the build option T21_AVX2_KLONE (which
// defines T21_MIT_AVX2) takes it as a GCC vector of four, which the AVX2
// step functions do in one operation.
#if defined(__SSE2__)
constexpr int Zwei(int o) {
  return o;
}
constexpr int Vier(int o) {
  return o | 1;
}
using V2 = double __attribute__((vector_size(16)));
using V4 = double __attribute__((vector_size(32)));
template <class V>
inline V Lade(const void* r, int o) {
  V v;
  std::memcpy(&v, static_cast<const char*>(r) + o, sizeof v);
  return v;
}
template <class V>
inline void Speichere(void* r, int o, V v) {
  std::memcpy(static_cast<char*>(r) + o, &v, sizeof v);
}
// Calls op(vector, offset) for each part of the piece K.
template <int K, class Op>
inline void Teile(Op op) {
  constexpr int o = K & ~1;
  if constexpr ((K & 1) == 0) {
    op(V2{}, o);
  } else {
#if defined(T21_MIT_AVX2)
    op(V4{}, o);
#else
    op(V2{}, o);
    op(V2{}, o + 16);
#endif
  }
}
template <int K>
inline void AddiereStueck(void* d, const void* s) {
  Teile<K>([&]<class V>(V, int o) { Speichere(d, o, Lade<V>(d, o) + Lade<V>(s, o)); });
}
template <int K>
inline void AddiereZweimalStueck(void* d1, void* d2, const void* s) {
  Teile<K>([&]<class V>(V, int o) {
    const V b = Lade<V>(s, o);
    for (void* d : {d1, d2}) Speichere(d, o, Lade<V>(d, o) + b);
  });
}
template <int K>
inline void AddiereMalStueck(void* d, double f, const void* s) {
  Teile<K>([&]<class V>(V, int o) { Speichere(d, o, Lade<V>(d, o) + f * Lade<V>(s, o)); });
}
template <int K>
inline void MultipliziereStueck(void* d, double f) {
  Teile<K>([&]<class V>(V, int o) { Speichere(d, o, Lade<V>(d, o) * f); });
}
template <int K>
inline void ResteNullenStueck(void* d) {
  Teile<K>([&]<class V>(V, int o) {
    const V x = Lade<V>(d, o);
    // A not-a-number compares false both ways and stays.
    Speichere(d, o, (x < kRestGrenze && x > -kRestGrenze) ? V{} : x);
  });
}
template <int K>
inline void NulleStueck(void* d) {
  Teile<K>([&]<class V>(V, int o) { Speichere(d, o, V{}); });
}
// d[k] += s[k] for each piece k.
template <int... K>
inline void Addiere(void* d, const void* s) {
  (AddiereStueck<K>(d, s), ...);
}
// d1[k] += s[k], d2[k] += s[k].
template <int... K>
inline void AddiereZweimal(void* d1, void* d2, const void* s) {
  (AddiereZweimalStueck<K>(d1, d2, s), ...);
}
// d[k] += f * s[k].
template <int... K>
inline void AddiereMal(void* d, double f, const void* s) {
  (AddiereMalStueck<K>(d, f, s), ...);
}
// d[k] *= f.
template <int... K>
inline void Multipliziere(void* d, double f) {
  (MultipliziereStueck<K>(d, f), ...);
}
// d[k] = OhneRest(d[k]).
template <int... K>
inline void ResteNullen(void* d) {
  (ResteNullenStueck<K>(d), ...);
}
// d[k] = 0 (all bits).
template <int... K>
inline void Nulle(void* d) {
  (NulleStueck<K>(d), ...);
}
#endif
}  // namespace paare

// With the build option T21_AVX2_KLONE the hot step functions are built
// twice: for plain x86-64 and for AVX2, chosen once when the program starts
// by what the processor has. The AVX2 build takes four fields at a time and
// has no fused multiply-add (that is a separate extension, not asked for),
// so both give the same bits. A function such a function jumps to at its
// end (a tail call) is built twice as well: plain SSE code run after AVX
// code without the upper halves cleared stalls (a run took three times as
// long when one such jump was left out).
#if defined(T21_MIT_AVX2) && defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define T21_AVX2_KLONE __attribute__((target_clones("avx2", "default")))
#else
#define T21_AVX2_KLONE
#endif

// The ten rain-runoff rates qr_i in l/(s*ha); entry 0 is dry weather.
inline constexpr int kAnzahlQr = 10;
inline constexpr std::array<double, kAnzahlQr> kQr{0, 0.5, 1, 2, 4, 8, 16, 32, 64, 128};

// The pH field of a record, in load form. Mixing recomputes the pH from the
// carbonate system; the logarithm is only taken when the value is read, from
// the argument and flow of the last recomputation, so a record that is mixed
// many times before it is read pays for one logarithm. Reads give exactly the
// value an immediate computation would have stored.
class TPhFeld {
 public:
  TPhFeld& operator=(double v) {
    a_ = 0;
    b_ = v;
    return *this;
  }
  operator double() const { return a_ > 0 ? Wert(a_, b_) : b_; }
  TPhFeld& operator-=(double v) { return *this = *this - v; }
  TPhFeld& operator*=(double v) { return *this = *this * v; }
  // The field becomes -log10(arg) * q (arg >= 0), taken when read.
  void Setze(double arg, double q) {
    if (arg > 0) {
      a_ = arg;
      b_ = q;
    } else {
      *this = Wert(arg, q);
    }
  }
  static double Wert(double arg, double q);

 private:
  // Pending: a_ > 0 holds the argument, b_ the flow. Otherwise b_ is the
  // value; all bits zero is the value 0.
  double a_ = 0;
  double b_ = 0;
};

class TParameter {
 public:
  double Q = 0;    // flow; second name Regen
  double BSB = 0;  // BOD5; second name Verdunstung
  double NH4 = 0;
  double AFS = 0;
  double CSB = 0;
  double ALK = 0;
  TPhFeld PH;
  double GK = 0;
  double DO2 = 0;

  double& Regen() { return Q; }
  double Regen() const { return Q; }
  double& Verdunstung() { return BSB; }
  double Verdunstung() const { return BSB; }

  // Note the argument order: it differs from the field order.
  void SetData(double myQ, double myBSB, double myNH4, double myAFS, double myPH, double myALK,
               double myCSB, double myGK, double myDO2);
  void Clear();
  void AssignTo(TParameter& dest) const { dest = *this; }

  double cBSB() const { return BSB * Kehrwert(Q); }
  double cNH4() const { return NH4 * Kehrwert(Q); }
  double cAFS() const { return AFS * Kehrwert(Q); }
  double cCSB() const { return CSB * Kehrwert(Q); }
  double cALK() const { return ALK * Kehrwert(Q); }
  double cPH() const { return PH * Kehrwert(Q); }
  double cGK() const { return GK * Kehrwert(Q); }
  double cDO2() const { return DO2 * Kehrwert(Q); }

  // Alkalinity derived from an entered pH (concentration form).
  double CalcALK() const;
  // Total inorganic carbon of water with alkalinity mycALK and pH mycPH.
  static double cGK(double mycALK, double mycPH);
  // pH from the carbonate system (pK1 6.3), stored in load form and returned;
  // unchanged when the carbonate condition fails.
  double CalcPH();
  // The same without taking the value.
  void NeuerPH();
  // Un-ionised ammonia concentration at the given pKs.
  double cNH3(double pKs) const;

  void Mul(double f);
  // Mixing: adds f[k] * from[k] for each k with f[k] > 0.
  void Add(std::span<const double> f, std::span<const TParameter* const> from);
  void Add(double f, const TParameter& from);
  // Removes f[k] * from[k] for each k with f[k] > 0, clamped at zero.
  void Sub(std::span<const double> f, std::span<const TParameter* const> from);
  void Sub(double f, const TParameter& from);
  // Adds this set to dest (mixing) and recomputes dest's pH.
  void AddTo(TParameter& dest) const { dest.AddOne(1.0, *this); }

 protected:
  // Scales the base quantities, leaving the pH as it is.
  void MulOhnePH(double f);
  void AddOne(double f, const TParameter& from);
  // AddOne without recomputing the pH (f > 0 only).
  void AddOneOhnePH(double f, const TParameter& from);
  void SubOne(double f, const TParameter& from);
};

// Load form with flow components and counters of the simulation.
class alignas(64) TFrachten : public TParameter {
 public:
  double Qmax = 0;
  double QRe = 0;
  double Rain = 0;
  double Neff = 0;
  double Anzahl = 0;
  double Stunden = 0;
  double Qnat = 0;
  double Qurban = 0;
  double O2 = 0;
  double QR = 0;
  double QF = 0;
  double QS = 0;

  double QT() const { return QS + QF; }

  void Clear();
  // Copies everything except O2 (dest keeps its own).
  void AssignTo(TFrachten& dest) const;
  // Mixes the base quantities into dest; of the extended fields only Qnat,
  // Qurban, QR and O2 are added.
  void AddTo(TFrachten& dest) const;
  // Unclamped subtraction of every entry, whatever the sign of f[k].
  void Sub(std::span<const double> f, std::span<const TFrachten* const> from);
  void Sub(double f, const TFrachten& from);
  void MulAll(double f);
  // Every field but the pH below kRestGrenze becomes 0 (OhneRest): for a
  // store whose water only leaves it between inflows.
  void OhneReste();
  void AddAll(std::span<const double> f, std::span<const TFrachten* const> from);
  void AddAll(double f, const TFrachten& from);
  void SubAll(std::span<const double> f, std::span<const TFrachten* const> from);
  void SubAll(double f, const TFrachten& from);
  void AddAllTo(std::span<TFrachten* const> dest) const;
  void AddAllTo(TFrachten& dest) const;
  // The same three with the pH recomputed only when ph is set: a step whose
  // sets' pH nothing reads leaves that work undone (TSimulation::PHFuehren).
  // Every other field comes out bit for bit as without the flag.
  void MulAll(double f, bool ph);
  void AddAll(double f, const TFrachten& from, bool ph);
  void AddAllTo(TFrachten& dest, bool ph) const;
  // Adds the set to a balance accumulator (the Ereignis, Jahr or Summe of a
  // state) field by field as AddAllTo does, without recomputing the pH: the
  // balances, event rows, scripts and exports read an accumulator's flows,
  // loads, hours and counts, never its pH, so that work is left undone.
  void AufsummierenIn(TFrachten& dest) const;

  double NH3(double pKs) const;
  double cNH3(double pKs) const { return NH3(pKs) * Kehrwert(Q); }
  double cO2() const { return O2 * Kehrwert(Q); }
  double cQR() const { return QR * Kehrwert(Q); }

 private:
  void AddExtended(double f, const TFrachten& from);
};

// The year's sums of the long run's every step take only the fields the
// year's balances read of them, side by side in a record of their own (80
// or 96 bytes instead of the three cache lines of a TFrachten); the other
// fields of the year's TFrachten stay as they are (0). Each field takes the
// very additions of its TFrachten field (Aufnehmen adds as AufsummierenIn
// does), so it holds the same bits; Von and Nach take the fields from a
// TFrachten and give them back.
//
// A storage structure's inflow and throttle sums (Zustand.Jahr,
// Drossel.Jahr): flow, BOD5, NH4-N, AFS63, COD and alkalinity, count and
// hours, extraneous and foul water.
struct TJahrBauwerk {
  double Q = 0, BSB = 0, NH4 = 0, AFS = 0, CSB = 0, ALK = 0;
  double Anzahl = 0, Stunden = 0, QF = 0, QS = 0;

  void Aufnehmen(const TFrachten& s) {
    Q += s.Q;
    BSB += s.BSB;
    NH4 += s.NH4;
    AFS += s.AFS;
    CSB += s.CSB;
    ALK += s.ALK;
    Anzahl += s.Anzahl;
    Stunden += s.Stunden;
    QF += s.QF;
    QS += s.QS;
  }
  void Von(const TFrachten& s) {
    *this = {s.Q, s.BSB, s.NH4, s.AFS, s.CSB, s.ALK, s.Anzahl, s.Stunden, s.QF, s.QS};
  }
  void Nach(TFrachten& d) const {
    d.Q = Q;
    d.BSB = BSB;
    d.NH4 = NH4;
    d.AFS = AFS;
    d.CSB = CSB;
    d.ALK = ALK;
    d.Anzahl = Anzahl;
    d.Stunden = Stunden;
    d.QF = QF;
    d.QS = QS;
  }
};

// A catchment's runoff sum (TWZustand.Jahr): flow, BOD5, NH4-N, AFS63,
// Qmax and the losses, rain and effective rain, O2 and rain water,
// extraneous and foul water.
struct TJahrGebiet {
  double Q = 0, BSB = 0, NH4 = 0, AFS = 0, Qmax = 0, QRe = 0;
  double Rain = 0, Neff = 0, O2 = 0, QR = 0, QF = 0, QS = 0;

  void Aufnehmen(const TFrachten& s) {
    Q += s.Q;
    BSB += s.BSB;
    NH4 += s.NH4;
    AFS += s.AFS;
    Qmax += s.Qmax;
    QRe += s.QRe;
    Rain += s.Rain;
    Neff += s.Neff;
    O2 += s.O2;
    QR += s.QR;
    QF += s.QF;
    QS += s.QS;
  }
  void Von(const TFrachten& s) {
    *this = {s.Q, s.BSB, s.NH4, s.AFS, s.Qmax, s.QRe, s.Rain, s.Neff, s.O2, s.QR, s.QF, s.QS};
  }
  void Nach(TFrachten& d) const {
    d.Q = Q;
    d.BSB = BSB;
    d.NH4 = NH4;
    d.AFS = AFS;
    d.Qmax = Qmax;
    d.QRe = QRe;
    d.Rain = Rain;
    d.Neff = Neff;
    d.O2 = O2;
    d.QR = QR;
    d.QF = QF;
    d.QS = QS;
  }
};

// Outflow for the ten rain-runoff rates, all in load form.
class TParameterArray {
 public:
  std::array<TParameter, kAnzahlQr> par{};

  TParameter& operator[](int i) { return par[static_cast<size_t>(i)]; }
  const TParameter& operator[](int i) const { return par[static_cast<size_t>(i)]; }
  void Clear() { par = {}; }
  void AssignTo(TParameterArray& dest) const { dest.par = par; }
  void AddTo(TParameterArray& dest) const;
  void GibAbfluss(TParameterArray& dest) const { AddTo(dest); }
};

// State of the receiving water for one rain-runoff rate.
struct TAbflussParameter {
  double H = 0;    // water depth
  double HM = 0;   // mean depth
  double A = 0;    // flow cross-section
  double V = 0;    // flow velocity
  double K2 = 0;   // reaeration coefficient
  double Tc = 0;   // critical flow time
  double Dc = 0;   // critical oxygen deficit
  double TF = 0;   // flow time of the reach
  double Dtf = 0;  // oxygen deficit at the end of the reach
  double Da = 0;   // deficit used for the assessment
  double cNH3 = 0;
  double cO2 = 0;
  double cRestBSB = 0;
};

class TAbflussArray {
 public:
  std::array<TAbflussParameter, kAnzahlQr> par{};
  TAbflussParameter& operator[](int i) { return par[static_cast<size_t>(i)]; }
  const TAbflussParameter& operator[](int i) const { return par[static_cast<size_t>(i)]; }
};

// Simulation accumulators of an element.
class TState {
 public:
  TFrachten Aktuell, Ereignis, Jahr, Summe;
  double OldQZu = 0;
  void Clear() {
    Aktuell.Clear();
    Jahr.Clear();
    Summe.Clear();
    Ereignis.Clear();
  }
};

// The operations every element runs several times per time step, inline.

inline void TParameter::NeuerPH() {
  const double gk = cGK();
  const double alk = cALK();
  const double r = Kehrwert(alk);
  if ((gk - alk) * r > 0) PH.Setze(kK1 * (gk - alk) * r, Q);
}

// Byte offsets of the field pairs: Q BSB, NH4 AFS, CSB ALK, (pH), GK DO2,
// then Qmax QRe, Rain Neff, Anzahl Stunden, Qnat Qurban, O2 QR, QF QS.
static_assert(offsetof(TParameter, CSB) == 32 && offsetof(TParameter, PH) == 48 &&
              offsetof(TParameter, GK) == 64 && sizeof(TParameter) == 80);
// A set begins on a cache line and fills three of them: the 176 bytes of
// its fields and 16 bytes of padding.
inline constexpr std::size_t kFrachtenFelder = sizeof(TParameter) + 12 * sizeof(double);
static_assert(kFrachtenFelder == 176 && sizeof(TFrachten) == 192);
#if defined(__SSE2__)
// Pieces on 32-byte boundaries where they are four wide, so that none
// crosses a cache line.
#define T21_BASIS paare::Vier(0), paare::Zwei(32), paare::Zwei(64)
#define T21_ERWEITERT paare::Zwei(80), paare::Vier(96), paare::Vier(128), paare::Zwei(160)
#define T21_ALLE                                                                       \
  paare::Vier(0), paare::Zwei(32), paare::Vier(64), paare::Vier(96), paare::Vier(128), \
      paare::Zwei(160)
#endif

inline void TParameter::Clear() {
#if defined(__SSE2__)
  paare::Nulle<paare::Vier(0), paare::Vier(32), paare::Zwei(64)>(this);
#else
  *this = TParameter{};
#endif
}

inline void TFrachten::Clear() {
#if defined(__SSE2__)
  paare::Nulle<paare::Vier(0), paare::Vier(32), paare::Vier(64), paare::Vier(96), paare::Vier(128),
               paare::Zwei(160)>(this);
#else
  *this = TFrachten{};
#endif
}

inline void TParameter::MulOhnePH(double f) {
#if defined(__SSE2__)
  paare::Multipliziere<T21_BASIS>(this, f);
#else
  Q *= f;
  BSB *= f;
  NH4 *= f;
  AFS *= f;
  ALK *= f;
  CSB *= f;
  GK *= f;
  DO2 *= f;
#endif
}

inline void TParameter::Mul(double f) {
  if (f == 1) return;
  MulOhnePH(f);
  NeuerPH();
}

inline void TParameter::AddOne(double f, const TParameter& from) {
  if (!(f > 0)) return;
  AddOneOhnePH(f, from);
  NeuerPH();
}

inline void TParameter::AddOneOhnePH(double f, const TParameter& from) {
#if defined(__SSE2__)
  paare::AddiereMal<T21_BASIS>(this, f, &from);
#else
  Q += f * from.Q;
  BSB += f * from.BSB;
  NH4 += f * from.NH4;
  AFS += f * from.AFS;
  ALK += f * from.ALK;
  CSB += f * from.CSB;
  GK += f * from.GK;
  DO2 += f * from.DO2;
#endif
}

// The pH depends on the base quantities only, so it is recomputed once,
// after all of them are scaled.
inline void TFrachten::MulAll(double f) {
  MulAll(f, true);
}

inline void TFrachten::MulAll(double f, bool ph) {
  if (f != 1) MulOhnePH(f);
#if defined(__SSE2__)
  paare::Multipliziere<T21_ERWEITERT>(this, f);
#else
  Qmax *= f;
  QRe *= f;
  Rain *= f;
  Neff *= f;
  Anzahl *= f;
  Stunden *= f;
  Qnat *= f;
  Qurban *= f;
  O2 *= f;
  QR *= f;
  QF *= f;
  QS *= f;
#endif
  if (ph) NeuerPH();
}

inline void TFrachten::OhneReste() {
#if defined(__SSE2__)
  paare::ResteNullen<T21_ALLE>(this);
#else
  for (double* x : {&Q,    &BSB,  &NH4,    &AFS,     &CSB,  &ALK,    &GK, &DO2, &Qmax, &QRe,
                    &Rain, &Neff, &Anzahl, &Stunden, &Qnat, &Qurban, &O2, &QR,  &QF,   &QS})
    *x = OhneRest(*x);
#endif
}

inline void TFrachten::AddExtended(double f, const TFrachten& s) {
#if defined(__SSE2__)
  paare::AddiereMal<T21_ERWEITERT>(this, f, &s);
#else
  Qmax += f * s.Qmax;
  QRe += f * s.QRe;
  Rain += f * s.Rain;
  Neff += f * s.Neff;
  Anzahl += f * s.Anzahl;
  Stunden += f * s.Stunden;
  Qnat += f * s.Qnat;
  Qurban += f * s.Qurban;
  O2 += f * s.O2;
  QR += f * s.QR;
  QF += f * s.QF;
  QS += f * s.QS;
#endif
}

inline void TFrachten::AddAll(double f, const TFrachten& from) {
  AddOne(f, from);
  AddExtended(f, from);
}

inline void TFrachten::AddAll(double f, const TFrachten& from, bool ph) {
  if (f > 0) {
    AddOneOhnePH(f, from);
    if (ph) NeuerPH();
  }
  AddExtended(f, from);
}

inline void TFrachten::AddAllTo(TFrachten& d) const {
  TParameter::AddTo(d);
  d.AddExtended(1.0, *this);
}

inline void TFrachten::AddAllTo(TFrachten& d, bool ph) const {
  d.AddAll(1.0, *this, ph);
}

inline void TFrachten::AufsummierenIn(TFrachten& d) const {
#if defined(__SSE2__)
  paare::Addiere<T21_ALLE>(&d, this);
#else
  d.Q += Q;
  d.BSB += BSB;
  d.NH4 += NH4;
  d.AFS += AFS;
  d.ALK += ALK;
  d.CSB += CSB;
  d.GK += GK;
  d.DO2 += DO2;
  d.Qmax += Qmax;
  d.QRe += QRe;
  d.Rain += Rain;
  d.Neff += Neff;
  d.Anzahl += Anzahl;
  d.Stunden += Stunden;
  d.Qnat += Qnat;
  d.Qurban += Qurban;
  d.O2 += O2;
  d.QR += QR;
  d.QF += QF;
  d.QS += QS;
#endif
}

#if defined(__SSE2__)
#undef T21_BASIS
#undef T21_ERWEITERT
#undef T21_ALLE
#endif

// The eight values a result list shows for a set, in row order: BSB5, NH4-N,
// AFS63, Q, pH, alkalinity, O2 deficit and O2 (saturation minus deficit).
std::array<double, 8> ErgebnisZeilen(const TParameter& p, double cO2sat);

}  // namespace t21
