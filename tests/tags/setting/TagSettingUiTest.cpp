// The tag re-edit through the program's wiring: the grid filled from the
// shipped element table, the rebuilt tag going back into a Japanese page,
// the two refusals, the style button, the preview file, and the dialog's
// hold on its tag while the document changes or closes.
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QWebEngineView>
#include <QtTest>

#include "app/Wiring.h"
#include "assist/CssEdit.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/AppSettings.h"
#include "shell/Commands.h"
#include "support/WindowFixture.h"
#include "tags/TagSettingUnit.h"

namespace {

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// "\n" gives CR LF.
std::string S(const char* utf8) {
  return enc::EncodeSjis(U(utf8));
}

struct TProgram {
  TWindowFixture fx;
  TMainForm* form = nullptr;
  TRichEditVx* ed = nullptr;

  TProgram() {
    form = fx.Make();
    AttachWindowParts(form->Host());
    AppFlag().StartUpFunc = 1;
  }
  // A new page holding `utf8`, the caret `caretAfter` bytes after the
  // start of the first occurrence of `at`.
  void New(const char* utf8, const char* at = nullptr, int caretAfter = 1) {
    form->FileCreate1Execute();
    ed = form->ActiveEditor();
    ed->SetText(S(utf8));
    ed->ResetUndo();
    if (at) Caret(at, caretAfter);
  }
  void Caret(const char* at, int after = 1) {
    const std::size_t p = ed->Text().find(S(at));
    QVERIFY(p != std::string::npos);
    ed->Select(int(p) + after, 0);
  }
  // EditSelectTag; the dialog when it opened.
  TTagSetting* ReEdit() {
    QAction* a = form->Commands().Action(QStringLiteral("EditSelectTag"));
    if (!a->isEnabled()) return nullptr;
    a->trigger();
    auto* d = form->findChild<TTagSetting*>();
    return d && d->isVisible() ? d : nullptr;
  }
};

template <class T>
T* F(QWidget* w, const char* name) {
  return Child<T>(w, name);
}

QString Cell(TTagSetting* d, const char* name) {
  auto* grid = F<QTableWidget>(d, "StringGrid");
  for (int r = 0; r < grid->rowCount(); ++r)
    if (grid->item(r, 0)->text() == QLatin1String(name))
      return grid->item(r, 1) ? grid->item(r, 1)->text() : QString();
  qFatal("no such row");
}

void SetCell(TTagSetting* d, const char* name, const QString& value) {
  auto* grid = F<QTableWidget>(d, "StringGrid");
  for (int r = 0; r < grid->rowCount(); ++r)
    if (grid->item(r, 0)->text() == QLatin1String(name)) {
      grid->item(r, 1)->setText(value);
      return;
    }
  qFatal("no such row");
}

std::string Source(TTagSetting* d) {
  return F<TRichEditVx>(d, "RichEdit1")->Text();
}

}  // namespace

class TagSettingUiTest : public QObject {
  Q_OBJECT
 private slots:
  void imgTagRoundTrip();
  void unquotedAndNestedNamesAndCase();
  void refusals_data();
  void refusals();
  void styleButton();
  void previewFileIsPrivate();
  void followsEditsBeforeTheTag();
  void refusesWhenTheTagChanged();
  void closesWithItsDocument();
};

void TagSettingUiTest::imgTagRoundTrip() {
  TProgram p;
  p.form->show();
  p.New("<p>日本語の文章</p>\n<img src=\"a.gif\" width=\"10\">\n", "<img", 3);
  TTagSetting* d = p.ReEdit();
  QVERIFY(d);
  QCOMPARE(d->windowTitle(), U("IMGタグの再編集"));
  auto* grid = F<QTableWidget>(d, "StringGrid");
  QCOMPARE(grid->horizontalHeaderItem(0)->text(), U("属性名"));
  QCOMPARE(grid->horizontalHeaderItem(1)->text(), U("値"));
  // Every attribute of the shipped "img" entry, in its order.
  QVERIFY(grid->rowCount() > 20);
  QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("src"));
  QCOMPARE(Cell(d, "src"), QStringLiteral("a.gif"));
  QCOMPARE(Cell(d, "width"), QStringLiteral("10"));
  QCOMPARE(Cell(d, "alt"), QString());
  // Both columns in view: the names are never scrolled out sideways.
  QCOMPARE(grid->columnViewportPosition(0), 0);
  QVERIFY(grid->columnWidth(0) + grid->columnWidth(1) <= grid->viewport()->width());
  // Names are fixed, values edited.
  QVERIFY(!(grid->item(0, 0)->flags() & Qt::ItemIsEditable));
  QVERIFY(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
  QCOMPARE(F<QLineEdit>(d, "Edit1")->text(), U("文字列</img>"));
  QCOMPARE(F<QLineEdit>(d, "Edit2")->text(), QString());
  QCOMPARE(Source(d), std::string("<img src=\"a.gif\" width=\"10\">"));
  // "スタイル属性の設定" only for an element with a style attribute.
  QCOMPARE(F<QPushButton>(d, "Button4")->isEnabled(),
           grid->findItems(QStringLiteral("style"), Qt::MatchExactly).size() == 1);

  // A Japanese value goes in; the tag is replaced in one undo step.
  SetCell(d, "alt", U("写真"));
  QCOMPARE(Source(d), S("<img src=\"a.gif\" alt=\"写真\" width=\"10\">"));
  F<QPushButton>(d, "Button2")->click();
  QVERIFY(!d->isVisible());
  QCOMPARE(p.ed->Text(),
           S("<p>日本語の文章</p>\n<img src=\"a.gif\" alt=\"写真\" width=\"10\">\n"));
  p.ed->Undo();
  QCOMPARE(p.ed->Text(), S("<p>日本語の文章</p>\n<img src=\"a.gif\" width=\"10\">\n"));
  QVERIFY(p.fx.prompt->messages.isEmpty());
}

void TagSettingUiTest::unquotedAndNestedNamesAndCase() {
  TProgram p;
  p.New("<p align=center>x</p>", "<p");
  TTagSetting* d = p.ReEdit();
  QVERIFY(d);
  QCOMPARE(d->windowTitle(), U("Pタグの再編集"));
  QCOMPARE(Cell(d, "align"), QString());
  F<QPushButton>(d, "Button2")->click();
  QCOMPARE(p.ed->Text(), std::string("<p>x</p>"));

  p.New("<img width=\"10\" id=\"x\">", "<img");
  d = p.ReEdit();
  QVERIFY(d);
  QCOMPARE(Cell(d, "width"), QStringLiteral("10"));
  QCOMPARE(Cell(d, "id"), QString());  // first found inside "width"

  p.New("<img src=\"a.gif\">", "<img");
  d = p.ReEdit();
  QVERIFY(d);
  F<QCheckBox>(d, "CheckBox1")->click();
  QCOMPARE(Source(d), std::string("<IMG SRC=\"a.gif\">"));
  F<QCheckBox>(d, "CheckBox1")->click();
  QCOMPARE(Source(d), std::string("<img src=\"a.gif\">"));
  // "キャンセル" leaves the page alone.
  F<QPushButton>(d, "Button3")->click();
  QVERIFY(!d->isVisible());
  QCOMPARE(p.ed->Text(), std::string("<img src=\"a.gif\">"));
}

void TagSettingUiTest::refusals_data() {
  QTest::addColumn<QString>("page");
  QTest::addColumn<QString>("at");
  QTest::addColumn<QString>("message");
  const QString notATag = U("ここはタグではありません。タグの括弧内でこのコマンドを行って下さい。");
  const QString comment = U("コメントとDOCTYPEは再編集できません。");
  QTest::newRow("end tag") << U("<p>本文</p>") << U("</p") << notATag;
  QTest::newRow("text") << U("<p>本文</p>") << U("文</") << notATag;
  QTest::newRow("comment") << U("<!-- x -->") << U("<!") << comment;
  QTest::newRow("doctype") << U("<!DOCTYPE html>") << U("<!D") << comment;
}

void TagSettingUiTest::refusals() {
  QFETCH(QString, page);
  QFETCH(QString, at);
  QFETCH(QString, message);
  TProgram p;
  // Just after the first character of `at`.
  p.New(page.toUtf8().constData(), at.toUtf8().constData(), at.startsWith(QLatin1Char('<')) ? 1 : 0);
  QVERIFY(!p.ReEdit());
  QCOMPARE(p.fx.prompt->messages, QStringList{message});
  QCOMPARE(p.ed->Text(), S(page.toUtf8().constData()));
}

void TagSettingUiTest::styleButton() {
  TProgram p;
  p.New("<p style=\"color: red\">x</p>", "<p");
  TTagSetting* d = p.ReEdit();
  QVERIFY(d);
  auto* button = F<QPushButton>(d, "Button4");
  QVERIFY(button->isEnabled());
  QCOMPARE(button->text(), U("スタイル属性の設定"));
  QCOMPARE(Cell(d, "style"), QStringLiteral("color: red"));
  p.fx.prompt->onExec = [](QDialog* css) {
    if (!qobject_cast<TCssEditor*>(css)) qFatal("not the CSS editor");
    F<QLineEdit>(css, "Edit1")->setText(QStringLiteral("#FF0000"));
    F<QPushButton>(css, "Button1")->click();
    return css->result();
  };
  button->click();
  p.fx.prompt->onExec = nullptr;
  QCOMPARE(Cell(d, "style"), QStringLiteral(" color: #FF0000;"));
  QCOMPARE(Source(d), std::string("<p style=\" color: #FF0000;\">"));
  // Closing disables it; an element without "style" leaves it disabled.
  d->close();
  QVERIFY(!button->isEnabled());
  p.New("<multicol cols=\"2\">", "<multicol");
  d = p.ReEdit();
  QVERIFY(d);
  QVERIFY(!button->isEnabled());
}

void TagSettingUiTest::previewFileIsPrivate() {
  TProgram p;
  p.form->show();
  p.New("<b>太字</b>", "<b");
  TTagSetting* d = p.ReEdit();
  QVERIFY(d);
  F<QLineEdit>(d, "Edit2")->setText(U("<p>前"));
  QSignalSpy loaded(d->Browser(), &QWebEngineView::loadFinished);
  F<QPushButton>(d, "Button1")->click();
  const QString file = d->PreviewFile();
  QVERIFY(!file.isEmpty());
  const QFileInfo info(file);
  // Inside a folder of its own that only the user can enter.
  QVERIFY(info.absolutePath() != QDir::tempPath());
  QCOMPARE(QFileInfo(info.absolutePath()).permissions() &
               (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                QFileDevice::WriteGroup),
           QFileDevice::Permissions());
  QCOMPARE(TWindowFixture::Read(file),
           QByteArray("\xEF\xBB\xBF") + U("<p>前<b>文字列</b>").toUtf8());
  QVERIFY(loaded.wait(30000));
  QCOMPARE(d->Browser()->url(), QUrl::fromLocalFile(file));
}

void TagSettingUiTest::followsEditsBeforeTheTag() {
  TProgram p;
  p.New("前文\n<img src=\"a.gif\">\n後文", "<img");
  TTagSetting* d = p.ReEdit();
  QVERIFY(d);
  SetCell(d, "alt", QStringLiteral("A"));
  // Typed before the tag, then after it, one edit at a time.
  p.ed->Select(0, 0);
  p.ed->SetSelText(S("追加の"));
  p.ed->Select(p.ed->TextLength(), 0);
  p.ed->SetSelText(S("。"));
  F<QPushButton>(d, "Button2")->click();
  QVERIFY(p.fx.prompt->messages.isEmpty());
  QCOMPARE(p.ed->Text(), S("追加の前文\n<img src=\"a.gif\" alt=\"A\">\n後文。"));
}

void TagSettingUiTest::refusesWhenTheTagChanged() {
  TProgram p;
  p.New("<p>\n<img src=\"a.gif\">\n</p>", "<img");
  TTagSetting* d = p.ReEdit();
  QVERIFY(d);
  const std::string page = p.ed->Text();
  // The tag itself edited in the document: "入力" refuses and leaves it.
  p.ed->Select(int(page.find("a.gif")), 1);
  p.ed->SetSelText("b");
  const std::string edited = p.ed->Text();
  F<QPushButton>(d, "Button2")->click();
  QCOMPARE(p.fx.prompt->messages.size(), 1);
  QCOMPARE(p.ed->Text(), edited);
  QVERIFY(d->isVisible());
  // Undone: the tag is back where it was and "入力" works again.
  p.ed->Select(int(page.find("a.gif")), 1);
  p.ed->SetSelText("a");
  SetCell(d, "src", QStringLiteral("c.gif"));
  F<QPushButton>(d, "Button2")->click();
  QCOMPARE(p.fx.prompt->messages.size(), 1);
  QCOMPARE(p.ed->Text(), std::string("<p>\r\n<img src=\"c.gif\">\r\n</p>"));
}

void TagSettingUiTest::closesWithItsDocument() {
  TProgram p;
  p.New("<img src=\"a.gif\">", "<img");
  TTagSetting* d = p.ReEdit();
  QVERIFY(d);
  // Another document becomes current: "入力" still goes to the first one.
  TRichEditVx* first = p.ed;
  p.New("<p>別の文書</p>");
  SetCell(d, "src", QStringLiteral("b.gif"));
  F<QPushButton>(d, "Button2")->click();
  QCOMPARE(first->Text(), std::string("<img src=\"b.gif\">"));
  QCOMPARE(p.ed->Text(), S("<p>別の文書</p>"));

  // Its document closed: the dialog closes and nothing is touched.
  p.New("<img src=\"a.gif\">", "<img");
  d = p.ReEdit();
  QVERIFY(d);
  p.fx.prompt->answers = {QMessageBox::No};  // do not save
  p.form->Commands().Action(QStringLiteral("FileClose1"))->trigger();
  QVERIFY(!d->isVisible());
  QVERIFY(!d->Editor());
  d->Button2Click();
  d->Button1Click();
}

QTEST_MAIN(TagSettingUiTest)
#include "TagSettingUiTest.moc"
