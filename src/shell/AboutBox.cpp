/*
 * Builds the version dialog: the application name enlarged and bold, fixed version and requirement
 * lines, and an OK button, sized to its contents and centred on the primary screen.
 */
#include "shell/AboutBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QString::fromUtf8("バージョン情報"));
  auto* layout = new QVBoxLayout(this);
  ProductName = new QLabel(QApplication::applicationName(), this);
  QFont big = ProductName->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  ProductName->setFont(big);
  Version = new QLabel(QStringLiteral("Version:2.00"), this);
  Comments = new QLabel(QString::fromUtf8("動作環境：Windows 2000/XP推奨"), this);
  layout->addWidget(ProductName);
  layout->addWidget(Version);
  layout->addWidget(Comments);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  // The layout fixes the dialog at its size hint, so it cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  if (QScreen* screen = QApplication::primaryScreen()) {
    // Sized first so that rect() is the final size when centring; without a primary screen the
    // window system places it.
    adjustSize();
    move(screen->availableGeometry().center() - rect().center());
  }
}
