#include "ui/show_last_error.h"

#include <QMessageBox>
#include <cerrno>
#include <cstring>

#include "app/tekst_helpers.h"
#include "app/translate.h"
#include "platform/cp1252.h"
#include "ui/form_translator.h"

namespace {

std::string LastErrorCaption(int code) { return TranslateTekst("Error") + " " + IntToTekst(code); }

std::string LastErrorText(int code) {
  // The system's texts are UTF-8; program texts are Windows-1252.
  return platform::PathToProgramText(std::strerror(code));
}

}  // namespace

void ShowLastError() {
  const int code = errno;
  {
    QMessageBox box(QMessageBox::NoIcon, Cp1252ToQString(LastErrorCaption(code)),
                    Cp1252ToQString(LastErrorText(code)), QMessageBox::Ok);
    box.exec();
  }
  // After the box is gone: its clean-up may leave an errno of its own.
  errno = 0;
}
