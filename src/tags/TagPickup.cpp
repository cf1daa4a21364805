#include "tags/TagPickup.h"

#include <algorithm>

namespace tags {
namespace {

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsLead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Case of ASCII letters only; a double-byte character is skipped whole, as
// its trail byte may look like a letter (ア is 83 41).
void FoldCase(std::string& s, bool upper) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    char& c = s[i];
    if (IsLead(static_cast<unsigned char>(c)) && i + 1 < s.size()) {
      ++i;
    } else if (upper && c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (!upper && c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
}

}  // namespace

bool PickupTagAt(std::string_view text, std::size_t position, TPickedTag& state) {
  return PickupTagIn(text, 0, text.size(), position, state) == TPickup::Picked;
}

TPickup PickupTagIn(std::string_view window, std::size_t windowStart, std::size_t textSize,
                    std::size_t position, TPickedTag& state) {
  constexpr auto npos = std::string_view::npos;
  const std::size_t w0 = windowStart, w1 = windowStart + window.size();
  const bool startsText = w0 == 0, endsText = w1 >= textSize;
  // Text positions; the window must hold the caret and the byte after it.
  const std::size_t n = textSize;
  const std::size_t a = position < n ? position : n;
  if (a < w0 || (a < n ? a >= w1 : w1 < n)) return TPickup::NeedMore;
  auto at = [&](std::size_t p) { return window[p - w0]; };
  const bool gtAfter = a < n && at(a) == '>';
  const bool ltAfter = a < n && at(a) == '<';

  // The bytes before the caret, plus the one after it unless that is ">".
  const std::size_t beforeLen = gtAfter ? a : (a < n ? a + 1 : n);
  const std::size_t found = window.substr(0, beforeLen - w0).find_last_of("<>");
  if (found == npos) return startsText ? TPickup::NotPicked : TPickup::NeedMore;
  const std::size_t b = found + w0;

  if (at(b) == '<') {
    if (ltAfter) return TPickup::NotPicked;
    const std::size_t g = window.find('>', a - w0);
    if (g == npos) return endsText ? TPickup::NotPicked : TPickup::NeedMore;  // unterminated
    const std::size_t gt = g + w0;
    state.PickedTagStart = b;
    state.PickedTagLength = gt - b + 1;
    state.PickedTagText.assign(window.substr(b - w0, gt - b + 1));
    std::string_view tag = state.PickedTagText;
    if (tag.starts_with("</")) return TPickup::NotPicked;
    // The name ends at any white space, as in the checker: formatters
    // break tags with tabs and line breaks (<img
    // src="a.png">).
    std::size_t end = tag.find_first_of(" \t\r\n\f");
    if (end == npos) end = tag.find('>');
    std::string name(tag.substr(1, end - 1));
    FoldCase(name, false);
    state.CurrentTagName = std::move(name);
    return TPickup::Picked;
  }

  // After a ">": the text run up to the next "<".
  const std::size_t l = window.find('<', a - w0);
  if (l == npos) return endsText ? TPickup::NotPicked : TPickup::NeedMore;
  state.PickedTagStart = b + 1;
  state.PickedTagLength = l + w0 - b - 1;
  return TPickup::NotPicked;
}

std::string UpperCaseTag(std::string_view input, TTagInputMode mode, bool elementType,
                         bool attrType) {
  std::string out(input);
  bool upper = mode == TTagInputMode::ElementList ? elementType : attrType;
  if (upper) FoldCase(out, true);
  return out;
}

bool KeyAidsApply(std::string_view fileName) {
  std::size_t slash = fileName.find_last_of("/\\");
  std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return true;
  std::string ext(base.substr(dot));
  for (char& c : ext) c = AsciiLower(c);
  return ext != ".css" && ext != ".js";
}

namespace {

// Whether `t` begins with the ASCII text `word`, whatever the case of its
// letters, followed by the end of the name (white space, "/", ">" or the
// end of `t`).
bool StartsWithName(std::string_view t, std::string_view word) {
  if (t.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (AsciiLower(t[i]) != word[i]) return false;
  if (t.size() == word.size()) return true;
  const char c = t[word.size()];
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '/' || c == '>';
}

// The last occurrence of `pat` lying wholly before `end`.
std::size_t FindLastBefore(std::string_view t, std::string_view pat, std::size_t end) {
  return end < pat.size() ? std::string_view::npos : t.substr(0, end).rfind(pat);
}

}  // namespace

TRawContext RawContextAt(std::string_view w, std::size_t windowStart, std::size_t position) {
  constexpr auto npos = std::string_view::npos;
  // "<", "-" and ">" are never the second byte of a Shift_JIS character,
  // so the bytes can be searched as they are.
  const std::size_t p = position < windowStart ? 0 : std::min(position - windowStart, w.size());
  const TRawContext unknown = windowStart == 0 ? TRawContext::Markup : TRawContext::NeedMore;
  std::size_t i = p;  // everything before i is still to be read
  std::size_t close = FindLastBefore(w, "-->", i);
  for (;;) {
    const std::size_t k = i == 0 ? npos : w.substr(0, i).rfind('<');
    if (close != npos && (k == npos || k < close)) {
      // A comment ended here: what it holds says nothing; go on before it.
      const std::size_t open = w.substr(0, close + 2).rfind("<!--");
      if (open == npos) {
        if (windowStart != 0) return TRawContext::NeedMore;
        close = FindLastBefore(w, "-->", close);  // a stray "-->" is text
        continue;
      }
      i = open;
      close = FindLastBefore(w, "-->", i);
      continue;
    }
    if (k == npos) return unknown;
    const std::string_view t = w.substr(k, p - k);       // only what lies before p
    if (t.starts_with("<!--")) return TRawContext::Raw;  // not closed before p
    if (StartsWithName(t, "</script") || StartsWithName(t, "</style")) return TRawContext::Markup;
    if (StartsWithName(t, "<script") || StartsWithName(t, "<style")) {
      const std::size_t gt = w.find('>', k);
      return gt != npos && gt < p ? TRawContext::Raw : TRawContext::Markup;
    }
    i = k;
  }
}

// The cache reads backwards exactly as RawContextAt does, on a window
// [start, limit) of the text, and hands what lies before `start` to what
// was kept there. For that to hold, a kept position must cut no token the
// reading looks at: the byte before it is none of "<!-/" and no letter of
// "script" or "style" (either case), so no "<!--", "-->" or tag name runs
// across it, and a name that reaches it reads the same whatever follows.
// What is kept at a position p is the reading from p itself, and from the
// last "<!--" before p (where a "-->" after p sends the reading on), each
// as Markup, Raw, or OpenTag: a script or style start tag whose ">" has
// not come yet, which turns Raw once the window holds a ">".
namespace {

using TState = TRawContextCache::TState;
using TBelow = TRawContextCache::TBelow;

bool CanKeepAfter(char c) {
  switch (AsciiLower(c)) {
    case '<': case '!': case '-': case '/':
    case 's': case 'c': case 'r': case 'i': case 'p': case 't': case 'y': case 'l': case 'e':
      return false;
    default:
      return true;
  }
}

TState Resolve(TState s, std::string_view w) {
  return s == TState::OpenTag && w.find('>') != std::string_view::npos ? TState::Raw : s;
}

// RawContextAt's reading from `from` within `w`, the text from a kept
// position up to the limit (the asked position); `below` tells what lies
// before `w`.
TState ReadBack(std::string_view w, std::size_t from, const TBelow& below) {
  constexpr auto npos = std::string_view::npos;
  std::size_t i = from;
  std::size_t k = i == 0 ? npos : w.substr(0, i).rfind('<');
  std::size_t close = FindLastBefore(w, "-->", i);
  bool noOpen = false;  // no "<!--" at all before the "-->" being looked at
  for (;;) {
    if (close != npos && (k == npos || k < close)) {
      const std::size_t open = noOpen ? npos : w.substr(0, close + 2).rfind("<!--");
      if (open == npos) {
        if (below.LastOpen != npos) return Resolve(below.AtOpen, w);  // opened before w
        noOpen = true;  // so every "-->" before this one is text as well
        close = FindLastBefore(w, "-->", close);
        continue;
      }
      i = open;
      k = i == 0 ? npos : w.substr(0, i).rfind('<');
      close = FindLastBefore(w, "-->", i);
      continue;
    }
    if (k == npos) return Resolve(below.AtStart, w);
    const std::string_view t = w.substr(k);
    if (t.starts_with("<!--")) return TState::Raw;
    if (StartsWithName(t, "</script") || StartsWithName(t, "</style")) return TState::Markup;
    if (StartsWithName(t, "<script") || StartsWithName(t, "<style"))
      return w.find('>', k) != npos ? TState::Raw : TState::OpenTag;
    i = k;
    k = i == 0 ? npos : w.substr(0, i).rfind('<');
  }
}

}  // namespace

TRawContextCache::TRawContextCache(std::size_t step) : step_(std::max<std::size_t>(step, 1)) {}

void TRawContextCache::TextChanged(std::size_t from) {
  // A point depends on the bytes before it (a missing one, on those before
  // its step's end).
  std::size_t keep = std::min(points_.size(), from / step_ + 1);
  if (keep < points_.size()) {
    const TPoint& next = points_[keep];
    if ((next.Present ? next.Pos : keep * step_) <= from) ++keep;
  }
  points_.resize(keep);
}

void TRawContextCache::Reach(std::size_t slot, const TReadText& read) {
  if (points_.empty()) points_.push_back({0, true, {}});
  while (points_.size() <= slot) {
    const std::size_t j = points_.size();
    const std::size_t end = j * step_;
    std::size_t base = j - 1;
    while (!points_[base].Present) --base;
    const TPoint& below = points_[base];
    const std::string text = read(below.Pos, end - below.Pos);
    TPoint point;
    // The last position of this step where the text may be cut.
    const std::size_t lowest = std::max(below.Pos, end - step_);
    for (std::size_t q = std::min(end, below.Pos + text.size()); q > lowest; --q) {
      if (CanKeepAfter(text[q - 1 - below.Pos])) {
        point.Pos = q;
        point.Present = true;
        break;
      }
    }
    if (point.Present) {
      const std::string_view w = std::string_view(text).substr(0, point.Pos - below.Pos);
      const std::size_t open = w.rfind("<!--");
      point.Below.AtStart = ReadBack(w, w.size(), below.Below);
      if (open != std::string_view::npos) {
        point.Below.LastOpen = below.Pos + open;
        point.Below.AtOpen = ReadBack(w, open, below.Below);
      } else {
        point.Below.LastOpen = below.Below.LastOpen;
        point.Below.AtOpen = Resolve(below.Below.AtOpen, w);
      }
    }
    points_.push_back(point);
  }
}

TRawContext TRawContextCache::At(std::size_t position, std::size_t size, const TReadText& read) {
  const std::size_t p = std::min(position, size);
  const std::size_t slot = p / step_;
  Reach(slot, read);
  std::size_t j = slot;
  while (!points_[j].Present) --j;
  const TPoint& point = points_[j];
  const std::string w = read(point.Pos, p - point.Pos);
  return ReadBack(w, w.size(), point.Below) == TState::Raw ? TRawContext::Raw
                                                          : TRawContext::Markup;
}

std::size_t LeadingSpaces(std::string_view line) {
  std::size_t k = 0;
  while (k < line.size() && line[k] == ' ') ++k;
  return k;
}

std::string_view LineBreakTag(std::string_view doctypePanel) {
  return doctypePanel.find("XHTML") != std::string_view::npos ? "<br />" : "<br>";
}

std::string ConvertTagCase(std::string_view text, bool toLower) {
  enum { kText, kComment, kTag, kDouble, kSingle, kUnquoted } state = kText;
  std::string out(text);
  const std::size_t n = out.size();
  for (std::size_t i = 0; i < n; ++i) {
    char& c = out[i];
    // A double-byte character is passed over whole: its trail byte may look
    // like a letter or a quote.
    if (IsLead(static_cast<unsigned char>(c)) && i + 1 < n) {
      ++i;
      continue;
    }
    switch (state) {
      case kText:
        if (c == '<') state = text.substr(i, 4) == "<!--" ? kComment : kTag;
        break;
      case kComment:
        if (c == '-' && text.substr(i, 3) == "-->") state = kText;
        break;
      case kTag:
        if (c == '>')
          state = kText;
        else if (c == '"')
          state = kDouble;
        else if (c == '\'')
          state = kSingle;
        else if (c == '=')
          state = kUnquoted;
        else if (toLower && c >= 'A' && c <= 'Z')
          c = static_cast<char>(c - 'A' + 'a');
        else if (!toLower && c >= 'a' && c <= 'z')
          c = static_cast<char>(c - 'a' + 'A');
        break;
      case kDouble:
        if (c == '"') state = kTag;
        break;
      case kSingle:
        if (c == '\'') state = kTag;
        break;
      case kUnquoted:
        if (c == ' ')
          state = kTag;
        else if (c == '"')
          state = kDouble;
        else if (c == '\'')
          state = kSingle;
        else if (c == '>')
          state = kText;
        break;
    }
  }
  return out;
}

namespace {

// Bytes of the character at i: a double-byte character and CR LF count two.
std::size_t CharLen(std::string_view t, std::size_t i) {
  if (i >= t.size()) return 0;
  unsigned char b = static_cast<unsigned char>(t[i]);
  if (i + 1 < t.size()) {
    unsigned char n = static_cast<unsigned char>(t[i + 1]);
    bool trail = (n >= 0x40 && n <= 0x7E) || (n >= 0x80 && n <= 0xFC);
    if ((IsLead(b) && trail) || (b == '\r' && n == '\n')) return 2;
  }
  return 1;
}

std::string_view LineAt(std::string_view t, std::size_t pos) {
  std::size_t start = 0;
  if (pos >= 2) {
    std::size_t br = t.rfind("\r\n", pos - 2);
    if (br != std::string_view::npos) start = br + 2;
  }
  std::size_t end = t.find("\r\n", pos);
  if (end == std::string_view::npos) end = t.size();
  return t.substr(start, end - start);
}

struct TPlanner {
  TKeyPlan plan;
  static TKeyStep Make(TKeyStep::Kind kind) {
    TKeyStep st;
    st.kind = kind;
    return st;
  }
  void Color(std::uint32_t c) {
    TKeyStep st = Make(TKeyStep::Kind::SetColor);
    st.Color = c;
    Add(std::move(st));
  }
  void Bold(bool b) {
    TKeyStep st = Make(TKeyStep::Kind::SetBold);
    st.Bold = b;
    Add(std::move(st));
  }
  void Insert(std::string text, TKeyStep::Kind kind = TKeyStep::Kind::Insert) {
    TKeyStep st = Make(kind);
    st.Text = std::move(text);
    Add(std::move(st));
  }
  void Range(TKeyStep::Kind kind, std::size_t start, std::size_t length, std::uint32_t c = 0) {
    TKeyStep st = Make(kind);
    st.Start = start;
    st.Length = length;
    st.Color = c;
    Add(std::move(st));
  }
  void Open(TTagInputMode mode, int offset) {
    TKeyStep st = Make(TKeyStep::Kind::OpenList);
    st.Mode = mode;
    st.Offset = offset;
    Add(std::move(st));
  }
  void Add(TKeyStep st) { plan.Steps.push_back(std::move(st)); }
};

}  // namespace

TKeyPlan SourceEditKeyPlan(const TKeyInput& in, const TKeyAidSettings& settings, TPickedTag& picked,
                           TTagInputMode& mode) {
  const TPaintSettings& ps = settings.Paint;
  TPlanner p;
  if (!KeyAidsApply(in.FileName) || ps.SimpleMode) return p.plan;

  std::string_view t = in.Text;
  const std::size_t n = t.size();
  const std::size_t caret = in.SelStart < n ? in.SelStart : n;
  const char before = caret > 0 ? t[caret - 1] : '\0';
  const char after = caret < n ? t[caret] : '\0';
  const char32_t key = in.Key;
  // In a script, a style sheet or a comment no aid acts, as in a .js or
  // .css file; asked only for the keys an aid would act on.
  auto raw = [&t, caret] { return RawContextAt(t, 0, caret) == TRawContext::Raw; };
  if ((key == U'<' || key == U'>' || key == kKeyEnter) && raw()) return p.plan;

  if (n == 0) {
    p.Bold(false);
    p.Color(ps.TextColor);
  }
  if (before == '<') p.Color(ps.ElementColor);

  if (in.SelLength == 0) {
    if (!PickupTagAt(t, caret, picked)) {
      p.Bold(false);
      p.Color(ps.TextColor);
      picked.CurrentTagName.clear();
    } else {
      if ((key == U' ' || key == U'=' || key == U'/' || key == U'?' || key == kKeyBackspace) &&
          raw())
        return p.plan;
      if (key == U' ') {
        std::string line(LineAt(t, caret));
        FoldCase(line, true);
        if (line.find("!DOCTYPE") == std::string::npos) {
          p.Color(ps.AttrColor);
          mode = TTagInputMode::AttributeList;
          p.Open(mode, 0);
        }
      }
      if (before == ' ') p.Color(ps.AttrColor);
      if (key == U'=') {
        p.plan.Swallow = true;
        p.Color(ps.ElementColor);
        p.Insert("=");
        p.Color(ps.AttrStringColor);
      }
      if (key == U'/' && (before == '"' || before == ' ')) {
        p.plan.Swallow = true;
        p.Color(ps.AttrColor);
        p.Insert("/");
      }
      if (key == U'?' && (before == '"' || before == ' ')) {
        p.plan.Swallow = true;
        p.Color(ps.ElementColor);
        p.Insert("?");
      }
      if (key == kKeyBackspace && before == '<' && after == '>') {
        p.plan.Swallow = true;
        p.Range(TKeyStep::Kind::DeleteRange, caret - 1, 2);
      }
    }
  }

  if ((key == U'D' || key == U'd') && caret >= 2 && t.substr(caret - 2, 2) == "<!") {
    // The "!" and the two characters after the caret.
    std::size_t len = 1 + CharLen(t, caret);
    len += CharLen(t, caret - 1 + len);
    p.Range(TKeyStep::Kind::FormatRange, caret - 1, len, ps.DoctypeColor);
    p.Color(ps.DoctypeColor);
  }
  if (key == U'<') {
    p.Insert(">");
    p.Add(TPlanner::Make(TKeyStep::Kind::CaretLeft));
    p.Bold(ps.IsTagBold);
    p.Color(ps.TextColor);
    mode = TTagInputMode::ElementList;
    p.Open(mode, 0);
  }
  if (key == kKeyEnter) {
    p.plan.Swallow = true;
    std::size_t spaces = 0;
    if (settings.AutoIndent) {
      spaces = LeadingSpaces(LineAt(t, caret));
      p.Color(ps.TextColor);
    }
    if (settings.EasyBR && in.Shift)
      p.Insert(std::string(LineBreakTag(in.DoctypePanel)), TKeyStep::Kind::Paste);
    p.Insert("\r\n");
    if (spaces > 0) p.Insert(std::string(spaces, ' '), TKeyStep::Kind::Paste);
  }
  if (key == U'>') {
    p.plan.Swallow = true;
    p.Bold(ps.IsTagBold);
    p.Color(ps.TextColor);
    p.Insert(">");
  }
  return p.plan;
}

}  // namespace tags
