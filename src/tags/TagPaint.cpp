#include "tags/TagPaint.h"

#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tags {
namespace {

// Per-byte codes; each names the pass family that wrote the byte last.
enum Code : std::uint8_t {
  kPlain = 0,    // text colour, bold off (the first fill, ">...<", first char)
  kTag = 1,      // whole tags: element colour, bold off
  kAttr = 2,     // attribute names: attribute colour, bold
  kName = 3,     // element names: element colour, bold
  kDoctype = 4,  // DOCTYPE colour, bold
  kValue = 5,    // quoted values: attribute-string colour, bold
  kComment = 6,  // comment colour, bold
  kCodeCount = 7
};

using Pos = std::uint32_t;
constexpr Pos kNone = std::numeric_limits<Pos>::max();

struct TAttr {
  std::uint32_t Color;
  bool Bold;
  TPaintRole Role;
};

bool IsLead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool IsTrail(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// A buffer whose contents are rewritten by every use, kept for the next
// one. Large ones are mapped directly and asked for huge pages: faulting in
// a 10 MB buffer page by page costs more than colouring it.
class TBigBuffer {
 public:
  TBigBuffer() = default;
  TBigBuffer(const TBigBuffer&) = delete;
  TBigBuffer& operator=(const TBigBuffer&) = delete;
  ~TBigBuffer() { Release(); }

  void* Get(std::size_t bytes) {
    if (bytes <= size_ && p_) return p_;
    Release();
    constexpr std::size_t kHuge = std::size_t(2) << 20;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHuge / 2) {
      std::size_t len = (bytes + kHuge - 1) / kHuge * kHuge;
      void* p = ::mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p != MAP_FAILED) {
        ::madvise(p, len, MADV_HUGEPAGE);
        p_ = p;
        size_ = len;
        mapped_ = true;
        return p_;
      }
    }
#endif
    p_ = ::operator new(bytes);
    size_ = bytes;
    mapped_ = false;
    return p_;
  }

  std::size_t Size() const {
    return size_;
  }

 private:
  void Release() {
    if (!p_) return;
#if defined(__linux__)
    if (mapped_)
      ::munmap(p_, size_);
    else
      ::operator delete(p_);
#else
    ::operator delete(p_);
#endif
    p_ = nullptr;
    size_ = 0;
  }

  void* p_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
};

// One ascending list of positions.
struct TList {
  const Pos* begin = nullptr;
  const Pos* end = nullptr;
};

// Positions of the marker bytes, each list ascending. All markers are below
// 0x40, so none of them is ever the trail byte of a double-byte character
// and a byte-wise find is a character-wise find.
struct TMarkers {
  TList lt, gt, sp, eq, qt, cr;

  void Collect(const unsigned char* t, std::size_t n) {
    // Counted per kind first, so that the lists together take four bytes
    // per marker: room for every marker in every list would ask for six
    // times that (24 GB for a 1 GB file of "<").
    std::array<std::size_t, 6> counts = Count(t, n);
    std::size_t total = 0;
    for (std::size_t c : counts) total += c;
    Pos* base = static_cast<Pos*>(buffer_.Get((total + 1) * sizeof(Pos)));
    Pos* w[6];
    Pos* at = base;
    for (int k = 0; k < 6; ++k) {
      w[k] = at;
      at += counts[k];
    }
    Scan(t, n, [&](unsigned char b, std::size_t i) { *w[kKind[b]]++ = static_cast<Pos>(i); });
    TList* lists[6] = {&lt, &gt, &sp, &eq, &qt, &cr};
    for (int k = 0; k < 6; ++k) *lists[k] = {w[k] - counts[k], w[k]};
  }

  // Bytes held for the lists (kept for the next text).
  std::size_t BufferBytes() const { return buffer_.Size(); }

 private:
  // List index per marker byte.
  static constexpr std::array<std::uint8_t, 256> kKind = [] {
    std::array<std::uint8_t, 256> k{};
    k['<'] = 0, k['>'] = 1, k[' '] = 2, k['='] = 3, k['"'] = 4, k['\r'] = 5;
    return k;
  }();

  static bool IsMarker(unsigned char b) {
    return b == '<' || b == '>' || b == ' ' || b == '=' || b == '"' || b == '\r';
  }

#if defined(__SSE2__)
  static __m128i MarkerMask(const unsigned char* p) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('<')),
                                                  _mm_cmpeq_epi8(x, _mm_set1_epi8('>'))),
                                     _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(' ')),
                                                  _mm_cmpeq_epi8(x, _mm_set1_epi8('=')))),
                        _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('"')),
                                     _mm_cmpeq_epi8(x, _mm_set1_epi8('\r'))));
  }
#endif

  // Number of marker bytes of each kind.
  static std::array<std::size_t, 6> Count(const unsigned char* t, std::size_t n) {
    std::array<std::size_t, 6> count{};
    std::size_t i = 0;
#if defined(__SSE2__)
    static constexpr char kBytes[6] = {'<', '>', ' ', '=', '"', '\r'};
    // Per-lane byte counters, summed before they can overflow.
    while (i + 16 <= n) {
      __m128i acc[6];
      for (__m128i& a : acc) a = _mm_setzero_si128();
      for (int k = 0; k < 255 && i + 16 <= n; ++k, i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        for (int m = 0; m < 6; ++m)
          acc[m] = _mm_sub_epi8(acc[m], _mm_cmpeq_epi8(x, _mm_set1_epi8(kBytes[m])));
      }
      for (int m = 0; m < 6; ++m) {
        const __m128i sums = _mm_sad_epu8(acc[m], _mm_setzero_si128());
        count[m] += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                    static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
      }
    }
#endif
    for (; i < n; ++i)
      if (IsMarker(t[i])) ++count[kKind[t[i]]];
    return count;
  }

  // Calls f(byte, position) for each marker byte, in order.
  template <class F>
  static void Scan(const unsigned char* t, std::size_t n, F&& f) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
      unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(MarkerMask(t + i)));
      while (mask) {
        unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
        mask &= mask - 1;
        f(t[i + bit], i + bit);
      }
    }
#endif
    for (; i < n; ++i)
      if (IsMarker(t[i])) f(t[i], i);
  }

  TBigBuffer buffer_;
};

// Walks one ascending list with non-decreasing queries, so every pass is
// linear in the lists it reads.
class TCursor {
 public:
  explicit TCursor(const TList& v) : p_(v.begin), end_(v.end) {}
  // First listed position >= x, or kNone.
  Pos AtOrAfter(std::size_t x) {
    while (p_ != end_ && *p_ < x) ++p_;
    return p_ == end_ ? kNone : *p_;
  }

 private:
  const Pos* p_;
  const Pos* end_;
};

class TPainter {
 public:
  TPainter(const unsigned char* t, std::size_t n, std::uint8_t* codes) : t_(t), n_(n), c_(codes) {}

  // Writes [a, b) clipped to the text (the DOCTYPE's extra byte may run past
  // the end). Short ranges are the common case: no call for them.
  void Fill(std::size_t a, std::size_t b, std::uint8_t v) {
    if (b > n_) b = n_;
    if (a >= b) return;
    std::size_t len = b - a;
    std::uint8_t* d = c_ + a;
    if (len >= 8 && len <= 32) {
      std::uint64_t w = 0x0101010101010101ull * v;
      for (std::size_t k = 0; k + 8 <= len; k += 8) std::memcpy(d + k, &w, 8);
      std::memcpy(d + len - 8, &w, 8);
    } else if (len < 8) {
      for (std::size_t k = 0; k < len; ++k) d[k] = v;
    } else {
      std::memset(d, v, len);
    }
  }

  void Run(const TMarkers& m) {
    std::memset(c_, kPlain, n_);
    const Pos n = static_cast<Pos>(n_);

    // 1: "<" .. ">" from s+1: the whole tag, brackets included.
    {
      TCursor lt(m.lt), gt(m.gt);
      for (std::size_t pos = 0;;) {
        Pos s = lt.AtOrAfter(pos);
        if (s == kNone) break;
        Pos e = gt.AtOrAfter(s + 1);
        if (e == kNone) break;
        Fill(s, e + 1, kTag);
        pos = e + 1;
      }
    }
    // 2: " " .. "=" from s+1: from after the space to before the "=".
    {
      TCursor sp(m.sp), eq(m.eq);
      for (std::size_t pos = 0;;) {
        Pos s = sp.AtOrAfter(pos);
        if (s == kNone) break;
        Pos e = eq.AtOrAfter(s + 1);
        if (e == kNone) break;
        Fill(s + 1, e, kAttr);
        pos = e + 1;
      }
    }
    // 3: CR LF .. "=" from s+1: from the LF to before the "=".
    {
      TCursor cr(m.cr), eq(m.eq);
      for (std::size_t pos = 0;;) {
        Pos s = CrLfAtOrAfter(cr, pos);
        if (s == kNone) break;
        Pos e = eq.AtOrAfter(s + 1);
        if (e == kNone) break;
        Fill(s + 1, e, kAttr);
        pos = e + 1;
      }
    }
    // 4: the element name after "<", up to a space or ">", whichever is first.
    {
      TCursor lt(m.lt), gt(m.gt), sp(m.sp);
      for (std::size_t pos = 0;;) {
        Pos s = lt.AtOrAfter(pos);
        if (s == kNone) break;
        Pos g = gt.AtOrAfter(s), w = sp.AtOrAfter(s);
        Pos e = (w != kNone && (g == kNone || w < g)) ? w : g;
        if (e == kNone) break;
        Fill(s + 1, e, kName);
        pos = e + 1;
      }
    }
    // 5: "<!DOCTYPE" .. ">" from s+1: from "!" through ">" and one byte more.
    {
      TCursor lt(m.lt), gt(m.gt);
      for (std::size_t pos = 0;;) {
        Pos s = LtFollowedBy(lt, pos, "!DOCTYPE");
        if (s == kNone) break;
        Pos e = gt.AtOrAfter(s + 1);
        if (e == kNone) break;
        Fill(s + 1, std::size_t(e) + 2, kDoctype);
        pos = e + 1;
      }
    }
    // 6: "=" + quote .. quote from s+2: the value with both quotes.
    {
      TCursor eq(m.eq), qt(m.qt);
      for (std::size_t pos = 0;;) {
        Pos s;
        for (;;) {
          s = eq.AtOrAfter(pos);
          if (s == kNone || (s + 1 < n && t_[s + 1] == '"')) break;
          pos = s + 1;
        }
        if (s == kNone) break;
        Pos e = qt.AtOrAfter(s + 2);
        if (e == kNone) break;
        Fill(s + 1, e + 1, kValue);
        pos = e + 1;
      }
    }
    // 7: ">" .. "<" from s+1: the text between tags with both brackets.
    {
      TCursor gt(m.gt), lt(m.lt);
      for (std::size_t pos = 0;;) {
        Pos s = gt.AtOrAfter(pos);
        if (s == kNone) break;
        Pos e = lt.AtOrAfter(s + 1);
        if (e == kNone) break;
        Fill(s, e + 1, kPlain);
        pos = e + 1;
      }
    }
    // 8: "<!--" .. "-->" from s+1: from "!" through the last "-".
    {
      TCursor lt(m.lt), gt(m.gt);
      for (std::size_t pos = 0;;) {
        Pos s = LtFollowedBy(lt, pos, "!--");
        if (s == kNone) break;
        // "-->" at e >= s+1 is a ">" at e+2 >= s+3 after two "-".
        Pos e = kNone;
        for (std::size_t from = std::size_t(s) + 3;;) {
          Pos g = gt.AtOrAfter(from);
          if (g == kNone) break;
          if (t_[g - 1] == '-' && t_[g - 2] == '-') {
            e = g - 2;
            break;
          }
          from = std::size_t(g) + 1;
        }
        if (e == kNone) break;
        Fill(s + 1, std::size_t(e) + 2, kComment);
        pos = e + 1;
      }
    }
    // The first character always ends in the text colour.
    if (n_ > 0) c_[0] = kPlain;
  }

 private:
  Pos CrLfAtOrAfter(TCursor& cr, std::size_t pos) {
    for (;;) {
      Pos s = cr.AtOrAfter(pos);
      if (s == kNone || (s + 1 < n_ && t_[s + 1] == '\n')) return s;
      pos = std::size_t(s) + 1;
    }
  }
  Pos LtFollowedBy(TCursor& lt, std::size_t pos, std::string_view rest) {
    for (;;) {
      Pos s = lt.AtOrAfter(pos);
      if (s == kNone) return s;
      if (n_ - s - 1 >= rest.size() && std::memcmp(t_ + s + 1, rest.data(), rest.size()) == 0)
        return s;
      pos = std::size_t(s) + 1;
    }
  }

  const unsigned char* t_;
  std::size_t n_;
  std::uint8_t* c_;
};

// Smallest character start at or after b. The editor counts a double-byte
// character and a CR LF line break as one character of two bytes. A byte
// below 0x40 other than CR is a whole character or ends one, so the walk
// back to a known start is short for every boundary the passes produce.
__attribute__((noinline)) std::size_t AlignUpSlow(const unsigned char* t, std::size_t n,
                                                  std::size_t b) {
  std::size_t k = b;
  while (k > 0 && t[k - 1] >= 0x40) --k;
  if (k > 0 && t[k - 1] == '\r') --k;  // a CR always starts a character
  while (k < b) {
    bool pair =
        k + 1 < n && ((IsLead(t[k]) && IsTrail(t[k + 1])) || (t[k] == '\r' && t[k + 1] == '\n'));
    k += pair ? 2 : 1;
  }
  return k;
}

// Number of i in [1, n) with c[i] != c[i-1]; c holds 16 readable bytes
// past n.
std::size_t CountChanges(const std::uint8_t* c, std::size_t n) {
  std::size_t count = 0, i = 1;
#if defined(__SSE2__)
  // Per-lane byte counters of equal neighbours, summed before they can
  // overflow (255 blocks at most).
  std::size_t equal = 0;
  while (i + 16 <= n) {
    __m128i acc = _mm_setzero_si128();
    for (int k = 0; k < 255 && i + 16 <= n; ++k, i += 16) {
      __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
      __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i - 1));
      acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(x, y));  // +1 per equal byte
    }
    __m128i sums = _mm_sad_epu8(acc, _mm_setzero_si128());
    equal += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
  count = (i - 1) - equal;  // positions 1 .. i-1 are done
#endif
  for (; i < n; ++i) count += c[i] != c[i - 1];
  return count;
}

inline std::size_t AlignUp(const unsigned char* t, std::size_t n, std::size_t b) {
  // Most boundaries are at or just after a marker byte: nothing to walk.
  // A byte below 0x40 is never a trail byte, and only an LF after a CR is
  // the second half of a character.
  if (b == 0 || b >= n) return b;
  unsigned char prev = t[b - 1], cur = t[b];
  if (prev < 0x40 && prev != '\r') return b;
  if (cur < 0x40 && !(cur == '\n' && prev == '\r')) return b;
  return AlignUpSlow(t, n, b);
}

std::array<TAttr, kCodeCount> AttrTable(const TPaintSettings& s) {
  bool b = s.IsTagBold;
  return {{
      {s.TextColor, false, TPaintRole::Text},
      {s.ElementColor, false, TPaintRole::Element},
      {s.AttrColor, b, TPaintRole::Attribute},
      {s.ElementColor, b, TPaintRole::Element},
      {s.DoctypeColor, b, TPaintRole::Doctype},
      {s.AttrStringColor, b, TPaintRole::Value},
      {s.CommentColor, b, TPaintRole::Comment},
  }};
}

}  // namespace

const char* PaintRoleName(TPaintRole role) {
  switch (role) {
    case TPaintRole::Text:
      return "text";
    case TPaintRole::Element:
      return "element";
    case TPaintRole::Attribute:
      return "attribute";
    case TPaintRole::Value:
      return "value";
    case TPaintRole::Doctype:
      return "doctype";
    case TPaintRole::Comment:
      return "comment";
  }
  return "text";
}

namespace {

// Buffers kept per thread: fresh ones per call cost more in page faults
// than the passes themselves.
struct TWorkspace {
  TBigBuffer codes;
  TMarkers markers;
  bool busy = false;
};

// The thread's workspace, or a fresh one while that is in use (a visitor of
// ForEachPaintRun colouring another text).
TWorkspace& ThreadWorkspace() {
  thread_local TWorkspace shared;
  return shared;
}

class TLease {
 public:
  TLease() {
    TWorkspace& shared = ThreadWorkspace();
    if (!shared.busy) {
      ws_ = &shared;
      shared.busy = true;
    } else {
      own_ = std::make_unique<TWorkspace>();
      ws_ = own_.get();
    }
  }
  TLease(const TLease&) = delete;
  TLease& operator=(const TLease&) = delete;
  ~TLease() {
    if (!own_) ws_->busy = false;
  }
  TWorkspace& get() { return *ws_; }

 private:
  TWorkspace* ws_ = nullptr;
  std::unique_ptr<TWorkspace> own_;
};

// The per-byte codes of a text.
struct TCoded {
  const unsigned char* t = nullptr;
  std::size_t n = 0;
  const std::uint8_t* c = nullptr;  // n codes, then 16 readable bytes
};

bool CodeText(std::string_view sjis, const TPaintSettings& settings, TWorkspace& ws, TCoded& out) {
  if (settings.SimpleMode) return false;
  const std::size_t n = sjis.size();
  // Positions are kept in 32 bits; no editor holds a text that long.
  if (n == 0 || n >= kNone - 8) return false;
  if (std::memchr(sjis.data(), '<', n) == nullptr) return false;
  const auto* t = reinterpret_cast<const unsigned char*>(sjis.data());

  // No zero fill: the passes write every byte.
  auto* c = static_cast<std::uint8_t*>(ws.codes.Get(n + 16));
  ws.markers.Collect(t, n);
  TPainter(t, n, c).Run(ws.markers);
  std::memset(c + n, c[n - 1], 16);  // no change reported past the end
  out = {t, n, c};
  return true;
}

// Calls emit(run) for each run in order, equal neighbours joined.
template <class Emit>
void MergeRuns(const TCoded& x, const TPaintSettings& settings, Emit&& emit) {
  const unsigned char* t = x.t;
  const std::uint8_t* c = x.c;
  const std::size_t n = x.n;
  const auto table = AttrTable(settings);
  TPaintRun pending{0, 0, table[c[0]].Color, table[c[0]].Bold, table[c[0]].Role};
  std::size_t segStart = 0;
  std::uint8_t segCode = c[0];
  auto change = [&](std::size_t i) {
    std::size_t at = AlignUp(t, n, i);
    if (at > segStart) {
      const TAttr& a = table[segCode];
      if (pending.Color == a.Color && pending.Bold == a.Bold && pending.Role == a.Role) {
        pending.Length = static_cast<Pos>(at - pending.Start);
      } else {
        emit(pending);
        pending = {static_cast<Pos>(segStart), static_cast<Pos>(at - segStart), a.Color, a.Bold,
                   a.Role};
      }
      segStart = at;
    }
    // The character from segStart on takes the code of its first byte.
    segCode = c[segStart < n ? segStart : n - 1];
  };

  std::size_t i = 1;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i - 1));
    unsigned mask = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b))) & 0xFFFFu;
    while (mask) {
      unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
      mask &= mask - 1;
      change(i + bit);
    }
  }
#endif
  for (; i < n; ++i)
    if (c[i] != c[i - 1]) change(i);
  change(n);
  emit(pending);
}

}  // namespace

std::vector<TPaintRun> PaintRuns(std::string_view sjis, const TPaintSettings& settings) {
  std::vector<TPaintRun> runs;
  PaintRuns(sjis, settings, runs);
  return runs;
}

void PaintRuns(std::string_view sjis, const TPaintSettings& settings,
               std::vector<TPaintRun>& runs) {
  runs.clear();
  TLease lease;
  TCoded x;
  if (!CodeText(sjis, settings, lease.get(), x)) return;
  // One run per change of code at most. An exact bound keeps the vector
  // small enough for the allocator to reuse freed memory rather than map
  // fresh pages (and fault them in) on every call.
  runs.reserve(CountChanges(x.c, x.n) + 1);
  MergeRuns(x, settings, [&](const TPaintRun& r) { runs.push_back(r); });
}

void ForEachPaintRun(std::string_view sjis, const TPaintSettings& settings,
                     const std::function<void(const TPaintRun&)>& visit) {
  TLease lease;
  TCoded x;
  if (!CodeText(sjis, settings, lease.get(), x)) return;
  MergeRuns(x, settings, visit);
}

std::size_t PaintWorkspaceBytes() {
  const TWorkspace& ws = ThreadWorkspace();
  return ws.codes.Size() + ws.markers.BufferBytes();
}

std::vector<TPaintRun> PaintSnippetRuns(std::string_view snippet, const TPaintSettings& settings,
                                        std::size_t at) {
  std::vector<TPaintRun> runs = PaintRuns(snippet, settings);
  if (at + snippet.size() >= kNone) return {};  // past what a run can hold
  for (TPaintRun& r : runs) r.Start += static_cast<Pos>(at);
  return runs;
}

}  // namespace tags
