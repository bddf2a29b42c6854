// The hint popup sized to its lines, with the caller's idle work.
#include "app/forms/frm_hint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPlainTextEdit>

namespace {

// A monospaced font of 12 pixels a character, so that the widths below are
// known beforehand: ten characters make the 120 pixels of the widest line.
QFont TwaalfPixels() {
  QFont f(QStringLiteral("DejaVu Sans Mono"));
  f.setStyleHint(QFont::Monospace);
  f.setPixelSize(20);
  return f;
}

TEST(FrmHintTest, SizedToItsLinesAtThePlaceAsked) {
  TFrmHint hint;
  hint.setFont(TwaalfPixels());
  ASSERT_EQ(QFontMetrics(hint.font()).horizontalAdvance(QStringLiteral("Klaas Smit")), 120)
      << "the font of the test is not at hand";
  const struct {
    std::string tekst;
    QSize grootte;
  } gevallen[] = {
      // Three lines, the widest 120 pixels: 130 by 48.
      {"Jan\r\nKlaas Smit\r\nPiet", {130, 48}},
      {"een regel\n", {118, 16}},  // a closing line end adds no line
      {"Andr\xE9", {70, 16}},      // one byte, one character
  };
  for (const auto& g : gevallen) {
    hint.ShowAt(120, 80, nullptr, g.tekst);
    EXPECT_EQ(hint.size(), g.grootte) << g.tekst;
    EXPECT_EQ(hint.pos(), QPoint(120, 80));
    EXPECT_TRUE(hint.isVisible());
  }
  EXPECT_EQ(hint.Memo->toPlainText(), QString::fromUtf8("Andr\xC3\xA9"));
  EXPECT_TRUE(hint.Memo->isReadOnly());
  EXPECT_EQ(hint.Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST(FrmHintTest, ActiveHintRunsTheCallersIdleWork) {
  TFrmHint hint;
  int gelopen = 0;
  hint.ShowAt(
      0, 0,
      [&gelopen] {
        ++gelopen;
        return false;
      },
      "tekst");
  hint.activateWindow();
  QApplication::setActiveWindow(&hint);
  QApplication::processEvents();
  if (!hint.isActiveWindow()) GTEST_SKIP() << "this platform does not activate windows";
  EXPECT_EQ(IdleScheduler::Instance().Owner(), &hint);
  hint.hide();
  IdleScheduler::Instance().Clear();
}

}  // namespace
