#pragma once
// The state behind TRichEditVx, shared by the editor's own source files
// only. Each part is implemented in the file named beside it.
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/FormatLayers.h"
#include "editor/LineStore.h"
#include "editor/PositionMap.h"
#include "editor/RichEditVx.h"
#include "editor/UndoRing.h"

// One snapshot of the ring: the lines' text and looks (shared with the
// live store where they did not change since), which together restore the
// content exactly.
struct TRichUndoMemory {
  editor::TStoreState State;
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
      // Walks forward a few lines (a colouring pass) without a lookup.
      if (block_.isValid() && line > line_ && line - line_ <= 16) {
        while (line_ < line && block_.isValid()) {
          block_ = block_.next();
          ++line_;
        }
      } else {
        block_ = doc_->findBlockByNumber(line);
      }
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
  // The lines' Shift_JIS text and looks, kept in step with the document.
  editor::TLineStore store;
  editor::TFormatLayers layers;
  bool preedit = false;  // an input-method composition is open
  bool wordWrap = true;
  std::shared_ptr<enc::HeldChars> held;  // the document's, or null
  // The widget's caret and anchor as last reported: what they were before
  // the edit being reported now.
  int caretPos = 0;
  int caretAnchor = 0;
  // The look the next insertion takes, when its caller decides it.
  std::optional<editor::TLook> forcedLook;
  // The caret's line keeps its shaped glyphs between paints, so that a key
  // shapes it once (for its layout) instead of three times; other lines
  // drop theirs after use, as Qt does by default.
  // Kept by number: a block handle may outlive its block (a new text
  // replaces every block).
  int shapesKept = -1;
  void KeepShapesOf(const QTextBlock& block);
  // The looks of everything the next change puts in, run by run, when its
  // caller worked them out (many replacements made as one change).
  const std::vector<editor::TLookRun>* batchLooks = nullptr;

  // ---- TextTracking.cpp: the position map, the store, the revision and
  // the text handed to readers, kept in step with the document ----
  editor::TPositionMap map;
  uint64_t revision = 0;  // bumps on every change of the text itself
  // Handed out while the revision stays: the text's chunks, and the text
  // joined once someone asked for it in one piece.
  std::shared_ptr<const editor::TTextPieces> pieces;
  std::shared_ptr<const std::string> joined;
  // Line table and store computed by SetText (or an undo restore) before
  // the document is loaded, taken over when it reports the load.
  bool presetPending = false;
  std::vector<editor::TLineInfo> preset;
  std::optional<editor::TLineStore> presetStore;
  bool restoring = false;

  void Rebuild();
  void Sync() const;
  void PresetFrom(const QString& text);
  void EndPreset();
  void OnContentsChange(int pos, int removed, int added);
  void TextChanged();
  std::shared_ptr<const std::string> Snapshot();
  std::shared_ptr<const editor::TTextPieces> Pieces();
  int TextLength() const;
  int CharToPos(int ch) const;
  int PosToChar(int pos) const;
  int LineOfPos(int pos) const;
  int LineStart(int line) const;
  editor::TLinePlace PlaceOf(int pos) const;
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

  // ---- Find.cpp ----
  // Widget characters [A, B) replaced by Text (as the widget holds it).
  struct TCharEdit {
    int A = 0, B = 0;
    const QString* Text = nullptr;
    editor::TLook Look = 0;  // what the new text looks
    bool Same = false;       // the text it covers, given back
  };
  // Many replacements over `raw` (the document's text, one character per
  // line break) as a few changes of whole stretches; false when the edits
  // do not suit (then nothing was changed). Leaves the caret to the caller.
  bool ReplaceStretches(const QString& raw, std::vector<TCharEdit>& edits);

  // ---- UndoMemory.cpp ----
  editor::TUndoRing ring;
  std::array<TRichUndoMemory, editor::TUndoRing::kSize> mem;
  void Capture(TRichUndoMemory& m);
  bool DiffersFrom(TRichUndoMemory& m);
  void Restore(TRichUndoMemory& m);
};
