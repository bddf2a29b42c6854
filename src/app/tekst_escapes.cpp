/*
 * Escapes texts for markup by copying them byte by byte and writing a replacement for chosen
 * characters. The functions differ in which characters they replace and in which form. None
 * recognises entities already present, so where "&" is escaped, a second call turns "&lt;" into
 * "&amp;lt;" or its numeric counterpart.
 */
#include "app/tekst_escapes.h"

namespace {

std::string ReplaceAll(std::string_view text, char from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == from) {
      out += to;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// Neither replacement contains an angle bracket, so both orders give the same text. "&" passes
// through, which keeps existing entities intact.
std::string EscapeAngleBrackets(std::string_view text) {
  return ReplaceAll(ReplaceAll(text, '>', "&gt;"), '<', "&lt;");
}

std::string EscapeAngleBracketsLtFirst(std::string_view text) {
  return ReplaceAll(ReplaceAll(text, '<', "&lt;"), '>', "&gt;");
}

std::string EscapeHtmlNaam(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    switch (c) {
      case '\n':
        out += "<br />";
        break;
      // Dropping the carriage return makes a CR LF pair one break.
      case '\r':
        break;
      // A bare "&" would start an entity of its own in the page.
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    // The cast lets the cases from 0x80 up match where char is signed.
    switch (static_cast<unsigned char>(c)) {
      case '\n':
        // The brackets are escaped too, so an XML reader sees the text "<br/>", not an element.
        out += "&#60;br/&#62;";
        break;
      case '\r':
        break;
      case '"':
        out += "&#34;";
        break;
      case '&':
        out += "&#38;";
        break;
      case '<':
        out += "&#60;";
        break;
      case '>':
        out += "&#62;";
        break;
      // Character references take Unicode numbers: the Windows-1252 euro byte 0x80 is 8364, not
      // 128.
      case 0x80:
        out += "&#8364;";
        break;
      case 0x86:
        out += "&#8224;";
        break;
      case 0xB1:
        out += "&#177;";
        break;
      default:
        out += c;
    }
  }
  return out;
}
