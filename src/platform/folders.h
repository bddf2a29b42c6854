// The user's folders and the program's own folders on a Linux desktop, in
// place of the Windows special folders and "the program folder".
//
// Every folder is returned as a native UTF-8 path without a trailing
// separator. The XDG_* environment variables are honoured where the XDG base
// directory and user-dirs conventions define them; a variable that is empty or
// holds a relative path is ignored, as those conventions require. Nothing here
// creates a folder. Safe from any thread (reads the environment only).
#pragma once

#include <string>

namespace platform {

// The name of the program's own subfolder in the user's XDG folders.
inline constexpr const char* kProgramFolderName = "helmrod";

// $HOME, else the home folder of the password database, else "/".
std::string HomeFolder();

// $XDG_CONFIG_HOME, else ~/.config.
std::string UserConfigFolder();
// $XDG_DATA_HOME, else ~/.local/share.
std::string UserDataFolder();
// $XDG_CACHE_HOME, else ~/.cache.
std::string UserCacheFolder();
// $TMPDIR, else /tmp.
std::string TempFolder();

// The user's documents folder: $XDG_DOCUMENTS_DIR, else the XDG_DOCUMENTS_DIR
// line of user-dirs.dirs in the config folder, else ~/Documents when it
// exists, else the home folder.
std::string DocumentsFolder();

// The program's own subfolders of the user's config and data folders.
std::string ProgramConfigFolder();
std::string ProgramUserDataFolder();

// Makes the folder and every missing folder above it for their owner
// alone (0700, whatever the umask), as the config folder must be: it holds
// the remembered answers and the client key. Folders that exist stay as
// they are. False when the folder is not there afterwards.
bool MaakPriveMap(const std::string& map);

// The folder that holds the running executable (from /proc/self/exe); empty
// when it cannot be read.
std::string ExecutableFolder();

// Where the files the program ships (language files, templates, help pages)
// are found: <exe folder>/data or <exe folder>/../share/helmrod when the
// program is installed, else the data/ folder of the source tree it was built
// from.
std::string ProgramDataFolder();

// The rule of ProgramDataFolder for a given executable folder and source
// tree; the first of the candidates that exists as a folder wins, the source
// tree's data/ folder when none does.
std::string FindProgramDataFolder(const std::string& exe_folder, const std::string& source_folder);

// Reads the value of one XDG_*_DIR line (e.g. "XDG_DOCUMENTS_DIR") from the
// text of a user-dirs.dirs file, "$HOME" expanded to home. Empty when the key
// is missing or its value is neither "$HOME/..." nor an absolute path.
std::string ParseUserDirsValue(const std::string& file_text, const std::string& key,
                               const std::string& home);

}  // namespace platform
