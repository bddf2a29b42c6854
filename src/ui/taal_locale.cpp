#include "ui/taal_locale.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include "app/log.h"
#include "app/registry.h"
#include "app/tekst_case.h"
#include "platform/cp1252.h"
#include "ui/registry.h"

namespace {

// Qt's own texts (the file dialogs, the menu of a text field) in the
// language of the interface, from Qt's translation files.
void LaadQtVertaling(const QLocale& locale) {
  static QPointer<QTranslator> vertaler;
  static QString geladen;
  if (qApp == nullptr || (vertaler != nullptr && geladen == locale.name())) return;
  if (vertaler == nullptr) {
    vertaler = new QTranslator(qApp);
  } else {
    QCoreApplication::removeTranslator(vertaler);
  }
  geladen = locale.name();
  const QString map = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (vertaler->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), map)) {
    QCoreApplication::installTranslator(vertaler);
  } else {
    WriteLog("Vertaling van Qt niet gevonden: " + locale.name().toStdString() + " in " +
             platform::PathToProgramText(map.toStdString()));
  }
}

}  // namespace

void ZetLocaleVoorTaal(const std::string& taal) {
  const QLocale locale = LowerCaseTekst(taal) == "english"
                             ? QLocale(QLocale::English, QLocale::UnitedStates)
                             : QLocale(QLocale::Dutch, QLocale::Netherlands);
  LaadQtVertaling(locale);
  if (locale == QLocale()) return;
  QLocale::setDefault(locale);
  // Windows pick the default up when they are made; those that exist hear of
  // it through the application, which passes it down to every child.
  if (qApp != nullptr) {
    QEvent verandering(QEvent::LocaleChange);
    QApplication::sendEvent(qApp, &verandering);
  }
}

std::string GekozenTaal(Register& reg) {
  const std::optional<std::string> taal = reg.ReadString(kHelmrodKey, "Language");
  return taal && !taal->empty() ? *taal : std::string("nederlands");
}

void ZetStartLocale() {
  IniRegister reg(IniRegister::StandaardPad());
  ZetLocaleVoorTaal(GekozenTaal(reg));
}
