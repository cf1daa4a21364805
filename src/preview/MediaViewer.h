#pragma once
// The "メディアビュアー" page of the left pane and the viewer windows.
//
// The media viewer shows a file a page refers to: the path selected in the
// editor (relative to the document's folder), or a file the file list hands
// over through AppFlag().MediaViewerPath. A picture is shown with its
// width and height, anything else as text; its relative path and size in KB
// above. From there the whole picture opens in a viewer window, or a page
// opens as a document.
//
// TzorvetViewer, the viewer window (several may be open), stays on top of
// the main window and shows one file: a picture at its natural size, or a
// text, coloured like the editor when it is a page.
#include <QMainWindow>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class THost;
class TPictureView;
class TRichEditVx;

class TzorvetViewer : public QMainWindow {
  Q_OBJECT
 public:
  // Deletes itself when closed.
  TzorvetViewer(THost& host, QWidget* mainWindow);

  // The file shown; ShowFile loads it (FormShow), when it is a regular file.
  QString Path() const { return path_; }
  void ShowFile(const QString& path);
  void O1Click();  // "開く(&O)"
  void C1Click();  // "閉じる(&C)"

  TPictureView* ImageView() const { return image_; }
  TRichEditVx* SourceView() const { return source_; }

 private:
  THost& host_;
  QString path_;
  QStackedWidget* area_;
  TPictureView* image_;
  TRichEditVx* source_;
};

class TMediaViewer : public QWidget {
  Q_OBJECT
 public:
  // Lives in the host's "メディアビュアー" page.
  explicit TMediaViewer(THost& host);

  // "メディアビュアーに表示".
  void SelPathViewExecute();
  // "参照ウィンドウを作成": a viewer window for the selected path.
  TzorvetViewer* ViewerOpenExecute();
  void Button5Click();  // "ビュアウィンドウで完全プレビュ"
  void Button6Click();  // "ファイルを編集する"

  // The path shown (the one-field status line).
  QString ShownPath() const;

 private:
  // The folder the selection is relative to: the document file's, or for
  // a document never saved its working folder; with "/".
  QString DocumentFolder() const;
  QString SelectedPath() const;

  THost& host_;
  QLineEdit* imgLabel_;
  QLineEdit* sizeLabel_;
  QStackedWidget* area_;
  TPictureView* viewerImg_;
  QPlainTextEdit* txtView_;
  QLineEdit* edit3_;
  QLineEdit* edit4_;
  QPushButton* button5_;
  QPushButton* button6_;
  QLabel* statusBar2_;
};
