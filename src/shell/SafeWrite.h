#pragma once
// The one way Tavix writes a whole file (documents, settings, .dat lists).
#include <QString>
#include <string_view>

// Replaces the file at `path` with `bytes` so that a failure leaves the old
// file whole: the bytes go to a temporary file in the same folder, which is
// synced and renamed over the old one, and then the folder is synced.
// What the file was keeps: a symbolic link is followed and its target
// written; owner, group and every mode bit, setuid and setgid included, pass
// to the new file (a group we cannot give it drops setgid). Written in place
// instead, not atomically but claiming the space first: a file with other
// hard links (so every name sees the new content), a file of another user
// when we are not root (so it stays theirs), and a writable file in a folder
// where no temporary file can be made. A file the user may not write is
// refused, as it would be in place.
// On failure returns false and puts the system's reason ("No space left on
// device") in *error.
bool WriteFileSafely(const QString& path, std::string_view bytes, QString* error = nullptr);
