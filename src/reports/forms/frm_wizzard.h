// The report wizard ("Rapportage wizard"): pages without tabs that lead to
// a report description in the own template folder, either a web
// publication or a wrapper of release-2 templates. The route and the checks
// are WizardRoute's (reports/wizard_route.h), the bytes are written by
// reports/wizard_web.h and reports/wizard_import.h. One instance lives for
// the program; every show starts afresh, except the rows of page 9.
// Main-thread-only.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "reports/wizard_import.h"
#include "reports/wizard_route.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

class TFrmWizzard : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmWizzard(QWidget* parent = nullptr);
  ~TFrmWizzard() override;

  // Handlers, public for the window tests.
  void FormShow();
  void WizzardVolgendClick();
  void WizzardPreviousClick();
  void SoortWebClick();
  void SoortBestaandClick();
  void PlaatsMapKnopClick();
  void PlaatsMapChange();
  void PlaatsGenereerClick();
  void BereikVolledigClick();
  void BereikDeelClick();
  void BereikPersoonClick();
  void ExtraNaamClick();
  void ExtraHoofdClick();
  void StijlTekstClick();
  void StijlKleurClick(QColor& kleur);
  void NaamMenuNaamChange();
  void imp8naamButton1Click();
  void imp8naamEdit1Exit();
  void imp9toevButton1Click();
  void imp9toevEdit1Exit();
  void imp9toevEdit2KeyUp();
  void imp9modeRadiogClick();
  void imp9button1Click();
  void imp9button3Click();
  void imp9listviewSelectItem();

  void UpdateVolgend();
  void SetBereik(bool aan);
  void ToonDemo();
  void ZetHelpTeksten();
  void UpdateToevoegen();
  // Write the description; true when the wizard closes.
  bool GenereerWeb();
  bool GenereerImport();

  // The dialogs, replaceable by the tests: each returns true for OK.
  std::function<bool(std::string& map)> KiesMap;
  std::function<bool(QColor& kleur)> KiesKleur;
  std::function<bool(QFont& font, QColor& kleur)> KiesFont;
  std::function<bool(std::string& bestand)> KiesBestand;

  const WizardRoute& Route() const { return route_; }
  const std::vector<WizardImportRij>& ImportRijen() const { return rijen_; }
  QWidget* Pagina(int nummer) const { return paginas_[static_cast<size_t>(nummer)]; }
  QGroupBox* StapVak(int nummer) const { return stap_vakken_[static_cast<size_t>(nummer)]; }

  // Colours of the web pages and the font of the font dialog.
  QColor HoverKleur;
  QColor LinkKleur;
  QColor VisitedKleur;
  QColor AchtergrondKleur;
  QColor BladKleur;
  QColor TekstKleur;
  QFont FontDialoogFont;

  QStackedWidget* PageControl = nullptr;
  // Page 0.
  QRadioButton* SoortWeb = nullptr;
  QRadioButton* SoortDocument = nullptr;
  QRadioButton* SoortGetallen = nullptr;
  QRadioButton* SoortExport = nullptr;
  QRadioButton* SoortBestaand = nullptr;
  // Page 1.
  QLineEdit* PlaatsMap = nullptr;
  QToolButton* PlaatsMapKnop = nullptr;
  QCheckBox* PlaatsGenereer = nullptr;
  QLabel* PlaatsFout = nullptr;
  // Page 2.
  QRadioButton* BereikVolledig = nullptr;
  QRadioButton* BereikDeel = nullptr;
  QRadioButton* BereikPersoon = nullptr;
  QCheckBox* BereikVoor = nullptr;
  QCheckBox* BereikNa = nullptr;
  QRadioButton* BereikMan = nullptr;
  QRadioButton* BereikVrouw = nullptr;
  QRadioButton* BereikBeide = nullptr;
  // Page 3.
  QCheckBox* ExtraNaam = nullptr;
  QCheckBox* ExtraHoofd = nullptr;
  QSpinBox* ExtraLetters = nullptr;
  // Page 6.
  QLineEdit* NaamMenuNaam = nullptr;
  QLabel* NaamFout = nullptr;
  // Page 7.
  QPushButton* StijlTekst = nullptr;
  QPushButton* StijlLink = nullptr;
  QPushButton* StijlVisited = nullptr;
  QPushButton* StijlHover = nullptr;
  QPushButton* StijlAchtergrond = nullptr;
  QPushButton* StijlAchtergrond2 = nullptr;
  QFrame* DemoBlad = nullptr;
  QFrame* DemoTekst = nullptr;
  std::array<QLabel*, 4> DemoRegels{};  // "Tekst", "Link", "Bezocht", "Muis-over"
  // Page 8.
  QLineEdit* imp8naamEdit1 = nullptr;
  QLineEdit* imp8naamEdit2 = nullptr;
  QToolButton* imp8naamButton1 = nullptr;
  QCheckBox* imp8naamCheck1 = nullptr;
  QCheckBox* imp8naamCheck2 = nullptr;
  QLabel* imp8Fout = nullptr;
  // Page 9.
  QLineEdit* imp9toevEdit1 = nullptr;
  QToolButton* imp9toevButton1 = nullptr;
  QLabel* imp9toevLabel2 = nullptr;
  QLineEdit* imp9toevEdit2 = nullptr;
  QButtonGroup* imp9modeRadiog = nullptr;
  QPushButton* imp9button1 = nullptr;
  QPushButton* imp9button3 = nullptr;
  QTreeWidget* imp9listview = nullptr;
  QLabel* List_Record = nullptr;
  // Buttons.
  QPushButton* WizzardPrevious = nullptr;
  QPushButton* WizzardVolgend = nullptr;
  QPushButton* WizzardStop = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ToonPagina();
  void VulLijst();
  WizardPaginaStaat Staat() const;

  WizardRoute route_;
  std::array<QWidget*, kWizardPaginas> paginas_{};
  std::array<QGroupBox*, kWizardPaginas> stap_vakken_{};
  std::array<std::vector<QPlainTextEdit*>, kWizardPaginas> memos_{};
  std::vector<WizardImportRij> rijen_;  // kept between shows
  int soort_ = 0;                       // kind of the template to add
  bool vertaald_ = false;
  bool bijwerken_ = false;  // widgets are being set from code
};

extern TFrmWizzard* FrmWizzard;
