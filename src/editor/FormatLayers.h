#pragma once
// Character formats of the editor's document: the only place that reads or
// writes them. Everything here works in widget characters; the editor maps
// its byte positions before calling in. Kept behind this one class so that
// the way formats are stored can change without touching the rest.
#include <QColor>
#include <QTextCharFormat>

#include <vector>

class QTextCursor;
class QTextDocument;

namespace editor {

// Colour and weight over widget characters [A, B). An invalid colour leaves
// the colour as it is; the weight is always set.
struct TCharRun {
  int A = 0, B = 0;
  QColor Color;
  bool Bold = false;
};

// The formats other than the plain one, as runs over widget characters with
// their formats in a table: with the text, what restores a content exactly.
struct TFormatSnapshot {
  struct Run {
    int Pos, Len, Fmt;
  };
  std::vector<Run> Runs;
  std::vector<QTextCharFormat> Formats;
};

class TFormatLayers {
 public:
  explicit TFormatLayers(QTextDocument* doc) : doc_(doc) {}

  // Every character ends up with its format merged with each run that
  // covers it, in list order; line breaks included. Runs may overlap and
  // come in any order. Text is not touched.
  void Apply(const std::vector<TCharRun>& runs);
  // Merges a colour only (weight and the rest kept) over [a, b).
  void MergeColor(int a, int b, const QColor& color);

  // Colour and weight of [a, b), as runs relative to a; stretches with
  // neither a colour nor bold are left out.
  std::vector<TCharRun> RunsIn(int a, int b) const;

  // For undo snapshots.
  void Capture(TFormatSnapshot& out) const;
  // The text equals the snapshot's: rewrites only what differs.
  void Restore(const TFormatSnapshot& s);
  // The text was just loaded with no formats: sets the snapshot's.
  void Load(const TFormatSnapshot& s);

  // The format inserted text starts from: `at` (the format at the caret)
  // in `color` (invalid: the control's default colour), not bold.
  static QTextCharFormat Plain(QTextCharFormat at, const QColor& color);

 private:
  struct TMappedRun;
  struct TUniformSpan;
  void ApplyLayer(QTextCursor& c, const TMappedRun* from, const TMappedRun* to, TUniformSpan& span);
  bool ApplyOverBase(QTextCursor& c, const TMappedRun& base, const TMappedRun* from,
                     const TMappedRun* to);

  QTextDocument* doc_;
};

}  // namespace editor
