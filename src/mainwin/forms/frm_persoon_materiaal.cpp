// Material of a person, tree properties, field maintenance and text dialogs.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include "app/exception.h"
#include "app/file_utils.h"
#include "app/log.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "mainwin/forms/dlg_eigenschappen.h"
#include "mainwin/forms/dlg_tekst_edit.h"
#include "mainwin/forms/foto_label.h"
#include "mainwin/forms/frm_info.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/forms/frm_persoon_bouw.h"
#include "mainwin/materiaal_eigenschappen.h"
#include "mainwin/materiaal_regels.h"
#include "mainwin/materiaal_veldonderhoud.h"
#include "mainwin/persoon_weergave.h"
#include "model/forms/bestand_niet_in_voorkeur.h"
#include "model/forms/frm_foto_viewer.h"
#include "model/foto_viewer.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "textlists/forms/frm_string.h"
#include "ui/form_translator.h"
#include "ui/idle_scheduler.h"
#include "ui/open_document.h"
#include "ui/tekst_veld.h"

namespace {

// Only the Base role is changed, on a copy of the field's own palette, so its other colours stay
// as they were. A null field is allowed, because callers pass on the result of a lookup by name.
void ZetKleur(QWidget* veld, const QColor& kleur) {
  if (veld == nullptr) return;
  QPalette palet = veld->palette();
  palet.setColor(QPalette::Base, kleur);
  veld->setPalette(palet);
}

// The field's text as shown, every letter kept.
QString TekstInVeld(const QWidget* veld) {
  // Two kinds of field are understood, the multi-line and the single-line one. A null pointer or
  // another kind of widget fails both casts and gives an empty text.
  if (const auto* m = qobject_cast<const QPlainTextEdit*>(veld)) return m->toPlainText();
  if (const auto* e = qobject_cast<const QLineEdit*>(veld)) return e->text();
  return {};
}

// Letters outside code page 1252 are lost in this form. Use TekstInVeld where the text must stay
// exactly as typed, as Onderhoud1Click does for its search.
std::string TekstVanVeld(const QWidget* veld) { return QStringToCp1252(TekstInVeld(veld)); }

// A missing action is skipped, so the result of Actie() can be passed in without a check.
void Zet(QAction* actie, bool aan) {
  if (actie != nullptr) actie->setEnabled(aan);
}

}  // namespace

// The quoted names are keys looked up at run time. The compiler does not check them, so renaming a
// method does not rename its key.
void TFrmPersoon::HandlersMateriaal(HandlerTabel& tabel) {
  tabel["MitMatToevoegenClick"] = &TFrmPersoon::MitMatToevoegenClick;
  tabel["MitMatVerwijderenClick"] = &TFrmPersoon::MitMatVerwijderenClick;
  tabel["MitMatVooraanClick"] = &TFrmPersoon::MitMatVooraanClick;
  tabel["MitMatNaarvorenClick"] = &TFrmPersoon::MitMatNaarvorenClick;
  tabel["MitMatNaarachterenClick"] = &TFrmPersoon::MitMatNaarachterenClick;
  tabel["MitMatAchteraanClick"] = &TFrmPersoon::MitMatAchteraanClick;
  tabel["ButFotoPrevClick"] = &TFrmPersoon::ButFotoPrevClick;
  tabel["ButFotoNextClick"] = &TFrmPersoon::ButFotoNextClick;
  tabel["Onderhoud1Click"] = &TFrmPersoon::Onderhoud1Click;
  tabel["Voorenroepnaam1Click"] = &TFrmPersoon::Voorenroepnaam1Click;
  tabel["Eigenschappen1Click"] = &TFrmPersoon::Eigenschappen1Click;
}

// ---- the Persoon page and its material panel ----

void TFrmPersoon::RefreshTabPersoon() {
  // The visibility settings are read afresh on each call, and the panels, the dock and the check
  // marks of the two menu actions all follow from these values, so they cannot disagree.
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  const bool materiaal = v.MateriaalZichtbaar != 0;
  const bool chronologie = v.LeeftijdsoverzichtZichtbaar != 0;
  dckPersoonNotitie->setVisible(v.NotitieZichtbaar != 0);
  if (QAction* a = Actie(QStringLiteral("MitToonMateriaal"))) a->setChecked(materiaal);
  if (QAction* a = Actie(QStringLiteral("MitToonLeeftijdoverzicht"))) a->setChecked(chronologie);

  QWidget* notitie = DataVeld(QStringLiteral("_NOTE"));
  ZetKleur(notitie, KleurVanInstelling(v.KleurAchtergrond));
  // The marker on the tab is worked out from the note as it stands in the field, so the field must
  // already hold the current person's note.
  ZetTabMarker(TabPersoon, NotitieMarker(TekstVanVeld(notitie), v));
  VolgBladwijzer();

  // The age overview and the material share one dock, side by side.
  pnlMateriaal->setVisible(materiaal);
  pnlChronologie->setVisible(chronologie);
  // The dock disappears only when neither half is wanted. Its title is then left alone, since
  // nobody sees it.
  dckChronologie->setVisible(materiaal || chronologie);
  if (materiaal && chronologie) {
    // With both halves in view neither name covers the dock, so the title is empty; with one half
    // it carries the name of that half.
    dckChronologie->setWindowTitle(QString());
    const QList<int> maten = Splitter1->sizes();
    // A half that was hidden or collapsed has size 0 and would come back without any width. Sizes
    // {0, 600} in a splitter 600 wide become {300, 300}. When both sizes are above zero the
    // division the user chose is kept. The minimum of 1 keeps the sizes above zero before the
    // splitter has a width.
    if (maten.size() == 2 && (maten[0] == 0 || maten[1] == 0)) {
      const int helft = std::max(Splitter1->width() / 2, 1);
      Splitter1->setSizes({helft, helft});
    }
  } else if (materiaal) {
    dckChronologie->setWindowTitle(Cp1252ToQString(TranslateTekst("Materiaal")));
  } else if (chronologie) {
    dckChronologie->setWindowTitle(Cp1252ToQString(TranslateTekst("Leeftijdoverzicht")));
  }
  // Done even when the material panel is hidden, because the menu actions set at the end of it
  // must still match the current person.
  RefreshMateriaal();
}

// Rebuilds the material panel from the current person: title field, slider, picture, counter and
// finally the actions. No person and a person without material are treated alike, with n = 0 and c
// = -1. The message is hidden first, since ShowMateriaal brings it up again only when a file
// cannot be shown.
void TFrmPersoon::RefreshMateriaal() {
  StaticTextMelding->hide();
  const PersonComplete* p = HuidigePersoon;
  const int n = p != nullptr ? static_cast<int>(p->materiaal.size()) : 0;
  const int c = n > 0 ? p->huidigMateriaal : -1;

  if (QWidget* titel = DataVeld(QStringLiteral("_PHOTTITL"))) {
    // Without material there is nothing to describe, so the field is disabled and takes the colour
    // of a button to blend into the panel.
    titel->setEnabled(n > 0);
    ZetKleur(titel, n > 0 ? KleurVanInstelling(Configuratie.Voorkeur.KleurAchtergrond)
                          : titel->palette().color(QPalette::Button));
    // Without material the field's popup is the one that links a file.
    disconnect(titel, &QWidget::customContextMenuRequested, this, nullptr);
    // Qt adds up connections instead of replacing them. Without the disconnect before this line,
    // each refresh could leave one more menu answering the same right click, and popEdit and
    // PupFoto could both appear.
    ZetPopup(titel, n > 0 ? "popEdit" : "PupFoto");
    frm_persoon_bouw::ZetHint(
        titel, n > 0 ? "Omschrijving van materiaal"
                     : "Gebruik rechter muisknop voor toevoegen en verwijderen van materiaal");
  }
  {
    // Setting the range and the value would otherwise send the slider's signals as if the user had
    // moved it, in the middle of this refresh.
    const QSignalBlocker stil(TrackBarFoto);
    const int maximum = n > 0 ? n - 1 : 0;
    TrackBarFoto->setRange(0, maximum);
    TrackBarFoto->setValue(std::max(c, 0));
    // A page step is a tenth of the range, but at least 1: with 45 items the maximum is 44 and the
    // step 4, with 5 items 4 / 10 gives 0 and the step becomes 1.
    TrackBarFoto->setPageStep(std::max(maximum / 10, 1));
  }
  std::string naam;
  // The index is checked against the list before it is used. If the index, the pool or the text is
  // missing, the name stays empty and ShowMateriaal just clears the picture.
  if (n > 0 && c >= 0 && c < n && OpenStamboom != nullptr) {
    if (const TxtFile* pool = OpenStamboom->Pool(PoolSlot(kPoolMateriaal))) {
      naam = std::string(pool->GetText(p->materiaal[static_cast<size_t>(c)].path).value_or(""));
    }
  }
  ShowMateriaal(naam);
  // The index counts from 0 and the label from 1, so index 2 of 5 items reads "3:5".
  LblMateriaal->setText(n > 0 ? QStringLiteral("%1:%2").arg(c + 1).arg(n) : QString());
  UpdateMateriaalActies();
}

// Sets everything that depends on the number of items and the place of the current one. Call it
// after either has changed; RefreshMateriaal does so as its last step.
void TFrmPersoon::UpdateMateriaalActies() {
  const PersonComplete* p = HuidigePersoon;
  const int n = p != nullptr ? static_cast<int>(p->materiaal.size()) : 0;
  const int c = n > 0 ? p->huidigMateriaal : -1;
  if (auto* titel = qobject_cast<QPlainTextEdit*>(DataVeld(QStringLiteral("_PHOTTITL")))) {
    titel->setVerticalScrollBarPolicy(titel->toPlainText().isEmpty() ? Qt::ScrollBarAlwaysOff
                                                                     : Qt::ScrollBarAsNeeded);
  }
  ButMediaPlay->setEnabled(n > 0);
  Zet(Actie(QStringLiteral("MitMatVerwijderen")), n > 0);
  // This action also needs the Persoon page in front, unlike MitMatVerwijderen, so its state
  // depends on the current tab as well as on the material.
  Zet(Actie(QStringLiteral("ActPersoonMateriaalVerwijderen")),
      n > 0 && PageMain->currentWidget() == TabPersoon);
  // The first item cannot move further forward and the last cannot move further back. A single
  // item has c = 0 and n - 1 = 0, so all four moves are off.
  Zet(Actie(QStringLiteral("MitMatNaarvoren")), n > 0 && c != 0);
  Zet(Actie(QStringLiteral("MitMatVooraan")), n > 0 && c != 0);
  Zet(Actie(QStringLiteral("MitMatNaarachteren")), n > 0 && c != n - 1);
  Zet(Actie(QStringLiteral("MitMatAchteraan")), n > 0 && c != n - 1);
  // Browsing needs at least two items. With n = 3 and c = 0 only the forward controls are on, with
  // c = 1 both directions, with c = 2 only the backward ones.
  const bool terug = n > 1 && c > 0;
  const bool vooruit = n > 1 && c < n - 1;
  TrackBarFoto->setEnabled(n > 1);
  ButFotoPrev->setEnabled(terug);
  ButFotoStart->setEnabled(terug);
  Zet(Actie(QStringLiteral("ToonVorigGekoppeldBestand")), terug);
  ButFotoNext->setEnabled(vooruit);
  ButFotoEnd->setEnabled(vooruit);
  Zet(Actie(QStringLiteral("ToonVolgendGekoppeldBestand")), vooruit);
}

void TFrmPersoon::ShowMateriaal(const std::string& naam) {
  // Set before anything can go wrong, because ShowMateriaalMelding turns it off again for a file
  // that cannot be shown.
  materiaal_dubbelklik_ = true;
  // The cast is not checked at run time: Foto must have been created as a FotoLabel. The old
  // picture is wiped before the early returns, so that the previous item never stays in view.
  auto* foto = static_cast<FotoLabel*>(Foto);
  foto->Wis();
  if (naam.empty() || OpenStamboom == nullptr) return;
  const std::string map = StamboomHeader::Pad(OpenStamboom->Header().materialFolder);
  const std::string mapTekst = platform::PathToMessageText(map);
  const materiaal::Weergave w = materiaal::WeergaveVan(map, naam, OpenStamboom->Folder());
  // When no path could be formed, the message falls back on the bare name from the tree.
  const std::string padTekst = w.pad.empty() ? naam : platform::PathToMessageText(w.pad);
  if (!w.bestaat) {
    // Also a name that leaves the folder: it is shown as missing, never read.
    ShowMateriaalMelding("Het bestand " + naam + " staat niet in de map " + mapTekst, padTekst);
    return;
  }
  const QString pad = QString::fromStdString(w.pad);
  // Qt lists its formats in lower case without a dot, so "FOTO.JPG" has to become "jpg" before the
  // comparison.
  const QByteArray formaat = QFileInfo(pad).suffix().toLower().toLatin1();
  // Both tests are needed: an image type for which Qt has no reader here gets the icon of its file
  // further down, not an error message.
  if (IsImageFile(w.pad) && QImageReader::supportedImageFormats().contains(formaat)) {
    QImageReader lezer(pad);
    // Turns the picture according to the orientation stored in the file, as cameras record it; by
    // default the reader ignores this.
    lezer.setAutoTransform(true);
    const QImage beeld = lezer.read();
    // A file with a known extension can still be damaged or hold something else. The read then
    // gives a null image, and the message takes the place of the picture.
    if (beeld.isNull()) {
      ShowMateriaalMelding("De grafische module kan afbeelding " + naam + " niet tonen.", padTekst);
      return;
    }
    foto->ZetFoto(beeld);
    return;
  }
  // Formats without a reader, movies, sounds and documents: the file's icon.
  QFileIconProvider eigen;
  // The local provider stands in only when no shared one has been set. It is declared outside the
  // expression because the reference must stay valid until the icon has been drawn.
  const QFileIconProvider& iconen = SysteemIconen != nullptr ? *SysteemIconen : eigen;
  const int maat = Foto->style()->pixelMetric(QStyle::PM_LargeIconSize);
  foto->ZetVast(iconen.icon(QFileInfo(pad)).pixmap(maat, maat, QIcon::Normal, QIcon::On));
}

// The two texts go to different places: the full message to the log, and the path to the panel
// under a fixed translated line.
void TFrmPersoon::ShowMateriaalMelding(const std::string& melding, const std::string& pad) {
  WriteLog(melding);
  materiaal_dubbelklik_ = false;
  static_cast<FotoLabel*>(Foto)->Wis();
  const QString tekst =
      Cp1252ToQString(TranslateTekst("Kan bestand niet tonen:")) + '\n' + Cp1252ToQString(pad);
  StaticTextMelding->setText(tekst);
  QPalette palet = StaticTextMelding->palette();
  palet.setColor(QPalette::WindowText, Qt::red);
  palet.setColor(QPalette::Window, palet.color(QPalette::Button));
  StaticTextMelding->setPalette(palet);
  // A label does not paint its own background by default; without this the Window colour set above
  // would have no effect.
  StaticTextMelding->setAutoFillBackground(true);
  StaticTextMelding->setAlignment(Qt::AlignCenter);
  StaticTextMelding->setContentsMargins(StaticTextMelding->fontMetrics().averageCharWidth() * 3, 0,
                                        0, 0);
  // As many lines as the text needs at the panel's width, and two more.
  const QFontMetrics maat = StaticTextMelding->fontMetrics();
  // The lower limit of ten average letters prevents a division by zero, and an absurdly tall
  // label, while the panel has not been laid out yet.
  const int breedte = std::max(PnlFoto->contentsRect().width(), maat.averageCharWidth() * 10);
  int tekstBreedte = 0;
  for (const QString& regel : tekst.split('\n')) {
    tekstBreedte = std::max(tekstBreedte, maat.horizontalAdvance(regel));
  }
  // A widest line of 900 pixels in a panel of 400 gives 900 / 400 = 2, plus 2 makes 4 lines.
  const int regels = tekstBreedte / breedte + 2;
  StaticTextMelding->setMinimumHeight(regels * maat.lineSpacing());
  StaticTextMelding->show();
}

// ---- the material commands ----

void TFrmPersoon::MateriaalCommando(const std::function<bool()>& werk) {
  // The common frame of the commands that change the material. The check here is what lets the
  // work passed in dereference OpenStamboom and HuidigePersoon without testing them again.
  if (OpenStamboom == nullptr || HuidigePersoon == nullptr) return;
  // A pending edit is stored before the work starts, since the refresh afterwards fills the fields
  // anew and the command may change which item they describe.
  if (!VeldOpgeslagen) SaveVeld(focusWidget());
  try {
    // The work returns false when nothing changed, for instance after a cancelled choice, and the
    // window is then left as it is. Only an Exception is handled here; any other type passes on to
    // the caller.
    if (werk()) RefreshPersoon(false, true);
  } catch (const Exception& e) {
    // The command put the person's material back; the panel shows it from
    // the tree as it stands.
    WriteLog(e.Message());
    ShowFout(e.Message(), this);
    RefreshPersoon(false, true);
  }
}

// Koppel does the linking and asks its questions through the two callbacks, so that the dialogs
// stay in this window. The callbacks live on the stack, which is enough because Koppel returns
// before they go out of scope.
void TFrmPersoon::MitMatToevoegenClick(QObject*) {
  MateriaalCommando([this] {
    materiaal::MateriaalCommandos commandos(*OpenStamboom, *HuidigePersoon);
    materiaal::KoppelKeuzes keuzes;
    keuzes.kiesBestand = [this](const std::string& map) -> std::optional<std::string> {
      // A chooser that has been set replaces the file dialog completely, its own nullopt included.
      if (KiesMateriaalBestand) return KiesMateriaalBestand(map);
      // No idle work while the dialog is open; the next rebuild puts it back.
      IdleScheduler::Instance().Remove(this);
      const QString pad = QFileDialog::getOpenFileName(
          this, Cp1252ToQString(TranslateTekst("Bestand koppelen")), QString::fromStdString(map),
          Cp1252ToQString(materiaal::BestandFilter()));
      // Cancelling the dialog gives an empty path, which is passed on as "no choice" instead of as
      // a file name.
      if (pad.isEmpty()) return std::nullopt;
      return pad.toStdString();
    };
    keuzes.buitenMap = [this] {
      if (ToonBuitenMateriaalMap) return ToonBuitenMateriaalMap();
      // The shared dialog is used when it exists; otherwise a temporary one serves for this single
      // question. Either way the result of exec() is the answer.
      if (BestandNietInVoorkeur != nullptr) return BestandNietInVoorkeur->exec();
      TBestandNietInVoorkeur dialoog(this);
      return dialoog.exec();
    };
    return commandos.Koppel(keuzes);
  });
}

void TFrmPersoon::MitMatVerwijderenClick(QObject*) {
  // Tested before MateriaalCommando, so that without material the command does nothing at all and
  // does not store a pending edit either. The person is tested here too because its list is read
  // on this line.
  if (HuidigePersoon == nullptr || HuidigePersoon->materiaal.empty()) return;
  MateriaalCommando(
      [this] { return materiaal::MateriaalCommandos(*OpenStamboom, *HuidigePersoon).Ontkoppel(); });
}

// This and the three commands after it differ only in the direction given to Herorden. They do not
// look at the position themselves; UpdateMateriaalActies switches off the moves that make no sense
// at either end.
void TFrmPersoon::MitMatVooraanClick(QObject*) {
  MateriaalCommando([this] {
    return materiaal::MateriaalCommandos(*OpenStamboom, *HuidigePersoon)
        .Herorden(materiaal::Herordening::Vooraan);
  });
}

void TFrmPersoon::MitMatNaarvorenClick(QObject*) {
  MateriaalCommando([this] {
    return materiaal::MateriaalCommandos(*OpenStamboom, *HuidigePersoon)
        .Herorden(materiaal::Herordening::NaarVoren);
  });
}

void TFrmPersoon::MitMatNaarachterenClick(QObject*) {
  MateriaalCommando([this] {
    return materiaal::MateriaalCommandos(*OpenStamboom, *HuidigePersoon)
        .Herorden(materiaal::Herordening::NaarAchteren);
  });
}

void TFrmPersoon::MitMatAchteraanClick(QObject*) {
  MateriaalCommando([this] {
    return materiaal::MateriaalCommandos(*OpenStamboom, *HuidigePersoon)
        .Herorden(materiaal::Herordening::Achteraan);
  });
}

// All four browse buttons come through here. The index is handed to SetMateriaalIndex as given,
// and the refresh then fills the panel from the new current item.
void TFrmPersoon::GaNaarMateriaal(int32_t index) {
  // Another item's fields would take the place of a refused text.
  if (HuidigePersoon == nullptr || !VeldKlaarVoorOpdracht()) return;
  HuidigePersoon->SetMateriaalIndex(index);
  RefreshPersoon(false, true);
}

void TFrmPersoon::ButFotoPrevClick(QObject*) {
  if (HuidigePersoon != nullptr) GaNaarMateriaal(HuidigePersoon->huidigMateriaal - 1);
}

void TFrmPersoon::ButFotoNextClick(QObject*) {
  if (HuidigePersoon != nullptr) GaNaarMateriaal(HuidigePersoon->huidigMateriaal + 1);
}

void TFrmPersoon::ButFotoStartClick(QObject*) { GaNaarMateriaal(0); }

// The last index is the size minus one: 5 items give index 4.
void TFrmPersoon::ButFotoEndClick(QObject*) {
  if (HuidigePersoon != nullptr) {
    GaNaarMateriaal(static_cast<int32_t>(HuidigePersoon->materiaal.size()) - 1);
  }
}

// Opens the current item: a photo in a viewer of this program, other material through the desktop.
// The file name is looked up again from the person's list instead of being taken from what the
// panel shows.
void TFrmPersoon::FotoDblClick() {
  const PersonComplete* p = HuidigePersoon;
  if (p == nullptr || OpenStamboom == nullptr || p->materiaal.empty()) return;
  // Asks for the keys held down at this moment, not those of the last event Qt handled. With Shift
  // or Ctrl down the double click opens nothing.
  const Qt::KeyboardModifiers toetsen =
      MateriaalToetsen ? MateriaalToetsen() : QGuiApplication::queryKeyboardModifiers();
  if (toetsen & (Qt::ShiftModifier | Qt::ControlModifier)) return;
  const int32_t c = p->huidigMateriaal;
  if (c < 0 || static_cast<size_t>(c) >= p->materiaal.size()) return;
  const ARCHIVE& item = p->materiaal[static_cast<size_t>(c)];
  const TxtFile* pool = OpenStamboom->Pool(PoolSlot(kPoolMateriaal));
  if (pool == nullptr) return;
  const std::string naam(pool->GetText(item.path).value_or(""));
  const std::string map = StamboomHeader::Pad(OpenStamboom->Header().materialFolder);
  const materiaal::Weergave w = materiaal::WeergaveVan(map, naam, OpenStamboom->Folder());
  // The path is resolved again because the file may have been moved or deleted since the panel was
  // filled. Nothing is reported in that case.
  if (!w.bestaat) return;
  if (item.kind == kFoto) {
    try {
      auto* viewer = new TFrmFotoViewer(this, w.pad, w.map);
      // The viewer is not modal and no pointer to it is kept, so it has to delete itself when it
      // is closed.
      viewer->setAttribute(Qt::WA_DeleteOnClose);
      viewer->setWindowTitle(Cp1252ToQString(platform::PathToMessageText(w.pad)));
      viewer->show();
    } catch (const std::exception&) {
      // A viewer that cannot be shown leaves the main window as it is.
    }
    return;
  }
  // The path comes from the tree: only a document of a known type inside
  // the material folder is handed to the desktop, never a program.
  const OpenBesluit besluit = MateriaalOpenBesluit(w.pad, w.map);
  if (besluit.soort != OpenDoel::Document) {
    ShowFout(besluit.reden, this);
    return;
  }
  // The target comes from the decision, not from w.pad, so what is opened is what was judged.
  OpenVeilig(besluit.doel, this);
}

// ---- field maintenance ----

TFrmString* TFrmPersoon::OpenOnderhoud(int pool, const std::string& naam, int keuze,
                                       const QString& zoek) {
  // Opens a maintenance window on one text list and returns it while it stays open; the call does
  // not wait for the user. Without a tree the list is null. The callbacks are all set before
  // show(), so the window is never in use without them.
  auto* venster = new TFrmString(this, OpenStamboom);
  const std::string lijstNaam = TranslateTekst(naam);
  venster->SetLijst(OpenStamboom != nullptr ? OpenStamboom->Pool(PoolSlot(pool)) : nullptr,
                    lijstNaam);
  venster->EdtZoek->setText(zoek);
  venster->cmbBestand->setCurrentIndex(keuze);
  venster->gauge = pbStatus;
  venster->setWindowTitle(Cp1252ToQString(TranslateTekst("Onderhoud") + " " + lijstNaam));
  // This is a static member shared by all maintenance windows, so it is set once, and a function
  // that was set earlier is kept. It captures nothing, and so does not depend on the window that
  // installed it.
  if (!TFrmString::VraagTekst) {
    TFrmString::VraagTekst = [](QWidget* owner, const std::string& kop, std::string& tekst) {
      TDlgTekstEdit dialoog(owner);
      dialoog.setWindowTitle(Cp1252ToQString(kop));
      dialoog.lblTekst->setText(Cp1252ToQString(kop));
      dialoog.edtTekst->setPlainText(Cp1252ToQString(tekst));
      // A text the tree cannot hold as typed comes back until it is agreed
      // to or cancelled.
      do {
        // Cancelling leaves the caller's text untouched. The same dialog object is used in each
        // round, so a refused text is still there to be corrected.
        if (dialoog.exec() != QDialog::Accepted) return false;
      } while (!TekstVeldBewaarbaar(dialoog.edtTekst));
      tekst = QStringToCp1252(dialoog.edtTekst->toPlainText());
      return true;
    };
  }
  // Only toon is tested, yet all three functions are set together. Code that sets its own toon
  // beforehand must therefore also supply verberg and gedeeldVast.
  if (!TFrmString::Samenvatting.toon) {
    TFrmString::Samenvatting.toon = [](QWidget* owner, QPoint punt, uint32_t persoon, bool vast,
                                       std::function<bool()> idle, Stamboom* boom) {
      // A fixed summary gets a window of its own, and the shared one is hidden so that they do not
      // appear together. Otherwise the shared window is reused for the person pointed at.
      if (vast) {
        auto* info = new TFrmInfo(owner, true);
        info->ShowSamenvatting(punt.x(), punt.y(), persoon, true, std::move(idle), boom);
        // If no summary came up, nobody could close this window, so it is removed here.
        if (!info->isVisible()) info->deleteLater();
        if (FrmInfo != nullptr) FrmInfo->hide();
      } else if (FrmInfo != nullptr) {
        FrmInfo->Eigenaar = owner;
        FrmInfo->Popup(punt.x(), punt.y(), persoon, std::move(idle), boom);
      }
    };
    TFrmString::Samenvatting.verberg = [] {
      if (FrmInfo != nullptr && FrmInfo->isVisible()) FrmInfo->hide();
    };
    TFrmString::Samenvatting.gedeeldVast = [] {
      return FrmInfo != nullptr && FrmInfo->isVisible() && !FrmInfo->Vervangbaar();
    };
  }
  venster->TekstenGewijzigd = [this] { HerlaadPersoon(); };
  venster->GaNaarPersoon = [this](uint32_t persoon, TekstTab tab, bool showMain) {
    // The person is loaded first and the page chosen afterwards, so the chosen page is the one
    // left in front.
    GotoPersoon(persoon, true);
    switch (tab) {
      case TekstTab::Persoon:
        PageMain->setCurrentWidget(TabPersoon);
        break;
      case TekstTab::Geboorte:
        PageMain->setCurrentWidget(TabGeboorte);
        break;
      case TekstTab::Overlijden:
        PageMain->setCurrentWidget(TabOverlijden);
        break;
      case TekstTab::Feiten:
        PageMain->setCurrentWidget(TabFeit);
        break;
      case TekstTab::Diversen:
        PageMain->setCurrentWidget(TabDiversen);
        break;
      case TekstTab::HuwelijkOndertrouw:
      case TekstTab::HuwelijkKerkelijk:
      case TekstTab::HuwelijkBeeindiging:
        // The three marriage texts share one main page, so a second choice on the inner tabs is
        // needed to reach the right one.
        PageMain->setCurrentWidget(TabPersHuwelijk);
        PageHuwelijk->setCurrentWidget(tab == TekstTab::HuwelijkOndertrouw  ? TabTHHOndertrouw
                                       : tab == TekstTab::HuwelijkKerkelijk ? TabTHHKHuwelijk
                                                                            : TabTHHOntbintenis);
        break;
      case TekstTab::Geen:
        break;
    }
    // Without this flag the main window changes person and page but stays where it is, behind the
    // list if need be.
    if (showMain) {
      show();
      raise();
      activateWindow();
    }
  };
  venster->show();
  return venster;
}

void TFrmPersoon::Onderhoud1Click(QObject*) {
  // The field's text as shown: a pending edit is not stored first.
  QWidget* veld = focusWidget();
  // The list follows from the object name of the field with the focus, so renaming a field also
  // affects this lookup. Without a focused field an empty name is passed.
  const VeldOnderhoud v =
      OnderhoudLijstVanVeld(veld != nullptr ? veld->objectName().toStdString() : std::string());
  // Not through the tree's letters: a search in another script finds
  // nothing, where "?" in its place would find a "?".
  const QString zoek = v.zoektekst ? TekstInVeld(veld) : QString();
  OpenOnderhoud(v.lijst.pool, v.lijst.naam, v.lijst.keuze, zoek);
}

void TFrmPersoon::Voorenroepnaam1Click(QObject* bron) {
  // The list is chosen by the tag of the command that was clicked, not by the field with the
  // focus, and the search box starts empty.
  const OnderhoudLijst lijst = OnderhoudLijstVanTag(CommandoTag(bron));
  OpenOnderhoud(lijst.pool, lijst.naam, lijst.keuze, QString());
}

// ---- tree properties ----

void TFrmPersoon::Eigenschappen1Click(QObject*) {
  if (OpenStamboom == nullptr) return;
  TDlgEigenschappen dialoog(this, OpenStamboom);
  // Recorded before the dialog can change anything; both ways out of the loop hand it to
  // EigenschappenAfsluiten, with false after a cancel and true after storing.
  const EigenschappenBegin begin = EigenschappenBeginVan(*OpenStamboom);
  bool graadGewijzigd = false;
  // The loop ends only on a cancel or a successful store. Each refusal shows the same dialog
  // object again.
  for (;;) {
    const bool ok =
        ToonEigenschappen ? ToonEigenschappen(dialoog) : dialoog.exec() == QDialog::Accepted;
    if (!ok) {
      EigenschappenAfsluiten(*OpenStamboom, begin, false);
      break;
    }
    // Each folder is the one on disk; one no stored form holds comes back
    // for mending.
    EigenschappenInvoer invoer;
    if (!dialoog.LeesMappen(invoer.materiaalMap, invoer.paden)) {
      // Without this the next showing would fill the fields afresh and the user's input would be
      // lost.
      dialoog.VullenBijTonen = false;
      continue;
    }
    invoer.graad = QStringToCp1252(dialoog.edtVerwantschapGeneraties->text());
    const EigenschappenUitkomst uit = BewaarEigenschappen(*OpenStamboom, invoer);
    if (!uit.opgeslagen) {
      // Nothing was stored; the dialog comes back with what was typed.
      ShowFout(uit.fout, this);
      dialoog.VullenBijTonen = false;
      continue;
    }
    EigenschappenAfsluiten(*OpenStamboom, begin, true, uit.gewijzigd);
    graadGewijzigd = uit.graadGewijzigd;
    break;
  }
  // Also reached after a cancel, with graadGewijzigd still false. It becomes true only when a
  // store reports that the degree of kinship was changed.
  RefreshPersoon(graadGewijzigd, true);
}
