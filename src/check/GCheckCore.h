#pragma once
// The grammar checker's scan, free of threads and widgets.
//
// A substring scanner, not a parser: it visits every "<" of the Shift_JIS
// text (CR LF line breaks), knows elements only by name and reads attributes
// by searching the tag text. It produces the report text (lines ending in
// CR, shown in the error list), the structure report, the document type and
// the structure signature. Positions are byte offsets into the text, except
// where a message or item is documented to carry a 1-based index.
//
// The whole check is linear in the text. Tags that stand apart (the usual
// case) are read directly, each byte of their text once; tags that share
// their ">" with the tag before (stray "<" in text or script) go through
// searches that remember how far they have looked, so even a page full of
// stray "<" costs one pass per marker.
//
// The report holds at most kMessageLimit message lines; what is found
// beyond is counted and told in one closing line, so a hostile page cannot
// make the report (and the error list) grow without bound.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "check/TReport.h"

namespace check {

struct TCheckInput {
  std::string_view SourceText;            // the editor's text, CR LF
  std::vector<std::string> ElementLines;  // the element lines of the element table
  std::string FileTitle = "notitled";     // file name without folder
  // The four switches of the GrammarCheck settings, with their defaults.
  bool ParenthesisCheck = true;
  bool IndispensableTagCheck = false;
  bool UnknownTagCheck = true;
  bool DbQuot = true;
};

struct TCheckResult {
  std::string ReportText;  // every line ends with CR
  TReport WorkingReport;
  std::string DocTypeText;  // empty when there is no usable DOCTYPE
  // The last DOCTYPE names html without a DTD ("<!DOCTYPE html>"): today's
  // HTML, which has no version to show.
  bool HtmlDocType = false;
  std::string Signature;
};

// The worker's state of one check; the steps may be run one by one (the
// checker thread runs them in the order of Run()).
class TGrammarChecker {
 public:
  static constexpr size_t kMessageLimit = 10000;

  explicit TGrammarChecker(const TCheckInput& input);

  void CheckBrackets();
  void CheckDocumentStart();
  void ScanTags();
  void CheckTitleAndDeprecated();
  // Ends the report with the line telling how many messages were left out
  // (none when all fitted).
  void CloseReport();
  void BuildSignature();
  // All steps, giving the report in the order of the steps above and
  // honouring the switches.
  void Run();

  // Messages found beyond the limit so far.
  size_t DroppedMessages() const { return dropped_; }

  TCheckResult TakeResult();

  const std::string& ReportText() const { return result_.ReportText; }
  const TReport& WorkingReport() const { return result_.WorkingReport; }
  const std::string& DocTypeText() const { return result_.DocTypeText; }
  const std::string& Signature() const { return result_.Signature; }

 private:
  // False (counting the message as dropped) once the report is full.
  bool Room();
  void AppendLine(std::string_view line);
  void AppendPlaced(std::string_view message, long long position);

  // First 0-based offsets of the markers that begin with "<", searched
  // ASCII-case-insensitively in one pass over the "<" of the text.
  enum Marker {
    mScript,
    mTitle,
    mTitleOpen,
    mTitleClose,
    mDeprecated,
    kMarkers = mDeprecated + 10
  };
  // Searches the wanted markers not searched yet, in one pass.
  void FindMarkers(unsigned wanted);
  size_t MarkerAt(int m);
  // Sets up the search of the wanted markers not searched yet: bySecond
  // gets them by the byte after their "<" (either case). Returns them.
  unsigned InitMarkerSearch(unsigned wanted, unsigned bySecond[256]);
  // Records which of the candidates start at the "<" at lt.
  void MatchMarkersAt(size_t lt, unsigned candidates, unsigned bySecond[256], unsigned& missing);
  // Folds the tag text [b, e) into low_ (only tag texts are ever folded).
  void FoldTag(size_t b, size_t e);

  const TCheckInput& in_;
  std::string_view text_;
  // A buffer of at least the asked size, mapped in huge pages when large:
  // faulting in a copy of a 10 MB page 4 KB at a time costs as much as
  // checking it.
  class TBuffer {
   public:
    explicit TBuffer(size_t bytes);
    TBuffer(const TBuffer&) = delete;
    TBuffer& operator=(const TBuffer&) = delete;
    ~TBuffer();
    char* get() const { return p_; }

   private:
    char* p_ = nullptr;
    size_t mapped_ = 0;  // length of the mapping, 0 when allocated with new
  };
  TBuffer lowBuf_;  // ASCII-folded tag texts, same byte positions as text_
  size_t foldedTo_ = 0;
  unsigned searched_ = 0;  // markers searched (found or not), one bit each
  size_t markers_[kMarkers];
  size_t lines_ = 0;    // message lines in the report
  size_t dropped_ = 0;  // messages left out
  TCheckResult result_;
};

TCheckResult RunGrammarCheck(const TCheckInput& input);

// Element name of an element line: the bytes from the second up to the one
// before the first "&" (empty when there is no "&").
std::string_view ElementNameOfLine(std::string_view line);

// Text of the status bar's document-type field.
std::string DocTypeLabelFor(std::string_view docTypeText, bool htmlDocType = false);

// The report text split into its lines (at CR, without the CRs).
std::vector<std::string> SplitReportLines(std::string_view reportText);

// Anchor names of the last published check: each name and each decimal
// position followed by CR.
struct TDocumentInfo {
  std::string AnchorNames;
  std::string AnchorPositions;
};

// Main-thread global consulted by the link and image-map dialogs.
extern TDocumentInfo AnchorInfo;

// Refills info from the ikName items of a report, in report order.
void CollectAnchors(const TReport& report, TDocumentInfo& info);

// True when no line of info.AnchorNames equals name exactly.
bool IsNewAnchorName(const TDocumentInfo& info, std::string_view name);
bool IsNewAnchorName(std::string_view name);  // against AnchorInfo

}  // namespace check
