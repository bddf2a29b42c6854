// Text fields of a dialog checked before the dialog stores them: a text
// with characters the tree cannot hold is shown as it will be stored and
// asked, as a date read in part is. Inline, so that the batches of the
// unity build stay as they are.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <initializer_list>

#include "app/tekenvouw.h"
#include "app/vraag.h"
#include "ui/form_translator.h"

namespace tekst_veld_detail {

inline QLineEdit* Regel(QWidget* veld) {
  if (auto* c = qobject_cast<QComboBox*>(veld)) return c->lineEdit();
  return qobject_cast<QLineEdit*>(veld);
}

inline QString Tekst(QWidget* veld) {
  if (auto* m = qobject_cast<QPlainTextEdit*>(veld)) return m->toPlainText();
  if (QLineEdit* e = Regel(veld)) return e->text();
  return {};
}

inline void Zet(QWidget* veld, const QString& tekst) {
  if (auto* m = qobject_cast<QPlainTextEdit*>(veld)) {
    m->setPlainText(tekst);
  } else if (QLineEdit* e = Regel(veld)) {
    e->setText(tekst);
  }
}

}  // namespace tekst_veld_detail

// True when the field's text can be stored: it holds only characters the
// tree (or what waar names) keeps, or the user agreed to the replaced text,
// which the field then holds. False, with the focus in the field and its
// typed text kept for mending, when the user did not agree ("Nee" comes
// first). While the question is open the field shows what the user typed:
// the question itself says what would be stored.
inline bool TekstVeldBewaarbaar(QWidget* veld,
                                TekstBewaarplaats waar = TekstBewaarplaats::Stamboom) {
  namespace d = tekst_veld_detail;
  if (veld == nullptr) return true;
  const QString getypt = d::Tekst(veld);
  const ProgrammaTekst p = QStringToProgrammaTekst(getypt);
  if (p.Compleet()) return true;
  if (ShowVraagNee(VervangenTekensVraag(p.vervangen, p.tekst, waar), veld->window())) {
    d::Zet(veld, Cp1252ToQString(p.tekst));
    return true;
  }
  veld->setFocus();
  return false;
}

// The same for each field in turn, up to the first one not agreed to.
inline bool TekstVeldenBewaarbaar(std::initializer_list<QWidget*> velden) {
  for (QWidget* veld : velden) {
    if (!TekstVeldBewaarbaar(veld)) return false;
  }
  return true;
}
