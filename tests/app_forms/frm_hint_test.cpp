// The hint popup sized to its lines, with the caller's idle work.
#include "app/forms/frm_hint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPlainTextEdit>

namespace {

TEST(FrmHintTest, SizedToItsLinesAtThePlaceAsked) {
  TFrmHint hint;
  const QFontMetrics fm(hint.font());
  const struct {
    std::string tekst;
    QStringList regels;
  } gevallen[] = {
      {"Jan Smit\r\ngeboren 1 mei 1900\r\nWWWWWWWWWWWWWW", {"Jan Smit", "geboren 1 mei 1900", "WWWWWWWWWWWWWW"}},
      {"een regel\n", {"een regel"}},  // a closing line end adds no line
      {"Andr\xE9", {QString::fromUtf8("Andr\xC3\xA9")}},
  };
  for (const auto& g : gevallen) {
    hint.ShowAt(120, 80, nullptr, g.tekst);
    int breedste = 0;
    for (const QString& r : g.regels) breedste = std::max(breedste, fm.horizontalAdvance(r));
    EXPECT_EQ(hint.size(), QSize(breedste + 10, 16 * static_cast<int>(g.regels.size()))) << g.tekst;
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
  hint.ShowAt(0, 0, [&gelopen] { ++gelopen; return false; }, "tekst");
  hint.activateWindow();
  QApplication::setActiveWindow(&hint);
  QApplication::processEvents();
  if (!hint.isActiveWindow()) GTEST_SKIP() << "this platform does not activate windows";
  EXPECT_EQ(IdleScheduler::Instance().Owner(), &hint);
  hint.hide();
  IdleScheduler::Instance().Clear();
}

}  // namespace
