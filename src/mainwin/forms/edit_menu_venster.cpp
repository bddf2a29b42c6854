/*
 * Feeds a window's edit menu from its focused field and carries the chosen command back to that
 * field. LeesEditVeld turns the focused control into a small record, BerekenEditMenu works out
 * from it and the clipboard which items apply, and EditMenuBijwerken sets the actions that the
 * caller's finder returns. EditCommandoUitvoeren goes the other way and refreshes the menu
 * afterwards. KoppelEditVelden supplies the signals that call for a refresh. The kind of a field
 * is a property set on the control, so the marks must be in place before the fields are connected
 * or read.
 */
#include "mainwin/forms/edit_menu_venster.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

#include "mainwin/hoofdvenster_vlaggen.h"

namespace {

// A control without the property counts as Anders, which keeps it out of the menu's reach.
VeldSoort SoortVan(const QWidget* w) {
  const QVariant v = w->property(kVeldSoortEigenschap);
  return v.isValid() ? VeldSoortVan(v.toString().toStdString()) : VeldSoort::Anders;
}

}  // namespace

// The mark and the class must agree before the record gets a kind: a control marked Memo that is
// neither of the two multi-line classes leaves doc null and returns the default record.
EditVeld LeesEditVeld(QWidget* venster) {
  EditVeld veld;
  QWidget* focus = venster ? venster->focusWidget() : nullptr;
  if (focus == nullptr) return veld;
  const VeldSoort soort = SoortVan(focus);
  if (soort == VeldSoort::Edit) {
    if (auto* e = qobject_cast<QLineEdit*>(focus)) {
      veld.soort = soort;
      veld.kanOngedaan = e->isUndoAvailable();
      veld.selectieLengte = static_cast<int>(e->selectedText().size());
      veld.tekstLeeg = e->text().isEmpty();
    }
  } else if (soort == VeldSoort::Memo) {
    QTextDocument* doc = nullptr;
    QTextCursor cursor;
    if (auto* m = qobject_cast<QPlainTextEdit*>(focus)) {
      doc = m->document();
      cursor = m->textCursor();
    } else if (auto* t = qobject_cast<QTextEdit*>(focus)) {
      doc = t->document();
      cursor = t->textCursor();
    }
    if (doc != nullptr) {
      veld.soort = soort;
      veld.kanOngedaan = doc->isUndoAvailable();
      // The positions only: the text between them is not walked.
      veld.selectieLengte = cursor.selectionEnd() - cursor.selectionStart();
      veld.tekstLeeg = doc->isEmpty();
    }
  }
  return veld;
}

bool KlembordHeeftTekst() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->hasText();
}

void EditMenuBijwerken(QWidget* venster, const EditActieZoeker& acties) {
  // Filling the fields fires their textChanged signals; leaving here keeps each of those from
  // reading a half-filled window.
  if (VensterVullen) return;
  // What could go wrong on the way leaves the items where they got to.
  try {
    const std::optional<EditMenuStaat> staat =
        BerekenEditMenu(LeesEditVeld(venster), KlembordHeeftTekst(), VensterVullen);
    // No state means that the items keep what they had, which differs from disabling them.
    if (!staat) return;
    // The order in which the items were always set.
    for (EditCommando c :
         {kEditOngedaan, kEditKnip, kEditKopie, kEditVerwijder, kEditPlak, kEditAlles}) {
      // The names are indexed by command, so kEditActies must stay in the order of the
      // EditCommando values. An action the window lacks is passed over.
      if (QAction* a = acties(QString::fromLatin1(kEditActies[c]))) a->setEnabled((*staat)[c]);
    }
  } catch (...) {
  }
}

void EditMenuUitschakelen(const EditActieZoeker& acties) {
  for (std::string_view naam : kEditActies) {
    if (QAction* a = acties(QString::fromLatin1(naam))) a->setEnabled(false);
  }
}

void EditCommandoUitvoeren(QWidget* venster, EditCommando commando, const EditActieZoeker& acties) {
  // The comparison is with the top-level window, so venster may itself be a widget inside one.
  if (venster == nullptr || QApplication::activeWindow() != venster->window()) return;
  QWidget* focus = venster->focusWidget();
  if (focus == nullptr) return;
  // The class decides here, not the mark: an unmarked text field still gets its command.
  if (auto* e = qobject_cast<QLineEdit*>(focus)) {
    switch (commando) {
      case kEditOngedaan:
        e->undo();
        break;
      case kEditKnip:
        e->cut();
        break;
      case kEditKopie:
        e->copy();
        break;
      case kEditPlak:
        e->paste();
        break;
      case kEditVerwijder:
        // Inserting nothing replaces the selection with nothing, which deletes it without touching
        // the clipboard.
        if (e->hasSelectedText()) e->insert(QString());
        break;
      case kEditAlles:
        e->selectAll();
        break;
    }
  } else if (auto* m = qobject_cast<QPlainTextEdit*>(focus)) {
    switch (commando) {
      case kEditOngedaan:
        m->undo();
        break;
      case kEditKnip:
        m->cut();
        break;
      case kEditKopie:
        m->copy();
        break;
      case kEditPlak:
        m->paste();
        break;
      case kEditVerwijder:
        // textCursor() returns a copy, but the removal works on the shared document, so the cursor
        // need not be set back.
        m->textCursor().removeSelectedText();
        break;
      case kEditAlles:
        m->selectAll();
        break;
    }
  } else if (auto* t = qobject_cast<QTextEdit*>(focus)) {
    switch (commando) {
      case kEditOngedaan:
        t->undo();
        break;
      case kEditKnip:
        t->cut();
        break;
      case kEditKopie:
        t->copy();
        break;
      case kEditPlak:
        t->paste();
        break;
      case kEditVerwijder:
        t->textCursor().removeSelectedText();
        break;
      case kEditAlles:
        t->selectAll();
        break;
    }
  } else {
    return;
  }
  EditMenuBijwerken(venster, acties);
}

// The children are looked up once, at the call: a field made or marked later is not connected, and
// a second call would connect the others twice. With venster as context the connections end when
// it is destroyed.
void KoppelEditVelden(QWidget* venster, const std::function<void()>& bijwerken) {
  for (QWidget* w : venster->findChildren<QWidget*>()) {
    if (SoortVan(w) == VeldSoort::Anders) continue;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      QObject::connect(e, &QLineEdit::textChanged, venster, bijwerken);
      // A selection made with the mouse or the keys.
      QObject::connect(e, &QLineEdit::selectionChanged, venster, bijwerken);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
      QObject::connect(m, &QPlainTextEdit::textChanged, venster, bijwerken);
      QObject::connect(m, &QPlainTextEdit::selectionChanged, venster, bijwerken);
      // The document tells that undo became possible halfway through the
      // first edit after a load, while it removes the selection and before
      // the cursors follow: reading the field then ran over a half-changed
      // text and hung. The menu follows once the edit is done.
      QObject::connect(m, &QPlainTextEdit::undoAvailable, venster, bijwerken, Qt::QueuedConnection);
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
      QObject::connect(t, &QTextEdit::textChanged, venster, bijwerken);
      QObject::connect(t, &QTextEdit::selectionChanged, venster, bijwerken);
      QObject::connect(t, &QTextEdit::undoAvailable, venster, bijwerken, Qt::QueuedConnection);
    }
  }
  // nieuw is null when the focus leaves the application, and isAncestorOf refuses widgets in
  // another window, so a dialog on top does not refresh this menu.
  QObject::connect(qApp, &QApplication::focusChanged, venster,
                   [venster, bijwerken](QWidget*, QWidget* nieuw) {
                     if (nieuw != nullptr && venster->isAncestorOf(nieuw)) bijwerken();
                   });
  // A copy made elsewhere can change whether pasting is possible while the focus stays put.
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, venster, bijwerken);
}
