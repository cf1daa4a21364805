// The program entry: Japanese Qt translations, the main window, the files
// named on the command line, the event loop.
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include "app/Wiring.h"
#include "shell/Unit1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavix"));
  // The desktop file names it tavix; the icon of every window.
  QGuiApplication::setDesktopFileName(QStringLiteral("tavix"));
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/tavix-%1.png").arg(size), QSize(size, size));
  QApplication::setWindowIcon(icon);

  // Standard buttons and dialogs in Japanese, as the rest of the window.
  QTranslator qtJapanese;
  if (qtJapanese.load(QStringLiteral("qtbase_ja"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtJapanese);

  TMainForm mainForm;
  AttachWindowParts(mainForm.Host());
  // Other windows (colour pickers, tag setting, completion pop-up, table,
  // form and wizard windows, go-to-line) are created by their own code.
  // Files named on the command line open as the open command opens them,
  // so the desktop's "open with" works; they take the place of the start-up
  // document.
  mainForm.SetStartFiles(QApplication::arguments().mid(1));
  mainForm.show();

  return app.exec();
}
