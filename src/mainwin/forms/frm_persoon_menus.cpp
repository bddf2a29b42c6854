#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <set>
#include <string>
#include <unordered_map>

#include "app/log.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/menu_tabel.h"
#include "mainwin/veld_vulling.h"
#include "ui/form_translator.h"

namespace {

QString Tekst(std::string_view text) { return Cp1252ToQString(std::string(text)); }

// The handlers of the command table, by name.
const TFrmPersoon::HandlerTabel& GebouwdeHandlers() {
  static const TFrmPersoon::HandlerTabel handlers = [] {
    TFrmPersoon::HandlerTabel tabel;
    TFrmPersoon::HandlersVullen(tabel);
    TFrmPersoon::HandlersVerwanten(tabel);
    TFrmPersoon::HandlersNavigatie(tabel);
    TFrmPersoon::HandlersPersonenlijst(tabel);
    TFrmPersoon::HandlersBestand(tabel);
    TFrmPersoon::HandlersVelden(tabel);
    TFrmPersoon::HandlersFamilie(tabel);
    TFrmPersoon::HandlersOverzicht(tabel);
    TFrmPersoon::HandlersFeiten(tabel);
    TFrmPersoon::HandlersAchtergrond(tabel);
    TFrmPersoon::HandlersMateriaal(tabel);
    TFrmPersoon::HandlersVoorkeuren(tabel);
    TFrmPersoon::HandlersExtra(tabel);
    return tabel;
  }();
  return handlers;
}

}  // namespace

// The widgets hold the Dutch source texts; the window translates them all
// when it is shown, menus and actions included. The Tag of a row is the
// QAction's data: the "Tag" property would keep the translator off Tag 1.
void TFrmPersoon::BouwMenus() {
  auto* balk = new QMenuBar(this);
  balk->setObjectName(QStringLiteral("Hoofdmenu"));
  setMenuBar(balk);

  const auto zet_regel = [](QAction* a, const MenuRegel& r) {
    a->setObjectName(Tekst(r.naam));
    a->setData(r.tag);
    a->setCheckable(r.aanvinkbaar);
    a->setChecked(r.aangevinkt);
    // A checkable item named after a tag shows the person's flag.
    if (r.aanvinkbaar && IsDataNaam(r.naam)) {
      a->setProperty(kVulSoortEigenschap,
                     QString::fromLatin1(kVulSoortMenuVlag.data(), kVulSoortMenuVlag.size()));
    }
    a->setVisible(!r.verborgen);
    a->setEnabled(!r.uitgeschakeld);
    if (HoudtSneltoets(r)) {
      a->setShortcut(QKeySequence::fromString(Tekst(r.sneltoets), QKeySequence::PortableText));
      a->setShortcutContext(Qt::WindowShortcut);
    }
  };
  const auto bind = [this](auto* bron, auto signaal, std::string_view handler) {
    if (handler.empty()) return;
    // A name in the table that no concern serves is a fault of the program
    // itself, found here once for every row rather than when it is chosen.
    if (!HeeftHandler(std::string(handler))) {
      WriteLog("Interne fout: opdracht zonder handler: " + std::string(handler));
      Q_ASSERT_X(false, "TFrmPersoon::BouwMenus", "command without a handler");
      return;
    }
    connect(bron, signaal, this,
            [this, bron, h = std::string(handler)] { VoerHandlerUit(h, bron); });
  };

  // Actions first: the items bound to them come earlier in the table.
  for (const MenuRegel& r : MenuTabel()) {
    if (r.soort != MenuSoort::Actie) continue;
    auto* a = new QAction(Tekst(r.caption), this);
    zet_regel(a, r);
    const std::string_view hint = r.hint.substr(0, r.hint.find('|'));
    if (!hint.empty()) a->setToolTip(Tekst(hint));
    bind(a, &QAction::triggered, r.handler);
    addAction(a);  // its key works while every menu is closed
    acties_[a->objectName()] = a;
  }

  for (const MenuRegel& r : MenuTabel()) {
    const QString naam = Tekst(r.naam);
    QMenu* ouder = r.ouder == "Hoofdmenu" ? nullptr : Menu(Tekst(r.ouder));
    switch (r.soort) {
      case MenuSoort::Actie:
        break;
      case MenuSoort::Popup: {
        auto* m = new QMenu(this);
        m->setObjectName(naam);
        bind(m, &QMenu::aboutToShow, r.handler);
        menus_[naam] = m;
        break;
      }
      case MenuSoort::Menu: {
        QMenu* m =
            ouder != nullptr ? ouder->addMenu(Tekst(r.caption)) : balk->addMenu(Tekst(r.caption));
        m->setObjectName(naam);
        zet_regel(m->menuAction(), r);
        bind(m, &QMenu::aboutToShow, r.handler);
        menus_[naam] = m;
        acties_[naam] = m->menuAction();
        break;
      }
      case MenuSoort::Scheiding: {
        QAction* a = ouder->addSeparator();
        zet_regel(a, r);
        acties_[naam] = a;
        break;
      }
      case MenuSoort::Item: {
        auto* a = new QAction(Tekst(r.caption), this);
        zet_regel(a, r);
        ouder->addAction(a);
        if (QAction* actie = Actie(Tekst(r.actie)); actie != nullptr) {
          // The item follows its action and runs it, the way the form's
          // action links do.
          const auto volg = [a, actie] {
            a->setEnabled(actie->isEnabled());
            a->setVisible(actie->isVisible());
            if (a->isCheckable()) a->setChecked(actie->isChecked());
          };
          volg();
          connect(actie, &QAction::changed, a, volg);
          connect(a, &QAction::triggered, actie, [actie] { actie->trigger(); });
        } else {
          bind(a, &QAction::triggered, r.handler);
        }
        acties_[naam] = a;
        break;
      }
    }
  }
}

bool TFrmPersoon::HeeftHandler(const std::string& handler) {
  return EditMenuHandler(QString::fromStdString(handler)) != nullptr ||
         GebouwdeHandlers().contains(handler);
}

void TFrmPersoon::VoerHandlerUit(const std::string& handler, QObject* bron) {
  // The edit commands work on the focused field itself: a refused text is
  // mended with them.
  if (auto bewerk = EditMenuHandler(QString::fromStdString(handler))) {
    bewerk();
    return;
  }
  // A menu that opens runs nothing that could lose a text; a command first
  // has the field being edited stored.
  if (qobject_cast<QMenu*>(bron) == nullptr && !OpdrachtMagUitvoeren(handler)) return;
  // BouwMenus binds only names that the table holds.
  const auto& gebouwd = GebouwdeHandlers();
  if (auto it = gebouwd.find(handler); it != gebouwd.end()) (this->*(it->second))(bron);
}

bool TFrmPersoon::OpdrachtMagUitvoeren(const std::string& handler) {
  // The commands that touch neither the person, the tree nor the window's
  // fields: the help and the toolbars.
  static const std::set<std::string, std::less<>> kVrij = {
      "MenuHelpDocumentatieClick", "MenuHelpInformatieClick", "MenuHelpOnlineSupportClick",
      "MitTBBestandClick"};
  if (kVrij.contains(handler)) return true;
  // Also when no key marked the field changed: a paste from the menu
  // leaves no key behind. Only a change is stored.
  SaveVeld(focusWidget());
  return !GeweigerdVeldHoudtOpdrachtTegen();
}

int TFrmPersoon::CommandoTag(const QObject* bron) {
  if (const auto* menu = qobject_cast<const QMenu*>(bron)) bron = menu->menuAction();
  const auto* a = qobject_cast<const QAction*>(bron);
  return a != nullptr ? a->data().toInt() : 0;
}

QAction* TFrmPersoon::Actie(const QString& naam) const {
  auto it = acties_.find(naam);
  return it == acties_.end() ? nullptr : it->second;
}

QMenu* TFrmPersoon::Menu(const QString& naam) const {
  auto it = menus_.find(naam);
  return it == menus_.end() ? nullptr : it->second;
}
