#include "check/GCheckCore.h"

#include "encoding/AsciiText.h"

#include <string.h>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <unordered_set>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace check {

TDocumentInfo AnchorInfo;

const char* ItemKindName(int32_t kind) {
  switch (kind) {
    case ikMeta:
      return "ikMeta";
    case ikLink:
      return "ikLink";
    case ikOther:
      return "ikOther";
    case ikName:
      return "ikName";
    case ikImport:
      return "ikImport";
    case ikImage:
      return "ikImage";
    case ikRemoteImage:
      return "ikRemoteImage";
    case ikId:
      return "ikId";
    case ikClass:
      return "ikClass";
    case ikComment:
      return "ikComment";
    default:
      return "?";
  }
}

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr char CR = '\r';
// Bytes readable past the end of the folded copy.
constexpr size_t kLowPadding = 32;

constexpr bool IsLead(unsigned char c) {
  return IsLeadByte(c);
}
constexpr bool IsTrail(unsigned char c) {
  return IsTrailByte(c);
}

// The markers that begin with "<", lower-case; the deprecated elements in
// the order of their notes.
constexpr std::string_view kLtMarkers[] = {"<script", "<title", "<title>",  "</title>", "<center",
                                           "<dir",    "<menu",  "<isindex", "<xmp",     "<applet",
                                           "<font",   "<u>",    "<blink",   "<marquee"};

// The markers as little-endian words with the mask of their bytes.
struct TMarkerWord {
  uint64_t bytes = 0;
  uint64_t mask = 0;
};
constexpr auto kMarkerWords = [] {
  std::array<TMarkerWord, std::size(kLtMarkers)> words{};
  for (size_t m = 0; m < std::size(kLtMarkers); ++m)
    for (size_t k = 0; k < kLtMarkers[m].size(); ++k) {
      words[m].bytes |= uint64_t(static_cast<unsigned char>(kLtMarkers[m][k])) << (8 * k);
      words[m].mask |= uint64_t(0xFF) << (8 * k);
    }
  return words;
}();
static_assert([] {
  for (std::string_view mk : kLtMarkers)
    if (mk.size() > 8) return false;
  return true;
}());

// Folds the ASCII capitals among eight bytes; other bytes stay.
uint64_t FoldAscii8(uint64_t v) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const uint64_t x = v & ~kHigh;
  const uint64_t geA = x + (0x80 - 'A') * kOnes;
  const uint64_t gtZ = x + (0x80 - 'Z' - 1) * kOnes;
  return v | (((geA ^ gtZ) & ~v & kHigh) >> 2);
}

char LowerAsciiByte(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Length of the longest prefix of s that is at most max bytes and does not
// split a double-byte character.
size_t CharBoundaryPrefix(std::string_view s, size_t max) {
  size_t cut = 0;
  while (cut < s.size() && cut < max) {
    size_t w = (IsLead(static_cast<unsigned char>(s[cut])) && cut + 1 < s.size() &&
                IsTrail(static_cast<unsigned char>(s[cut + 1])))
                   ? 2
                   : 1;
    if (cut + w > max) break;
    cut += w;
  }
  return cut;
}

// The bytes that end a tag name: formatters break tags with tabs and line
// breaks as often as with spaces.
constexpr bool IsBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Successive positions of one byte, found 64 bytes at a time. With queries
// that never go backwards every byte is looked at once; a query that goes
// backwards is answered exactly all the same.
class TByteCursor {
 public:
  TByteCursor(std::string_view text, char c) : t_(text.data()), n_(text.size()), c_(c) {}

  // First position at or after from holding the byte, or npos.
  size_t Next(size_t from) {
    // The answer stands until a query passes it (many "<" may share a ">").
    if (loaded_ && from >= from_ && from <= found_) return found_;
    from_ = from;
    found_ = Search(from);
    return found_;
  }

 private:
  size_t Search(size_t from) {
    if (from >= n_) return npos;
    size_t block = from & ~size_t(63);
    if (!loaded_ || block != block_) Load(block);
    uint64_t m = mask_ & (~uint64_t(0) << (from - block));
    while (m == 0) {
      block += 64;
      if (block >= n_) return npos;
      Load(block);
      m = mask_;
    }
    return block + static_cast<size_t>(__builtin_ctzll(m));
  }

 private:
  void Load(size_t block) {
    block_ = block;
    loaded_ = true;
    uint64_t m = 0;
    if (block + 64 <= n_) {
#ifdef __SSE2__
      const __m128i c = _mm_set1_epi8(c_);
      for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t_ + block + 16 * k));
        m |= uint64_t(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c)))) << (16 * k);
      }
#else
      for (size_t k = 0; k < 64; ++k) m |= uint64_t(t_[block + k] == c_) << k;
#endif
    } else {
      for (size_t k = 0; block + k < n_; ++k) m |= uint64_t(t_[block + k] == c_) << k;
    }
    mask_ = m;
  }

  const char* t_;
  size_t n_;
  char c_;
  bool loaded_ = false;
  size_t block_ = 0;
  uint64_t mask_ = 0;
  size_t from_ = 0;
  size_t found_ = 0;
};

// First occurrence of a needle in [from, to), remembering what it has seen.
// Tag texts may overlap (several "<" before one ">"), so searching each tag
// afresh could be quadratic; with queries whose `from` never decreases every
// byte is looked at about once per needle. A query that goes backwards is
// answered by a fresh search, so results are always exact.
class TForwardFinder {
 public:
  TForwardFinder() = default;
  TForwardFinder(std::string_view hay, std::string_view needle) : hay_(hay), needle_(needle) {}
  // Finds the first white-space byte instead of a needle.
  static TForwardFinder Blanks(std::string_view hay) {
    TForwardFinder f(hay, " ");
    f.blanks_ = true;
    return f;
  }

  size_t Find(size_t from, size_t to) {
    to = std::min(to, hay_.size());
    const size_t len = needle_.size();
    size_t start = from;
    if (valid_ && from >= from_) {
      if (found_ != npos) {
        if (found_ >= from) return found_ + len <= to ? found_ : npos;
      } else {
        // Nothing lies wholly inside [from_, scannedTo_).
        if (to <= scannedTo_) return npos;
        if (scannedTo_ + 1 > len) start = std::max(from, scannedTo_ + 1 - len);
      }
    }
    valid_ = true;
    from_ = from;
    size_t hit = npos;
    if (to >= start + len) {
      const char* base = hay_.data() + start;
      const size_t span = to - start;
      if (blanks_) {
        for (size_t k = 0; k < span; ++k)
          if (IsBlank(static_cast<unsigned char>(base[k]))) {
            hit = start + k;
            break;
          }
      } else if (len == 1 && span <= 64) {
        // Tag texts are short: a plain loop beats a library call here.
        const char c = needle_[0];
        for (size_t k = 0; k < span; ++k)
          if (base[k] == c) {
            hit = start + k;
            break;
          }
      } else {
        const void* p = len == 1 ? std::memchr(base, needle_[0], span)
                                 : ::memmem(base, span, needle_.data(), len);
        if (p) hit = static_cast<size_t>(static_cast<const char*>(p) - hay_.data());
      }
    }
    found_ = hit;
    scannedTo_ = to;
    return hit;
  }

 private:
  std::string_view hay_;
  std::string_view needle_;
  bool blanks_ = false;
  bool valid_ = false;
  size_t from_ = 0;
  size_t found_ = npos;
  size_t scannedTo_ = 0;
};

void CountBrackets(std::string_view text, long long& open, long long& close) {
  const char* p = text.data();
  size_t n = text.size();
#ifdef __SSE2__
  const __m128i lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>');
  while (n >= 16) {
    // Byte counters hold at most 255 blocks before they are summed.
    size_t blocks = std::min<size_t>(n / 16, 255);
    __m128i accLt = _mm_setzero_si128(), accGt = _mm_setzero_si128();
    for (size_t k = 0; k < blocks; ++k, p += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      accLt = _mm_sub_epi8(accLt, _mm_cmpeq_epi8(v, lt));
      accGt = _mm_sub_epi8(accGt, _mm_cmpeq_epi8(v, gt));
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i sLt = _mm_sad_epu8(accLt, zero), sGt = _mm_sad_epu8(accGt, zero);
    open += _mm_cvtsi128_si32(sLt) + _mm_extract_epi16(sLt, 4);
    close += _mm_cvtsi128_si32(sGt) + _mm_extract_epi16(sGt, 4);
    n -= blocks * 16;
  }
#endif
  for (size_t i = 0; i < n; ++i) {
    open += p[i] == '<';
    close += p[i] == '>';
  }
}

// Known element names. Names of up to seven bytes (nearly all) are packed
// with their length into one integer and kept in an open-addressed table,
// so that the lookup done for every tag is one or two integer compares.
class TKnownNames {
 public:
  explicit TKnownNames(const std::vector<std::string>& lines) {
    size_t shortNames = 0;
    for (const auto& line : lines) shortNames += ElementNameOfLine(line).size() <= 7;
    size_t slots = 16;
    while (slots < 2 * shortNames + 2) slots *= 2;
    table_.assign(slots, 0);  // 0 is never a packed name: the length sits in the top byte
    for (const auto& line : lines) {
      std::string_view name = ElementNameOfLine(line);
      if (name.empty()) {
        emptyKnown_ = true;  // a line without "&" names the empty name
        continue;
      }
      if (name.size() <= 7) {
        const uint64_t v = Pack(name);
        size_t i = Slot(v);
        while (table_[i] != 0 && table_[i] != v) i = (i + 1) & (table_.size() - 1);
        table_[i] = v;
      } else {
        long_.push_back(name);
      }
    }
    std::sort(long_.begin(), long_.end());
  }
  // Eight bytes must be readable from name.data().
  bool Contains(std::string_view name) const {
    if (name.empty()) return emptyKnown_;
    if (name.size() <= 7) {
      uint64_t v;
      std::memcpy(&v, name.data(), 8);
      v &= (uint64_t(1) << (8 * name.size())) - 1;
      v |= static_cast<uint64_t>(name.size()) << 56;
      for (size_t i = Slot(v);; i = (i + 1) & (table_.size() - 1)) {
        if (table_[i] == v) return true;
        if (table_[i] == 0) return false;
      }
    }
    return std::binary_search(long_.begin(), long_.end(), name);
  }

 private:
  static uint64_t Pack(std::string_view s) {
    uint64_t v = static_cast<uint64_t>(s.size()) << 56;
    for (size_t i = 0; i < s.size(); ++i)
      v |= static_cast<uint64_t>(static_cast<unsigned char>(s[i])) << (8 * i);
    return v;
  }
  size_t Slot(uint64_t v) const {
    return static_cast<size_t>((v * 0x9E3779B97F4A7C15ull) >> 40) & (table_.size() - 1);
  }
  std::vector<uint64_t> table_;
  std::vector<std::string_view> long_;
  bool emptyKnown_ = false;
};

// Where the attribute markers of a tag text start (first occurrences, in
// the folded text), and the tag's first white space and "=". The markers
// each end in "=", "(" or "--", so a tag text is read once, stopping only
// at those bytes and at white space.
struct TTagScan {
  size_t blank = npos;    // end of the tag name
  size_t eq = npos;       // first "="
  size_t name = npos;     // name="
  size_t id = npos;       // id="
  size_t cls = npos;      // class="
  size_t src = npos;      // src="
  size_t href = npos;     // href=
  size_t equiv = npos;    // http-equiv=
  size_t url = npos;      // url(
  size_t comment = npos;  // !--
  size_t slash = npos;    // first "/"

  bool AnyMarker() const { return (name & id & cls & src & href & equiv & url & comment) != npos; }
};

// Bytes at which the direct reading of a tag text stops.
constexpr std::array<bool, 256> kStopBytes = [] {
  std::array<bool, 256> a{};
  for (unsigned char c : {' ', '\t', '\n', '\r', '\f', '=', '(', '!'}) a[c] = true;
  return a;
}();

// Reads the folded tag text low[b, e) once; sixteen bytes must be readable
// from every position of it. Also finds the first "/".
[[gnu::always_inline]] inline void ScanTagText(const char* low, size_t b, size_t e, TTagScan& s) {
  auto before = [&](size_t i, std::string_view w) {
    return i - b >= w.size() && std::memcmp(low + i - w.size(), w.data(), w.size()) == 0;
  };
  auto stop = [&](size_t i) {
    const unsigned char c = static_cast<unsigned char>(low[i]);
    if (c == '=') {
      if (s.eq == npos) s.eq = i;
      if (i + 1 < e && low[i + 1] == '"') {
        if (s.name == npos && before(i, "name")) s.name = i - 4;
        if (s.id == npos && before(i, "id")) s.id = i - 2;
        if (s.cls == npos && before(i, "class")) s.cls = i - 5;
        if (s.src == npos && before(i, "src")) s.src = i - 3;
      }
      if (s.href == npos && before(i, "href")) s.href = i - 4;
      if (s.equiv == npos && before(i, "http-equiv")) s.equiv = i - 10;
    } else if (c == '(') {
      if (s.url == npos && before(i, "url")) s.url = i - 3;
    } else if (c == '!') {
      if (s.comment == npos && i + 3 <= e && low[i + 1] == '-' && low[i + 2] == '-') s.comment = i;
    } else if (s.blank == npos) {
      s.blank = i;
    }
  };
#ifdef __SSE2__
  for (size_t i = b; i < e; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(low + i));
    auto eq = [&](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    // Tab, LF, FF and CR are the bytes 9 to 13 less 11.
    const __m128i ctl =
        _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(8)), _mm_cmplt_epi8(v, _mm_set1_epi8(14)));
    const __m128i stops =
        _mm_or_si128(_mm_or_si128(_mm_or_si128(eq(' '), eq('=')), _mm_or_si128(eq('('), eq('!'))),
                     _mm_andnot_si128(eq('\v'), ctl));
    const unsigned valid = e - i >= 16 ? 0xFFFFu : (1u << (e - i)) - 1;
    if (s.slash == npos) {
      if (const unsigned sl = static_cast<unsigned>(_mm_movemask_epi8(eq('/'))) & valid)
        s.slash = i + static_cast<size_t>(__builtin_ctz(sl));
    }
    for (unsigned m = static_cast<unsigned>(_mm_movemask_epi8(stops)) & valid; m; m &= m - 1)
      stop(i + static_cast<size_t>(__builtin_ctz(m)));
  }
#else
  for (size_t i = b; i < e; ++i) {
    if (low[i] == '/' && s.slash == npos) s.slash = i;
    if (kStopBytes[static_cast<unsigned char>(low[i])]) stop(i);
  }
#endif
}

// The searches of the per-tag rules; each is answered in [from, to).
enum Needle : int {
  // In the folded text.
  nMeta,
  nImg,
  nStyle,
  nBackground,
  nScript,
  nLink,
  nKeywords,
  nNoRobot,
  nContentType,
  nCharset,
  nStyleType,
  nTextCss,
  nScriptType,
  nTextJs,
  nRefresh,
  nPageEnter,
  nPageExit,
  nRelIndex,
  nRelStyle,
  nSlash,
  nHyphen,
  // In the text as written; one per use, so that each sees rising starts.
  nQuoteName,
  nQuoteId,
  nQuoteClass,
  nQuoteSrc,
  nParenUrl,
  nColonImg,
  nColonUrl,
  nCommentEnd,
  nDtd,
  nEn,
  nNameLt,
  nInnerDash,
  nInnerOpen,
  nBadClose,
  kNeedles
};
constexpr int kFirstAsWritten = nQuoteName;

constexpr std::string_view kNeedleText[kNeedles] = {
    "meta",
    "img",
    "style",
    "background",
    "script",
    "link",
    "name=\"keywords\"",
    "content=\"norobot\"",
    "http-equiv=\"content-type\"",
    "charset=",
    "http-equiv=\"content-style-type\"",
    "content=\"text/css\"",
    "http-equiv=\"content-script-type\"",
    "content=\"text/javascript\"",
    "http-equiv=\"refresh\"",
    "http-equiv=\"page-enter\"",
    "http-equiv=\"page-exit\"",
    "rel=\"index\"",
    "rel=\"stylesheet\"",
    "/",
    "-",
    "\"",
    "\"",
    "\"",
    "\"",
    ")",
    ":",
    ":",
    "--",
    "DTD ",
    "//EN",
    "<",
    "--",
    "<!--",
    "--!",
};

std::string_view Slice(std::string_view s, size_t b, size_t e) {
  if (e <= b) return {};
  return s.substr(b, e - b);
}

// What follows "!doctype" (ASCII-folded) in today's HTML: "html", or the
// "html system 'about:legacy-compat'" that XML tools write, and no more.
bool IsHtmlDocTypeRest(std::string_view rest) {
  auto words = [&rest] {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < rest.size()) {
      const size_t start = rest.find_first_not_of(" \t\r\n", i);
      if (start == npos) break;
      i = rest.find_first_of(" \t\r\n", start);
      if (i == npos) i = rest.size();
      out.push_back(rest.substr(start, i - start));
    }
    return out;
  }();
  if (words.empty() || words[0] != "html") return false;
  if (words.size() == 1) return true;
  return words.size() == 3 && words[1] == "system" &&
         (words[2] == "\"about:legacy-compat\"" || words[2] == "'about:legacy-compat'");
}

}  // namespace

std::string_view ElementNameOfLine(std::string_view line) {
  size_t amp = line.find('&');
  if (amp == npos || amp < 1) return {};
  return Slice(line, 1, amp);
}

TGrammarChecker::TBuffer::TBuffer(size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr size_t kHuge = size_t(2) << 20;
  if (bytes >= kHuge / 2) {
    const size_t len = (bytes + kHuge - 1) / kHuge * kHuge;
    void* p = ::mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED) {
      ::madvise(p, len, MADV_HUGEPAGE);
      p_ = static_cast<char*>(p);
      mapped_ = len;
      return;
    }
  }
#endif
  p_ = new char[bytes];
}

TGrammarChecker::TBuffer::~TBuffer() {
#if defined(__linux__)
  if (mapped_) {
    ::munmap(p_, mapped_);
    return;
  }
#endif
  delete[] p_;
}

TGrammarChecker::TGrammarChecker(const TCheckInput& input)
    : in_(input), text_(input.SourceText), lowBuf_(text_.size() + kLowPadding) {
  // Sixteen-byte reads of a tag text may run past the end of the text.
  std::memset(lowBuf_.get() + text_.size(), 0, kLowPadding);
}

// Folds ASCII upper-case letters only, stepping over double-byte characters
// so that their second bytes (which may look like letters) stay untouched.
// A tag text starts after "<" and ends before ">", and neither byte is ever
// a second byte, so folding tag by tag gives what folding the whole text
// would give. Bytes past e may be written too; they are folded again when a
// tag text reaches them.
[[gnu::always_inline]] inline void TGrammarChecker::FoldTag(size_t b, size_t e) {
  size_t i = std::max(b, foldedTo_);
  const char* const t = text_.data();
  const size_t n = text_.size();
  char* low = lowBuf_.get();
  while (i < e) {
#ifdef __SSE2__
    if (i + 16 <= n) {
      // Sixteen bytes at once from a character start: the ASCII bytes before
      // the first byte of 0x80 and above are whole characters.
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
      const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('A' - 1)),
                                          _mm_cmplt_epi8(v, _mm_set1_epi8('Z' + 1)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(low + i),
                       _mm_or_si128(v, _mm_and_si128(upper, _mm_set1_epi8(0x20))));
      const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
      if (high == 0) {
        i += 16;
        continue;
      }
      i += static_cast<size_t>(__builtin_ctz(high));
      if (i >= e) break;
    }
#endif
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (c < 0x80) {
      low[i] = LowerAsciiByte(static_cast<char>(c));
      ++i;
    } else if (IsLead(c) && i + 1 < e && IsTrail(static_cast<unsigned char>(t[i + 1]))) {
      low[i] = t[i];
      low[i + 1] = t[i + 1];
      i += 2;
    } else {
      low[i] = t[i];
      ++i;
    }
  }
  foldedTo_ = std::max(foldedTo_, e);
}

// A marker that is all ASCII and starts at a "<" can only match ASCII bytes
// that stand on character boundaries, so a plain ASCII case-insensitive
// comparison is exact here.
unsigned TGrammarChecker::InitMarkerSearch(unsigned wanted, unsigned bySecond[256]) {
  wanted &= ~searched_;
  searched_ |= wanted;
  std::fill(bySecond, bySecond + 256, 0u);
  for (int m = 0; m < kMarkers; ++m) {
    if (!(wanted >> m & 1)) continue;
    markers_[m] = npos;
    const unsigned char c = static_cast<unsigned char>(kLtMarkers[m][1]);
    bySecond[c] |= 1u << m;
    if (c >= 'a' && c <= 'z') bySecond[c - ('a' - 'A')] |= 1u << m;
  }
  return wanted;
}

void TGrammarChecker::MatchMarkersAt(size_t lt, unsigned candidates, unsigned bySecond[256],
                                     unsigned& missing) {
  const char* const t = text_.data();
  const size_t n = text_.size();
  // Every marker fits in eight bytes: compare them as one word, folded.
  uint64_t w = 0;
  std::memcpy(&w, t + lt, std::min<size_t>(8, n - lt));
  w = FoldAscii8(w);
  while (candidates) {
    const int m = __builtin_ctz(candidates);
    candidates &= candidates - 1;
    if ((w & kMarkerWords[m].mask) == kMarkerWords[m].bytes) {
      markers_[m] = lt;
      missing &= ~(1u << m);
      for (int c = 0; c < 256; ++c) bySecond[c] &= ~(1u << m);
    }
  }
}

void TGrammarChecker::FindMarkers(unsigned wanted) {
  unsigned bySecond[256];
  unsigned missing = InitMarkerSearch(wanted, bySecond);
  TByteCursor lts(text_, '<');
  for (size_t lt = lts.Next(0); missing && lt != npos; lt = lts.Next(lt + 1)) {
    if (lt + 1 >= text_.size()) break;
    if (const unsigned c = bySecond[static_cast<unsigned char>(text_[lt + 1])])
      MatchMarkersAt(lt, c, bySecond, missing);
  }
}

size_t TGrammarChecker::MarkerAt(int m) {
  if (!(searched_ >> m & 1)) FindMarkers(1u << m);
  return markers_[m];
}

bool TGrammarChecker::Room() {
  if (lines_ < kMessageLimit) return true;
  ++dropped_;
  return false;
}

void TGrammarChecker::AppendLine(std::string_view line) {
  if (!Room()) return;
  ++lines_;
  result_.ReportText.append(line);
  result_.ReportText.push_back(CR);
}

void TGrammarChecker::AppendPlaced(std::string_view message, long long position) {
  if (!Room()) return;
  ++lines_;
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, position).ptr;
  std::string& r = result_.ReportText;
  r.append(message);
  r.append(digits, static_cast<size_t>(end - digits));
  r.push_back(')');
  r.push_back(CR);
}

void TGrammarChecker::CheckBrackets() {
  long long open = 0, close = 0;
  CountBrackets(text_, open, close);
  if (open == close) return;
  std::string line = "ヒント：タグの括弧の数に注意して下さい｛開始";
  line += std::to_string(open);
  line += "/終了";
  line += std::to_string(close);
  line += "｝";
  AppendLine(line);
}

void TGrammarChecker::CheckDocumentStart() {
  constexpr std::string_view kDoctype = "<!doctype";
  bool doctypeFirst = text_.size() >= kDoctype.size();
  for (size_t i = 0; doctypeFirst && i < kDoctype.size(); ++i)
    doctypeFirst = LowerAsciiByte(text_[i]) == kDoctype[i];
  if (!doctypeFirst && !text_.starts_with("<?xml"))
    AppendLine("[注意]：一番初めが!DOCTYPEや?xmlで始まっていません");
  if (MarkerAt(mTitle) == npos) AppendLine("[注意]：タイトルが指定されていません");
}

void TGrammarChecker::ScanTags() {
  const std::string_view T = text_;
  const std::string_view L(lowBuf_.get(), T.size());
  const size_t n = T.size();
  TReport& report = result_.WorkingReport;

  // Texts of the items so far, for the duplicate test of images.
  std::unordered_set<std::string_view> itemTexts;
  for (int i = 0; i < report.Count; ++i) itemTexts.insert(report.Items[i]);
  auto add = [&](std::string text, int32_t kind, size_t pos) {
    if (report.Add(std::move(text), kind, static_cast<int32_t>(pos)))
      itemTexts.insert(report.Items[report.Count - 1]);
  };

  // Searches for the tags that share their ">" with the tag before: their
  // texts overlap, so each search remembers how far it has looked.
  TForwardFinder finders[kNeedles];
  for (int k = 0; k < kNeedles; ++k)
    finders[k] = TForwardFinder(k < kFirstAsWritten ? L : T, kNeedleText[k]);
  TForwardFinder fBlank = TForwardFinder::Blanks(T), fEq(T, "=");
  TForwardFinder fName(L, "name=\""), fId(L, "id=\""), fClass(L, "class=\""), fSrc(L, "src=\"");
  TForwardFinder fHref(L, "href="), fEquiv(L, "http-equiv="), fUrl(L, "url("), fComment(L, "!--");

  // A tag that stands apart is read directly: such tag texts never overlap,
  // so together they are read once.
  bool shared = false;  // the current tag shares its ">" with the tag before
  size_t tagEnd = n;    // end of the current tag text
  auto find = [&](int k, size_t from, size_t to) -> size_t {
    if (shared) return finders[k].Find(from, to);
    if (to > tagEnd) to = tagEnd;
    if (from >= to) return npos;
    const std::string_view hay = Slice(k < kFirstAsWritten ? L : T, from, to);
    const std::string_view needle = kNeedleText[k];
    const size_t p = needle.size() == 1 ? hay.find(needle[0]) : hay.find(needle);
    return p == npos ? npos : from + p;
  };

  // The markers that the other steps will ask for, found on the way.
  unsigned wanted = 1u << mTitleOpen | 1u << mTitleClose;
  if (in_.ParenthesisCheck) wanted |= 1u << mScript;
  if (in_.IndispensableTagCheck) wanted |= ((1u << kMarkers) - (1u << mDeprecated)) | 1u << mTitle;
  unsigned bySecond[256];
  unsigned missing = InitMarkerSearch(wanted, bySecond);

  const TKnownNames knownNames(in_.ElementLines);
  bool inScript = false, inComment = false, exempt = false;
  size_t prevGt = npos;
  TByteCursor lts(T, '<'), gts(T, '>');
  for (size_t lt = lts.Next(0); lt != npos; lt = lts.Next(lt + 1)) {
    // lt is Offset - 1; the tag text starts after the "<".
    const size_t b = lt + 1;
    if (missing && b < n)
      if (const unsigned c = bySecond[static_cast<unsigned char>(T[b])])
        MatchMarkersAt(lt, c, bySecond, missing);

    const size_t gt = gts.Next(b);
    if (gt == npos) exempt = true;
    const size_t e = gt == npos ? b : gt;  // tag text is [b, e)
    shared = gt != npos && gt == prevGt;
    prevGt = gt;
    tagEnd = e;
    FoldTag(b, e);

    TTagScan s;
    if (!shared) {
      ScanTagText(L.data(), b, e, s);
    } else {
      s.blank = fBlank.Find(b, e);
      s.eq = fEq.Find(b, e);
      s.name = fName.Find(b, e);
      s.id = fId.Find(b, e);
      s.cls = fClass.Find(b, e);
      s.src = fSrc.Find(b, e);
      s.href = fHref.Find(b, e);
      s.equiv = fEquiv.Find(b, e);
      s.url = fUrl.Find(b, e);
      s.comment = fComment.Find(b, e);
    }

    // The name ends at the first white space.
    const size_t nameEnd = s.blank == npos ? e : s.blank;
    const std::string_view origName = Slice(T, b, nameEnd);
    std::string_view tagName = Slice(L, b, nameEnd);

    bool isDoctype = false;
    switch (tagName.empty() ? '\0' : tagName[0]) {
      case 's':
        if (tagName == "script" || tagName == "style") inScript = true;
        break;
      case '!':
        if (tagName.starts_with("!--")) inComment = true;
        isDoctype = tagName == "!doctype";
        if (isDoctype) exempt = true;
        break;
      case '?':
        if (tagName.starts_with("?xml")) exempt = true;
        break;
      case '/':
        if (tagName == "/style" || tagName == "/script") inScript = false;
        break;
      default:
        break;
    }
    // Meant for the "/" of an end tag; from "br/" it drops the "b".
    if (!tagName.empty() && (shared ? find(nSlash, b, nameEnd) != npos : s.slash < nameEnd))
      tagName.remove_prefix(1);
    if (inComment) exempt = true;

    if (isDoctype) {
      const size_t d = find(nDtd, b, e);
      const size_t en = find(nEn, b, e);
      // Without "DTD " the text would be meaningless: no document type then.
      if (d != npos && en != npos && en >= d + 4)
        result_.DocTypeText.assign(Slice(T, d + 4, en));
      else
        result_.DocTypeText.clear();
      result_.HtmlDocType = result_.DocTypeText.empty() && IsHtmlDocTypeRest(Slice(L, nameEnd, e));
    }

    if (in_.DbQuot && !inScript && s.eq != npos && (s.eq + 1 >= e || T[s.eq + 1] != '"'))
      AppendPlaced("[注意]：属性がダブルクォーテーション””で囲まれていません。(",
                   static_cast<long long>(lt));

    // Every structure item needs one of the scanned markers.
    if (!report.Full() && s.AnyMarker()) {
      auto has = [&](int k) { return find(k, b, e) != npos; };
      // The value after a marker up to the next terminator; empty without one.
      auto valueAfter = [&](size_t start, int term) -> std::string_view {
        const size_t close = find(term, start, e);
        return close == npos ? std::string_view{} : Slice(T, start, close);
      };
      const bool meta = (s.name != npos || s.equiv != npos) && has(nMeta);

      if (s.name != npos && !meta) {
        std::string v(valueAfter(s.name + 6, nQuoteName));
        v.push_back(CR);
        add(std::move(v), ikName, lt);
      }
      if (s.id != npos) {
        std::string v(valueAfter(s.id + 4, nQuoteId));
        v.push_back(CR);
        add(std::move(v), ikId, lt);
      }
      if (s.cls != npos) {
        std::string v(valueAfter(s.cls + 7, nQuoteClass));
        v.push_back(CR);
        add(std::move(v), ikClass, lt);
      }
      if (s.comment != npos) {
        const size_t r = s.comment + 3;
        const size_t d = find(nCommentEnd, r, e);
        std::string item;
        if (d != npos && d - r >= 20) {
          const std::string_view rest = Slice(T, r, e);
          item.assign(rest.substr(0, CharBoundaryPrefix(rest, 18)));
          item += "…";
        } else if (d != npos) {
          item.assign(Slice(T, r, d));
        }
        item.push_back(CR);
        add(std::move(item), ikComment, lt);
      }
      auto addImage = [&](std::string_view address, bool remote) {
        std::string item = "<";
        item.append(address);
        item.push_back('>');
        if (itemTexts.count(item)) return;
        add(std::move(item), remote ? ikRemoteImage : ikImage, lt);
      };
      if (s.src != npos && has(nImg)) {
        const size_t r = s.src + 5;
        addImage(valueAfter(r, nQuoteSrc), find(nColonImg, r, e) != npos);
      }
      if (s.url != npos && has(nStyle) && has(nBackground)) {
        const size_t r = s.url + 4;
        addImage(valueAfter(r, nParenUrl), find(nColonUrl, r, e) != npos);
      }
      if (s.src != npos && has(nScript)) {
        const std::string_view a = valueAfter(s.src + 5, nQuoteSrc);
        std::string js = "ImportJS<";
        js.append(a);
        js += ">";
        js.push_back(CR);
        add(std::move(js), ikLink, lt);
        std::string imp = "<";
        imp.append(a);
        imp += ">";
        add(std::move(imp), ikImport, lt);
      }
      // Each meta item needs name="keywords" or an http-equiv.
      if (meta) {
        auto item = [&](std::string text) {
          text.push_back(CR);
          add(std::move(text), ikMeta, lt);
        };
        if (has(nKeywords) && has(nNoRobot)) item("NoRobot");
        if (has(nContentType)) {
          if (const size_t c = find(nCharset, b, e); c != npos) {
            std::string_view cs = Slice(T, c + 8, e);
            if (!cs.empty()) cs.remove_suffix(1);
            item(std::string(cs));
          }
        }
        if (has(nStyleType) && has(nTextCss)) item("CSS使用");
        if (has(nScriptType) && has(nTextJs)) item("JS使用");
        if (has(nRefresh)) item("Refresh");
        if (has(nPageEnter)) item("PageEnter効果");
        if (has(nPageExit)) item("PageExit効果");
      }
      if (s.href != npos && has(nLink)) {
        // Takes the rest of the tag after the opening quote, less one byte:
        // right when the address is the last attribute.
        std::string_view a = Slice(T, s.href + 6, e);
        if (!a.empty()) a.remove_suffix(1);
        if (has(nRelIndex)) {
          std::string item = "IndexURL<";
          item.append(a);
          item += ">";
          item.push_back(CR);
          add(std::move(item), ikLink, lt);
        }
        if (has(nRelStyle)) {
          std::string css = "ImportCSS<";
          css.append(a);
          css += ">";
          css.push_back(CR);
          add(std::move(css), ikLink, lt);
          std::string imp = "<";
          imp.append(a);
          imp += ">";
          add(std::move(imp), ikImport, lt);
        }
      }
    }

    if (!in_.UnknownTagCheck || inScript) continue;

    // A name with a hyphen that starts with a letter is a custom element
    // (<product-card>): never unknown.
    bool known = knownNames.Contains(tagName) ||
                 (!tagName.empty() && tagName[0] >= 'a' && tagName[0] <= 'z' &&
                  find(nHyphen, nameEnd - tagName.size(), nameEnd) != npos);
    if (exempt) {
      exempt = false;
      known = true;
    }
    if (!known && !origName.empty() && Room()) {
      // A "<" inside the name means this "tag" ran into the next one; the
      // shown name stops there, or stray "<" without ">" would repeat the
      // rest of the text in every line.
      const size_t nextLt = find(nNameLt, b, nameEnd);
      std::string line = "[警告]：不明なタグ<";
      line.append(nextLt == npos ? origName : Slice(T, b, nextLt));
      line += ">が存在します。(";
      AppendPlaced(line, static_cast<long long>(lt));
    }

    if (inComment) {
      inComment = false;
      // Inner: the name less "!--" and a closing "--".
      if (origName.size() > 5) {
        const size_t ib = b + 3, ie = nameEnd - 2;
        if (find(nInnerDash, ib, ie) != npos) {
          if (find(nInnerOpen, ib, ie) == npos)
            AppendPlaced("[警告]：コメント内に--を書くのは危険です。(", static_cast<long long>(lt));
          else
            AppendPlaced("[警告]：コメントの入れ子はできません。(", static_cast<long long>(lt));
        }
      }
      if (find(nBadClose, b, nameEnd) != npos)
        AppendPlaced("[警告]：コメントの閉じは--!>ではなく-->です。(", static_cast<long long>(lt));
    }
  }
}

void TGrammarChecker::CheckTitleAndDeprecated() {
  const size_t s = MarkerAt(mTitleOpen);
  const size_t e = MarkerAt(mTitleClose);
  std::string_view title;
  if (s != npos && e != npos && s < e) title = Slice(text_, s + 7, e);

  if (const size_t c = title.find("<!--"); c != npos)
    AppendPlaced("[警告]：タイトルにはコメントを書けません。(", static_cast<long long>(s + 7 + c));

  if (in_.IndispensableTagCheck) {
    static const char* const kMessages[] = {
        "[注意]：CENTERタグは非推奨タグです。<DIV align=\"center\">で代用して下さい。(",
        "[注意]：DIRタグは非推奨タグです。<UL>で代用して下さい。(",
        "[注意]：MENUタグは非推奨タグです。<UL>で代用して下さい。(",
        "[注意]：ISINDEXタグは非推奨タグです。<INPUT>で代用して下さい。(",
        "[注意]：XMPタグは非推奨タグです。<PRE>で代用して下さい。(",
        "[注意]：APPLETタグは非推奨タグです。<OBJECT>で代用して下さい。(",
        "[注意]：FONTタグは非推奨タグです。スタイルシートを利用して下さい。(",
        "[注意]：Uタグは非推奨タグです。スタイルシートを利用して下さい。(",
        "[警告]：BLINKタグはWAIで使ってはいけないタグに指定されています。(",
        "[警告]：MARQUEEタグはWAIで使ってはいけないタグに指定されています。(",
    };
    for (int i = 0; i < 10; ++i) {
      const size_t p = MarkerAt(mDeprecated + i);
      // 1-based index of the "<", one more than the per-tag positions.
      if (p != npos) AppendPlaced(kMessages[i], static_cast<long long>(p) + 1);
    }
  }

  if (!title.empty()) {
    std::string item = "題名[";
    item.append(title);
    item += "]";
    item.push_back(CR);
    result_.WorkingReport.Add(std::move(item), ikOther, static_cast<int32_t>(s + 1));
  }
}

void TGrammarChecker::BuildSignature() {
  // The file title leads the signature so that switching between two
  // documents with equal structure still republishes the tree (its root
  // shows the file name).
  std::string& sig = result_.Signature;
  sig = "[" + in_.FileTitle + "]";
  sig.push_back(CR);
  const TReport& r = result_.WorkingReport;
  for (int i = 0; i < r.Count; ++i) sig += r.Items[i];
}

void TGrammarChecker::CloseReport() {
  if (dropped_ == 0) return;
  std::string line = "[注意]：メッセージが多すぎるため、";
  line += std::to_string(kMessageLimit);
  line += "件で打ち切りました。ほかに";
  line += std::to_string(dropped_);
  line += "件あります。";
  result_.ReportText.append(line);
  result_.ReportText.push_back(CR);
}

void TGrammarChecker::Run() {
  // The scan runs first and finds the markers that the first two steps
  // need on its way; their lines are then put before its lines, as if they
  // had run first.
  const size_t headLines = lines_;
  ScanTags();
  std::string tagLines = std::move(result_.ReportText);
  size_t tagCount = lines_ - headLines;
  result_.ReportText.clear();
  lines_ = headLines;
  if (in_.ParenthesisCheck && MarkerAt(mScript) == npos) CheckBrackets();
  if (in_.IndispensableTagCheck) CheckDocumentStart();
  // The scan filled the report as if it were empty: the lines that now no
  // longer fit are cut from its end.
  size_t cut = tagLines.size();
  while (lines_ + tagCount > kMessageLimit) {
    // Every line holds a message before its CR; npos + 1 == 0 is the start.
    cut = cut < 2 ? 0 : tagLines.rfind(CR, cut - 2) + 1;
    --tagCount;
    ++dropped_;
  }
  tagLines.resize(cut);
  if (result_.ReportText.empty())
    result_.ReportText = std::move(tagLines);
  else
    result_.ReportText += tagLines;
  lines_ += tagCount;
  CheckTitleAndDeprecated();
  CloseReport();
  BuildSignature();
}

TCheckResult TGrammarChecker::TakeResult() {
  return std::move(result_);
}

TCheckResult RunGrammarCheck(const TCheckInput& input) {
  TGrammarChecker checker(input);
  checker.Run();
  return checker.TakeResult();
}

std::string DocTypeLabelFor(std::string_view docTypeText, bool htmlDocType) {
  if (!docTypeText.empty()) return std::string(docTypeText);
  return htmlDocType ? "HTML Living Standard" : "DOCTYPE宣言なし";
}

std::vector<std::string> SplitReportLines(std::string_view reportText) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < reportText.size()) {
    size_t cr = reportText.find(CR, start);
    if (cr == npos) {
      lines.emplace_back(reportText.substr(start));
      break;
    }
    lines.emplace_back(reportText.substr(start, cr - start));
    start = cr + 1;
  }
  return lines;
}

void CollectAnchors(const TReport& report, TDocumentInfo& info) {
  info.AnchorNames.clear();
  info.AnchorPositions.clear();
  for (int i = 0; i < report.Count; ++i) {
    if (report.Kinds[i] != ikName) continue;
    info.AnchorNames += report.Items[i];
    info.AnchorPositions += std::to_string(report.Positions[i]);
    info.AnchorPositions.push_back(CR);
  }
}

bool IsNewAnchorName(const TDocumentInfo& info, std::string_view name) {
  for (const std::string& line : SplitReportLines(info.AnchorNames))
    if (line == name) return false;
  return true;
}

bool IsNewAnchorName(std::string_view name) {
  return IsNewAnchorName(AnchorInfo, name);
}

}  // namespace check
