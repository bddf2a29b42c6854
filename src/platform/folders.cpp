/*
 * Works out where the user's files and the program's own files live, by going through a chain of
 * sources and taking the first usable answer. Environment variables come first, read through
 * AbsoluteEnv; then HomeFolder gives the base for the defaults. DocumentsFolder also reads
 * user-dirs.dirs from the config folder, and the shipped data is looked for beside the executable.
 * No result is cached, so a changed environment shows at the next call. Only MaakPriveMap writes
 * to the file system.
 */
#include "platform/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform {

namespace {

// An XDG variable counts only when it holds an absolute path.
std::string AbsoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  // An empty value fails the '/' test too, since its first character is the terminating zero, so
  // callers need one check, empty(), for unset, empty and relative alike.
  if (v == nullptr || v[0] != '/') return {};
  return v;
}

std::string StripTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string EnvOrHomeSub(const char* name, const char* sub) {
  std::string v = AbsoluteEnv(name);
  if (!v.empty()) return StripTrailingSlashes(v);
  std::string home = HomeFolder();
  // A home of "/" already ends in the separator; joining it plainly would give "//.config".
  return home == "/" ? std::string("/") + sub : home + "/" + sub;
}

// Lexically folds "." and ".." so that <exe>/../share/helmrod reads well in
// messages; the path is only shown and opened, never trusted from outside.
std::string NormalizePath(const std::string& path) {
  std::vector<std::string> parts;
  std::stringstream in(path);
  std::string part;
  while (std::getline(in, part, '/')) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A ".." at the root is dropped, as the root is its own parent. "/usr/bin/../share/helmrod"
      // takes bin off again and gives "/usr/share/helmrod".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

}  // namespace

std::string HomeFolder() {
  std::string home = AbsoluteEnv("HOME");
  if (!home.empty()) return StripTrailingSlashes(home);
  if (const passwd* pw = ::getpwuid(::getuid());
      pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/')
    return StripTrailingSlashes(pw->pw_dir);
  return "/";
}

std::string UserConfigFolder() { return EnvOrHomeSub("XDG_CONFIG_HOME", ".config"); }
std::string UserDataFolder() { return EnvOrHomeSub("XDG_DATA_HOME", ".local/share"); }
std::string UserCacheFolder() { return EnvOrHomeSub("XDG_CACHE_HOME", ".cache"); }

std::string TempFolder() {
  std::string t = AbsoluteEnv("TMPDIR");
  return t.empty() ? std::string("/tmp") : StripTrailingSlashes(t);
}

std::string ParseUserDirsValue(const std::string& file_text, const std::string& key,
                               const std::string& home) {
  std::stringstream in(file_text);
  std::string line;
  std::string found;
  while (std::getline(in, line)) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] == '#') continue;
    if (line.compare(i, key.size(), key) != 0) continue;
    i += key.size();
    // The key must be followed directly by '='; without this a longer name that starts with key
    // would match too.
    if (i >= line.size() || line[i] != '=') continue;
    ++i;
    // The value is shell-quoted; only \" \\ \$ and \` escapes occur.
    std::string value;
    bool quoted = i < line.size() && line[i] == '"';
    if (quoted) ++i;
    for (; i < line.size(); ++i) {
      char c = line[i];
      if (quoted && c == '"') break;
      if (!quoted && (c == ' ' || c == '\t' || c == '\r')) break;
      // The escaped character is taken as it is and skips the quote test above, so \" adds a quote
      // instead of ending the value.
      if (c == '\\' && i + 1 < line.size()) c = line[++i];
      value += c;
    }
    if (value == "$HOME") {
      found = home;
    } else if (value.rfind("$HOME/", 0) == 0) {
      // substr(5) drops "$HOME" and keeps the slash: with home "/home/x", "$HOME/Docs" gives
      // "/home/x/Docs".
      found = home + value.substr(5);
    } else if (!value.empty() && value[0] == '/') {
      found = value;
    } else {
      // An unusable value is passed over, so a usable earlier assignment stays in found.
      continue;
    }
    // The last assignment wins, as when the file is sourced.
    found = StripTrailingSlashes(found);
  }
  return found;
}

std::string DocumentsFolder() {
  std::string v = AbsoluteEnv("XDG_DOCUMENTS_DIR");
  if (!v.empty()) return StripTrailingSlashes(v);
  const std::string home = HomeFolder();
  std::ifstream file(UserConfigFolder() + "/user-dirs.dirs", std::ios::binary);
  if (file) {
    std::stringstream text;
    text << file.rdbuf();
    std::string dir = ParseUserDirsValue(text.str(), "XDG_DOCUMENTS_DIR", home);
    if (!dir.empty()) return dir;
  }
  std::string documents = (home == "/" ? std::string() : home) + "/Documents";
  if (IsFolder(documents)) return documents;
  return home;
}

std::string ProgramConfigFolder() { return UserConfigFolder() + "/" + kProgramFolderName; }
bool MaakPriveMap(const std::string& map) {
  struct stat st {};
  if (map.empty()) return false;
  // Goes from the top down, since mkdir makes one level only: "/a/b" tries "/a", then, with eind
  // at npos, the whole path. The search starts at 1 to skip the leading slash.
  for (size_t eind = map.find('/', 1);; eind = map.find('/', eind + 1)) {
    const std::string deel = map.substr(0, eind);
    if (!deel.empty() && ::stat(deel.c_str(), &st) != 0) {
      // The umask may take bits away, never add them: set them after.
      if (::mkdir(deel.c_str(), 0700) == 0) ::chmod(deel.c_str(), 0700);
    }
    if (eind == std::string::npos) break;
  }
  // A failed mkdir is not reported at its step; this last look decides, so a folder that another
  // process made in the meantime also counts as success.
  return ::stat(map.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ProgramUserDataFolder() { return UserDataFolder() + "/" + kProgramFolderName; }

std::string ExecutableFolder() {
  std::vector<char> buf(4096);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  std::string exe(buf.data(), static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

std::string FindProgramDataFolder(const std::string& exe_folder, const std::string& source_folder) {
  if (!exe_folder.empty()) {
    for (const char* sub : {"/data", "/../share/helmrod"}) {
      std::string candidate = NormalizePath(exe_folder + sub);
      if (IsFolder(candidate)) return candidate;
    }
  }
  // The fallback is not checked for existence, so the caller may get a folder that is not there.
  return StripTrailingSlashes(source_folder) + "/data";
}

std::string ProgramDataFolder() {
#ifdef HELMROD_SOURCE_DIR
  const std::string source = HELMROD_SOURCE_DIR;
#else
  const std::string source = ".";
#endif
  return FindProgramDataFolder(ExecutableFolder(), source);
}

}  // namespace platform
