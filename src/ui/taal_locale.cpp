#include "ui/taal_locale.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>

#include "app/registry.h"
#include "app/tekst_case.h"
#include "ui/registry.h"

void ZetLocaleVoorTaal(const std::string& taal) {
  const QLocale locale = LowerCaseTekst(taal) == "english"
                             ? QLocale(QLocale::English, QLocale::UnitedStates)
                             : QLocale(QLocale::Dutch, QLocale::Netherlands);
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
