// Windows-1252, the program's text encoding, and its conversion to and from
// Unicode (UTF-8, UTF-16 and code points) at the edges of the program.
//
// All 256 bytes map to a code point: 0x80-0x9F to the typographic characters
// of Windows-1252, and the five bytes it leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) to the C1 control code points of the same number, so that any
// byte string survives a round trip. The other way, a character Windows-1252
// cannot hold is reported to the caller with its position, never dropped in
// silence. Pure functions; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The code point of one Windows-1252 byte.
char32_t Cp1252ToCodePoint(uint8_t byte);
// The Windows-1252 byte of a code point, none when it has no byte.
std::optional<uint8_t> CodePointToCp1252(char32_t code_point);

// One input character that did not become a byte of the result.
struct Unmapped {
  size_t position;      // in input units: bytes (UTF-8), code units (UTF-16), code points
  char32_t code_point;  // the character, U+FFFD when the input was malformed there
  bool malformed;       // not a valid encoding (bad UTF-8 sequence, lone surrogate)
};

// What the conversion puts in place of a character it cannot map.
struct Unmappable {
  enum class Action { Replace, Omit };
  Action action = Action::Replace;
  char replacement = '?';

  static Unmappable ReplaceWith(char c) { return {Action::Replace, c}; }
  static Unmappable OmitIt() { return {Action::Omit, '?'}; }
};

struct Cp1252Result {
  std::string text;                // Windows-1252 bytes
  std::vector<Unmapped> unmapped;  // in input order; empty when all mapped
  bool Complete() const { return unmapped.empty(); }
};

// Windows-1252 to Unicode; never fails.
std::string Cp1252ToUtf8(std::string_view text);
std::u16string Cp1252ToUtf16(std::string_view text);
std::u32string Cp1252ToCodePoints(std::string_view text);

// Unicode to Windows-1252; what cannot be mapped is listed in the result and
// handled as the policy says.
Cp1252Result Utf8ToCp1252(std::string_view utf8, Unmappable policy = {});
Cp1252Result Utf16ToCp1252(std::u16string_view utf16, Unmappable policy = {});
Cp1252Result CodePointsToCp1252(std::u32string_view code_points, Unmappable policy = {});

// A native path (UTF-8, or any bytes) as plain Windows-1252 bytes, for what
// keeps only those (a log line, a fixed field): what Windows-1252 cannot show
// becomes "?". Never for what a person reads in a window: that is
// PathToMessageText. A path to open stays the native string.
std::string PathToProgramText(std::string_view path);
// The one form of a path that a person reads, in a message, a caption or any
// other widget text: as PathToProgramText where Windows-1252 holds every
// letter of it; else its own UTF-8 between kPadBegin and kPadEinde (control
// bytes no path text holds), which MessageTextToUtf16 (and so
// Cp1252ToQString) shows as the path on disk, and the log keeps as
// PathToProgramText gives it. A path that is no valid UTF-8 has no other
// form than PathToProgramText's.
inline constexpr char kPadBegin = '\x1E';
inline constexpr char kPadEinde = '\x1F';
std::string PathToMessageText(std::string_view path);
// A message's program text as Unicode for showing: Windows-1252, with each
// path that PathToMessageText marked as it is on disk.
std::u16string MessageTextToUtf16(std::string_view text);
std::string MessageTextToUtf8(std::string_view text);
// A message's program text for what keeps Windows-1252 bytes (the log): each
// marked path as PathToProgramText gives it.
std::string MessageTextToProgramText(std::string_view text);
// The stretches of a message's program text in order: each run of
// Windows-1252 and each path PathToMessageText marked (without its marks).
struct MessageTextPart {
  std::string_view text;
  bool path;  // text is a marked path's own UTF-8
};
std::vector<MessageTextPart> MessageTextParts(std::string_view text);
// A program text as a native path name (UTF-8); a path between kPadBegin
// and kPadEinde (platform/stored_path.h) comes back as it is on disk.
std::string ProgramTextToPath(std::string_view text);

// Appends one code point to UTF-8 or UTF-16.
void AppendUtf8(std::string& out, char32_t code_point);
void AppendUtf16(std::u16string& out, char32_t code_point);

}  // namespace platform
