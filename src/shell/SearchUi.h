#pragma once
// Search and navigation on the current document: the "検索" commands, the
// find, replace and go-to-line dialogs, the search bar's box FindText kept
// in step with both dialogs, and the marks under every match of the current
// search in the visible part of the editor. Works through THost only; the
// searching itself is TextSearch.
#include <QObject>
#include <QPointer>
#include <QString>
#include <string>

#include "shell/TextSearch.h"

class QAction;
class QLineEdit;
class QTimer;
class THost;
class TFindDialog;
class TFindLine;
class TReplaceDialog;
class TRichEditVx;

class TSearchUi : public QObject {
  Q_OBJECT
 public:
  // Gives the "検索" commands their work and takes over FindText. A child
  // of the host.
  explicit TSearchUi(THost& host);
  ~TSearchUi() override;

  TFindDialog* FindDialog1() const { return findDialog_; }
  TReplaceDialog* ReplaceDialog1() const { return replaceDialog_; }
  TFindLine* FindLineDialog() const { return findLine_; }

  // ---- command handlers ----
  void FindSimpleExecute();
  void FindReplaceExecute();
  void FindNextExecute();
  void FindBackExecute();
  void FindLineExecute();
  void FindTitleExecute();
  void FindHeadExecute();
  void FindBodyExecute();
  void FindNextCommentExecute();
  void FindBackCommentExecute();

  // ---- dialog handlers ----
  void FindDialog1Find();
  void ReplaceDialog1Find();
  void ReplaceDialog1Replace();
  void ReplaceDialog1ReplaceAll();
  void FindTextChange();
  void FindLineButton1Click();

  // The marks are refreshed a moment after a scroll, an edit or a change of
  // the search; this does it now (tests).
  void RefreshMarks();

 private:
  TRichEditVx* Editor() const;
  // The find step shared by the dialogs and commands; false when nothing
  // was found (the user has been told).
  bool Find();
  // A searcher for `text` with `options`; empty when the text cannot be in
  // the document or the expression is wrong (the user told when `tell`).
  std::optional<search::TSearcher> Searcher(const QString& text, const search::TSearchOptions& o,
                                            bool tell);
  void Tell(const QString& text);
  void UpdateFindStates();
  void FollowEditor(TRichEditVx* editor);
  void ScheduleMarks();
  void JumpTo(const char* marker);
  bool eventFilter(QObject* watched, QEvent* event) override;

  THost& host_;
  QLineEdit* findText_;
  TFindDialog* findDialog_;
  TReplaceDialog* replaceDialog_;
  TFindLine* findLine_;
  QAction* findNext_;
  QAction* findBack_;
  QTimer* marksTimer_;
  QPointer<TRichEditVx> watched_;  // the editor whose scrolling and edits move the marks
};

// Attaches search and navigation to the main window; the returned object is
// a child of the host.
TSearchUi* AttachSearch(THost& host);
