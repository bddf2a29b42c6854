/*
 * Builds one clipboard popup that any one-line edit field can borrow. Popup remembers the field,
 * translates the menu and opens it; a chosen item then runs its handler on the remembered field.
 * The handlers take the field as a parameter and check its class themselves, so a field of another
 * class, or one destroyed meanwhile, makes them do nothing.
 */
#include "mainwin/forms/frm_generic.h"

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <string>

#include "ui/form_translator.h"

TFrmGeneric* FrmGeneric = nullptr;

namespace {

QLineEdit* Edit(QWidget* veld) { return qobject_cast<QLineEdit*>(veld); }

}  // namespace

TFrmGeneric::TFrmGeneric(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmGeneric"));
  setWindowTitle(QStringLiteral("Generic"));

  GenericTextEditMenu = new QMenu(this);
  GenericTextEditMenu->setObjectName(QStringLiteral("GenericTextEditMenu"));
  struct Item {
    QAction* TFrmGeneric::*veld;
    const char* naam;
    const char* caption;
    int beeld;  // index into the main window's image list; -1 for none
    const char* toets;
    void (TFrmGeneric::*handler)(QWidget*);
  };
  // Captions are Windows-1252 bytes, hence the conversion below: \xEB is the ë of Kopiëren, and
  // the escape ends at the r, which is no hex digit.
  const Item items[] = {
      {&TFrmGeneric::MitKnippen, "MitKnippen", "Knippen", 11, "Ctrl+X",
       &TFrmGeneric::MitKnippenClick},
      {&TFrmGeneric::MitKopieren, "MitKopieren", "Kopi\xEBren", 10, "Ctrl+C",
       &TFrmGeneric::MitKopierenClick},
      {&TFrmGeneric::MitPlakken, "MitPlakken", "Plakken", 14, "Ctrl+V",
       &TFrmGeneric::MitPlakkenClick},
      {&TFrmGeneric::MitVerwijderen, "MitVerwijderen", "Verwijderen", 9, "",
       &TFrmGeneric::MitVerwijderenClick},
      {&TFrmGeneric::N1, "N1", "-", -1, "", nullptr},
      {&TFrmGeneric::MitSelecteren, "MitSelecteren", "Alles selecteren", 20, "Ctrl+A",
       &TFrmGeneric::MitSelecterenClick},
  };
  for (const Item& item : items) {
    // The separator is an action too, so N1 gets its name and member like the rest.
    QAction* actie = std::string(item.caption) == "-"
                         ? GenericTextEditMenu->addSeparator()
                         : GenericTextEditMenu->addAction(Cp1252ToQString(item.caption));
    actie->setObjectName(QString::fromLatin1(item.naam));
    if (*item.toets != '\0') actie->setShortcut(QKeySequence(QString::fromLatin1(item.toets)));
    if (item.beeld >= 0) actie->setProperty("imageIndex", item.beeld);
    if (item.handler != nullptr) {
      // The handler is copied into the lambda, as items is gone once the constructor ends; veld_
      // is read at the moment of the click.
      connect(actie, &QAction::triggered, this, [this, h = item.handler] { (this->*h)(veld_); });
    }
    this->*item.veld = actie;
  }
  // Undoes the translation made in Popup, so that the next opening starts from the built-in
  // captions.
  connect(GenericTextEditMenu, &QMenu::aboutToHide, this,
          [this] { TranslateControlBack(GenericTextEditMenu); });
}

void TFrmGeneric::Popup(QWidget* veld, const QPoint& plaats) {
  // Set first, because popup() returns at once and the items fire later.
  veld_ = veld;
  TranslateControl(GenericTextEditMenu);
  GenericTextEditMenu->popup(plaats);
}

void TFrmGeneric::MitKnippenClick(QWidget* veld) {
  if (QLineEdit* e = Edit(veld)) e->cut();
}

void TFrmGeneric::MitKopierenClick(QWidget* veld) {
  if (QLineEdit* e = Edit(veld)) e->copy();
}

void TFrmGeneric::MitPlakkenClick(QWidget* veld) {
  if (QLineEdit* e = Edit(veld)) e->paste();
}

void TFrmGeneric::MitVerwijderenClick(QWidget* veld) {
  QLineEdit* e = Edit(veld);
  if (e != nullptr && e->hasSelectedText()) e->insert(QString());
}

void TFrmGeneric::MitSelecterenClick(QWidget* veld) {
  if (QLineEdit* e = Edit(veld)) e->selectAll();
}
