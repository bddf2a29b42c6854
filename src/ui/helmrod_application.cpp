#include "ui/helmrod_application.h"

#include <QMessageBox>
#include <exception>

#include "app/exception.h"
#include "app/log.h"
#include "platform/cp1252.h"

namespace {

void Meld(const std::string& message) {
  WriteLog("[FOUT] " + message);
  HelmrodApplication::ShowException(message);
}

}  // namespace

HelmrodApplication::HelmrodApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool HelmrodApplication::notify(QObject* receiver, QEvent* event) {
  // Show the exception and let the loop go on, as if the handler had caught
  // it. Library exceptions (a decoder's std::out_of_range) count as well.
  try {
    return QApplication::notify(receiver, event);
  } catch (const Exception& e) {
    Meld(e.Message());
  } catch (const std::exception& e) {
    Meld(e.what());
  }
  return true;
}

void HelmrodApplication::ShowException(const std::string& message) {
  QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(),
                        QString::fromStdU16String(platform::Cp1252ToUtf16(message)));
}
