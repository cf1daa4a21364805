// The main window: construction, layout, start-up, view commands, help and
// the close sequence.
#include "shell/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/AboutBox.h"
#include "shell/DataPaths.h"
#include "shell/Prompt.h"
#include "shell/ShellFonts.h"

TMainForm* MainForm = nullptr;

const char* TMainForm::kSiteUrl = "https://tavix.example.org/";
const char* TMainForm::kDownloadUrl = "https://tavix.example.org/download/";

namespace {

constexpr int kStatusWidths[7] = {300, 60, 150, 60, 80, 100, 50};

// A menu entry that shows another text for an action and follows its state.
QAction* MenuAlias(QAction* action, const QString& text, QObject* parent) {
  auto* alias = new QAction(text, parent);
  alias->setObjectName(action->objectName() + QStringLiteral("Alias"));
  alias->setShortcut(action->shortcut());
  alias->setShortcutContext(Qt::WidgetShortcut);  // the action itself owns the key
  alias->setCheckable(action->isCheckable());
  auto sync = [alias, action] {
    alias->setEnabled(action->isEnabled());
    alias->setChecked(action->isChecked());
    alias->setShortcut(action->shortcut());
  };
  sync();
  QObject::connect(action, &QAction::changed, alias, sync);
  QObject::connect(alias, &QAction::triggered, action, [action] {
    // The alias toggled itself; let the action do its own toggling.
    action->trigger();
  });
  return alias;
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), prompt_(new TDefaultPrompt) {
  MainForm = this;
  setObjectName(QStringLiteral("MainForm"));
  FormCreate();
}

TMainForm::~TMainForm() {
  if (MainForm == this) MainForm = nullptr;
}

void TMainForm::SetPrompt(std::unique_ptr<TPrompt> prompt) {
  prompt_ = std::move(prompt);
}

QMenu* TMainForm::createPopupMenu() {
  // The bars are shown and hidden through the view commands only, so their
  // check marks stay true.
  return nullptr;
}

void TMainForm::FormCreate() {
  AppFlag().ExtPreviewRunning = false;
  AppFlag().LastSignature.assign(1, 'n');
  AppFlag().DocTypeLabel = enc::EncodeSjis(QString::fromUtf8("DOCTYPE宣言なし"));

  // Window font; the Windows face is not installed here, so fall back to
  // an installed Japanese face of the same kind.
  QFont font(ResolveFontFamily(QString::fromUtf8("ＭＳ Ｐゴシック"), false));
  font.setPixelSize(12);
  setFont(font);

  BuildCommands();
  BuildMenus();
  BuildToolBars();
  BuildPanes();
  BuildStatusBar();

  LoadAppSettings(true);
  TagDataLoad();
  RefreshPathBarList();
  RestoreWindow();
  ApplyKeyList();
  RebuildUserTagMenu();

  setWindowTitle(QApplication::applicationName());
  ConnectStateSignals();
  UpdateCommandStates();
}

void TMainForm::BuildMenus() {
  auto add = [this](QMenu* m, const char* name) { m->addAction(Act(QString::fromLatin1(name))); };
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));

  FileMenu = bar->addMenu(QString::fromUtf8("ファイル(&F)"));
  for (const char* n :
       {"FileCreate1", "FileCreateWiz", "FileOpen1", "-", "FileSave1", "FileSaveAs1", "FileSaveAll",
        "-", "FileTmpOpen", "FileTmpSave", "FileTmpInsert", "-", "FilePrint", "-", "FileClose1",
        "FileCloseAll", "-", "FileExitSA", "FileExit1"})
    *n == '-' ? (void)FileMenu->addSeparator() : add(FileMenu, n);

  EditMenu = bar->addMenu(QString::fromUtf8("編集(&E)"));
  for (const char* n : {"EditSelectTag", "-", "EditUndo", "EditRedo", "-", "EditCut1", "EditCopy1",
                        "EditPaste1", "EditDelete1", "EditSelectAll1", "-"})
    *n == '-' ? (void)EditMenu->addSeparator() : add(EditMenu, n);
  InsertSubMenu = EditMenu->addMenu(QString::fromUtf8("挿入"));
  for (const char* n : {"EditInsertNowDate", "EditInsertNowTime", "EditInsertRelativePath"})
    add(InsertSubMenu, n);
  ConvPasteSubMenu = EditMenu->addMenu(QString::fromUtf8("データ変換後貼り付け"));
  for (const char* n : {"EditConvPaste1", "EditConvPaste2", "EditConvPaste3"})
    add(ConvPasteSubMenu, n);
  for (const char* n : {"-", "EditLCase", "EditUCase", "-", "EditConvSelText1", "EditConvSelText2",
                        "EditConvSelText3", "-", "EditDelNextTag", "EditDelBackTag"})
    *n == '-' ? (void)EditMenu->addSeparator() : add(EditMenu, n);

  SearchMenu = bar->addMenu(QString::fromUtf8("検索(&S)"));
  for (const char* n :
       {"FindSimple", "FindReplace", "FindNext", "FindBack", "-", "FindLine", "-", "FindTitle",
        "FindHead", "FindBody", "-", "FindNextComment", "FindBackComment"})
    *n == '-' ? (void)SearchMenu->addSeparator() : add(SearchMenu, n);

  ViewMenu = bar->addMenu(QString::fromUtf8("表示(&V)"));
  ToolbarSubMenu = ViewMenu->addMenu(QString::fromUtf8("ツールバー"));
  ToolbarSubMenu->addAction(
      MenuAlias(Act(QStringLiteral("Toolbar")), QString::fromUtf8("一般操作"), this));
  for (const char* n :
       {"SearchToolbar", "ColorToolbar", "PathToolBar", "TagListToolBar", "RimitBrowseToolbar"})
    add(ToolbarSubMenu, n);
  ViewMenu->addSeparator();
  add(ViewMenu, "SourceTreeView");
  add(ViewMenu, "SourceCheckView");

  // The tag-insertion menu is filled by the tag insertion code.
  TagInsertMenu = bar->addMenu(QString::fromUtf8("タグ挿入(&I)"));
  UserTagMenu = bar->addMenu(QString::fromUtf8("登録タグ(&U)"));

  ToolMenu = bar->addMenu(QString::fromUtf8("ツール(&T)"));
  for (const char* n : {"PreviewMode", "EditMode", "-", "IEPreview", "NNPreview", "-"})
    *n == '-' ? (void)ToolMenu->addSeparator() : add(ToolMenu, n);
  ColorPickerSubMenu = ToolMenu->addMenu(QString::fromUtf8("カラーピッカー"));
  for (const char* n : {"ColorPickHTML32", "ColorPickColName", "ColorPickWebsafe", "ColorPickFull"})
    add(ColorPickerSubMenu, n);
  ToolMenu->addSeparator();
  add(ToolMenu, "Insert_Img");
  add(ToolMenu, "Insert_ImgMap");
  ToolMenu->addAction(MenuAlias(Act(QStringLiteral("Insert_InputBox")),
                                QString::fromUtf8("フォーム部品挿入"), this));
  ToolMenu->addSeparator();
  add(ToolMenu, "ViewerOpen");
  ToolMenu->addSeparator();
  add(ToolMenu, "N134");

  HelpMenu = bar->addMenu(QString::fromUtf8("ヘルプ(&H)"));
  for (const char* n : {"ZORVET1", "-", "Quendle1", "N27", "-", "A3"})
    *n == '-' ? (void)HelpMenu->addSeparator() : add(HelpMenu, n);

  // Pop-up menu of the document tabs: close is the default item.
  FileListTabPopup = new QMenu(this);
  FileListTabPopup->setObjectName(QStringLiteral("FileListTabPopup"));
  for (const char* n : {"FileClose1", "FileCloseAll", "-", "FileOpen1", "FileCreate1",
                        "FileTmpOpen", "-", "FileSave1", "FileSaveAll"})
    *n == '-' ? (void)FileListTabPopup->addSeparator() : add(FileListTabPopup, n);
  FileListTabPopup->setDefaultAction(Act(QStringLiteral("FileClose1")));

  // Pop-up menu of the document editors.
  EditorPopup = new QMenu(this);
  EditorPopup->setObjectName(QStringLiteral("EditorPopup"));
  for (const char* n : {"EditSelectTag", "-", "EditUndo", "EditRedo", "-", "EditCut1", "EditCopy1",
                        "EditPaste1", "EditDelete1", "-", "EditSelectAll1"})
    *n == '-' ? (void)EditorPopup->addSeparator() : add(EditorPopup, n);
  EditorPopup->addSeparator();
  EditorPopup->addMenu(InsertSubMenu);
  EditorPopup->addMenu(ConvPasteSubMenu);

  // Command handlers of this window.
  auto on = [this](const char* name, auto fn) {
    connect(Act(QString::fromLatin1(name)), &QAction::triggered, this, fn);
  };
  on("FileCreate1", [this] { FileCreate1Execute(); });
  // Until the wizards exist their commands give an empty document.
  on("FileCreateWiz", [this] { FileCreate1Execute(); });
  on("HTMLCreateWiz", [this] { FileCreate1Execute(); });
  on("FileOpen1", [this] { FileOpen1Execute(); });
  on("FileSave1", [this] { FileSave1Execute(); });
  on("FileSaveAs1", [this] { FileSaveAs1Execute(); });
  on("FileSaveAll", [this] { FileSaveAllExecute(); });
  on("FilePrint", [this] { FilePrintExecute(); });
  on("FileClose1", [this] { FileClose1Execute(); });
  on("FileCloseAll", [this] { FileCloseAllExecute(); });
  on("FileExitSA", [this] { FileExitSAExecute(); });
  on("FileExit1", [this] { close(); });
  // A restore moves the caret with the editor's notifications held back,
  // so the status bar is refreshed here.
  on("EditUndo", [this] {
    if (!DocCount) return;
    CurrentEditor->Undo();
    UpdateStatusBar(true);
  });
  on("EditRedo", [this] {
    if (!DocCount) return;
    CurrentEditor->Redo();
    UpdateStatusBar(true);
  });
  on("EditCut1", [this] {
    if (DocCount) CurrentEditor->CutWithUndo();
  });
  on("EditCopy1", [this] {
    if (DocCount) CurrentEditor->CopyText();
  });
  on("EditPaste1", [this] {
    if (DocCount) CurrentEditor->PasteWithUndo();
  });
  on("EditDelete1", [this] {
    if (!DocCount) return;
    CurrentEditor->RecordUndo(4);
    CurrentEditor->SetSelText(std::string());
  });
  on("EditSelectAll1", [this] {
    if (DocCount) CurrentEditor->SelectAllText();
  });
  on("ZORVET1", [this] { ZORVET1Click(); });
  on("Quendle1", [this] { Quendle1Click(); });
  on("N27", [this] { N27Click(); });
  on("A3", [this] { A3Click(); });
}

QWidget* TMainForm::MakeToolBarButton(QAction* action) {
  auto* b = new QToolButton(this);
  b->setDefaultAction(action);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

void TMainForm::BuildToolBars() {
  auto bar = [this](const char* name, const char* title) {
    auto* tb = new QToolBar(QString::fromUtf8(title), this);
    tb->setObjectName(QString::fromLatin1(name));
    tb->setFloatable(false);
    tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tb->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, tb);
    return tb;
  };
  auto fill = [this](QToolBar* tb, std::initializer_list<const char*> names) {
    for (const char* n : names) {
      if (*n == '-')
        tb->addSeparator();
      else
        tb->addAction(Act(QString::fromLatin1(n)));
    }
  };
  QStyle* st = style();
  Act(QStringLiteral("FileCreate1"))->setIcon(st->standardIcon(QStyle::SP_FileIcon));
  Act(QStringLiteral("FileOpen1"))->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
  Act(QStringLiteral("FileSave1"))->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));

  ToolBar1 = bar("ToolBar1", "一般編集");
  fill(ToolBar1, {"FileCreate1",
                  "FileOpen1",
                  "-",
                  "FileSave1",
                  "FileSaveAs1",
                  "FileSaveAll",
                  "-",
                  "FileClose1",
                  "FileCloseAll",
                  "-",
                  "FilePrint",
                  "-",
                  "EditUndo",
                  "EditRedo",
                  "-",
                  "EditCut1",
                  "EditCopy1",
                  "EditPaste1",
                  "EditDelete1",
                  "-",
                  "EditUCase",
                  "EditLCase",
                  "-",
                  "EditSelectTag",
                  "-",
                  "EditDelBackTag",
                  "EditDelNextTag"});

  ToolBar3 = bar("ToolBar3", "パスバー");
  PathBar = new QComboBox(ToolBar3);
  PathBar->setObjectName(QStringLiteral("PathBar"));
  PathBar->setEditable(true);
  PathBar->setInsertPolicy(QComboBox::NoInsert);
  PathBar->setMinimumContentsLength(32);
  PathBar->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ToolBar3->addWidget(PathBar);
  Button1 = new QPushButton(QString::fromUtf8("開く(&O)"), ToolBar3);
  Button1->setObjectName(QStringLiteral("Button1"));
  ToolBar3->addWidget(Button1);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

  ToolBar5 = bar("ToolBar5", "検索");
  fill(ToolBar5, {"FindReplace", "FindSimple", "-"});
  FindText = new QLineEdit(ToolBar5);
  FindText->setObjectName(QStringLiteral("FindText"));
  FindText->setFixedWidth(140);
  ToolBar5->addWidget(FindText);
  fill(ToolBar5,
       {"-", "FindNext", "FindBack", "-", "FindLine", "-", "FindNextComment", "FindBackComment"});

  ToolBar6 = bar("ToolBar6", "カラーツール");
  fill(ToolBar6, {"PreviewMode", "EditMode", "-", "ColorPickHTML32", "ColorPickColName",
                  "ColorPickWebsafe", "ColorPickFull"});

  PageControl1Band = bar("PageControl1Band", "タグ簡単挿入");
  PageControl1 = new QTabWidget(PageControl1Band);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  for (const char* page : {"文字装飾", "レイアウト", "見出し", "画像・リンク", "テーブル・リスト",
                           "入力フォーム", "特殊文字", "論理タグ"}) {
    auto* p = new QToolBar(PageControl1);
    p->setObjectName(QString::fromUtf8(page));
    PageControl1->addTab(p, QString::fromUtf8(page));
  }
  PageControl1->setMinimumWidth(420);
  PageControl1->setFixedHeight(PageControl1->tabBar()->sizeHint().height() + 26);
  PageControl1Band->addWidget(PageControl1);

  ToolBar13 = bar("ToolBar13", "閲覧制限フィルタ");
  ToolBar13->addWidget(new QLabel(QString::fromUtf8("閲覧制限フィルタ："), ToolBar13));
  auto combo = [this](const char* name, std::initializer_list<const char*> items) {
    auto* c = new QComboBox(ToolBar13);
    c->setObjectName(QString::fromLatin1(name));
    for (const char* i : items) c->addItem(QString::fromLatin1(i));
    c->setCurrentText(QStringLiteral("-"));
    ToolBar13->addWidget(c);
    return c;
  };
  IEFilter = combo("IEFilter", {"-", "ie2", "ie3", "ie4", "ie5", "ie6"});
  NNFilter = combo("NNFilter", {"NN2", "NN3", "NN4", "NN5", "NN6", "-"});
  ImodeFilter = combo("ImodeFilter", {"i1", "i2", "i3", "i4", "i5", "-"});
  ToolBar13->addWidget(new QLabel(QString::fromUtf8("以下に制限"), ToolBar13));
  ToolBar13->addSeparator();
  auto check = [this](const char* name, const char* text) {
    auto* c = new QCheckBox(QString::fromUtf8(text), ToolBar13);
    c->setObjectName(QString::fromLatin1(name));
    ToolBar13->addWidget(c);
    return c;
  };
  UseIEOnly = check("UseIEOnly", "IE専用要素・属性");
  UseNNOnly = check("UseNNOnly", "NN専用要素・属性");
  UseImodeOnly = check("UseImodeOnly", "I-mode専用属性");

  // Rows laid out so that every band fits the 979-pixel initial window.
  const std::initializer_list<std::initializer_list<QToolBar*>> rows = {
      {ToolBar1}, {ToolBar3, ToolBar5}, {ToolBar6, ToolBar13}, {PageControl1Band}};
  bool first = true;
  for (const auto& row : rows) {
    if (!first) addToolBarBreak();
    first = false;
    for (QToolBar* tb : row) {
      removeToolBar(tb);
      addToolBar(Qt::TopToolBarArea, tb);
      tb->show();
    }
  }
}

void TMainForm::BuildPanes() {
  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setHandleWidth(4);
  Splitter1->setChildrenCollapsible(false);
  setCentralWidget(Splitter1);

  // Left pane.
  Panel1 = new QWidget(Splitter1);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* left = new QVBoxLayout(Panel1);
  left->setContentsMargins(0, 0, 0, 0);
  PageControl2 = new QTabWidget(Panel1);
  PageControl2->setObjectName(QStringLiteral("PageControl2"));
  left->addWidget(PageControl2);

  MediaViewerPage = new QWidget(PageControl2);
  MediaViewerPage->setObjectName(QStringLiteral("MediaViewerPage"));
  PageControl2->addTab(MediaViewerPage, QString::fromUtf8("メディアビュアー"));

  SourceView = new QTreeWidget(PageControl2);
  SourceView->setObjectName(QStringLiteral("SourceView"));
  SourceView->setHeaderHidden(true);
  PageControl2->addTab(SourceView, QString::fromUtf8("ソース構造"));

  auto* filePage = new QWidget(PageControl2);
  filePage->setObjectName(QStringLiteral("FilePage"));
  auto* fl = new QVBoxLayout(filePage);
  fl->setContentsMargins(2, 2, 2, 2);
  Edit2 = new QLineEdit(filePage);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  fl->addWidget(Edit2);
  FileListView = new QTreeWidget(filePage);
  FileListView->setObjectName(QStringLiteral("FileListView"));
  FileListView->setRootIsDecorated(false);
  FileListView->setHeaderLabels({QString::fromUtf8("ファイル名"), QString::fromUtf8("サイズ")});
  FileListView->setColumnWidth(0, 100);
  FileListView->setToolTip(QString::fromUtf8("ダブルクリックで開きます"));
  fl->addWidget(FileListView, 1);
  auto* buttons = new QHBoxLayout;
  FolderUpButton = new QPushButton(QString::fromUtf8("上階層へ移動"), filePage);
  FolderUpButton->setObjectName(QStringLiteral("FolderUpButton"));
  FolderRefreshButton = new QPushButton(QString::fromUtf8("更新"), filePage);
  FolderRefreshButton->setObjectName(QStringLiteral("FolderRefreshButton"));
  // The file list fills these in; until then they must not look working.
  FolderUpButton->setEnabled(false);
  FolderRefreshButton->setEnabled(false);
  buttons->addWidget(FolderUpButton);
  buttons->addWidget(FolderRefreshButton);
  fl->addLayout(buttons);
  PageControl2->addTab(filePage, QString::fromUtf8("ファイル"));
  PageControl2->setCurrentWidget(SourceView);

  // Right pane.
  Panel2 = new QWidget(Splitter1);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* right = new QVBoxLayout(Panel2);
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(0);
  FileListTab = new QTabBar(Panel2);
  FileListTab->setObjectName(QStringLiteral("FileListTab"));
  FileListTab->setDocumentMode(true);
  FileListTab->setExpanding(false);
  FileListTab->setUsesScrollButtons(true);
  FileListTab->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FileListTab, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    const int t = FileListTab->tabAt(p);
    if (t >= 0) SelectTab(t);
    FileListTabPopup->popup(FileListTab->mapToGlobal(p));
  });
  connect(FileListTab, &QTabBar::tabBarClicked, this, [this](int) { StartGrammarCheck(false); });
  connect(FileListTab, &QTabBar::currentChanged, this, [this](int) { FileListTabChange(); });
  right->addWidget(FileListTab);

  Panel4 = new QStackedWidget(Panel2);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  Dummy = new TRichEditVx(Panel4);
  Dummy->setObjectName(QStringLiteral("Dummy"));
  Dummy->setReadOnly(true);
  Dummy->setEnabled(false);
  {
    QPalette pal = Dummy->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    pal.setColor(QPalette::Disabled, QPalette::Base, pal.color(QPalette::Button));
    Dummy->setPalette(pal);
  }
  Panel4->addWidget(Dummy);
  WebBrowser = new QWidget(Panel4);
  WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
  Panel4->addWidget(WebBrowser);
  Panel4->setCurrentWidget(Dummy);
  CurrentEditor = Dummy;
  right->addWidget(Panel4, 1);

  Panel3 = new QWidget(Panel2);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3->setFixedHeight(101);
  auto* bottom = new QVBoxLayout(Panel3);
  bottom->setContentsMargins(0, 0, 0, 0);
  bottom->setSpacing(0);
  ErrorList = new QListWidget(Panel3);
  ErrorList->setObjectName(QStringLiteral("ErrorList"));
  bottom->addWidget(ErrorList, 1);
  auto* quick = new QToolBar(Panel3);
  quick->setObjectName(QStringLiteral("QuickCommandBar"));
  const char* names[5] = {"ソース編集(F6)", "簡易プレビュ(F5)", "IEでプレビュー", "NNでプレビュー",
                          "ソース再色分け"};
  for (int i = 0; i < 5; ++i) {
    auto* b = new QToolButton(quick);
    b->setText(QString::fromUtf8(names[i]));
    b->setEnabled(false);  // preview and recolouring come with their own code
    quick->addWidget(b);
    Panel3Buttons[i] = b;
  }
  bottom->addWidget(quick);
  right->addWidget(Panel3);

  Splitter1->addWidget(Panel1);
  Splitter1->addWidget(Panel2);
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({209, 770});
  connect(Splitter1, &QSplitter::splitterMoved, this, [this](int, int) { Splitter1Moved(); });
}

void TMainForm::BuildStatusBar() {
  QStatusBar* sb = statusBar();
  sb->setObjectName(QStringLiteral("StatusBar1"));
  const char* initial[7] = {"", "変更なし", "DOCTYPE宣言なし", "SJIS", "", "", ""};
  // The widths were chosen for a smaller Windows face; with the Japanese
  // faces here a panel widens to hold its longest usual text.
  const char* longest[7] = {"行番号：99999　列番号：9999　バイト数：9999999　エラー数：999",
                            "変更済み",
                            "XHTML 1.0 Transitional",
                            "Unicode",
                            "色分け処理中",
                            "",
                            ""};
  for (int i = 0; i < 7; ++i) {
    auto* l = new QLabel(QString::fromUtf8(initial[i]), sb);
    l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    const int need = l->fontMetrics().horizontalAdvance(QString::fromUtf8(longest[i])) + 12;
    l->setFixedWidth(std::max(kStatusWidths[i], need));
    l->setFrameShape(QFrame::StyledPanel);
    sb->addWidget(l);
    StatusPanels[i] = l;
  }
  ProgressBar = new QProgressBar(sb);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setTextVisible(false);
  ProgressBar->setGeometry(652, 2, 100, sb->sizeHint().height() - 2);
  ProgressBar->hide();
}

void TMainForm::RestoreWindow() {
  const TWindowSettings& w = LoadedWindowSettings();
  // Geometry from the Window keys, kept on the screen.
  QRect geom(0, 0, 979, 655);
  if (QScreen* screen = QApplication::primaryScreen()) {
    const QRect avail = screen->availableGeometry();
    geom.moveCenter(avail.center());
    if (w.Width) geom.setWidth(*w.Width);
    if (w.Height) geom.setHeight(*w.Height);
    if (w.Left) geom.moveLeft(*w.Left);
    if (w.Top) geom.moveTop(*w.Top);
    geom.setWidth(std::clamp(geom.width(), 200, avail.width()));
    geom.setHeight(std::clamp(geom.height(), 150, avail.height()));
    geom.moveLeft(std::clamp(geom.left(), avail.left(), avail.right() - geom.width() + 1));
    geom.moveTop(std::clamp(geom.top(), avail.top(), avail.bottom() - geom.height() + 1));
  }
  resize(geom.size());
  move(geom.topLeft());
  const int split = std::max(0, w.Splitter1);
  Splitter1->setSizes({split, std::max(1, geom.width() - split)});

  const bool keys[8] = {w.GeneralToolbar, w.SearchToolbar,  w.ColorToolbar,
                        w.PathToolBar,    w.TagListToolBar, w.RimitBrowseToolbar,
                        w.SourceTreeView, w.SourceCheckView};
  for (int i = 0; i < 8; ++i) {
    viewActions_[i]->setChecked(keys[i]);
    ApplyView(viewActions_[i]->objectName());
  }
  setWindowState(w.Maxmize ? Qt::WindowMaximized : Qt::WindowNoState);
}

void TMainForm::ApplyView(const QString& name) {
  static const std::map<QString, int> index = {
      {QStringLiteral("Toolbar"), 0},        {QStringLiteral("SearchToolbar"), 1},
      {QStringLiteral("ColorToolbar"), 2},   {QStringLiteral("PathToolBar"), 3},
      {QStringLiteral("TagListToolBar"), 4}, {QStringLiteral("RimitBrowseToolbar"), 5},
      {QStringLiteral("SourceTreeView"), 6}, {QStringLiteral("SourceCheckView"), 7}};
  QWidget* targets[8] = {ToolBar1,         ToolBar5,  ToolBar6, ToolBar3,
                         PageControl1Band, ToolBar13, Panel1,   Panel3};
  const auto it = index.find(name);
  if (it == index.end()) return;
  targets[it->second]->setVisible(Act(name)->isChecked());
}

// Each view command inverts its check mark and shows or hides its bar.
void TMainForm::ToolbarExecute() {
  Act(QStringLiteral("Toolbar"))->trigger();
}
void TMainForm::SearchToolbarExecute() {
  Act(QStringLiteral("SearchToolbar"))->trigger();
}
void TMainForm::ColorToolbarExecute() {
  Act(QStringLiteral("ColorToolbar"))->trigger();
}
void TMainForm::PathToolBarExecute() {
  Act(QStringLiteral("PathToolBar"))->trigger();
}
void TMainForm::TagListToolBarExecute() {
  Act(QStringLiteral("TagListToolBar"))->trigger();
}
void TMainForm::RimitBrowseToolbarExecute() {
  Act(QStringLiteral("RimitBrowseToolbar"))->trigger();
}
void TMainForm::SourceTreeViewExecute() {
  Act(QStringLiteral("SourceTreeView"))->trigger();
}
void TMainForm::SourceCheckViewExecute() {
  Act(QStringLiteral("SourceCheckView"))->trigger();
}

void TMainForm::Splitter1Moved() {
  const int w = std::max(0, PageControl2->width() - 13);
  Edit2->setFixedWidth(w);
  const int half = std::max(0, FileListView->width() / 2);
  FolderUpButton->setFixedWidth(half);
  FolderRefreshButton->setFixedWidth(half);
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) FormShow();
}

void TMainForm::TagDataLoad() {
  // Read through QFile: the path stays a QString, whatever characters the
  // folder names hold.
  ElementTable.Clear();
  const QString path = DataPaths::FindProgramDataFile(QStringLiteral("ElementList.dat"));
  QFile file(path);
  QByteArray bytes;
  if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  // Creation must not block on a message box (tests build windows without
  // showing them); the failure is told when the window first shows.
  if (!file.isOpen() || file.error() != QFileDevice::NoError) {
    elementLoadError_ = QString::fromUtf8("要素データを読み込めませんでした。\n%1\n%2")
                            .arg(path, file.errorString());
    return;
  }
  elementLoadError_.clear();
  tags::TagDataParse(ElementTable, std::string(bytes.constData(), std::size_t(bytes.size())));
}

void TMainForm::FormShow() {
  if (shown_) return;
  shown_ = true;
  if (!elementLoadError_.isEmpty()) prompt_->Tell(this, QMessageBox::Warning, elementLoadError_);
  StartGrammarCheck(false);
  Panel4->setCurrentWidget(DocCount ? static_cast<QWidget*>(CurrentEditor) : Dummy);
  // Source editing mode; while preview is not built both stay disabled.
  QAction* preview = Act(QStringLiteral("PreviewMode"));
  preview->setEnabled(preview->property("built").toBool());
  Act(QStringLiteral("EditMode"))->setEnabled(false);
  if (AppFlag().StartUpFunc == 0) {
    // NewFileType 1 and 2 name the wizards; they do not exist yet, and an
    // empty document is what they would start from.
    FileCreate1Execute();
  }
  if (FileListTab->count() == 0) {
    // Create then close: leaves the no-document state fully set up.
    FileCreate1Execute();
    FileClose1Execute();
  }
  if (DocCount == 0) {
    Edit2->setText(AppFlag().DWPath);
    FListBuild();
  }
  UpdateCommandStates();
}

QString TMainForm::HelpFilePath() {
  return DataPaths::ProgramDataFile(QStringLiteral("help/index.html"));
}

void TMainForm::ZORVET1Click() {
  const QString path = HelpFilePath();
  if (!QFileInfo(path).isFile()) {
    prompt_->Tell(this, QMessageBox::Warning,
                  QString::fromUtf8("ヘルプファイルが見つかりません。\n") + path);
    return;
  }
  prompt_->OpenUrl(QUrl::fromLocalFile(path));
}

void TMainForm::Quendle1Click() {
  prompt_->OpenUrl(QUrl(QString::fromLatin1(kSiteUrl)));
}
void TMainForm::N27Click() {
  prompt_->OpenUrl(QUrl(QString::fromLatin1(kDownloadUrl)));
}

void TMainForm::A3Click() {
  TAboutBox box(this);
  prompt_->Exec(&box);
}

void TMainForm::ReloadSettings() {
  LoadAppSettings(false);
  RefreshPathBarList();
  ApplyKeyList();
  RebuildUserTagMenu();
}

void TMainForm::RefreshPathBarList() {
  const QString text = PathBar->currentText();
  PathBar->clear();
  for (const QString& p : FileHistoryList()) PathBar->addItem(p);
  PathBar->setEditText(text);
}

void TMainForm::RebuildUserTagMenu() {
  UserTagMenu->clear();
  int index = 0;
  for (const std::string& line : UserTags()) {
    const TUserTag tag = ParseUserTagLine(line);
    auto* a = UserTagMenu->addAction(enc::DecodeSjis(tag.Caption));
    if (tag.Shortcut) a->setShortcut(QKeySequence(*tag.Shortcut));
    a->setStatusTip(enc::DecodeSjis(tag.TagText));
    a->setToolTip(enc::DecodeSjis(tag.TagText));
    a->setProperty("userTagIndex", index);
    // Inserting a user tag is the tag-insertion code's work.
    a->setEnabled(static_cast<bool>(UserTagHook));
    connect(a, &QAction::triggered, this, [this, index] {
      if (UserTagHook) UserTagHook(index);
    });
    ++index;
  }
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

bool TMainForm::FormCloseQuery() {
  if (AppFlag().ExtPreviewRunning) {
    prompt_->Tell(this, QMessageBox::Information,
                  QString::fromUtf8("現在IEまたはNNでプレビュー中ですので終了できません。"
                                    "プレビュー時に開かれた\rウィンドウを閉じて下さい。"));
    return false;
  }
  bool anyModified = false;
  for (int t = 0; t < DocCount; ++t) anyModified |= SourceCodes[TabDocs[t]].Modified;
  if (anyModified &&
      prompt_->Ask(
          this, QMessageBox::Question,
          QString::fromUtf8("保存されていないファイルがありますが終了してもよろしいですか？"),
          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
    return false;
  // Let a running file-list build finish before the window goes away.
  while (AppFlag().FileListBuilding || AppFlag().FileListPending > 0)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return true;
}

void TMainForm::FormClose() {
  TWindowSettings w = LoadedWindowSettings();
  const QRect g = geometry();
  w.Top = g.top();
  w.Left = g.left();
  w.Width = g.width();
  w.Height = g.height();
  w.Splitter1 = Panel1->width();  // a hidden pane keeps its last width
  bool* keys[8] = {&w.GeneralToolbar, &w.SearchToolbar,      &w.ColorToolbar,   &w.PathToolBar,
                   &w.TagListToolBar, &w.RimitBrowseToolbar, &w.SourceTreeView, &w.SourceCheckView};
  for (int i = 0; i < 8; ++i) *keys[i] = viewActions_[i]->isChecked();
  const bool notNormal = windowState() & (Qt::WindowMaximized | Qt::WindowMinimized);
  SaveAppSettings(w, notNormal);
}
