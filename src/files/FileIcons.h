#pragma once
// The file list's icons, drawn here: a folder, a page, a picture, a JPEG
// picture, a script, a VB script and a style sheet.
#include <QIcon>

#include "files/FileListCore.h"

// An empty icon for TFileIcon::None.
QIcon FileListIcon(files::TFileIcon icon);
