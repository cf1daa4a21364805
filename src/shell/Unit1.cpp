// The main window: construction, layout, start-up, view commands, help and
// the close sequence.
#include "shell/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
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
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/AboutBox.h"
#include "shell/Anchors.h"
#include "shell/Commands.h"
#include "shell/DataPaths.h"
#include "shell/MainFormHost.h"
#include "shell/Prompt.h"
#include "shell/ShellFonts.h"

const char* TMainForm::kSiteUrl = "https://tavix.example.org/";
const char* TMainForm::kDownloadUrl = "https://tavix.example.org/download/";

namespace {

constexpr int kStatusWidths[7] = {300, 60, 150, 60, 80, 100, 50};

// Fills a menu or bar: a command of the window by name, "-" a separator,
// "@id" a place other subsystems' commands join (an invisible marker they
// are inserted before).
void Fill(QWidget* container, TCommandRegistry& commands,
          std::initializer_list<const char*> items) {
  for (const char* n : items) {
    if (*n == '-' || *n == '@') {
      auto* mark = new QAction(container);
      if (*n == '-') {
        mark->setSeparator(true);
      } else {
        mark->setObjectName(QString::fromLatin1(n + 1));
        mark->setVisible(false);
        commands.DeclarePlace(QString::fromLatin1(n + 1), container, mark);
      }
      container->addAction(mark);
      continue;
    }
    container->addAction(commands.Action(QString::fromLatin1(n)));
  }
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), prompt_(new TDefaultPrompt) {
  setObjectName(QStringLiteral("MainForm"));
  FormCreate();
}

TMainForm::~TMainForm() {
  // Focus moves and the clipboard may change while the window's parts are
  // destroyed; what the window connected to such application-wide objects
  // must not reach it any more.
  disconnect(qApp, nullptr, this, nullptr);
  disconnect(QApplication::clipboard(), nullptr, this, nullptr);
  // The subsystems go first, while the window is still whole.
  delete host_;
  host_ = nullptr;
  // Editors and the tab bar notify as they are taken down.
  for (TRichEditVx* ed : editors_)
    if (ed) disconnect(ed, nullptr, this, nullptr);
  if (FileListTab) disconnect(FileListTab, nullptr, this, nullptr);
}

THost& TMainForm::Host() const {
  return *host_;
}

QAction* TMainForm::Cmd(const char* name) const {
  return commands_->Action(QString::fromLatin1(name));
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
  AppFlag().ExtPreviewRunning = 0;
  AppFlag().LastSignature.assign(1, 'n');
  AppFlag().DocTypeLabel = enc::EncodeSjis(QString::fromUtf8("DOCTYPE宣言なし"));

  // Window font; the Windows face is not installed here, so fall back to
  // an installed Japanese face of the same kind.
  QFont font(ResolveFontFamily(QString::fromUtf8("ＭＳ Ｐゴシック"), false));
  font.setPixelSize(12);
  setFont(font);

  // The settings first: a command takes its KeyList.dat key when declared.
  LoadAppSettings(true);
  commands_ = new TCommandRegistry(this);
  host_ = new TMainFormHost(*this);
  DeclareCommands();
  BuildMenus();
  BuildToolBars();
  BuildPanes();
  BuildStatusBar();

  TagDataLoad();
  RefreshPathBarList();
  RestoreWindow();

  setWindowTitle(QApplication::applicationName());
  setAcceptDrops(true);
  ConnectStateSignals();
  UpdateCommandStates();
}

void TMainForm::BuildMenus() {
  TCommandRegistry& c = *commands_;
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  auto menu = [bar](const char* name, const char* title) {
    QMenu* m = bar->addMenu(QString::fromUtf8(title));
    m->setObjectName(QString::fromLatin1(name));
    return m;
  };
  auto sub = [](QMenu* parent, const char* name, const char* title) {
    QMenu* m = parent->addMenu(QString::fromUtf8(title));
    m->setObjectName(QString::fromLatin1(name));
    return m;
  };

  FileMenu = menu("FileMenu", "ファイル(&F)");
  Fill(FileMenu, c, {"FileCreate1", "@FileMenu.Wizard", "FileOpen1"});
  RecentFilesMenu = sub(FileMenu, "RecentFilesMenu", "最近使ったファイル");
  connect(RecentFilesMenu, &QMenu::aboutToShow, this, [this] { FillRecentFilesMenu(); });
  Fill(FileMenu, c,
       {"FileReopenAs", "-", "FileSave1",
        "FileSaveAs1", "FileSaveAll", "-", "@FileMenu.Template", "-", "FilePrint", "-", "FileClose1",
        "FileCloseAll", "-", "FileExitSA", "FileExit1"});

  EditMenu = menu("EditMenu", "編集(&E)");
  Fill(EditMenu, c,
       {"@EditMenu.SelectTag", "-", "EditUndo", "EditRedo", "-", "EditCut1", "EditCopy1",
        "EditPaste1", "EditDelete1", "EditSelectAll1", "-"});
  InsertSubMenu = sub(EditMenu, "InsertSubMenu", "挿入");
  c.DeclarePlace(QString::fromLatin1(place::kEditMenuInsert), InsertSubMenu);
  ConvPasteSubMenu = sub(EditMenu, "ConvPasteSubMenu", "データ変換後貼り付け");
  c.DeclarePlace(QString::fromLatin1(place::kEditMenuConvPaste), ConvPasteSubMenu);
  Fill(EditMenu, c,
       {"-", "@EditMenu.TagCase", "-", "@EditMenu.ConvSelText", "-", "@EditMenu.DeleteTag"});

  SearchMenu = menu("SearchMenu", "検索(&S)");
  Fill(SearchMenu, c,
       {"FindSimple", "FindReplace", "FindNext", "FindBack", "-", "FindLine", "-", "FindTitle",
        "FindHead", "FindBody", "-", "FindNextComment", "FindBackComment"});

  ViewMenu = menu("ViewMenu", "表示(&V)");
  ToolbarSubMenu = sub(ViewMenu, "ToolbarSubMenu", "ツールバー");
  c.DeclarePlace(QStringLiteral("ViewMenu.Toolbars"), ToolbarSubMenu);
  c.Place(QStringLiteral("ViewMenu.Toolbars"), QStringLiteral("Toolbar"),
          QString::fromUtf8("一般操作"));
  Fill(ToolbarSubMenu, c,
       {"SearchToolbar", "ColorToolbar", "PathToolBar", "TagListToolBar", "RimitBrowseToolbar"});
  Fill(ViewMenu, c,
       {"-", "SourceTreeView", "SourceCheckView", "-", "ViewLineNumbers", "ViewWordWrap", "-",
        "ViewZoomIn", "ViewZoomOut", "-", "@ViewMenu.Preview"});

  // Filled whole by the tag insertion code.
  TagInsertMenu = menu("TagInsertMenu", "タグ挿入(&I)");
  UserTagMenu = menu("UserTagMenu", "登録タグ(&U)");

  ToolMenu = menu("ToolMenu", "ツール(&T)");
  Fill(ToolMenu, c, {"@ToolMenu.Preview", "-", "@ToolMenu.ExternalPreview", "-"});
  ColorPickerSubMenu = sub(ToolMenu, "ColorPickerSubMenu", "カラーピッカー");
  c.DeclarePlace(QString::fromLatin1(place::kToolMenuColorPicker), ColorPickerSubMenu);
  Fill(ToolMenu, c, {"-", "@ToolMenu.Dialogs", "-", "@ToolMenu.Viewer", "-", "N134"});

  HelpMenu = menu("HelpMenu", "ヘルプ(&H)");
  Fill(HelpMenu, c, {"ZORVET1", "-", "Quendle1", "N27", "-", "A3"});

  // Pop-up menu of the document tabs: close is the default item.
  FileListTabPopup = new QMenu(this);
  FileListTabPopup->setObjectName(QStringLiteral("FileListTabPopup"));
  Fill(FileListTabPopup, c,
       {"FileClose1", "FileCloseAll", "-", "FileOpen1", "FileCreate1", "@TabPopup.Template", "-",
        "FileSave1", "FileSaveAll"});
  FileListTabPopup->setDefaultAction(Cmd("FileClose1"));

  // Pop-up menu of the document editors.
  EditorPopup = new QMenu(this);
  EditorPopup->setObjectName(QStringLiteral("EditorPopup"));
  Fill(EditorPopup, c,
       {"@EditorPopup.SelectTag", "-", "EditUndo", "EditRedo", "-", "EditCut1", "EditCopy1",
        "EditPaste1", "EditDelete1", "-", "EditSelectAll1", "-"});
  EditorPopup->addMenu(InsertSubMenu);
  EditorPopup->addMenu(ConvPasteSubMenu);
  Fill(EditorPopup, c, {"-", "FindTitle", "FindHead", "FindBody", "-", "@EditorPopup.Viewer"});
}

void TMainForm::BuildToolBars() {
  TCommandRegistry& c = *commands_;
  auto bar = [this](const char* name, const char* title) {
    auto* tb = new QToolBar(QString::fromUtf8(title), this);
    tb->setObjectName(QString::fromLatin1(name));
    tb->setFloatable(false);
    tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tb->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, tb);
    return tb;
  };

  ToolBar1 = bar("ToolBar1", "一般編集");
  Fill(ToolBar1, c,
       {"FileCreate1",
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
        "@ToolBar1.TagCase",
        "-",
        "@ToolBar1.SelectTag",
        "-",
        "@ToolBar1.DeleteTag"});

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
  Fill(ToolBar5, c, {"FindReplace", "FindSimple", "-"});
  FindText = new QLineEdit(ToolBar5);
  FindText->setObjectName(QStringLiteral("FindText"));
  FindText->setFixedWidth(140);
  ToolBar5->addWidget(FindText);
  Fill(ToolBar5, c,
       {"-", "FindNext", "FindBack", "-", "FindLine", "-", "FindNextComment", "FindBackComment"});

  ToolBar6 = bar("ToolBar6", "カラーツール");
  Fill(ToolBar6, c, {"@ToolBar6.Preview", "-", "@ToolBar6.ColorPicker"});

  // The content of these two belongs to the tag code (THost::Band).
  PageControl1Band = bar("PageControl1Band", "タグ簡単挿入");
  ToolBar13 = bar("ToolBar13", "閲覧制限フィルタ");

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

  // Pages whose content another subsystem gives (THost::SetPane).
  auto page = [this](const char* name, const char* title) {
    auto* p = new QWidget(PageControl2);
    p->setObjectName(QString::fromLatin1(name));
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    PageControl2->addTab(p, QString::fromUtf8(title));
    return p;
  };
  MediaViewerPage = page("MediaViewerPage", "メディアビュアー");
  SourceTreePage = page("SourceTreePage", "ソース構造");

  FilePage = page("FilePage", "ファイル");
  PageControl2->setCurrentWidget(SourceTreePage);
  // Wide enough for the three page tabs in the Japanese faces: none is cut.
  Panel1->setMinimumWidth(PageControl2->tabBar()->sizeHint().width() + 4);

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

  // The editors over the error list, with a splitter between them.
  Splitter2 = new QSplitter(Qt::Vertical, Panel2);
  Splitter2->setObjectName(QStringLiteral("Splitter2"));
  Splitter2->setHandleWidth(4);
  Splitter2->setChildrenCollapsible(false);
  Panel4 = new QStackedWidget(Splitter2);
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
  // The embedded browser's place (THost::SetPane, ShowPreview).
  WebBrowser = new QWidget(Panel4);
  WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
  (new QVBoxLayout(WebBrowser))->setContentsMargins(0, 0, 0, 0);
  Panel4->addWidget(WebBrowser);
  Panel4->setCurrentWidget(Dummy);
  Splitter2->addWidget(Panel4);
  right->addWidget(Splitter2, 1);

  Panel3 = new QWidget(Splitter2);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3Layout = new QVBoxLayout(Panel3);
  Panel3Layout->setContentsMargins(0, 0, 0, 0);
  Panel3Layout->setSpacing(0);
  // The error list (THost::SetPane) goes above the quick command buttons.
  QuickCommandBar = new QToolBar(Panel3);
  QuickCommandBar->setObjectName(QStringLiteral("QuickCommandBar"));
  for (const char* id : {place::kQuickEditMode, place::kQuickPreview, place::kQuickIEPreview,
                         place::kQuickNNPreview, place::kQuickRecolour}) {
    auto* mark = new QAction(QuickCommandBar);
    mark->setVisible(false);
    QuickCommandBar->addAction(mark);
    // A plain button with the given text that runs the command and follows
    // its state.
    commands_->DeclarePlace(QString::fromLatin1(id), [this, mark, id](QAction* command,
                                                                      const QString& text) {
      auto* b = new QToolButton(QuickCommandBar);
      b->setObjectName(QString::fromLatin1(id));
      b->setText(text.isEmpty() ? command->iconText() : text);
      b->setEnabled(command->isEnabled());
      connect(command, &QAction::changed, b, [b, command] { b->setEnabled(command->isEnabled()); });
      connect(b, &QToolButton::clicked, command, [command] { command->trigger(); });
      QuickCommandBar->insertWidget(mark, b);
    });
  }
  Panel3Layout->addWidget(QuickCommandBar);
  // At least the buttons and a few rows of the list.
  Panel3->setMinimumHeight(QuickCommandBar->sizeHint().height() + 40);
  Splitter2->addWidget(Panel3);
  Splitter2->setStretchFactor(0, 1);
  Splitter2->setStretchFactor(1, 0);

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
                            "UTF-8 (BOM)",
                            "色分け処理中",
                            "",
                            ""};
  for (int i = 0; i < 7; ++i) {
    auto* l = new QLabel(QString::fromUtf8(initial[i]), sb);
    l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    const int need = l->fontMetrics().horizontalAdvance(QString::fromUtf8(longest[i])) + 12;
    l->setFrameShape(QFrame::StyledPanel);
    // A fixed size both ways: a new text (every caret move) then repaints
    // the panel without laying out the whole window again.
    l->setFixedSize(std::max(kStatusWidths[i], need), l->sizeHint().height());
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
  // The frame's position and the inside's size from the Window keys, kept
  // on the screen. Without keys the first showing widens it for the bars
  // (FitBars).
  QSize outer(979, 655);
  fitBars_ = !w.Width;
  if (w.Width) outer.setWidth(*w.Width);
  if (w.Height) outer.setHeight(*w.Height);
  QRect frame(QPoint(0, 0), outer);
  if (QScreen* screen = QApplication::primaryScreen()) {
    const QRect avail = screen->availableGeometry();
    frame.moveCenter(avail.center());
    if (w.Left) frame.moveLeft(*w.Left);
    if (w.Top) frame.moveTop(*w.Top);
    frame.setWidth(std::clamp(frame.width(), 200, avail.width()));
    frame.setHeight(std::clamp(frame.height(), 150, avail.height()));
    frame.moveLeft(std::clamp(frame.left(), avail.left(), avail.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), avail.top(), avail.bottom() - frame.height() + 1));
  }
  // move() places the frame, resize() sizes the inside: what FormClose
  // saves, so the window comes back where it was, however wide the frame.
  resize(frame.size());
  move(frame.topLeft());
  const int split = std::max(0, w.Splitter1);
  Splitter1->setSizes({split, std::max(1, frame.width() - split)});
  const int errors = std::max(Panel3->minimumHeight(), w.ErrorListHeight);
  Splitter2->setSizes({std::max(1, frame.height() - errors), errors});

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
  targets[it->second]->setVisible(commands_->Action(name)->isChecked());
}

// Each view command inverts its check mark and shows or hides its bar.
void TMainForm::ToolbarExecute() {
  Cmd("Toolbar")->trigger();
}
void TMainForm::SearchToolbarExecute() {
  Cmd("SearchToolbar")->trigger();
}
void TMainForm::ColorToolbarExecute() {
  Cmd("ColorToolbar")->trigger();
}
void TMainForm::PathToolBarExecute() {
  Cmd("PathToolBar")->trigger();
}
void TMainForm::TagListToolBarExecute() {
  Cmd("TagListToolBar")->trigger();
}
void TMainForm::RimitBrowseToolbarExecute() {
  Cmd("RimitBrowseToolbar")->trigger();
}
void TMainForm::SourceTreeViewExecute() {
  Cmd("SourceTreeView")->trigger();
}
void TMainForm::SourceCheckViewExecute() {
  Cmd("SourceCheckView")->trigger();
}

void TMainForm::Splitter1Moved() {
  // The pages' own layouts follow the pane's width.
}

int TMainForm::BarsWidth() const {
  // The widest row of bands, as BuildToolBars lays them out.
  const std::initializer_list<std::initializer_list<QToolBar*>> rows = {
      {ToolBar1}, {ToolBar3, ToolBar5}, {ToolBar6, ToolBar13}, {PageControl1Band}};
  int widest = 0;
  for (const auto& row : rows) {
    int w = 0;
    for (QToolBar* tb : row) w += tb->sizeHint().width() + 8;
    widest = std::max(widest, w);
  }
  return widest;
}

void TMainForm::FitBars() {
  // The bands are filled by the other subsystems after creation, so their
  // widths are known only now. The default window holds every band whole.
  if (!std::exchange(fitBars_, false) || windowState() != Qt::WindowNoState) return;
  QScreen* screen = this->screen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  const int want = std::min(avail.width(), BarsWidth());
  if (want <= width()) return;
  QRect frame(pos(), QSize(want, height()));
  frame.moveLeft(std::clamp(frame.left() - (want - width()) / 2, avail.left(),
                            avail.right() - frame.width() + 1));
  resize(frame.size());
  move(frame.topLeft());
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) {
    FitBars();
    FormShow();
  }
}

void TMainForm::SetStartFiles(const QStringList& paths) {
  startFiles_ = paths;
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
  Panel4->setCurrentWidget(CurrentEditor());
  // Files named on the command line open in place of the start-up document.
  const QStringList files = std::exchange(startFiles_, {});
  for (const QString& path : files) FileOpenProc(path);
  if (AppFlag().StartUpFunc == 0 && docCount_ == 0) {
    // NewFileType 1 and 2 name the wizards of the files code; without them
    // (the window alone) an empty document is what they would start from.
    const int type = AppFlag().NewFileType;
    const QString wizard = QString::fromLatin1(type == 1   ? "FileCreateWiz"
                                               : type == 2 ? "HTMLCreateWiz"
                                                           : "");
    if (!wizard.isEmpty() && commands_->Has(wizard) && commands_->HasHandler(wizard))
      commands_->Action(wizard)->trigger();
    else
      FileCreate1Execute();
  }
  if (FileListTab->count() == 0) {
    // Create then close: leaves the no-document state fully set up.
    FileCreate1Execute();
    FileClose1Execute();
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
  ApplyEditorView();
  commands_->ApplyKeyList();
  if (host_) emit host_->SettingsChanged();
}

void TMainForm::RefreshPathBarList() {
  const QString text = PathBar->currentText();
  PathBar->clear();
  for (const QString& p : FileHistoryList()) PathBar->addItem(p);
  PathBar->setEditText(text);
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
  for (int t = 0; t < docCount_; ++t) anyModified |= sourceCodes_[size_t(tabDocs_[t])].Modified;
  if (anyModified &&
      prompt_->Ask(
          this, QMessageBox::Question,
          QString::fromUtf8("保存されていないファイルがありますが終了してもよろしいですか？"),
          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
    return false;
  // Let a running file-list build finish before the window goes away. Its
  // rows and its end arrive as events, so waiting for events costs no CPU.
  while (AppFlag().FileListBuilding || AppFlag().FileListPending > 0)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  return true;
}

void TMainForm::FormClose() {
  TWindowSettings w = LoadedWindowSettings();
  // The frame's place (move() puts the frame there) and the inside's size
  // (what resize() sets): saving the inside's place, as before, moved the
  // window down and right by the frame at every start.
  w.Top = pos().y();
  w.Left = pos().x();
  w.Width = width();
  w.Height = height();
  w.ErrorListHeight = Panel3->isHidden() ? w.ErrorListHeight : Panel3->height();
  w.Splitter1 = Panel1->width();  // a hidden pane keeps its last width
  bool* keys[8] = {&w.GeneralToolbar, &w.SearchToolbar,      &w.ColorToolbar,   &w.PathToolBar,
                   &w.TagListToolBar, &w.RimitBrowseToolbar, &w.SourceTreeView, &w.SourceCheckView};
  for (int i = 0; i < 8; ++i) *keys[i] = viewActions_[i]->isChecked();
  const bool notNormal = windowState() & (Qt::WindowMaximized | Qt::WindowMinimized);
  SaveAppSettings(w, notNormal);
}
