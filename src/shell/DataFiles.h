#pragma once
// Line files and Shift_JIS-aware searching for the settings .dat files.
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace DataFiles {

// Lines of a text file: breaks are CR LF, LF or CR; a final break does not
// make an empty last line. A missing or unreadable file gives no lines
// (*exists tells which).
std::vector<std::string> ReadLines(const QString& path, bool* exists = nullptr);
// Splits text as ReadLines does.
std::vector<std::string> SplitLines(std::string_view text);
// Each line followed by CR LF, written atomically.
bool WriteLines(const QString& path, const std::vector<std::string>& lines);

// Form decoding of a user-tag field: "+" -> blank, "%XX" -> that byte,
// "%%" -> "%". A "%" that starts no valid escape is kept as it is.
std::string FormDecode(std::string_view field);

// Comma-separated fields; a field beginning with a double quote runs to the
// next double quote and may hold commas. Fields are returned undecoded.
std::vector<std::string> SplitCommaFields(std::string_view line);

}  // namespace DataFiles
