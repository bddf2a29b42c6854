// Free functions on files, folders and paths shared by the storage layer and
// the windows. Paths are native (UTF-8) file-system paths with "/" between
// names; log lines show them as program text.
//
// None keeps state between calls; they run on the calling thread and report
// failure through their result. GetFileSize64, IsZipFile and ResolveShortcut
// throw Exception when an existing file cannot be opened. Walks over folders
// never follow symbolic links: a link is an entry of its own, never the
// folder or file it points to.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// --- Logged operations (a log line each in diagnostics mode) ---

// Deletes the file; an empty path fails.
bool DeleteFileLogged(const std::string& path);
// Sets the Windows attribute bits (see platform/file_attributes.h). A folder
// keeps its write permission: as on Windows, a read-only folder still lets
// files inside it be made and deleted.
bool SetFileAttributesLogged(const std::string& path, uint32_t attributes);
// The attribute words of the log line ("alleen-lezen archief " for 0x21).
std::string AttributeTekst(uint32_t attributes);
// Copies a file; false when the target exists already or the copy fails, in
// which case no partial target is left behind.
bool CopyFileNoOverwrite(const std::string& source, const std::string& target);

// --- Path texts ---

// "/a/b" and "/a/b/" give "/a/"; "/a" gives "/"; "/" and names without "/"
// give "".
std::string ExtractParentFolder(const std::string& path);
// "/a/b/" gives "b"; names without "/" give "".
std::string ExtractLastFolderName(const std::string& path);
// Cuts the path at the last "." of its file name. Unchanged without a dot or
// when the dot is the last character; "" when the name's only dot is the
// whole path's first character (".ini").
std::string RemoveFileExt(const std::string& path);
// A relative path gets the current folder and "/" in front.
std::string ExpandRelativePath(const std::string& path);
// A folder as a user types it, as the path on disk: "~" and "~/..." in the
// home folder, as every file dialog of the desktop reads them; a path from
// the root, and an empty text, as they are. None for any other path: it
// would land under whatever folder the program was started from.
std::optional<std::string> TypedFolderPath(const std::string& typed);
// The refusal of a path whose stored form its field cannot hold whole,
// naming the path as it is on disk.
std::string PathTooLongText(const std::string& path);
// The absolute, normalised form of an existing path, without a trailing "/"
// except for the root; any other path itself.
std::string ToLongPathName(const std::string& path);

// Variants on bounded texts. The first character is never taken for the
// separator or dot searched for.
// The part after the last "/", or the whole path; false for an empty path.
bool ExtractFileNameC(const std::string& path, std::string& dest);
// The part before the last "/", or ""; always true.
bool ExtractFilePathC(const std::string& path, std::string& dest);
// At most max_length characters after the last "." of the file name; false
// (and "") without one.
bool ExtractFileExtC(const std::string& path, std::string& dest, int max_length);
// Cuts the text at the last "." of its file name; always true.
bool RemoveFileExtC(std::string& path);

// --- Folder walks ---

// Deletes every file below folder whose extension (with the dot, compared
// in lower case) is not in keep, at any depth, and removes every subfolder
// that is empty afterwards; removes folder itself too unless keep_folder.
// Always true: what cannot go stays.
bool DeleteFilesInFolder(const std::string& folder, const std::vector<std::string>& keep,
                         bool keep_folder);
// Sets the attributes of the folder and of everything below it; stops at the
// first failure and gives its result.
bool SetFolderAttributes(const std::string& folder, uint32_t attributes);
// True when a file at any depth is locked (IsFileLocked).
bool IsFolderLocked(const std::string& folder);
// True when an entry carries the archive mark; subfolders are searched when
// recursive.
bool HasArchiveAttribute(const std::string& folder, bool recursive);
// The number of entries; with recursive a subfolder counts its entries
// instead of itself.
int32_t CountFilesInFolder(const std::string& folder, bool recursive);
// The bytes of all files at every depth.
int64_t GetFolderSize(const std::string& folder);
// False for a missing file; true when it cannot be opened for reading or
// another open file holds a lock on it (fcntl or flock).
bool IsFileLocked(const std::string& path);

// --- Sizes and free space ---

// 0 for a missing file; else its size in bytes, at any size.
int64_t GetFileSize64(const std::string& path);
// 0 for a missing file; the size, or -1 when it cannot be read or does not
// fit in 31 bits.
int32_t GetFileSizeStat(const std::string& path);
// Bytes free for the caller on the file system that holds path (or its
// nearest existing folder); -1 for an empty path or when there is no answer.
int64_t GetDiskFree(const std::string& path);

// --- Special folders (no trailing "/") ---

std::string GetMyDocumentsFolder();
std::string GetTempFolder();

// --- File kinds ---

// The file starts with the signature of a zip local header.
bool IsZipFile(const std::string& path);
// The lower-cased extension is one of the picture extensions.
bool IsImageFile(const std::string& path);
// The first GIF application block is a NETSCAPE2.0 (looping) block.
bool IsAnimatedGif(const std::string& path);
// The target of a shortcut: "" for a missing file, the path itself for an
// empty file or a file of another kind; a ".hlnk" text shortcut by its first
// line, relative to the shortcut's folder; a ".lnk" shell link by its
// relative path or its local target when that exists on this system, else ""
// with a log line that says why.
std::string ResolveShortcut(const std::string& path);

// --- Family-tree paths ---

// Whether the work files of a family tree at path fit the path-length limit
// that keeps trees usable on every system the program runs on.
bool IsStamboomPathLengthOk(const std::string& path);
