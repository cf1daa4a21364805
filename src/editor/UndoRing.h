#pragma once
// The bookkeeping of the editor's undo memory: 15 snapshot slots used as a
// ring, which of them undo and redo can reach, and the kind of the last
// editing step. What a slot holds is the widget's business; this decides
// when a snapshot is due and which slot it goes to.
//
// Kinds: 0 start of an undo, 1 caret keys, 2 Enter, 3 mouse press, 4
// Backspace, Delete and cut, 5 any other key, 6 paste and inserted markup,
// 9 start of an input-method composition.
namespace editor {

class TUndoRing {
 public:
  static constexpr int kSize = 15;

  int First() const { return first_; }      // oldest kept snapshot
  int Last() const { return last_; }        // newest snapshot redo can reach
  int Current() const { return current_; }  // snapshot of the present state
  int LastKind() const { return lastKind_; }

  // The present state is the only snapshot, in slot 0.
  void Reset() {
    first_ = last_ = current_ = 0;
    lastKind_ = 1;
  }
  // Whether an editing step of `kind` ends the previous one, so that the
  // text must be compared with the current snapshot: a change of kind ends
  // a step; a click, a paste and a composition start always do; nothing
  // does right after an undo.
  bool EndsStep(int kind) const {
    const bool always = kind == 3 || kind == 6 || kind == 9;
    return (always || kind != lastKind_) && lastKind_ != 0;
  }
  // The slot a new snapshot goes to. Redo steps are dropped; when the ring
  // is full the oldest snapshot is overwritten.
  int Push() {
    current_ = (current_ + 1) % kSize;
    last_ = current_;
    if (current_ == first_) first_ = (first_ + 1) % kSize;
    return current_;
  }
  void SetLastKind(int kind) { lastKind_ = kind; }

  bool HasOlder() const { return current_ != first_; }
  bool CanRedo() const { return current_ != last_; }
  // Moves to the previous or next snapshot and returns its slot.
  int Back() { return current_ = (current_ + kSize - 1) % kSize; }
  int Forward() { return current_ = (current_ + 1) % kSize; }

  // The text changed outside an undo or redo: redo could only throw the
  // new text away, so its steps go; a change without a recorded kind (a
  // command, not a key) still counts as editing, so the next undo
  // snapshots it instead of losing it.
  void TextEdited() {
    last_ = current_;
    if (lastKind_ == 0) lastKind_ = 5;
  }

 private:
  int first_ = 0, last_ = 0, current_ = 0;
  int lastKind_ = 1;
};

}  // namespace editor
