#include "startup/application.h"

#include <QEvent>
#include <QMessageBox>
#include <QTimer>

#include "app/command_line.h"
#include "app/exception.h"
#include "app/forms/dlg_date_time.h"
#include "app/forms/dlg_question.h"
#include "app/forms/frm_about.h"
#include "app/forms/frm_hint.h"
#include "app/forms/frm_log.h"
#include "app/forms/frm_memory.h"
#include "app/forms/frm_progressbar.h"
#include "app/forms/frm_vensters.h"
#include "app/globals.h"
#include "app/memory_pool.h"
#include "checks/forms/dlg_wiz_controle.h"
#include "checks/forms/frm_controle.h"
#include "checks/forms/notitie.h"
#include "convert/forms/frm_conversie333.h"
#include "gedcom/forms/dlg_export.h"
#include "gedcom/forms/dlg_gedcom.h"
#include "groups/forms/dlg_groep_selectie.h"
#include "groups/forms/frm_lijst.h"
#include "mainwin/forms/dlg_eigenschappen.h"
#include "mainwin/forms/dlg_feit.h"
#include "mainwin/forms/dlg_privacyfilter.h"
#include "mainwin/forms/dlg_relatie.h"
#include "mainwin/forms/dlg_tekst_edit.h"
#include "mainwin/forms/dlg_verbinding.h"
#include "mainwin/forms/frm_generic.h"
#include "mainwin/forms/frm_info.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/forms/voorkeuren.h"
#include "model/forms/bestand_niet_in_voorkeur.h"
#include "model/forms/frm_foto_viewer.h"
#include "online/critical_section.h"
#include "online/forms/frm_my_heritage_monitor.h"
#include "platform/cp1252.h"
#include "reports/forms/frm_wizzard.h"
#include "startup/qt_user_interface.h"
#include "store/forms/bestandsherstel.h"
#include "store/forms/dlg_backup.h"
#include "store/forms/dlg_close.h"
#include "store/forms/dlg_save.h"
#include "textlists/forms/frm_string.h"
#include "ui/helmrod_application.h"
#include "ui/qt_document_opener.h"
#include "ui/taal_locale.h"

namespace {

// Ends the message loop once the main window has really closed; other
// windows that are still open do not keep the program running.
class MainWindowCloseWatch : public QObject {
 public:
  MainWindowCloseWatch(QWidget* main_window, QObject* parent)
      : QObject(parent), main_window_(main_window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == main_window_ && event->type() == QEvent::Close) {
      // The close event may still be refused; look once it has been handled.
      QTimer::singleShot(0, this, [this] {
        if (!main_window_->isVisible()) QCoreApplication::quit();
      });
    }
    return false;
  }

 private:
  QWidget* main_window_;
};

QString Title() { return QString::fromLatin1(kApplicationTitle); }

}  // namespace

Application::Application(HelmrodApplication& qt) : qt_(qt) {}

Application::~Application() {
  instance_.reset();
  DestroyForms();
  delete FrmLog;
  FrmLog = nullptr;
  SetRegister(nullptr);
  delete GlobaleSectie;
  GlobaleSectie = nullptr;
  delete FrmMemory;
  FrmMemory = nullptr;
}

int Application::Run(const std::string& command_line) {
  ZetStartLocale();  // before the first window, which takes it when made
  // The memory monitor comes first, so that it counts every pooled block.
  FrmMemory = new TFrmMemory();

  ReadDiagnosticSwitches(command_line);
  TFrmString::MatchInstellingen = MatchModus;

  GlobaleSectie = new CriticalSection();
  GlobaleSectie->Off();
  if (SlotModus) GlobaleSectie->On();

  // One instance per user; in diagnostics mode a second one may run.
  QGuiApplication::setApplicationDisplayName(QString());
  const QString server_name = SingleInstance::ServerName();
  if (!DebugModus && SingleInstance::AskRunningInstanceToRestore(server_name)) return 0;

  // Not the display name: the window system would append it to every
  // caption, and a small window's own caption would no longer fit.
  HelmrodApplication::SetProgramTitle(Title());
  instance_ = std::make_unique<SingleInstance>();
  instance_->Listen(server_name);

  try {
    register_ = std::make_unique<IniRegister>(IniRegister::StandaardPad());
    SetRegister(register_.get());
    CreateForms();
    InstallUserInterface();  // the engine reaches the windows through it
    // Web pages and documents the engine asks for open through the checks.
    InstallQtDocumentOpener();
    if (FrmPersoon->windowTitle().isEmpty()) FrmPersoon->setWindowTitle(Title());
    instance_->SetMainWindow(FrmPersoon);
    qt_.setQuitOnLastWindowClosed(false);
    FrmPersoon->installEventFilter(new MainWindowCloseWatch(FrmPersoon, FrmPersoon));

    // Started first: the start-up may already show a dialog.
    if (automatisering_) {
      auto* a = new Automatisering(*automatisering_, FrmPersoon);
      a->Start();
    }
    FrmPersoon->Startup(command_line);

    if (!FrmPersoon->isVisible()) FrmPersoon->show();
    qt_.exec();
  } catch (const Exception& e) {
    HelmrodApplication::ShowException(e.Message());
  }
  CleanUp();
  return 0;
}

template <class Form>
void Application::CreateForm(Form*& global) {
  global = new Form();
  destroy_forms_.push_back([&global] {
    delete global;
    global = nullptr;
  });
}

void Application::CreateForms() {
  // The order is part of the program: later forms may look at earlier ones.
  CreateForm(FrmPersoon);  // the main window
  CreateForm(DlgExport);
  CreateForm(Voorkeuren);
  CreateForm(FrmInfo);
  CreateForm(FrmAbout);
  CreateForm(DlgFeit);
  CreateForm(FrmFotoViewer);
  CreateForm(BestandNietInVoorkeur);
  CreateForm(FrmWizzard);
  CreateForm(FrmVensters);
  CreateForm(frmControle);
  CreateForm(dlgWizControle);
  CreateForm(Notitie);
  CreateForm(dlgDateTime);
  CreateForm(frmProgressbar);
  CreateForm(dlgQuestion);
  CreateForm(DlgRelatie);
  CreateForm(DlgTekstEdit);
  CreateForm(frmConversie333);
  CreateForm(Bestandsherstel);
  CreateForm(DlgEigenschappen);
  CreateForm(DlgBackup);
  CreateForm(DlgSave);
  CreateForm(DlgClose);
  CreateForm(dlgVerbinding);
  CreateForm(DlgGroepSelectie);
  CreateForm(FrmLijst);
  CreateForm(DlgGedcom);
  CreateForm(FrmHint);
  CreateForm(FrmMyHeritageMonitor);
  CreateForm(DlgPrivacyfilter);
  CreateForm(FrmGeneric);
}

void Application::DestroyForms() {
  while (!destroy_forms_.empty()) {
    destroy_forms_.back()();
    destroy_forms_.pop_back();
  }
}

void Application::CleanUp() {
  instance_.reset();  // no restore requests for windows that are going
  DestroyForms();
  delete FrmLog;  // made by the main window, owned by the application
  FrmLog = nullptr;
  SetRegister(nullptr);
  register_.reset();
  PoolCleanup();  // the memory monitor still exists here
  delete GlobaleSectie;
  GlobaleSectie = nullptr;
}
