#pragma once
// Where the settings and data files live.
//
// A portable install keeps them beside the executable: the executable's
// folder holds the shipped data files and is the user's own, writable
// folder (a build tree is one). Otherwise they live in the user's
// configuration folder, seeded on first use with the default files that ship
// with the program. Nothing is ever written to a folder other users share.
#include <QString>

namespace DataPaths {

// Folder of the INI file and the .dat files, without trailing separator.
QString SettingsDir();
// The executable's base name + ".ini" in SettingsDir().
QString IniFilePath();
// `name` (e.g. "KeyList.dat") in SettingsDir().
QString SettingsFile(const QString& name);

// Where an install puts the shipped files: the data folder of the prefix the
// executable is installed in (<prefix>/bin/tavix reads <prefix>/share/tavix).
QString InstalledDataDir();
// Folder of the read-only files that ship with the program (ElementList.dat,
// the default .dat files, help): beside the executable when they are there
// (a build tree), else InstalledDataDir().
QString ProgramDataDir();
QString ProgramDataFile(const QString& name);
// A shipped file by name: ProgramDataFile(name) when it exists there, else
// the installed copy in InstalledDataDir() when that exists, else
// ProgramDataFile(name) so that a failure names the expected place.
QString FindProgramDataFile(const QString& name);

// True when the settings are kept beside the executable.
bool IsPortable();

// The default .dat files copied into a fresh configuration folder.
inline constexpr const char* kSeededFiles[] = {"FileHistory.dat", "KeyList.dat", "UserTagList.dat"};

// Tests: act as if the executable `baseName` lived in `exeDir`. An empty
// exeDir restores the real location. Also forgets the cached answers.
void SetProgramLocation(const QString& exeDir, const QString& baseName = QStringLiteral("tavix"));

}  // namespace DataPaths
