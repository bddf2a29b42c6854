// The notes window ("Aantekeningen"), one for the whole program: a tree of
// named notes of the open family tree beside the text of the selected note.
// It reads the notes file each time it is shown and writes it after every
// command that changes the notes, when it is hidden and when it loses the
// focus; the texts go into the tree's "Aantekening" pool. A close asks about
// letters the tree cannot hold once, whoever closes it (its close button,
// Alt+F4, Escape, the window list, the program), and stays open on "Nee",
// in front of whatever window had the front, with the keys in the text. A
// refused text hidden with the window is kept for the next show over the
// same tree and holds the tree's close as on the screen. A notes file that
// cannot be written (a full disk) is said once: the text stays in the window,
// and the window tries again at the user's next key, command or close, never
// at the activation changes its own message brings; the tree's open and new
// wait for it, its close (or the program's) asks whether to go without the
// text, and a note is left only once the file has it. A note is added,
// renamed or deleted whole with its write and its texts, or not at all; a
// refused name opens again as typed. The rules live in
// checks/aantekeningen.h. Main thread only.
#pragma once

#include <QColor>
#include <QDate>
#include <QMainWindow>
#include <QString>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "checks/aantekeningen.h"

class QAction;
class QDialog;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QToolBar;
class Stamboom;

// The tree view of the notes; it can end an open name edit on request.
class TNotitieLijst : public QTreeWidget {
 public:
  using QTreeWidget::itemFromIndex;
  using QTreeWidget::QTreeWidget;
  // Accepts the name being typed, if any.
  void BeeindigBewerking();
  bool Bewerkt() const { return state() == QAbstractItemView::EditingState; }
};

class TNotitie : public QMainWindow {
  Q_OBJECT

 public:
  explicit TNotitie(QWidget* parent = nullptr);
  ~TNotitie() override;

  void SetStamboom(Stamboom* boom) { boom_ = boom; }
  Stamboom* OpenStamboom() const { return boom_; }

  void LoadAantekeningen();
  // Writes the notes file; a failure is said (the user's own save).
  void SaveAantekeningen();
  // True while the last write of the notes file failed: the window holds
  // changes the file does not have, and the user was told.
  bool SchrijfFout() const { return schrijfFout_; }

  // Commands.
  void ButTekstToevoegenClick();
  void ButTekstVerwijderenClick();
  void NaamWijzigenClick();
  void ButDatumClick();
  void ButPrintClick();

  // The category names, as read when the window was made; tests set them.
  std::vector<std::string> rubrieken;
  // Replaceable for tests: the Shift state, today, and the modal run of the
  // date dialog (its result).
  std::function<bool()> ShiftIngedrukt;
  std::function<QDate()> Vandaag;
  std::function<int(QDialog&)> ToonModaal;

  bool SchrijfWacht() const { return schrijfWacht_; }
  // True when the editor keeps a text the user would not have stored with
  // its letters replaced, shown or hidden with the window: the window then
  // comes forward with it and its message, and a command that would lose
  // the text stops. A text not asked about yet is asked about first. Also
  // true while the notes file cannot be written: the window, shown again
  // with the text it was hidden with, tried once more and said why. For a
  // close (sluiten) of the tree or the program, that last case asks instead
  // whether to close without the text, naming the file and the reason;
  // "Ja" hides the window without it and holds nothing.
  bool GeweigerdeTekstHoudtTegen(bool sluiten = false);

  TNotitieLijst* tlList = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QToolBar* Werkbalk = nullptr;
  QAction* ButPrint = nullptr;
  QAction* ButTekstToevoegen = nullptr;
  QAction* ButTekstVerwidjeren = nullptr;
  QAction* butDatum = nullptr;
  QMenu* PupList = nullptr;
  QAction* mitToevoegen = nullptr;
  QAction* Aantekeningverwijderen1 = nullptr;
  QAction* Aantekeningafdrukken1 = nullptr;
  QAction* Naamwijzigen1 = nullptr;
  QMenu* PopupMenu1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  // Why the notes file is written: the user's own step (a command, a close,
  // the tree's save) tries and says a failure; a deactivation does not try
  // again after a failure was said; a key after a failure tries without
  // saying it again; a close tries and leaves the saying to its question.
  enum class Aanleiding { Gebruiker, Activatie, Toets, Sluiten };
  // True when the notes file now holds the view, without zonder's subtree
  // (a note being deleted) when given.
  bool SaveAantekeningen(Aanleiding aanleiding, const QTreeWidgetItem* zonder = nullptr);
  // Writes a change of the tree of notes (an added, renamed or deleted note)
  // at once; false when the file refused it, which was said. The caller
  // then takes the change back from the view.
  bool SchrijfWijziging(const QTreeWidgetItem* zonder = nullptr);
  // Deletes the texts of knopen (a note's subtree, zonder, whose removal
  // the file has) from the pool, but those other notes use. False when the
  // pool refused, which was said: the note then stays, in the file too.
  bool VerwijderTeksten(const std::vector<QTreeWidgetItem*>& knopen, const QTreeWidgetItem* zonder);
  // The close's question after a failed write; on "Ja" the window is hidden
  // without the text the file lacks, and true.
  bool ZonderTekstSluiten();
  void MaakMenus();
  void SelectieWijzigt(QTreeWidgetItem* nieuw, QTreeWidgetItem* vorig);
  void ZetKnoppen();
  void ZetMemo(const std::string& tekst);
  void MemoGewijzigd();
  // True when the editor's text can be stored: the tree holds all of its
  // letters, or the user agreed to the replaced text, which the editor then
  // holds. False on "Nee", with the typed text in the editor and the focus,
  // marked as refused. A text refused already is asked about again only
  // when opnieuw (the user leaves the note or closes the window); any other
  // save passes it by without a question.
  bool MemoBewaarbaar(bool opnieuw);
  void MarkeerGeweigerd(const QString& tekst);
  void WisGeweigerd();
  // Keeps the refused text of the selected note for the next show over
  // this tree, and puts it back there.
  void BewaarConcept();
  void HerstelConcept();
  // A rename typed in the tree; false when refused.
  bool NaamGetypt(QTreeWidgetItem* item, const std::string& naam);
  // A refused rename: the name opens again with what was typed, so that the
  // user can mend it or try again (Escape gives it up).
  void NaamOpnieuw(const QModelIndex& index, const QString& getypt);
  std::vector<Aantekening> Verzamel(const QTreeWidgetItem* zonder = nullptr) const;
  std::string PoolTekst(uint32_t id) const;
  TxtFile* Pool() const;

  Stamboom* boom_ = nullptr;
  std::unique_ptr<AantekeningenOpslag> opslag_;
  bool schrijfWacht_ = false;  // changes the notes file does not have yet
  bool memoVullen_ = false;    // the editor is filled by the program
  bool verwijderen_ = false;   // a note is being removed
  bool bewaren_ = false;       // a save is running (its message takes the focus)
  bool vragen_ = false;        // the letters question is open
  bool geweigerd_ = false;     // the last save kept the editor's text out ("Nee")
  bool sluiten_ = false;       // a close asked already: until hidden, nothing asks again
  bool terug_ = false;         // a close was refused: the window is to be active again first
  bool eigenBewaren_ =
      false;                  // the save is the user's own (a close): a refused text is asked again
  bool schrijfFout_ = false;  // the last write of the notes file failed, and it was said
  std::string foutTekst_;     // that failure's message: the file and the reason
  bool opnieuwGepland_ = false;  // a key's quiet retry waits in the event queue
  // The editor's text the user answered "Nee" for, until it is edited or
  // the editor is filled anew; shown in red while it stands.
  std::optional<QString> geweigerdeTekst_;
  QColor memoKleur_;  // the editor's own text colour
  // A refused text the window was hidden with.
  struct Concept {
    std::string boomPad;
    std::vector<QString> namen;  // the note, from the top level down
    QString tekst;
    bool geweigerd = false;  // the user answered "Nee" for it
  };
  std::optional<Concept> concept_;
  bool aangemeld_ = false;
};

extern TNotitie* Notitie;
