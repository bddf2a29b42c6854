// Escapes of program texts (Windows-1252 bytes) for HTML grid cells, HTML
// pages and XML messages. Pure functions, safe on any thread.
#pragma once

#include <string>
#include <string_view>

// ">" becomes "&gt;" and "<" becomes "&lt;"; nothing else changes, so texts
// that already hold entities keep them.
std::string EscapeAngleBrackets(std::string_view text);
// Same result; kept as its own name because callers are written against it.
std::string EscapeAngleBracketsLtFirst(std::string_view text);

// Tree text (a name) inside an HTML cell: "&", "<" and ">" become entities,
// so that it can open neither a tag nor an entity of its own.
std::string EscapeHtmlNaam(std::string_view text);

// Text for an HTML cell or page: LF becomes "<br />", CR is dropped, and
// "&", the double quote, the apostrophe, "<" and ">" become entities.
std::string HtmlEscape(std::string_view text);

// Text for an XML message: LF becomes an escaped line-break tag, CR is
// dropped, markup characters and the euro, dagger and plus-minus bytes become
// numeric character references.
std::string XmlEscape(std::string_view text);
