// Internal to the encoding library: the vector blocks, written once over a
// vector type V and built by TranscodeSse2.cpp and TranscodeAvx2.cpp. V
// gives T (the register), W (its width in bytes), Load, Store, Set, And,
// Or, AndNot (~a & b), Add, AddSat (unsigned), Sub, Eq, Gt (signed), MinU,
// MaxU, AvgU, Mask (the top bits), Bytes (bits to FF bytes) and, when
// kShuffle, Shuffle (a 16-entry table per 128-bit lane).
//
// Everything here is in an unnamed namespace: each file gets its own copy,
// built for its own instructions, and nothing is shared between them. No
// standard library template is used, for the same reason.
#include <cstddef>
#include <cstdint>

#include "encoding/TranscodeKernels.h"

namespace enc::kernels {
namespace {

template <class V>
using Reg = typename V::T;

inline size_t Lowest(uint64_t bits, size_t limit) {
  if (!bits) return limit;
  const size_t k = size_t(__builtin_ctzll(bits));
  return k < limit ? k : limit;
}

// Given the positions where a two-byte step may start, the positions that
// are the second byte of a step taken. Inside a run of set bits only every
// other position starts a step, counted from the run's beginning (the
// escaped-character problem of JSON parsers, solved with one addition).
// carry: out, whether the last position starts a step.
inline uint64_t Seconds(uint64_t starts, bool& carry) {
  constexpr uint64_t kEven = 0x5555555555555555ull;
  const uint64_t follows = starts << 1;
  const uint64_t oddStarts = starts & ~kEven & ~follows;
  const uint64_t evenSeq = oddStarts + starts;
  const uint64_t second = (kEven ^ (evenSeq << 1)) & follows;
  carry = ((starts & ~second) >> 63) != 0;
  return second;
}

// Bytes of v in lo..hi (unsigned), as FF.
template <class V>
inline Reg<V> In(Reg<V> v, unsigned lo, unsigned hi) {
  const Reg<V> t = V::Add(v, V::Set(uint8_t(0x80 - lo)));
  return V::Gt(V::Set(uint8_t(int(hi - lo + 1) - 128)), t);
}

template <class V>
inline Reg<V> Is(Reg<V> v, unsigned b) {
  return V::Eq(v, V::Set(uint8_t(b)));
}

// Shift_JIS pairs (lead b, trail t) in the part of the code where CP932
// assigns every code, writes it back, and folding changes nothing: row 1,
// the start of row 2, hiragana, katakana and the kanji levels. Everything
// else (digits and letters, NEC and IBM rows, user-defined codes) goes
// through the tables, byte-wise.
template <class V>
inline Reg<V> FastSjis(Reg<V> b, Reg<V> t) {
  if constexpr (V::kShuffle) {
    // A class by lead byte (a table per high half 8, 9 and E, indexed by
    // the low half; a saturating add keeps other leads out of each table),
    // then the trail's bounds by class.
    auto half = [&](uint8_t base, const uint8_t* classes) {
      const Reg<V> index = V::AddSat(V::Sub(b, V::Set(base)), V::Set(0x70));
      return V::Shuffle(classes, index);
    };
    constexpr uint8_t k8[16] = {0, 1, 2, 3, 0, 0, 0, 0, 4, 5, 5, 5, 5, 5, 5, 5};
    constexpr uint8_t k9[16] = {5, 5, 5, 5, 5, 5, 5, 5, 4, 5, 5, 5, 5, 5, 5, 5};
    constexpr uint8_t kE[16] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 0, 0, 0, 0, 0};
    // 0 none, 1 row 1 and the start of row 2, 2 hiragana, 3 katakana,
    // 4 the second half of a lead (88, 98), 5 whole kanji rows, 6 EA.
    constexpr uint8_t kLow[16] = {0xFF, 0x40, 0x9F, 0x40, 0x9F, 0x40, 0x40, 0xFF,
                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    constexpr uint8_t kHigh[16] = {0, 0xAC, 0xF1, 0x96, 0xFC, 0xFC, 0xA4, 0,
                                   0, 0,    0,    0,    0,    0,    0,    0};
    const Reg<V> cls = V::Or(V::Or(half(0x80, k8), half(0x90, k9)), half(0xE0, kE));
    const Reg<V> lo = V::Shuffle(kLow, cls), hi = V::Shuffle(kHigh, cls);
    const Reg<V> inside = V::And(V::Eq(V::MaxU(t, lo), t), V::Eq(V::MinU(t, hi), t));
    return V::AndNot(Is<V>(t, 0x7F), inside);
  } else {
    const Reg<V> trail = V::Or(In<V>(t, 0x40, 0x7E), In<V>(t, 0x80, 0xFC));
    Reg<V> ok = V::Or(V::Or(In<V>(b, 0x89, 0x97), In<V>(b, 0x99, 0x9F)), In<V>(b, 0xE0, 0xE9));
    ok = V::Or(ok, V::And(V::Or(Is<V>(b, 0x88), Is<V>(b, 0x98)), In<V>(t, 0x9F, 0xFC)));
    ok = V::Or(ok, V::And(Is<V>(b, 0xEA), In<V>(t, 0x40, 0xA4)));
    ok = V::Or(ok, V::And(Is<V>(b, 0x81), In<V>(t, 0x40, 0xAC)));
    ok = V::Or(ok, V::And(Is<V>(b, 0x82), In<V>(t, 0x9F, 0xF1)));
    ok = V::Or(ok, V::And(Is<V>(b, 0x83), In<V>(t, 0x40, 0x96)));
    return V::And(ok, trail);
  }
}

// The same set as JIS X 0208 row j1 and cell j2 (7-bit), for cells the
// caller has checked to be 21-7E.
template <class V>
inline Reg<V> FastJis(Reg<V> j1, Reg<V> j2) {
  const Reg<V> full = V::Or(V::AndNot(Is<V>(j1, 0x4F), In<V>(j1, 0x30, 0x73)), Is<V>(j1, 0x21));
  const Reg<V> hiragana = V::And(Is<V>(j1, 0x24), V::Gt(V::Set(0x74), j2));
  const Reg<V> katakana = V::And(Is<V>(j1, 0x25), V::Gt(V::Set(0x77), j2));
  return V::Or(full, V::Or(hiragana, katakana));
}

// Shift_JIS bytes b with the next bytes b1 to JIS X 0208 (7-bit, with `top`
// set): first bytes where m1, second bytes where m2, others unchanged.
template <class V>
inline Reg<V> SjisToJisBytes(Reg<V> b, Reg<V> b1, Reg<V> m1, Reg<V> m2, uint8_t top) {
  const Reg<V> ones = V::Set(0xFF);
  // First byte: ((s1 - row) << 1) - adjust, row 70 below A0 else B0.
  const Reg<V> below = V::AndNot(In<V>(b, 0xA0, 0xFF), ones);
  const Reg<V> d = V::Sub(b, V::Sub(V::Set(0xB0), V::And(below, V::Set(0x40))));
  const Reg<V> adjustNext = V::AndNot(In<V>(b1, 0x9F, 0xFF), ones);
  const Reg<V> j1 = V::Add(V::Add(d, d), adjustNext);
  // Second byte: s2 - cell, cell 7E from 9F up, else 20 above 7F, else 1F.
  const Reg<V> adjust = V::AndNot(In<V>(b, 0x9F, 0xFF), ones);
  const Reg<V> small = V::Sub(V::Set(0x1F), In<V>(b, 0x80, 0xFF));
  const Reg<V> cell = V::Or(V::And(adjust, small), V::AndNot(adjust, V::Set(0x7E)));
  const Reg<V> j2 = V::Sub(b, cell);
  const Reg<V> pair = V::Or(m1, m2);
  const Reg<V> out = V::Or(V::Or(V::And(m1, j1), V::And(m2, j2)), V::And(pair, V::Set(top)));
  return V::Or(out, V::AndNot(pair, b));
}

// JIS X 0208 bytes v (7-bit) with the bytes before them in prev to
// Shift_JIS: first bytes where m1, second bytes where m2, others zero.
template <class V>
inline Reg<V> JisToSjisBytes(Reg<V> v, Reg<V> prev, Reg<V> m1, Reg<V> m2) {
  const Reg<V> ones = V::Set(0xFF);
  // First byte: ((j1 + 1) >> 1) + row, row 70 below 5F else B0.
  const Reg<V> below = V::AndNot(In<V>(v, 0x5F, 0xFF), ones);
  const Reg<V> row = V::Sub(V::Set(0xB0), V::And(below, V::Set(0x40)));
  const Reg<V> s1 = V::Add(V::AvgU(v, V::Set(0)), row);
  // Second byte: j2 + cell, cell 7E after an even first byte, else 1F up to
  // 5F and 20 above.
  const Reg<V> even = V::Eq(V::And(prev, V::Set(1)), V::Set(0));
  const Reg<V> upTo5F = V::AndNot(In<V>(v, 0x60, 0xFF), ones);
  const Reg<V> odd = V::Add(V::Set(0x20), upTo5F);
  const Reg<V> cell = V::Or(V::And(even, V::Set(0x7E)), V::AndNot(even, odd));
  const Reg<V> s2 = V::Add(v, cell);
  return V::Or(V::And(m1, s1), V::And(m2, s2));
}

constexpr int kBlock = 64;

template <class V>
inline Reg<V> Part(uint64_t bits, int k) {
  return V::Bytes(uint32_t(bits >> (V::W * k)));
}

struct Scan {
  uint64_t first = 0, second = 0;
  size_t done = 0;
};

// Which bytes of a block of Shift_JIS are pairs, and how far blocks go.
template <class V>
inline Scan SjisScan(const uint8_t* p, bool controlsStop) {
  uint64_t lead = 0, high = 0, fast = 0, ctrl = 0;
  for (int k = 0; k < kBlock / V::W; ++k) {
    const Reg<V> v = V::Load(p + V::W * k), t = V::Load(p + V::W * k + 1);
    const int s = V::W * k;
    lead |= V::Mask(V::Or(In<V>(v, 0x81, 0x9F), In<V>(v, 0xE0, 0xFC))) << s;
    high |= V::Mask(v) << s;
    fast |= V::Mask(FastSjis<V>(v, t)) << s;
    if (controlsStop)
      ctrl |= V::Mask(V::Or(V::Or(Is<V>(v, 0x0E), Is<V>(v, 0x0F)), Is<V>(v, 0x1B))) << s;
  }
  Scan r;
  bool carry = false;
  r.second = Seconds(lead, carry);
  r.first = lead & ~r.second;
  // Half-width katakana and bytes that start nothing, codes that need the
  // tables, controls JIS cannot carry.
  const uint64_t bad = (high & ~lead & ~r.second) | (r.first & ~fast) | ctrl;
  r.done = Lowest(bad, carry ? kBlock - 1 : kBlock);
  return r;
}

// The same for EUC-JP.
template <class V>
inline Scan EucScan(const uint8_t* p) {
  uint64_t euc = 0, high = 0, fast = 0;
  const Reg<V> x7F = V::Set(0x7F);
  for (int k = 0; k < kBlock / V::W; ++k) {
    const Reg<V> v = V::Load(p + V::W * k), n1 = V::Load(p + V::W * k + 1);
    const int s = V::W * k;
    euc |= V::Mask(In<V>(v, 0xA1, 0xFE)) << s;
    high |= V::Mask(v) << s;
    fast |= V::Mask(FastJis<V>(V::And(v, x7F), V::And(n1, x7F))) << s;
  }
  Scan r;
  bool carry = false;
  r.second = Seconds(euc, carry);
  r.first = euc & ~r.second;
  // 8E, 8F and the bytes that are no EUC-JP byte; a lead whose next byte is
  // no second byte; pairs that need the tables.
  const uint64_t bad = (high & ~euc) | ((r.second & ~euc) >> 1) | (r.first & ~fast);
  r.done = Lowest(bad, carry ? kBlock - 1 : kBlock);
  return r;
}

template <class V>
inline uint8_t* CopyRun(uint8_t* w, const uint8_t* from, size_t n) {
  for (size_t c = 0; c < n; c += V::W) V::Store(w + c, V::Load(from + c));
  return w + n;
}

inline uint8_t* Escape(uint8_t* w, uint8_t a) {
  w[0] = 0x1B;
  w[1] = a;
  w[2] = 'B';
  return w + 3;
}

// A converted block to JIS: ESC $ B before each two-byte run, ESC ( B
// after it.
template <class V>
inline void EmitJis(const uint8_t* tmp, uint64_t two, size_t done, uint8_t*& w, bool& twoByte) {
  const uint64_t keep = done == 64 ? ~0ull : (1ull << done) - 1;
  two &= keep;
  uint64_t change = (two ^ (two << 1 | (twoByte ? 1 : 0))) & keep;
  size_t from = 0;
  while (change) {
    const size_t at = size_t(__builtin_ctzll(change));
    change &= change - 1;
    w = CopyRun<V>(w, tmp + from, at - from);
    w = Escape(w, (two >> at & 1) ? '$' : '(');
    from = at;
  }
  w = CopyRun<V>(w, tmp + from, done - from);
  twoByte = two >> (done - 1) & 1;
}

template <class V>
size_t SjisToEucBlock(const uint8_t* p, uint8_t* w) {
  const Scan s = SjisScan<V>(p, false);
  if (!s.done) return 0;
  for (int k = 0; k < kBlock / V::W; ++k)
    V::Store(w + V::W * k, SjisToJisBytes<V>(V::Load(p + V::W * k), V::Load(p + V::W * k + 1),
                                             Part<V>(s.first, k), Part<V>(s.second, k), 0x80));
  return s.done;
}

template <class V>
size_t SjisToJisBlock(const uint8_t* p, uint8_t*& w, bool& twoByte) {
  const Scan s = SjisScan<V>(p, true);
  if (!s.done) return 0;
  alignas(32) uint8_t tmp[kBlock + 32];
  for (int k = 0; k < kBlock / V::W; ++k)
    V::Store(tmp + V::W * k, SjisToJisBytes<V>(V::Load(p + V::W * k), V::Load(p + V::W * k + 1),
                                               Part<V>(s.first, k), Part<V>(s.second, k), 0));
  EmitJis<V>(tmp, s.first | s.second, s.done, w, twoByte);
  return s.done;
}

template <class V>
size_t EucToSjisBlock(const uint8_t* p, uint8_t* w) {
  const Scan s = EucScan<V>(p);
  if (!s.done) return 0;
  const Reg<V> x7F = V::Set(0x7F);
  for (int k = 0; k < kBlock / V::W; ++k) {
    const Reg<V> v = V::Load(p + V::W * k), prev = V::Load(p + V::W * k - 1);
    const Reg<V> m1 = Part<V>(s.first, k), m2 = Part<V>(s.second, k);
    const Reg<V> sj = JisToSjisBytes<V>(V::And(v, x7F), V::And(prev, x7F), m1, m2);
    V::Store(w + V::W * k, V::Or(sj, V::AndNot(V::Or(m1, m2), v)));
  }
  return s.done;
}

template <class V>
size_t EucToJisBlock(const uint8_t* p, uint8_t*& w, bool& twoByte) {
  const Scan s = EucScan<V>(p);
  if (!s.done) return 0;
  alignas(32) uint8_t tmp[kBlock + 32];
  for (int k = 0; k < kBlock / V::W; ++k) {
    const Reg<V> pair = V::Or(Part<V>(s.first, k), Part<V>(s.second, k));
    V::Store(tmp + V::W * k, V::AndNot(V::And(pair, V::Set(0x80)), V::Load(p + V::W * k)));
  }
  EmitJis<V>(tmp, s.first | s.second, s.done, w, twoByte);
  return s.done;
}

// Each bit set from a toggle on: bit k is the parity of toggles 0..k.
inline uint64_t PrefixXor(uint64_t x) {
  x ^= x << 1;
  x ^= x << 2;
  x ^= x << 4;
  x ^= x << 8;
  x ^= x << 16;
  x ^= x << 32;
  return x;
}

// JIS to Shift_JIS or EUC-JP, 64 bytes: escape sequences ESC $ B / ESC $ @
// and ESC ( B / ESC ( J that alternate with the run state are taken out,
// pairs of the two-byte runs converted, ASCII copied. Advances w (the
// output is shorter than the input by the escapes) and keeps the run state
// in twoByte.
template <class V, bool ToEuc>
size_t JisReadBlock(const uint8_t* p, uint8_t*& w, bool& twoByte) {
  uint64_t esc = 0, open = 0, close = 0, high = 0, inRange = 0, breaks = 0, fast = 0;
  for (int k = 0; k < kBlock / V::W; ++k) {
    const Reg<V> v = V::Load(p + V::W * k), n1 = V::Load(p + V::W * k + 1),
                 n2 = V::Load(p + V::W * k + 2);
    const int s = V::W * k;
    const Reg<V> isEsc = Is<V>(v, 0x1B);
    esc |= V::Mask(isEsc) << s;
    const Reg<V> letterB = Is<V>(n2, 'B');
    open |= V::Mask(V::And(Is<V>(n1, '$'), V::Or(letterB, Is<V>(n2, '@')))) << s;
    close |= V::Mask(V::And(Is<V>(n1, '('), V::Or(letterB, Is<V>(n2, 'J')))) << s;
    high |= V::Mask(v) << s;
    inRange |= V::Mask(In<V>(v, 0x21, 0x7E)) << s;
    breaks |= V::Mask(V::Or(Is<V>(v, '\r'), Is<V>(v, '\n'))) << s;
    fast |= V::Mask(FastJis<V>(v, n1)) << s;
  }
  open &= esc;
  close &= esc;
  const uint64_t toggles = open | close;
  // The state of each byte after the escapes up to it.
  const uint64_t after = PrefixXor(toggles) ^ (twoByte ? ~0ull : 0);
  const uint64_t escBytes = toggles | toggles << 1 | toggles << 2;
  const uint64_t two = after & ~escBytes;
  bool carry = false;
  const uint64_t second = Seconds(two, carry);
  const uint64_t first = two & ~second;
  // Other escapes and escapes that do not change the state; bytes no JIS
  // text has; line breaks and odd bytes inside runs; a lone byte before an
  // escape; pairs that need the tables; an escape the block cuts.
  // A byte that is bad as the second of a pair makes its pair bad.
  const uint64_t badByte = high | (two & (breaks | ~inRange));
  const uint64_t bad = (esc & ~toggles) | (open & ~after) | (close & after) | (badByte & ~second) |
                       ((badByte & second) >> 1) | ((second & ~two) >> 1) | (first & ~fast);
  size_t limit = carry ? kBlock - 1 : kBlock;
  if (toggles >> 62) limit = toggles >> 62 & 1 ? 62 : 63;
  const size_t done = Lowest(bad, limit);
  if (!done) return 0;
  alignas(32) uint8_t tmp[kBlock + 32];
  for (int k = 0; k < kBlock / V::W; ++k) {
    const Reg<V> v = V::Load(p + V::W * k);
    const Reg<V> m1 = Part<V>(first, k), m2 = Part<V>(second, k);
    Reg<V> out;
    if (ToEuc) {
      out = V::Or(v, V::And(V::Or(m1, m2), V::Set(0x80)));
    } else {
      const Reg<V> sj = JisToSjisBytes<V>(v, V::Load(p + V::W * k - 1), m1, m2);
      out = V::Or(sj, V::AndNot(V::Or(m1, m2), v));
    }
    V::Store(tmp + V::W * k, out);
  }
  const uint64_t keep = done == 64 ? ~0ull : (1ull << done) - 1;
  uint64_t cuts = toggles & keep;
  size_t from = 0;
  while (cuts) {
    const size_t at = size_t(__builtin_ctzll(cuts));
    cuts &= cuts - 1;
    w = CopyRun<V>(w, tmp + from, at - from);
    from = at + 3;
  }
  w = CopyRun<V>(w, tmp + from, done > from ? done - from : 0);
  twoByte = after >> (done - 1) & 1;
  return done;
}

template <class V>
constexpr Table MakeTable(const char* name) {
  return {name,
          SjisToEucBlock<V>,
          SjisToJisBlock<V>,
          EucToSjisBlock<V>,
          EucToJisBlock<V>,
          JisReadBlock<V, false>,
          JisReadBlock<V, true>};
}

}  // namespace
}  // namespace enc::kernels
