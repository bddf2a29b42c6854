/*
 * Rebuilds a menu from a group list and ties each item to a callback that receives its group id.
 */
#include "ui/groep_menu_qt.h"

#include <QAction>
#include <QMenu>

#include "ui/form_translator.h"

void VulGroepMenu(QMenu& menu, const GroepMenu& groepen,
                  const std::function<void(uint32_t groepId)>& klik) {
  menu.clear();
  for (const GroepMenuItem& item : groepen.items) {
    // A group name is the user's text: an ampersand in it is no shortcut.
    QString caption = Cp1252ToQString(item.caption);
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* actie = menu.addAction(caption);
    actie->setData(static_cast<uint>(item.groepId));
    const uint32_t groepId = item.groepId;
    // The callback and the id are captured by value, because item and klik are references that may
    // be gone when the action is triggered.
    QObject::connect(actie, &QAction::triggered, &menu, [klik, groepId] {
      if (klik) klik(groepId);
    });
  }
  menu.setEnabled(groepen.enabled);
  menu.menuAction()->setEnabled(groepen.enabled);
}
