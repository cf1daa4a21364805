#pragma once
// The state behind TRichEditVx, shared by the editor's own source files
// only. Each part is implemented in the file named beside it.
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/FormatLayers.h"
#include "editor/PositionMap.h"
#include "editor/RichEditVx.h"
#include "editor/UndoRing.h"

// One snapshot of the ring: the plain text plus the character formats as
// runs over it, which together restore the content exactly.
struct TRichUndoMemory {
  QString Text;  // raw document text, U+2029 between lines
  editor::TFormatSnapshot Formats;
  int TopIndex = 0;
  int SelStart = 0;  // widget character positions
  int SelEnd = 0;
  int Bytes = 0;
  uint64_t Revision = 0;  // text revision the snapshot's text equals
};

namespace editor {

// The document's lines as the position map reads them; remembers the last
// block it looked up, so a caller asking again for the same line pays once.
class TDocumentLines final : public TLineSource {
 public:
  explicit TDocumentLines(const QTextDocument* doc) : doc_(doc) {}
  TDocumentLines(const QTextDocument* doc, int line, const QTextBlock& block)
      : doc_(doc), line_(line), block_(block) {}
  QTextBlock Block(int line) const {
    if (line != line_) {
      block_ = doc_->findBlockByNumber(line);
      line_ = line;
    }
    return block_;
  }
  int Chars(int line) const override { return Block(line).length() - 1; }
  QString Text(int line) const override { return Block(line).text(); }

 private:
  const QTextDocument* doc_;
  mutable int line_ = -1;
  mutable QTextBlock block_;
};

// Text entering from the keyboard, an input method or the clipboard, made
// representable in Shift_JIS, with the document's held characters when it
// has a table (InputMethod.cpp).
QString Representable(const QString& in, enc::HeldChars* held);

}  // namespace editor

struct TRichEditVx::Impl {
  explicit Impl(TRichEditVx* owner);

  TRichEditVx* q;
  QTextDocument* doc;
  editor::TFormatLayers layers;
  bool formatOnly = false;  // formats are being written: the text stays
  bool preedit = false;     // an input-method composition is open
  bool wordWrap = true;
  std::shared_ptr<enc::HeldChars> held;  // the document's, or null

  // ---- TextTracking.cpp: the position map, revision and snapshot kept in
  // step with the document ----
  editor::TPositionMap map;
  uint64_t revision = 0;  // bumps on every change of the text itself
  // The Shift_JIS text once someone asked for it, patched edit by edit.
  std::shared_ptr<std::string> snapshot;
  // Line table computed by SetText from the decoded string, taken over when
  // the document reports the load (saves measuring every block again).
  bool presetPending = false;
  std::vector<editor::TLineInfo> preset;

  void Rebuild();
  void Sync() const;
  void PresetFrom(const QString& text);
  void OnContentsChange(int pos, int removed, int added);
  void PatchSnapshot(int from, int added);
  std::shared_ptr<const std::string> Snapshot();
  int TextLength() const;
  int CharToPos(int ch) const;
  int PosToChar(int pos) const;
  int LineOfPos(int pos) const;
  int LineStart(int line) const;
  // Widget characters of a rising series of editor positions.
  struct Walker {
    explicit Walker(const Impl& d) : lines(d.doc), walk(d.map, lines) {}
    editor::TDocumentLines lines;
    editor::TPositionMap::TRisingWalk walk;
    int line = -1, linePos = 0;
  };
  int WalkTo(Walker& w, int pos) const {
    const editor::TLinePlace p = w.walk.To(pos);
    if (p.Line != w.line) {
      w.line = p.Line;
      w.linePos = w.lines.Block(p.Line).position();
    }
    return w.linePos + p.Offset;
  }

  // ---- UndoMemory.cpp ----
  editor::TUndoRing ring;
  std::array<TRichUndoMemory, editor::TUndoRing::kSize> mem;
  bool restoring = false;
  void Capture(TRichUndoMemory& m);
  bool DiffersFrom(TRichUndoMemory& m);
  void Restore(TRichUndoMemory& m);
};
