#include "check/GCheckCore.h"

#include "encoding/AsciiText.h"

#include <string.h>
#include <algorithm>
#include <cstring>
#include <unordered_set>
#ifdef __SSE2__
#include <emmintrin.h>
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

// First occurrence of a needle in [from, to), remembering what it has seen.
// Tag texts may overlap (several "<" before one ">"), so searching each tag
// afresh could be quadratic; with queries whose `from` never decreases every
// byte is looked at about once per needle. A query that goes backwards is
// answered by a fresh search, so results are always exact.
class TForwardFinder {
 public:
  TForwardFinder(std::string_view hay, std::string_view needle) : hay_(hay), needle_(needle) {}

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
      if (len == 1 && span <= 64) {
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
// with their length into one integer, so that the lookup done for every tag
// compares integers.
class TKnownNames {
 public:
  explicit TKnownNames(const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
      std::string_view name = ElementNameOfLine(line);
      if (name.size() <= 7)
        packed_.push_back(Pack(name));
      else
        long_.push_back(name);
    }
    std::sort(packed_.begin(), packed_.end());
    std::sort(long_.begin(), long_.end());
  }
  bool Contains(std::string_view name) const {
    if (name.size() <= 7) return std::binary_search(packed_.begin(), packed_.end(), Pack(name));
    return std::binary_search(long_.begin(), long_.end(), name);
  }

 private:
  static uint64_t Pack(std::string_view s) {
    uint64_t v = static_cast<uint64_t>(s.size()) << 56;
    for (size_t i = 0; i < s.size(); ++i)
      v |= static_cast<uint64_t>(static_cast<unsigned char>(s[i])) << (8 * i);
    return v;
  }
  std::vector<uint64_t> packed_;
  std::vector<std::string_view> long_;
};

std::string_view Slice(std::string_view s, size_t b, size_t e) {
  if (e <= b) return {};
  return s.substr(b, e - b);
}

}  // namespace

std::string_view ElementNameOfLine(std::string_view line) {
  size_t amp = line.find('&');
  if (amp == npos || amp < 1) return {};
  return Slice(line, 1, amp);
}

TGrammarChecker::TGrammarChecker(const TCheckInput& input)
    : in_(input),
      text_(input.SourceText),
      lowBuf_(std::make_unique_for_overwrite<char[]>(text_.size() + 1)) {}

// Folds ASCII upper-case letters only, stepping over double-byte characters
// so that their second bytes (which may look like letters) stay untouched.
// A tag text starts after "<" and ends before ">", and neither byte is ever
// a second byte, so folding tag by tag gives what folding the whole text
// would give.
void TGrammarChecker::FoldTag(size_t b, size_t e) {
  size_t i = std::max(b, foldedTo_);
  char* low = lowBuf_.get();
  while (i < e) {
    if (i + 8 <= e) {
      // Eight ASCII bytes at once: set 0x20 in every byte within 'A'..'Z'.
      uint64_t v;
      std::memcpy(&v, text_.data() + i, 8);
      constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
      if ((v & kHigh) == 0) {
        const uint64_t geA = v + (0x80 - 'A') * kOnes;
        const uint64_t gtZ = v + (0x80 - 'Z' - 1) * kOnes;
        v |= ((geA ^ gtZ) & kHigh) >> 2;
        std::memcpy(low + i, &v, 8);
        i += 8;
        continue;
      }
    }
    const unsigned char c = static_cast<unsigned char>(text_[i]);
    if (c < 0x80) {
      low[i] = LowerAsciiByte(static_cast<char>(c));
      ++i;
    } else if (IsLead(c) && i + 1 < e && IsTrail(static_cast<unsigned char>(text_[i + 1]))) {
      low[i] = text_[i];
      low[i + 1] = text_[i + 1];
      i += 2;
    } else {
      low[i] = text_[i];
      ++i;
    }
  }
  foldedTo_ = std::max(foldedTo_, e);
}

// A marker that is all ASCII and starts at a "<" can only match ASCII bytes
// that stand on character boundaries, so a plain ASCII case-insensitive
// comparison is exact here.
void TGrammarChecker::FindMarkers() {
  if (markersFound_) return;
  markersFound_ = true;
  std::fill(std::begin(markers_), std::end(markers_), npos);
  int missing = kMarkers;
  // Markers still missing, by the byte after their "<" (either case).
  unsigned bySecond[256] = {};
  for (int m = 0; m < kMarkers; ++m) {
    const unsigned char c = static_cast<unsigned char>(kLtMarkers[m][1]);
    bySecond[c] |= 1u << m;
    if (c >= 'a' && c <= 'z') bySecond[c - ('a' - 'A')] |= 1u << m;
  }
  const char* const t = text_.data();
  const size_t n = text_.size();
  size_t pos = 0;
  while (missing > 0 && pos < n) {
    const void* hit = std::memchr(t + pos, '<', n - pos);
    if (!hit) break;
    const size_t lt = static_cast<size_t>(static_cast<const char*>(hit) - t);
    pos = lt + 1;
    if (pos >= n) break;
    unsigned candidates = bySecond[static_cast<unsigned char>(t[pos])];
    while (candidates) {
      const int m = __builtin_ctz(candidates);
      candidates &= candidates - 1;
      const std::string_view mk = kLtMarkers[m];
      if (mk.size() > n - lt) continue;
      size_t k = 2;
      while (k < mk.size() && LowerAsciiByte(t[lt + k]) == mk[k]) ++k;
      if (k == mk.size()) {
        markers_[m] = lt;
        --missing;
        for (unsigned& c : bySecond) c &= ~(1u << m);
      }
    }
  }
}

size_t TGrammarChecker::MarkerAt(int m) {
  FindMarkers();
  return markers_[m];
}

void TGrammarChecker::AppendLine(std::string_view line) {
  result_.ReportText.append(line);
  result_.ReportText.push_back(CR);
}

void TGrammarChecker::AppendPlaced(std::string_view message, long long position) {
  result_.ReportText.append(message);
  result_.ReportText.append(std::to_string(position));
  result_.ReportText.append(")");
  result_.ReportText.push_back(CR);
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

  TForwardFinder fGt(T, ">"), fSpace(T, " "), fSlash(L, "/"), fEq(T, "=");
  TForwardFinder fName(L, "name=\""), fMeta(L, "meta"), fId(L, "id=\""), fClass(L, "class=\"");
  TForwardFinder fComment(L, "!--"), fImg(L, "img"), fSrc(L, "src=\""), fStyle(L, "style");
  TForwardFinder fBackground(L, "background"), fUrl(L, "url("), fScript(L, "script"),
      fLink(L, "link");
  TForwardFinder fKeywords(L, "name=\"keywords\""), fNoRobot(L, "content=\"norobot\"");
  TForwardFinder fContentType(L, "http-equiv=\"content-type\""), fCharset(L, "charset=");
  TForwardFinder fStyleType(L, "http-equiv=\"content-style-type\""),
      fTextCss(L, "content=\"text/css\"");
  TForwardFinder fScriptType(L, "http-equiv=\"content-script-type\"");
  TForwardFinder fTextJs(L, "content=\"text/javascript\"");
  TForwardFinder fRefresh(L, "http-equiv=\"refresh\""), fPageEnter(L, "http-equiv=\"page-enter\"");
  TForwardFinder fPageExit(L, "http-equiv=\"page-exit\""), fHref(L, "href=");
  TForwardFinder fRelIndex(L, "rel=\"index\""), fRelStyle(L, "rel=\"stylesheet\"");
  // Terminators, one finder per use so that each sees rising starts.
  TForwardFinder qName(T, "\""), qId(T, "\""), qClass(T, "\""), qSrc(T, "\""), pUrl(T, ")");
  TForwardFinder cImg(T, ":"), cUrl(T, ":"), fCommentEnd(T, "--");
  TForwardFinder fDtd(T, "DTD "), fEn(T, "//EN");
  TForwardFinder fNameLt(T, "<");
  TForwardFinder fInnerDash(T, "--"), fInnerOpen(T, "<!--"), fBadClose(T, "--!");

  const TKnownNames knownNames(in_.ElementLines);
  bool inScript = false, inComment = false, exempt = false;
  size_t pos = 0;
  while (pos < n) {
    const void* hit = std::memchr(T.data() + pos, '<', n - pos);
    if (!hit) break;
    const size_t lt = static_cast<size_t>(static_cast<const char*>(hit) - T.data());  // Offset - 1
    const size_t b = lt + 1;  // tag text starts after the "<"
    pos = b;

    const size_t gt = fGt.Find(b, n);
    if (gt == npos) exempt = true;
    const size_t e = gt == npos ? b : gt;  // tag text is [b, e)
    FoldTag(b, e);

    const size_t sp = fSpace.Find(b, e);
    const size_t nameEnd = sp == npos ? e : sp;
    const std::string_view origName = Slice(T, b, nameEnd);
    std::string_view tagName = Slice(L, b, nameEnd);

    if (tagName == "script" || tagName == "style") inScript = true;
    if (tagName.starts_with("!--")) inComment = true;
    if (tagName.starts_with("?xml")) exempt = true;
    const bool isDoctype = tagName == "!doctype";
    if (isDoctype) exempt = true;
    if (tagName == "/style" || tagName == "/script") inScript = false;
    // Meant for the "/" of an end tag; from "br/" it drops the "b".
    if (fSlash.Find(b, nameEnd) != npos) tagName.remove_prefix(1);
    if (inComment) exempt = true;

    if (isDoctype) {
      const size_t d = fDtd.Find(b, e);
      const size_t en = fEn.Find(b, e);
      // Without "DTD " the text would be meaningless: no document type then.
      if (d != npos && en != npos && en >= d + 4)
        result_.DocTypeText.assign(Slice(T, d + 4, en));
      else
        result_.DocTypeText.clear();
    }

    if (in_.DbQuot && !inScript) {
      const size_t eq = fEq.Find(b, e);
      if (eq != npos && (eq + 1 >= e || T[eq + 1] != '"'))
        AppendPlaced("[注意]：属性がダブルクォーテーション””で囲まれていません。(",
                     static_cast<long long>(lt));
    }

    if (!report.Full() && e > b) {
      auto has = [&](TForwardFinder& f) { return f.Find(b, e) != npos; };
      // The value after a marker up to the next terminator; empty without one.
      auto valueAfter = [&](size_t start, TForwardFinder& term) -> std::string_view {
        const size_t close = term.Find(start, e);
        return close == npos ? std::string_view{} : Slice(T, start, close);
      };

      if (const size_t p = fName.Find(b, e); p != npos && !has(fMeta)) {
        std::string v(valueAfter(p + 6, qName));
        v.push_back(CR);
        add(std::move(v), ikName, lt);
      }
      if (const size_t p = fId.Find(b, e); p != npos) {
        std::string v(valueAfter(p + 4, qId));
        v.push_back(CR);
        add(std::move(v), ikId, lt);
      }
      if (const size_t p = fClass.Find(b, e); p != npos) {
        std::string v(valueAfter(p + 7, qClass));
        v.push_back(CR);
        add(std::move(v), ikClass, lt);
      }
      if (const size_t p = fComment.Find(b, e); p != npos) {
        const size_t r = p + 3;
        const size_t d = fCommentEnd.Find(r, e);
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
      const size_t src = fSrc.Find(b, e);
      if (src != npos && has(fImg)) {
        const size_t r = src + 5;
        addImage(valueAfter(r, qSrc), cImg.Find(r, e) != npos);
      }
      if (has(fStyle) && has(fBackground)) {
        if (const size_t u = fUrl.Find(b, e); u != npos) {
          const size_t r = u + 4;
          addImage(valueAfter(r, pUrl), cUrl.Find(r, e) != npos);
        }
      }
      if (src != npos && has(fScript)) {
        const std::string_view a = valueAfter(src + 5, qSrc);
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
      if (has(fMeta)) {
        auto meta = [&](std::string text) {
          text.push_back(CR);
          add(std::move(text), ikMeta, lt);
        };
        if (has(fKeywords) && has(fNoRobot)) meta("NoRobot");
        if (has(fContentType)) {
          if (const size_t c = fCharset.Find(b, e); c != npos) {
            std::string_view cs = Slice(T, c + 8, e);
            if (!cs.empty()) cs.remove_suffix(1);
            meta(std::string(cs));
          }
        }
        if (has(fStyleType) && has(fTextCss)) meta("CSS使用");
        if (has(fScriptType) && has(fTextJs)) meta("JS使用");
        if (has(fRefresh)) meta("Refresh");
        if (has(fPageEnter)) meta("PageEnter効果");
        if (has(fPageExit)) meta("PageExit効果");
      }
      if (has(fLink)) {
        if (const size_t h = fHref.Find(b, e); h != npos) {
          // Takes the rest of the tag after the opening quote, less one byte:
          // right when the address is the last attribute.
          std::string_view a = Slice(T, h + 6, e);
          if (!a.empty()) a.remove_suffix(1);
          if (has(fRelIndex)) {
            std::string item = "IndexURL<";
            item.append(a);
            item += ">";
            item.push_back(CR);
            add(std::move(item), ikLink, lt);
          }
          if (has(fRelStyle)) {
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
    }

    if (!in_.UnknownTagCheck || inScript) continue;

    bool known = knownNames.Contains(tagName);
    if (exempt) {
      exempt = false;
      known = true;
    }
    if (!known && !origName.empty()) {
      // A "<" inside the name means this "tag" ran into the next one; the
      // shown name stops there, or stray "<" without ">" would repeat the
      // rest of the text in every line.
      const size_t nextLt = fNameLt.Find(b, nameEnd);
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
        if (fInnerDash.Find(ib, ie) != npos) {
          if (fInnerOpen.Find(ib, ie) == npos)
            AppendPlaced("[警告]：コメント内に--を書くのは危険です。(", static_cast<long long>(lt));
          else
            AppendPlaced("[警告]：コメントの入れ子はできません。(", static_cast<long long>(lt));
        }
      }
      if (fBadClose.Find(b, nameEnd) != npos)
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

void TGrammarChecker::Run() {
  if (in_.ParenthesisCheck && MarkerAt(mScript) == npos) CheckBrackets();
  if (in_.IndispensableTagCheck) CheckDocumentStart();
  ScanTags();
  CheckTitleAndDeprecated();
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

std::string DocTypeLabelFor(std::string_view docTypeText) {
  if (docTypeText.empty()) return "DOCTYPE宣言なし";
  return std::string(docTypeText);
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
