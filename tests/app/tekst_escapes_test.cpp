/*
 * Runs four escape functions over one table, so that their differences show side by side. The HTML
 * and XML escapes both turn "\r\n" into a single break, but the XML one escapes the break tag
 * itself and writes some Windows-1252 characters as Unicode numbers, such as \x80 as 8364.
 */
#include "app/tekst_escapes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EscapeCase {
  std::string in;
  std::string angle;  // EscapeAngleBrackets and EscapeAngleBracketsLtFirst
  std::string html;
  std::string xml;
};

TEST(TekstEscapes, EachEscapeOnTheSameTexts) {
  const EscapeCase cases[] = {
      {"", "", "", ""},
      {"<1820", "&lt;1820", "&lt;1820", "&#60;1820"},
      {"a>b<c", "a&gt;b&lt;c", "a&gt;b&lt;c", "a&#62;b&#60;c"},
      // Entities already in the text: the angle escapes leave "&" alone,
      // the page escapes must not let it start an entity.
      {"Jan & Piet", "Jan & Piet", "Jan &amp; Piet", "Jan &#38; Piet"},
      {"&lt;", "&lt;", "&amp;lt;", "&#38;lt;"},
      {"regel 1\r\nregel 2\r\n", "regel 1\r\nregel 2\r\n", "regel 1<br />regel 2<br />",
       "regel 1&#60;br/&#62;regel 2&#60;br/&#62;"},
      {"\"d'Ancona\"", "\"d'Ancona\"", "&quot;d&#39;Ancona&quot;", "&#34;d'Ancona&#34;"},
      {"\x80 5 \x86 1820 \xB1 3", "\x80 5 \x86 1820 \xB1 3", "\x80 5 \x86 1820 \xB1 3",
       "&#8364; 5 &#8224; 1820 &#177; 3"},
      {"Kopi\xEBren~", "Kopi\xEBren~", "Kopi\xEBren~", "Kopi\xEBren~"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(EscapeAngleBrackets(c.in), c.angle);
    // The order of the two replacements cannot matter, because neither "&lt;" nor "&gt;" contains
    // a bracket that the other step would replace again.
    EXPECT_EQ(EscapeAngleBracketsLtFirst(c.in), c.angle);
    EXPECT_EQ(HtmlEscape(c.in), c.html);
    EXPECT_EQ(XmlEscape(c.in), c.xml);
  }
}

}  // namespace
