// The preferences dialog "Instellingen": a page tree over a stack of pages,
// each page editing one group of the preference block (mainwin/
// voorkeuren_model.h holds the fields and their rules). Made once at
// start-up and kept for the run; each caller chooses the page, loads a
// block, shows the dialog and saves into the block after OK. OK with a
// text or folder that fails shows why and keeps the dialog open; a typed
// letter the settings cannot hold is asked about first, as in a tree's
// field, and "Nee" keeps the dialog open with the text as typed.
// Main-thread-only.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "mainwin/voorkeuren_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QAbstractButton;

class TVoorkeuren : public QDialog {
  Q_OBJECT

 public:
  explicit TVoorkeuren(QWidget* parent = nullptr);

  // Fills the controls and the working colours from the block; true.
  bool LoadInstellingen(VOORKEUR_REC& blok);
  // Writes the controls into the block. False, with the message shown and
  // the block unchanged, when a text or folder fails.
  bool SaveInstellingen(VOORKEUR_REC& blok);
  // The page shown (index of the page tree); kept between uses.
  void ZetPagina(int index);
  int Pagina() const;
  // Chooses the page (-1: the last one), loads the block, shows the dialog
  // and saves into the block after OK; true for OK.
  bool Bewerk(VOORKEUR_REC& blok, int pagina = -1);

  // Controls by name; null for an unknown name.
  QAbstractButton* Vink(const QString& naam) const;
  QLineEdit* Tekst(const QString& naam) const;
  QPushButton* KleurKnop(const QString& naam) const;
  uint32_t WerkKleur(int index) const { return kleuren_[index]; }

  // Handlers.
  void VinkClick(const QString& naam);
  void ZetAfhankelijk();
  void KleurClick(const QString& naam);
  void MapClick(const QString& edit);
  void SjabloonClick(const QString& edit);
  void ButStandaardClick();
  void ButPFStandaardClick();
  void ButTovanDefaultClick();
  void butToonDialogenClick();
  void LblLearnAboutMHClick();
  void TBMinimalmatchconfidenceChange();

  // Seams that tests set: the modifier keys, the colour, folder and
  // template pickers, the opener of the privacy page.
  std::function<bool()> ShiftIngedrukt;
  std::function<std::optional<uint32_t>(uint32_t huidig)> KiesKleur;
  std::function<bool(std::string& map)> KiesMap;
  std::function<std::optional<std::string>(const std::string& start)> KiesSjabloon;
  std::function<bool(const std::string& adres)> OpenAdres;
  // The folder of the files delivered with the program.
  std::string ProgrammaMap;
  // Keeps what OK gives before the dialog closes; false, after saying why
  // over the window given, keeps the dialog open with its edits.
  std::function<bool(const VOORKEUR_REC& blok, QWidget* venster)> Bewaar;

  QTreeWidget* TreeViewMenu = nullptr;
  QStackedWidget* PageMain = nullptr;
  QPushButton* ButOK = nullptr;
  QPushButton* ButCancel = nullptr;
  QPushButton* butToonDialogen = nullptr;
  QPushButton* ButStandaard = nullptr;
  QPushButton* ButPFStandaard = nullptr;
  QPushButton* ButTovanDefault = nullptr;
  QLabel* LblLearnAboutMH = nullptr;
  QComboBox* CmbFont = nullptr;
  QComboBox* CmbFontSize = nullptr;
  QComboBox* CmbMatchtype = nullptr;
  QSlider* TbVKCompressie = nullptr;
  QSlider* TBMinimalmatchconfidence = nullptr;
  QLabel* LblMinimaleBetrouwbaarheid = nullptr;
  QSpinBox* UpDownLettergrootte = nullptr;
  QWidget* BvlMatchNotVisibleFinal = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void accept() override;

 private:
  void BouwPaginas();
  QWidget* Groep(int pagina, const char* kop);
  VoorkeurStaat Staat() const;
  void ToonKleur(const QString& naam);
  void LaadPlaatjes();

  std::map<QString, QAbstractButton*> vinken_;
  std::map<QString, QLineEdit*> teksten_;
  std::map<QString, QPushButton*> kleur_knoppen_;
  std::map<QString, int> kleur_index_;
  std::map<QString, QWidget*> overige_;
  std::map<std::pair<int, std::string>, QWidget*> groepen_;
  std::map<int, std::pair<int, int>> plekken_;  // next row and column of each page
  std::array<QWidget*, kAantalPaginas> paginas_{};
  std::array<uint32_t, kAantalKleuren> kleuren_{};
  VOORKEUR_REC* blok_ = nullptr;
  int pagina_ = kPaginaAlgemeen;
  bool bezig_ = false;
};

extern TVoorkeuren* Voorkeuren;
