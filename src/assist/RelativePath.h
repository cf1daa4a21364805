#pragma once
// The path from the current document to a chosen file, as every
// file-choosing button of the markup dialogs and "相対パス" insert it.
#include <QString>
#include <optional>

namespace assist {

// The path of `target` relative to the folder of `documentFileName`, with
// "/" between names: "../" for each folder of the document's path that the
// target's path does not share, then the target's own folders and its file
// name. Names are compared exactly (on this platform "Img" and "img" are
// two folders) and kept as the target's path writes them; "." and ".."
// are taken out of both paths first. A target given relative is returned
// as it is. Empty when the document has no file name yet: it was never
// saved, so it has no folder.
std::optional<QString> GetRelativePath(const QString& documentFileName, const QString& target);

}  // namespace assist
