// A widget's text becomes program text by the rule of the GEDCOM import:
// every text the program reads from a field, also where nobody is asked.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "platform/cp1252.h"
#include "ui/form_translator.h"

namespace {

TEST(QStringToCp1252, ReplacesByTheImportsRuleAndSaysThatItDid) {
  const QString getypt = QString::fromUtf8(
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA \xC5\x80 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80");
  bool compleet = true;
  EXPECT_EQ(QStringToCp1252(getypt, &compleet),
            "L\xF3"
            "dz l\xB7 ?? ?");
  EXPECT_FALSE(compleet);
  EXPECT_EQ(QStringToProgrammaTekst(getypt).vervangen.size(), 6u);

  EXPECT_EQ(QStringToCp1252(QString::fromUtf8("\xE2\x82\xAC \xC3\xA9"), &compleet), "\x80 \xE9");
  EXPECT_TRUE(compleet);
}

// A message that names a path outside Windows-1252 shows that path as it is
// on disk in any widget, not only in the question dialog.
TEST(Cp1252ToQString, ShowsAMessagesPathAsItIsOnDisk) {
  const std::string pad =
      "/t/\xC5\x81\xC3\xB3"
      "d\xC5\xBA \xE6\x97\xA5/Fam \xC5\x82.hrdf";
  EXPECT_EQ(Cp1252ToQString("In \xE9\xE9n map \"" + platform::PathToMessageText(pad) + "\"."),
            QString::fromUtf8("In \xC3\xA9\xC3\xA9n map \"" + pad + "\"."));
  EXPECT_EQ(Cp1252ToQString("\x80 \xE9"), QString::fromUtf8("\xE2\x82\xAC \xC3\xA9"));
}

}  // namespace
