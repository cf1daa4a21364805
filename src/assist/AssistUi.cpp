/*
 * Small helpers shared by the markup dialogs. They centre a dialog once through a self-removing
 * event filter, build bounded number fields, and give one image file filter. They also turn a
 * picked image into a path relative to the saved current document, telling the user when there is
 * no saved file.
 */
#include "assist/AssistUi.h"

#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QSpinBox>
#include <QWidget>

#include "assist/RelativePath.h"
#include "shell/Host.h"
#include "shell/Prompt.h"

namespace {

// Owned by the dialog. It acts on the first Show only, then removes and deletes itself, so later
// shows keep wherever the user moved the dialog.
class TCentreOnShow : public QObject {
 public:
  TCentreOnShow(QWidget* dialog, QWidget* window) : QObject(dialog), window_(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* w = static_cast<QWidget*>(watched);
      // Frames count: the frame of the one centred on the frame of the other.
      if (window_)
        w->move(window_->frameGeometry().center() -
                QRect(QPoint(), w->frameGeometry().size()).center());
      w->removeEventFilter(this);
      deleteLater();
    }
    // Never swallows the event, so the show goes ahead.
    return false;
  }

 private:
  // Guarded: if the window is gone by show time, the dialog is not moved.
  QPointer<QWidget> window_;
};

}  // namespace

void CentreOnFirstShow(QWidget* dialog, QWidget* window) {
  dialog->installEventFilter(new TCentreOnShow(dialog, window));
}

QString ImageFileFilter() {
  return QString::fromUtf8(
      "全ての画像形式 (*.gif *.jpeg *.jpg *.png);;Jpegイメージファイル (*.jpeg *.jpg);;"
      "Gifイメージファイル (*.gif);;Pngイメージファイル (*.png)");
}

QSpinBox* NumberField(QWidget* parent, const char* name, int value, int minimum, int maximum) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromLatin1(name));
  s->setRange(minimum, maximum);
  s->setValue(value);
  s->setMinimumWidth(80);
  return s;
}

std::optional<QString> ChooseImageRelativePath(THost& host, QWidget* parent) {
  const std::optional<TSourceCode> doc = host.CurrentDocument();
  const QString docName = doc ? doc->FileName : QString();
  // Covers both no open document and a document with no file name.
  if (docName.isEmpty()) {
    host.Prompt().Tell(
        parent, QMessageBox::Information,
        QString::fromUtf8("ファイルを一度保存しないと画像の相対パスを取得できません。"));
    return std::nullopt;
  }
  const QString file =
      host.Prompt().OpenFileName(parent, ImageFileFilter(), QFileInfo(docName).absolutePath());
  // An empty name means the file dialog was cancelled.
  if (file.isEmpty()) return std::nullopt;
  return assist::GetRelativePath(docName, file);
}
