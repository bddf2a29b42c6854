// Small builders shared by the sources that make the main window's control
// tree. Main thread only.
#pragma once

#include <QDockWidget>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QSplitter>
#include <functional>

#include "ui/memo_veld.h"

namespace frm_persoon_bouw {

// A memo that holds person data: the form translator leaves the text of
// derived memos alone.
class DataMemo : public MemoVeld {
 public:
  using MemoVeld::MemoVeld;
};

// Calls a function for the events of one type that reach a widget; the
// event goes no further when the function returns true.
class Gebeurtenis : public QObject {
 public:
  Gebeurtenis(QObject* doel, QEvent::Type type, std::function<bool(QEvent*)> actie)
      : QObject(doel), type_(type), actie_(std::move(actie)) {
    doel->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    return event->type() == type_ && actie_(event);
  }

 private:
  QEvent::Type type_;
  std::function<bool(QEvent*)> actie_;
};

inline void OpGebeurtenis(QObject* doel, QEvent::Type type, std::function<void(QEvent*)> actie) {
  new Gebeurtenis(doel, type, [actie = std::move(actie)](QEvent* e) {
    actie(e);
    return false;
  });
}

// The same, for a function that may take the event.
inline void VangGebeurtenis(QObject* doel, QEvent::Type type, std::function<bool(QEvent*)> actie) {
  new Gebeurtenis(doel, type, std::move(actie));
}

// Sets the tooltip and the status-bar icon number of a hint "text|4".
void ZetHint(QWidget* control, const char* hint);

// A dock panel of a multi-dock: a titled panel that stays in place.
QDockWidget* MaakDock(QSplitter* ouder, const char* naam, const char* titel,
                      const char* hint = nullptr);
// A splitter standing for a multi-dock.
QSplitter* MaakMultiDock(Qt::Orientation richting, const char* naam, QWidget* ouder = nullptr);
QLabel* MaakLabel(const char* naam, const char* tekst, QWidget* ouder = nullptr);
// A place field keeps room for the start of a long place
// ("Sint-Michielsgestel, Noord-..."), however narrow its panel.
void ZetPlaatsBreedte(QLineEdit* plaats);

}  // namespace frm_persoon_bouw
