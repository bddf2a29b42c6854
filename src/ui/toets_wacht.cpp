#include "ui/toets_wacht.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>

namespace {

std::chrono::milliseconds toetsWachtMoment = ToetsWacht::kWachttijd;

// A key's time stamp is in the window system's clock (the X server's, a
// compositor's, or Qt's own for the events it makes), which the program
// cannot read. Every key that arrives tells how far that clock is behind
// the program's: the difference is the clock's offset plus the key's delay.
// The least difference seen holds the shortest delay, so a stamp plus it is
// when the key was typed, by the program's clock: never earlier, and at most
// that shortest delay late. Watches every key the program gets.
class ToetsWachtKlok final : public QObject {
 public:
  static ToetsWachtKlok& Van() {
    static QPointer<ToetsWachtKlok> klok;
    if (klok == nullptr) {
      klok = new ToetsWachtKlok(qApp);
      qApp->installEventFilter(klok);
    }
    return *klok;
  }

  qint64 Nu() const { return klok_.elapsed(); }

  // When the key was typed; -1 for a key the program sent itself.
  qint64 Getypt(const QKeyEvent& toets) {
    if (!toets.spontaneous()) return -1;
    // Without a stamp it counts as typed when it arrives.
    if (toets.timestamp() == 0) return Nu();
    Neem(toets);
    return std::min(Nu(), static_cast<qint64>(toets.timestamp()) + verschil_);
  }

  // The last key's moment: a shortcut carries no stamp of its own.
  qint64 LaatsteToets() const { return laatste_; }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
        laatste_ = Getypt(*static_cast<QKeyEvent*>(event));
        break;
      default:
        break;
    }
    return QObject::eventFilter(object, event);
  }

 private:
  // A difference far above the least means the window system's clock was
  // reset or wrapped round (an X server's after 49 days): count afresh.
  static constexpr qint64 kSprong = 3600 * 1000;

  explicit ToetsWachtKlok(QObject* parent) : QObject(parent) { klok_.start(); }

  void Neem(const QKeyEvent& toets) {
    const qint64 verschil = Nu() - static_cast<qint64>(toets.timestamp());
    if (!geijkt_ || verschil < verschil_ || verschil > verschil_ + kSprong) {
      verschil_ = verschil;
      geijkt_ = true;
    }
  }

  QElapsedTimer klok_;
  bool geijkt_ = false;
  qint64 verschil_ = 0;
  qint64 laatste_ = -1;
};

// From the start, so that the keys typed before the first question already
// tell the clock.
void StartToetsWachtKlok() { ToetsWachtKlok::Van(); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartToetsWachtKlok)

void ToetsWacht::ZetWachttijd(std::chrono::milliseconds wachttijd) {
  toetsWachtMoment = wachttijd;
}

ToetsWacht::ToetsWacht(QDialog* dialoog, Escape escape)
    : QObject(dialoog), dialoog_(dialoog), escape_(escape) {
  ToetsWachtKlok::Van();
  // Keys reach the focused button first, then the dialog (its default
  // button, Escape).
  dialoog->installEventFilter(this);
  for (QAbstractButton* knop : dialoog->findChildren<QAbstractButton*>()) {
    knop->installEventFilter(this);
  }
}

bool ToetsWacht::TeVroeg(qint64 getypt) const {
  return getoond_ >= 0 && getypt >= 0 && getypt < getoond_ + toetsWachtMoment.count();
}

bool ToetsWacht::NeemtToetsen() const { return !TeVroeg(ToetsWachtKlok::Van().Nu()); }

bool ToetsWacht::NeemtToetsen(const QWidget* venster) {
  const auto* wacht =
      venster != nullptr ? venster->findChild<ToetsWacht*>(QString(), Qt::FindDirectChildrenOnly)
                         : nullptr;
  return wacht == nullptr || wacht->NeemtToetsen();
}

bool ToetsWacht::eventFilter(QObject* object, QEvent* event) {
  ToetsWachtKlok& klok = ToetsWachtKlok::Van();
  switch (event->type()) {
    case QEvent::Show:
      if (object == dialoog_) getoond_ = klok.Nu();
      break;
    case QEvent::Hide:
      if (object == dialoog_) getoond_ = -1;
      break;
    case QEvent::ShortcutOverride:
      // Taken as a plain key, so that no shortcut acts on it; the key
      // itself is weighed as it comes.
      if (TeVroeg(klok.Getypt(*static_cast<QKeyEvent*>(event)))) {
        event->accept();
        return true;
      }
      break;
    case QEvent::Shortcut:
      if (TeVroeg(klok.LaatsteToets())) return true;
      break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const int toets = static_cast<QKeyEvent*>(event)->key();
      const bool antwoordt = toets == Qt::Key_Return || toets == Qt::Key_Enter ||
                             toets == Qt::Key_Space ||
                             (toets == Qt::Key_Escape && escape_ == Escape::Wacht);
      if (antwoordt && TeVroeg(klok.Getypt(*static_cast<QKeyEvent*>(event)))) return true;
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(object, event);
}
