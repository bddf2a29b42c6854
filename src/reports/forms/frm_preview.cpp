/*
 * Shows one HTML page in a window with a toolbar and lets the user follow its links, save, print
 * or replace it. ShowFile sets the folder, the flags and the history, and Toon loads a page;
 * VolgLink, ButBackClick and ButForwardClick then move through historie_, with plek_ as the index
 * of the page on screen. showEvent places and registers the window at its first show. closeEvent
 * stores the place, unregisters the window and may delete the folder that ShowFile recorded in
 * map_.
 */
#include "reports/forms/frm_preview.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "app/forms/frm_vensters.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "reports/engine/uitvoer_map.h"
#include "reports/rapport_uitvoer.h"
#include "settings/configuratie.h"
#include "ui/beperkte_browser.h"
#include "ui/form_translator.h"
#include "ui/html_voorbeeld.h"
#include "ui/open_document.h"
#include "ui/screen_helpers.h"
#include "ui/select_folder.h"

namespace fs = std::filesystem;

// Each hook may stay unset: a jump link then does nothing, and saving, opening, choosing a folder
// and printing fall back to the ordinary dialogs.
std::function<void(uint32_t)> TFrmPreview::GaNaarPersoon;
std::function<std::string(QWidget*, const std::string&, const std::vector<BewaarFilter>&)>
    TFrmPreview::KiesBewaarNaam;
std::function<std::string(QWidget*, const std::string&)> TFrmPreview::KiesOpenBestand;
std::function<std::string(QWidget*, const std::string&)> TFrmPreview::KiesMap;
std::function<void(TFrmPreview*)> TFrmPreview::Afdrukken;

namespace {

std::string Naam(const std::string& pad) { return platform::PathToMessageText(pad); }

// The printer of the printer-setup dialog, shared by every preview.
QPrinter& Printer() {
  // Built at the first call and kept until the program ends, so what ButPrintSetupClick sets still
  // holds when ButPrintClick prints, also from another preview window.
  static QPrinter printer;
  return printer;
}

// fs::equivalent asks the file system, so two spellings of a folder, or a symbolic link to it,
// count as one. Without this test a save beside the page would try to copy files onto themselves,
// which copy_file reports as an error.
bool ZelfdeMap(const std::string& a, const std::string& b) {
  std::error_code fout;
  if (fs::equivalent(a, b, fout)) return true;
  return fs::weakly_canonical(a, fout) == fs::weakly_canonical(b, fout);
}

}  // namespace

// Builds the window without a page; ShowFile has to follow. The place, the translation and the
// registration wait for the first showEvent.
TFrmPreview::TFrmPreview(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("FrmPreview"));
  setWindowTitle(QStringLiteral("Preview"));
  // The object deletes itself once a close is accepted, so nobody may use a pointer to it after
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* lagen = new QVBoxLayout(this);
  lagen->setContentsMargins(0, 0, 0, 0);
  lagen->setSpacing(0);
  auto* balk = new QToolBar(this);
  balk->setObjectName(QStringLiteral("ToolBar3"));
  // Pictures with their texts as hints: the row fits the smallest window.
  balk->setToolButtonStyle(Qt::ToolButtonIconOnly);
  const auto actie = [this, balk](const char* naam, const char* tekst, QIcon beeld,
                                  void (TFrmPreview::*h)()) {
    QAction* a = balk->addAction(beeld, QString::fromLatin1(tekst));
    a->setObjectName(QString::fromLatin1(naam));
    a->setToolTip(Tr(tekst));
    connect(a, &QAction::triggered, this, [this, h] { (this->*h)(); });
    return a;
  };
  const auto standaard = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };
  // Falls back to a picture of the Qt style when the desktop's icon theme does not have the name.
  const auto thema = [&standaard](const char* naam, QStyle::StandardPixmap anders) {
    const QIcon beeld = QIcon::fromTheme(QString::fromLatin1(naam));
    return beeld.isNull() ? standaard(anders) : beeld;
  };
  ButSave = actie("ButSave", "Opslaan...", standaard(QStyle::SP_DialogSaveButton),
                  &TFrmPreview::ButSaveClick);
  tbOpen = actie("tbOpen", "Openen...", standaard(QStyle::SP_DialogOpenButton),
                 &TFrmPreview::tbOpenClick);
  balk->addSeparator();
  ButBrowser = actie("ButBrowser", "Openen in browser...", standaard(QStyle::SP_DriveNetIcon),
                     &TFrmPreview::ButBrowserClick);
  balk->addSeparator();
  ButPrint =
      actie("ButPrint", "Afdrukken...", thema("document-print", QStyle::SP_FileDialogContentsView),
            &TFrmPreview::ButPrintClick);
  ButPrintSetup = actie("ButPrintSetup", "Printer-instellingen...",
                        thema("document-page-setup", QStyle::SP_FileDialogDetailedView),
                        &TFrmPreview::ButPrintSetupClick);
  balk->addSeparator();
  ButBack = actie("ButBack", "Vorige", standaard(QStyle::SP_ArrowBack), &TFrmPreview::ButBackClick);
  ButForward = actie("ButForward", "Volgende", standaard(QStyle::SP_ArrowForward),
                     &TFrmPreview::ButForwardClick);
  lagen->addWidget(balk);
  browser_ = new HtmlVoorbeeld(this);
  browser_->setObjectName(QStringLiteral("Browser"));
  lagen->addWidget(browser_, 1);
  status_ = new QStatusBar(this);
  status_->setObjectName(QStringLiteral("StatusBar"));
  status_->setSizeGripEnabled(true);
  lagen->addWidget(status_);
  browser_->OnLinkClick = [this](const std::string& href) { VolgLink(href); };
  ZetKnoppen();
}

// closeEvent clears aangemeld_, so this only acts for a window that is destroyed without being
// closed, for instance together with its owner.
TFrmPreview::~TFrmPreview() {
  if (aangemeld_ && FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
}

// Empty when ShowFile could not load its page, since the history then has no entry; ButSaveClick
// stops on that.
std::string TFrmPreview::HuidigePagina() const {
  return plek_ < historie_.size() ? historie_[plek_] : std::string();
}

// Starts afresh, also in a window that already shows a page: the history, the folder and the three
// flags are replaced. For /a/b/c.html map_ becomes /a/b and bestand_ c.html.
void TFrmPreview::ShowFile(const std::string& path, const std::string& extensie, bool wisMap,
                           bool kopieerMap, bool bewaarMap) {
  const fs::path pad(path);
  map_ = pad.parent_path().string();
  bestand_ = pad.filename().string();
  wis_map_ = wisMap;
  kopieer_map_ = kopieerMap;
  bewaar_map_ = bewaarMap;
  setWindowTitle(Cp1252ToQString(Naam(path)));
  filters_ = PreviewBewaarFilters(extensie);
  historie_.clear();
  plek_ = 0;
  // Pages of this folder may link to each other; nothing outside it opens.
  browser_->Browser()->SetRoot(QString::fromStdString(map_));
  // Only a page that loaded enters the history, so the back button cannot return to one that
  // failed here.
  if (Toon(path)) {
    historie_.push_back(path);
  } else {
    browser_->SetHtml("<p>" + TranslateTekst("Het bestand kan niet worden getoond: ") + Naam(path) +
                      "</p>");
  }
  ZetKnoppen();
}

// Loads a page without touching historie_ or plek_; the callers keep those in step and call
// ZetKnoppen afterwards.
bool TFrmPreview::Toon(const std::string& pad) {
  const bool ok = browser_->Navigate(pad);
  status_->showMessage(Cp1252ToQString(Naam(pad)));
  return ok;
}

// With three pages and plek_ 1 both buttons are on. Adding 1 to plek_, rather than subtracting 1
// from the size, keeps the unsigned sum right for an empty history.
void TFrmPreview::ZetKnoppen() {
  ButBack->setEnabled(plek_ > 0 && !historie_.empty());
  ButForward->setEnabled(plek_ + 1 < historie_.size());
}

bool TFrmPreview::VolgLink(const std::string& href) {
  const PreviewLink link = BeoordeelPreviewLink(href);
  switch (link.soort) {
    case PreviewLink::kSpring:
      if (GaNaarPersoon) GaNaarPersoon(link.persoon);
      return true;
    case PreviewLink::kWeb:
      // The preview loads nothing from the network: the user's browser does.
      OpenVeilig(link.adres, this);
      return false;
    case PreviewLink::kLokaal: {
      QUrl url(Cp1252ToQString(href));
      const QString pad = browser_->Browser()->LokaalPad(url);
      // An empty path is the browser's answer for a target outside the root that ShowFile set.
      if (pad.isEmpty()) {
        ShowFout(TranslateTekst("Deze koppeling wijst buiten de map van de pagina: ") + href, this);
        return false;
      }
      const std::string p = pad.toStdString();
      const std::string ext = fs::path(p).extension().string();
      // Pages stay in this window and enter the history; another kind of file, such as a picture
      // or a text, goes to OpenVeilig.
      if (!IsHtmlResultaat(p) && ext != ".shtml" && ext != ".shtm") {
        OpenVeilig(p, this);
        return false;
      }
      if (Toon(p)) {
        // A new page drops the pages ahead of the current one. From A, B, C with plek_ 1, a link
        // to D gives A, B, D and plek_ 2.
        historie_.resize(plek_ + 1);
        historie_.push_back(p);
        plek_ = historie_.size() - 1;
        // Only after loading, because the anchor has to exist in the document shown.
        if (url.hasFragment()) browser_->Browser()->scrollToAnchor(url.fragment());
      }
      ZetKnoppen();
      return false;
    }
    case PreviewLink::kGeweigerd:
      ShowFout(TranslateTekst("Deze koppeling wordt niet gevolgd: ") + href, this);
      return false;
  }
  return false;
}

// Copies the plain files directly in map_ and overwrites files of the same name in doel;
// sub-folders are not copied. A failed file does not stop the rest, and fout keeps the name of the
// first one that failed.
bool TFrmPreview::KopieerMap(const std::string& doel, bool ookPagina, std::string& fout) {
  std::error_code ec;
  bool goed = true;
  for (const auto& e : fs::directory_iterator(map_, ec)) {
    if (!e.is_regular_file(ec)) continue;
    // The caller has already written the page under the name the user chose, so a second copy
    // under its old name is left out.
    if (!ookPagina && e.path().filename() == bestand_) continue;
    fs::copy_file(e.path(), fs::path(doel) / e.path().filename(),
                  fs::copy_options::overwrite_existing, ec);
    if (ec) {
      if (goed) fout = Naam(e.path().string());
      goed = false;
    }
  }
  return goed;
}

// Works in two ways: with bewaar_map_ the user picks a folder and KopieerMap does the writing,
// otherwise the page is written under a chosen name and the files beside it may follow. Cancelling
// either dialog leaves the disk untouched.
void TFrmPreview::ButSaveClick() {
  std::string doel;
  if (bewaar_map_) {
    std::string map = RapportMapOfTemp();
    if (KiesMap) {
      map = KiesMap(this, map);
    } else if (!SelectFolder(this, map)) {
      map.clear();
    }
    if (map.empty()) return;
    doel = map;
  } else {
    const std::string pagina = HuidigePagina();
    if (pagina.empty()) return;
    std::string naam;
    if (KiesBewaarNaam) {
      naam = KiesBewaarNaam(this, RapportMapOfTemp(), filters_);
    } else {
      QFileDialog dlg(this, Tr("Bewaren"), QString::fromStdString(RapportMapOfTemp()));
      dlg.setAcceptMode(QFileDialog::AcceptSave);
      dlg.setDefaultSuffix(QStringLiteral("html"));
      QStringList lijst;
      for (const BewaarFilter& f : filters_) lijst << Cp1252ToQString(f.filter);
      dlg.setNameFilters(lijst);
      if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        naam = dlg.selectedFiles().first().toStdString();
    }
    if (naam.empty()) return;
    // The bytes of the page shown: the preview keeps no edited document.
    std::string inhoud;
    // The page is read completely before the write starts, so saving it over itself is possible
    // too.
    if (!platform::ReadWholeFile(pagina, inhoud) ||
        !platform::WriteWholeFileAtomic(naam, inhoud.data(), inhoud.size())) {
      ShowFout(TranslateTekst("De pagina kan niet worden bewaard als ") + Naam(naam), this);
      return;
    }
    doel = fs::path(naam).parent_path().string();
  }
  // Nothing needs copying when the target is the page's own folder. The second argument is true
  // only for a folder save, where the page has not been written yet.
  if (kopieer_map_ && !ZelfdeMap(doel, map_)) {
    std::string fout;
    if (!KopieerMap(doel, bewaar_map_, fout))
      ShowFout(
          TranslateTekst("Niet alle bestanden bij de pagina konden worden gekopieerd: ") + fout,
          this);
  }
}

void TFrmPreview::tbOpenClick() {
  std::string pad;
  const std::string start = RapportMapOfTemp();
  if (KiesOpenBestand) {
    pad = KiesOpenBestand(this, start);
  } else {
    pad = QFileDialog::getOpenFileName(this, Tr("Openen"), QString::fromStdString(start),
                                       QStringLiteral("HTML (*.htm *.html *.shtm *.shtml)"))
              .toStdString();
  }
  if (pad.empty()) return;
  // A page of the user's: its folder is never removed.
  ShowFile(pad, fs::path(pad).extension().string(), false, false, false);
}

void TFrmPreview::ButBrowserClick() { OpenVeilig((fs::path(map_) / bestand_).string(), this); }

void TFrmPreview::ButPrintClick() {
  if (Afdrukken) {
    Afdrukken(this);
    return;
  }
  QPrintDialog dlg(&Printer(), this);
  // Prints on the shared printer, so the page setup and the choices just made in this dialog both
  // apply.
  if (dlg.exec() == QDialog::Accepted) browser_->Browser()->print(&Printer());
}

void TFrmPreview::ButPrintSetupClick() {
  QPageSetupDialog dlg(&Printer(), this);
  dlg.exec();
}

// Moves the index and leaves the later pages in the history, so that ButForwardClick can show them
// again.
void TFrmPreview::ButBackClick() {
  if (plek_ == 0 || historie_.empty()) return;
  --plek_;
  Toon(historie_[plek_]);
  ZetKnoppen();
}

void TFrmPreview::ButForwardClick() {
  if (plek_ + 1 >= historie_.size()) return;
  ++plek_;
  Toon(historie_[plek_]);
  ZetKnoppen();
}

// The block runs only while the window is unregistered, so showing it again after a hide neither
// moves it nor registers it twice.
void TFrmPreview::showEvent(QShowEvent* event) {
  if (!aangemeld_) {
    TranslateControl(this);
    const int32_t* p = Configuratie.Voorkeur.PreviewVenster;  // top, left, width, height
    // Width and height each have their own default, but the stored position counts only when both
    // are set. Stored values 40, 60, 0, 0 give a size of 500 by 400 and an empty rectangle.
    const QSize maat(p[2] > 0 ? p[2] : 500, p[3] > 0 ? p[3] : 400);
    resize(maat);
    PlaatsVenster(this, parentWidget(),
                  p[2] > 0 && p[3] > 0 ? QRect(QPoint(p[1], p[0]), maat) : QRect());
    if (FrmVensters != nullptr) FrmVensters->AddVenster(this, vensterSoort);
    aangemeld_ = true;
    browser_->setFocus();
  }
  QWidget::showEvent(event);
}

void TFrmPreview::changeEvent(QEvent* event) {
  // This event comes both when the window gains and when it loses the focus; isActiveWindow keeps
  // only the first.
  if (event->type() == QEvent::ActivationChange && isVisible() && isActiveWindow() &&
      FrmVensters != nullptr)
    FrmVensters->SelectVenster(this);
  QWidget::changeEvent(event);
}

void TFrmPreview::keyPressEvent(QKeyEvent* event) {
  if (VensterToets(this, *event)) return;
  QWidget::keyPressEvent(event);
}

void TFrmPreview::closeEvent(QCloseEvent* event) {
  // The order is top, left, width, height, the same as showEvent reads; change them together.
  int32_t* p = Configuratie.Voorkeur.PreviewVenster;
  p[0] = y();
  p[1] = x();
  p[2] = width();
  p[3] = height();
  TranslateControlBack(this);
  if (aangemeld_ && FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  aangemeld_ = false;
  // Only a folder the program made for this run or page; a result that a
  // template put straight into the report folder leaves that folder alone.
  if (wis_map_ && GeefEigenMapOp(map_)) {
    std::error_code fout;
    // Removing entries needs write access to the folder itself, which it may lack.
    fs::permissions(map_, fs::perms::owner_all, fs::perm_options::add, fout);
    for (const auto& e : fs::directory_iterator(map_, fout)) {
      // A symbolic link is removed as a link; its target stays.
      if (e.is_regular_file(fout) || e.is_symlink(fout)) fs::remove(e.path(), fout);
    }
    fs::remove(map_, fout);  // a sub-folder keeps it
  }
  QWidget::closeEvent(event);
}
