// The plug-in windows: the wait window that rebuilds the plug-in list, the
// plug-in manager in its two modes with the installation of add-ons from a
// descriptor, and the automatic-update window. They work on the main
// window's list of plug-ins and never own it. Main-thread-only.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/plugin.h"
#include "plugins/thr_plugin.h"

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class BeperkteBrowser;
class TCGauge;
class ThreadPlugin;

// Where the plug-in windows work: the thread's folders and bounds, the
// running program's path and version. The defaults are the installation's.
struct PluginVensterOmgeving {
  PluginOmgeving thread;
  std::string programmaPad;
  HrdVersion programmaVersie{0, 0, 0, 0};
  // Closes the open tree with its usual questions before a restart; false
  // when the user stopped it. Set by the main window.
  std::function<bool()> sluitStamboom;
  // Starts the program anew after a self-update (QProcess by default).
  std::function<bool(const std::string& pad)> herstart;
};
PluginVensterOmgeving& PluginVensters();

// The modal window that runs the plug-in thread once in mode 1 or 2 until
// the list is rebuilt; "Annuleren" stops it. exec() gives Accepted when the
// thread ended by itself, Rejected after "Annuleren" or a failed start.
class TDlgWaitForPlugin : public QDialog {
  Q_OBJECT

 public:
  TDlgWaitForPlugin(QWidget* owner, ThreadPlugin* thread, int modus, std::vector<Plugin>* plugins);

  QPushButton* ButAnnuleer = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ButAnnuleerClick();
  void ThreadKlaar();

  ThreadPlugin* thread_;
  int modus_;
  std::vector<Plugin>* plugins_;
  bool ok_ = true;
  bool gestart_ = false;
};

// The plug-in manager: mode 1 the program's own parts, mode 2 the add-ons
// with the location panel for a new one. Modeless; closing hides it.
class TDlgPluginNieuw : public QDialog {
  Q_OBJECT

 public:
  TDlgPluginNieuw(QWidget* owner, std::vector<Plugin>* plugins, int modus);
  ~TDlgPluginNieuw() override;
  int Modus() const { return modus_; }

  void FillTree();
  // A copy of the entry named like the node; an empty record when none is.
  Plugin GetPlugin(const QTreeWidgetItem* node) const;
  void RescanPlugins();
  void RefreshPlugins();

  // The descriptor lines at a location (a file, a package or an address);
  // false with nothing read.
  bool LoadDescriptor(const std::string& locatie, std::vector<std::string>& regels);
  void ShowPlugin(const std::string& locatie);
  bool CheckCompatible(const std::vector<std::string>& regels);
  bool CheckInstalled(const Plugin& d);
  void InstallPlugin(const std::string& locatie);

  void ButBijwerkenClick();
  void ButVerwijderen1Click();
  void ButInformatieClick();
  void ButOpenDialoogClick();
  void ButToevoegenClick();
  // A link of the information page.
  void BrowserLink(const std::string& adres);

  // Whether an installation from the location panel runs (the window then
  // refuses to close).
  static bool InstallBezig;

  QLabel* LblLocatie = nullptr;
  QToolButton* ButPluginDelete = nullptr;
  QTreeWidget* Tree = nullptr;
  QLabel* LblLblNaam = nullptr;
  QLabel* LblNaam = nullptr;
  QLabel* LblLblGeinstalleerd = nullptr;
  QLabel* LblGeinstalleerd = nullptr;
  QLabel* LblLblNieuwsteVersie = nullptr;
  QLabel* LblNieuwsteVersie = nullptr;
  // Says why the list is empty or its newest versions are unknown.
  QLabel* LblMelding = nullptr;
  QPushButton* ButBijwerken = nullptr;
  BeperkteBrowser* Browser = nullptr;
  QWidget* PnlRightClientBottom = nullptr;
  QLineEdit* URL = nullptr;
  QToolButton* ButInformatie = nullptr;
  QToolButton* ButOpenDialoog = nullptr;
  QPushButton* ButToevoegen = nullptr;
  QLabel* StatusDownload = nullptr;
  QLabel* StatusUnzip = nullptr;
  TCGauge* ProgressDownload = nullptr;
  TCGauge* ProgressUnzip = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* MitBijwerken = nullptr;
  QAction* MitVerwijderen = nullptr;
  // The file the open dialog gives (tests), as it is on disk; empty for
  // cancelled.
  std::function<std::string()> KiesBestand;
  // Called after an add-on was installed, updated or removed, so that the
  // owner can rebuild what depends on the installed files (the language menu).
  std::function<void()> OnGewijzigd;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void TreeChange();
  void ToonInfo(const std::string& adres);
  void Leeg();
  // LblMelding after the list: why it is empty or lacks newest versions.
  void ZetMelding();
  void BewaarPlaats();
  void ToonVoortgang(bool aan);

  std::vector<Plugin>* plugins_;
  int modus_;
  std::string locatie_;
  bool vulBezig_ = false;
};

// The modal "Automatische update": what is on offer (or the outdated bonus
// reports) and one button that installs it.
class TDlgAutoUpdate : public QDialog {
  Q_OBJECT

 public:
  TDlgAutoUpdate(QWidget* owner, bool oudeBonusRapporten, const std::vector<Plugin>& plugins);
  // The folder of the old bonus reports that "Installeren" removes.
  void SetOudeBonusMap(const std::string& map) { oudeBonusMap_ = map; }
  // Shows the window modally; its result.
  int Uitvoeren();
  void ButBijwerkenClick();

  QTextEdit* Memo = nullptr;
  QWidget* PanelBottom = nullptr;
  TCGauge* ProgressDownload = nullptr;
  TCGauge* ProgressUnzip = nullptr;
  TCGauge* ProgressTotal = nullptr;
  QPushButton* ButBijwerken = nullptr;
  QPushButton* ButAnnuleer = nullptr;
  const std::vector<Plugin>& TeInstalleren() const { return teInstalleren_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const std::vector<Plugin>& aanbod_;
  bool oudeBonus_;
  std::string oudeBonusMap_;
  std::vector<Plugin> teInstalleren_;
};

// After a replaced program: asks for the restart, closes the tree and
// starts the program's path anew. versie is the new version's text.
void VraagHerstart(QWidget* owner, const std::string& versie, bool metDiagnose);
