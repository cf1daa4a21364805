#pragma once
// TAppConfigration, "環境設定": the settings of the INI file on seven pages,
// the shortcut of each command (KeyList.dat, written at each assignment)
// and the user tags (UserTagList.dat). OK writes the settings and the user
// tags and has the window read everything again; Cancel writes nothing.
// Opened by the "環境設定" item of the Tools menu, through THost.
#include <QDialog>
#include <QString>
#include <array>
#include <string>

#include "shell/AppSettings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class THost;

// A colour swatch with its "変更" button.
struct TColorSwatch {
  QLabel* Swatch = nullptr;
  QPushButton* Change = nullptr;
  TColor Color = 0;
};

class TAppConfigration : public QDialog {
  Q_OBJECT
 public:
  TAppConfigration(THost& host, QWidget* parent = nullptr);

  // ---- handlers ----
  void FormShow();               // every control from the settings
  void ColorChange(int swatch);  // the eight "変更" buttons
  void Button10Click();          // "黒系の色に統一する"
  void Button11Click();          // "白系の色に統一する"
  bool Button8Click();           // OK; false when the files could not be written
  void Button9Click();           // cancel
  void ActionGroupChange();
  void CmdNameChange();
  void ShortCutChanged();  // a click or key in either shortcut box
  void Button12Click();    // "割り当て(&P)"
  void Button13Click();    // "削除(&D)" on the shortcut page
  void ListBoxClick();
  void SettingChange();  // the four edit controls of the user-tag page
  void Button14Click();  // "削除(&D)" on the user-tag page
  void Button15Click();  // "追加(&A)"

  // Swatches in order: text, background, element, attribute, attribute
  // string, DOCTYPE, comment, marker.
  enum { kText, kBack, kElement, kAttr, kAttrString, kDoctype, kComment, kMarker, kSwatches };
  TColor SwatchColor(int swatch) const { return swatches_[size_t(swatch)].Color; }
  void SetSwatchColor(int swatch, TColor color);

  // The installed fixed-pitch families that hold Japanese.
  static QStringList JapaneseFixedFonts();

  QTabWidget* PageControl1 = nullptr;
  // 全般
  QButtonGroup* NewFileType = nullptr;
  QButtonGroup* StartUpFunc = nullptr;
  QLineEdit* IEPath = nullptr;
  QLineEdit* NNPath = nullptr;
  QLineEdit* DWPath = nullptr;
  QButtonGroup* PutCode = nullptr;
  QSpinBox* FileHistory = nullptr;
  // エディタ
  QCheckBox* IsTagBold = nullptr;
  QSpinBox* FontSize = nullptr;
  QComboBox* FontName = nullptr;
  QPushButton* Button10 = nullptr;
  QPushButton* Button11 = nullptr;
  QSpinBox* LengthSize = nullptr;  // hidden
  // エディタ２
  QCheckBox* WordWrap = nullptr;
  QCheckBox* AutoIndent = nullptr;
  QCheckBox* SimpleMode = nullptr;
  QCheckBox* WordWrapMarker = nullptr;  // hidden, and the markers below
  QCheckBox* MCrLf = nullptr;
  QCheckBox* MCtrl = nullptr;
  QCheckBox* MDsp = nullptr;
  QCheckBox* MTab = nullptr;
  QCheckBox* MSsp = nullptr;
  QCheckBox* MEot = nullptr;
  // 文法チェッカー
  QCheckBox* IndispensableTagCheck = nullptr;
  QCheckBox* ParenthesisCheck = nullptr;
  QCheckBox* DbQuot = nullptr;
  QCheckBox* UnknownTagCheck = nullptr;
  // タグ
  QButtonGroup* ElementType = nullptr;
  QButtonGroup* AttrType = nullptr;
  QCheckBox* EasyBR = nullptr;
  QCheckBox* TagPaster = nullptr;
  // ショートカットキー
  QComboBox* ActionGroup = nullptr;
  QComboBox* CmdName = nullptr;
  QComboBox* ShortCut = nullptr;
  QPushButton* Button12 = nullptr;
  QPushButton* Button13 = nullptr;
  // タグ登録
  QListWidget* ListBox = nullptr;
  QLineEdit* TagName = nullptr;
  QComboBox* TagShortCut = nullptr;
  QLineEdit* StartTag = nullptr;
  QLineEdit* EndTag = nullptr;
  QPushButton* Button14 = nullptr;
  QPushButton* Button15 = nullptr;
  QPushButton* Button8 = nullptr;  // OK
  QPushButton* Button9 = nullptr;  // キャンセル

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildGeneral();
  QWidget* BuildEditor();
  QWidget* BuildEditor2();
  QWidget* BuildChecker();
  QWidget* BuildTags();
  QWidget* BuildShortcuts();
  QWidget* BuildUserTags();
  QWidget* Swatch(int swatch, QWidget* parent);
  void ApplyColors(const std::array<TColor, 7>& colors);

  THost& host_;
  std::array<TColorSwatch, kSwatches> swatches_{};
  bool filling_ = false;  // controls set by the program, not the user
  QObject* shortcutEdit_ = nullptr;
  QObject* tagShortcutEdit_ = nullptr;
};

// Gives "環境設定" its work: the dialog, created for each opening.
void AttachConfiguration(THost& host);
