#include "check/GCheckCore.h"

#include <algorithm>
#include <cstring>
#include <string.h>
#include <unordered_set>

namespace check {

TDocumentInfo AnchorInfo;

const char* ItemKindName(int32_t kind) {
  switch (kind) {
    case ikMeta: return "ikMeta";
    case ikLink: return "ikLink";
    case ikOther: return "ikOther";
    case ikName: return "ikName";
    case ikImport: return "ikImport";
    case ikImage: return "ikImage";
    case ikRemoteImage: return "ikRemoteImage";
    case ikId: return "ikId";
    case ikClass: return "ikClass";
    case ikComment: return "ikComment";
    default: return "?";
  }
}

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr char CR = '\r';

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsTrail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// Folds ASCII upper-case letters only, stepping over double-byte characters
// so that their second bytes (which may look like letters) stay untouched.
// "<" and ">" are never second bytes, so folding a tag alone or the whole
// text gives the same bytes at the same places.
std::string AsciiLowerSjis(std::string_view s) {
  std::string out(s);
  const size_t n = out.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c < 0x80) {
      if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + ('a' - 'A'));
    } else if (IsLead(c) && i + 1 < n && IsTrail(static_cast<unsigned char>(out[i + 1]))) {
      ++i;
    }
  }
  return out;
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
      const void* p = len == 1 ? std::memchr(base, needle_[0], to - start)
                               : ::memmem(base, to - start, needle_.data(), len);
      if (p) hit = static_cast<size_t>(static_cast<const char*>(p) - hay_.data());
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
    : in_(input), text_(input.SourceText), low_(AsciiLowerSjis(input.SourceText)) {
  known_.reserve(in_.ElementLines.size());
  for (const auto& line : in_.ElementLines) known_.push_back(ElementNameOfLine(line));
  std::sort(known_.begin(), known_.end());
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
  long long open = std::count(text_.begin(), text_.end(), '<');
  long long close = std::count(text_.begin(), text_.end(), '>');
  if (open == close) return;
  std::string line = "ヒント：タグの括弧の数に注意して下さい｛開始";
  line += std::to_string(open);
  line += "/終了";
  line += std::to_string(close);
  line += "｝";
  AppendLine(line);
}

void TGrammarChecker::CheckDocumentStart() {
  std::string_view low(low_);
  if (!low.starts_with("<!doctype") && !text_.starts_with("<?xml"))
    AppendLine("[注意]：一番初めが!DOCTYPEや?xmlで始まっていません");
  if (low.find("<title") == npos) AppendLine("[注意]：タイトルが指定されていません");
}

void TGrammarChecker::ScanTags() {
  const std::string_view T = text_;
  const std::string_view L = low_;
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
  TForwardFinder fBackground(L, "background"), fUrl(L, "url("), fScript(L, "script"), fLink(L, "link");
  TForwardFinder fKeywords(L, "name=\"keywords\""), fNoRobot(L, "content=\"norobot\"");
  TForwardFinder fContentType(L, "http-equiv=\"content-type\""), fCharset(L, "charset=");
  TForwardFinder fStyleType(L, "http-equiv=\"content-style-type\""), fTextCss(L, "content=\"text/css\"");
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
        AppendPlaced("[注意]：属性がダブルクォーテーション””で囲まれていません。(", static_cast<long long>(lt));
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

    bool known = std::binary_search(known_.begin(), known_.end(), tagName);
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
  const std::string_view low(low_);
  const size_t s = low.find("<title>");
  const size_t e = low.find("</title>");
  std::string_view title;
  if (s != npos && e != npos && s < e) title = Slice(text_, s + 7, e);

  if (const size_t c = title.find("<!--"); c != npos)
    AppendPlaced("[警告]：タイトルにはコメントを書けません。(", static_cast<long long>(s + 7 + c));

  if (in_.IndispensableTagCheck) {
    static constexpr struct {
      const char* marker;  // lower-case: the folded copy is lower-case
      const char* message;
    } kDeprecated[] = {
        {"<center", "[注意]：CENTERタグは非推奨タグです。<DIV align=\"center\">で代用して下さい。("},
        {"<dir", "[注意]：DIRタグは非推奨タグです。<UL>で代用して下さい。("},
        {"<menu", "[注意]：MENUタグは非推奨タグです。<UL>で代用して下さい。("},
        {"<isindex", "[注意]：ISINDEXタグは非推奨タグです。<INPUT>で代用して下さい。("},
        {"<xmp", "[注意]：XMPタグは非推奨タグです。<PRE>で代用して下さい。("},
        {"<applet", "[注意]：APPLETタグは非推奨タグです。<OBJECT>で代用して下さい。("},
        {"<font", "[注意]：FONTタグは非推奨タグです。スタイルシートを利用して下さい。("},
        {"<u>", "[注意]：Uタグは非推奨タグです。スタイルシートを利用して下さい。("},
        {"<blink", "[警告]：BLINKタグはWAIで使ってはいけないタグに指定されています。("},
        {"<marquee", "[警告]：MARQUEEタグはWAIで使ってはいけないタグに指定されています。("},
    };
    for (const auto& row : kDeprecated) {
      const size_t p = low.find(row.marker);
      // 1-based index of the "<", one more than the per-tag positions.
      if (p != npos) AppendPlaced(row.message, static_cast<long long>(p) + 1);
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
  if (in_.ParenthesisCheck && std::string_view(low_).find("<script") == npos) CheckBrackets();
  if (in_.IndispensableTagCheck) CheckDocumentStart();
  ScanTags();
  CheckTitleAndDeprecated();
  BuildSignature();
}

TCheckResult TGrammarChecker::TakeResult() { return std::move(result_); }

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

bool IsNewAnchorName(std::string_view name) { return IsNewAnchorName(AnchorInfo, name); }

}  // namespace check
