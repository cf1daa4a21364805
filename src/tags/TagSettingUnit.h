#pragma once
// TTagSetting, "…タグの再編集": the start tag under the caret in a grid of the
// attributes its element knows, rebuilt as the values are edited, with a
// browser preview; "入力" puts the rebuilt tag in place of the old one.
// Not modal: one dialog for the window, made when first needed.
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

#include "editor/RichEditVx.h"
#include "tags/TagPickup.h"
#include "tags/TagSetting.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTemporaryDir;
class QWebEngineView;
class THost;


class TTagSetting : public QDialog {
  Q_OBJECT
 public:
  // The window's one dialog, made on the first call.
  static TTagSetting& Of(THost& host);
  ~TTagSetting() override;

  // FormShow: fills the grid for the tag `picked` found in `editor` and
  // shows the dialog. The dialog keeps its own copy of the tag and its
  // range from this moment on.
  void ShowFor(TRichEditVx* editor, const tags::TPickedTag& picked);

  // The rebuilt tag (Shift_JIS).
  std::string ReturnSource() const;

  // The handlers, callable from tests.
  void StringGridSetEditText();
  void CheckBox1Click();
  void Button1Click();  // "プレビュー"
  void Button2Click();  // "入力"
  void Button3Click();  // "キャンセル"
  void Button4Click();  // "スタイル属性の設定"

  // The editor whose tag is shown (null once that document has closed).
  TRichEditVx* Editor() const { return editor_; }
  // The tag as the dialog holds it: its range follows edits before it.
  const tags::TTagAnchor& Anchor() const { return anchor_; }
  // The file the preview reads (empty before the first preview).
  QString PreviewFile() const { return previewFile_; }
  QWebEngineView* Browser() const { return WebBrowser1; }

 protected:
  void hideEvent(QHideEvent* e) override;

 private:
  TTagSetting(THost& host, QWidget* parent);
  void Repaint();      // ReturnSource into RichEdit1, coloured
  void FollowEditor(); // the anchor after an edit of the editor
  QString Decode(const std::string& sjis) const;
  std::string Encode(const QString& text) const;

  THost& host_;
  QPointer<TRichEditVx> editor_;
  QMetaObject::Connection editorEdits_;
  std::uint64_t seenRevision_ = 0;
  tags::TTagAnchor anchor_;
  std::string tagName_;  // CurrentTagName, lower case
  int styleRow_ = -1;    // grid row of "style" (0-based, without the header)
  bool filling_ = false;
  std::unique_ptr<QTemporaryDir> previewDir_;
  QString previewFile_;

  QTableWidget* StringGrid;
  QCheckBox* CheckBox1;
  QPushButton* Button4;
  TRichEditVx* RichEdit1;
  QLineEdit* Edit2;
  QLineEdit* Edit1;
  QWebEngineView* WebBrowser1;
  QPushButton* Button1;
  QPushButton* Button3;
  QPushButton* Button2;
};

// The command EditSelectTag: the start tag at the caret of the current
// document into the dialog, or one of the two messages.
void EditSelectTagExecute(THost& host);

// Gives EditSelectTag its work. Attach after the markup dialogs (the
// dialog's style button uses their CSS editor).
void AttachTagSetting(THost& host);
