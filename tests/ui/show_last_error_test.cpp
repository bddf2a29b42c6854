/*
 * Reads and closes the error box from a zero timer, queued beforehand because the box blocks
 * ShowLastError in its own event loop.
 */
#include "ui/show_last_error.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cerrno>
#include <cstring>

namespace {

TEST(ShowLastError, CaptionCarriesTheCodeAndErrnoIsCleared) {
  QString title;
  QString text;
  int buttons = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    buttons = static_cast<int>(box->buttons().size());
    box->accept();
  });
  // Set right before the call, so no Qt call in between can change it; ENOENT is 2.
  errno = ENOENT;
  ShowLastError();
  EXPECT_EQ(errno, 0);
  EXPECT_EQ(title, "Error 2");
  EXPECT_EQ(text, QString::fromUtf8(std::strerror(ENOENT)));  // the system's own wording
  EXPECT_EQ(buttons, 1);
}

}  // namespace
