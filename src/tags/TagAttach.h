#pragma once
// Hands the main window its colouring and tag-insertion work.
class TMainForm;
class TTagInsertUi;

// Gives the window the handlers of PaintTag, EditPaste1 and the recolour
// button, its colouring and user-tag hooks, the insertion commands with the
// "タグ挿入(&I)" sub-menus and the eight tag palette pages (each only when
// the window left it empty), and ties the restriction filter toolbar to the
// returned object's RestrictFilter(). The object belongs to the window.
TTagInsertUi* AttachTagInsertion(TMainForm& form);
