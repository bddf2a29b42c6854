// The data fields of the window: what an edited field stores when it is left,
// and the add-or-link dialog for every kind of relation.
//
// This file: entering and leaving a field, the store, the mirrored fields,
// completion while typing and the history keys inside text fields.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <utility>
#include <vector>

#include "app/forms/frm_vensters.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "mainwin/edit_menu.h"
#include "mainwin/forms/edit_menu_venster.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/forms/frm_persoon_bouw.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "mainwin/persoon_weergave.h"
#include "mainwin/veld_opslag.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/txt_file.h"
#include "ui/form_translator.h"

using veld_opslag::VeldKlasse;
using Waarde = veld_opslag::VeldWaarde;

namespace {

// The window kind of the text-list windows in the window registry.
constexpr int32_t kTekstlijstVensters = 9;

// The shortcuts that a text field needs for its caret, in the order set.
constexpr const char* kNavigatieToetsen[][2] = {
    {"MenuVensterGanaarVorige", "Ctrl+Left"},    {"MenuVensterGanaarReferentie", "Ctrl+Home"},
    {"MenuVensterGanaarVolgende", "Ctrl+Right"}, {"ToonVorigGekoppeldBestand", "Left"},
    {"ToonVolgendGekoppeldBestand", "Right"},
};

// The property set when the deactivation took a key (frm_persoon_vullen_voorkeuren.cpp).
constexpr const char* kWeggenomenToets = "weggenomenToets";

bool IsTekstVeld(const QWidget* control) {
  return qobject_cast<const QLineEdit*>(control) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(control) != nullptr;
}

// A field's value as the store compares it.
Waarde WaardeVan(const QWidget* control) {
  Waarde w;
  if (const auto* e = qobject_cast<const QLineEdit*>(control)) {
    ProgrammaTekst p = QStringToProgrammaTekst(e->text());
    w = {VeldKlasse::Tekst, std::move(p.tekst), false, std::move(p.vervangen)};
  } else if (const auto* m = qobject_cast<const QPlainTextEdit*>(control)) {
    ProgrammaTekst p = QStringToProgrammaTekst(m->toPlainText());
    w = {VeldKlasse::Tekst, std::move(p.tekst), false, std::move(p.vervangen)};
  } else if (const auto* l = qobject_cast<const QLabel*>(control)) {
    w = {VeldKlasse::Label, QStringToCp1252(l->text()), false, {}};
  } else if (qobject_cast<const QCheckBox*>(control) != nullptr ||
             qobject_cast<const QRadioButton*>(control) != nullptr) {
    w = {VeldKlasse::Vlag, {}, static_cast<const QAbstractButton*>(control)->isChecked(), {}};
  }
  return w;
}

}  // namespace

void TFrmPersoon::HandlersVelden(HandlerTabel&) {}

void TFrmPersoon::KoppelVelden() {
  for (QWidget* veld : data_velden_) {
    const std::string naam = veld->objectName().toStdString();
    auto* edit = qobject_cast<QLineEdit*>(veld);
    if (edit != nullptr && !veld_opslag::TweelingVan(naam).empty()) {
      connect(edit, &QLineEdit::textChanged, this, [this, edit] { TweelingChange(edit); });
    }
    if (edit != nullptr) {
      connect(edit, &QLineEdit::textChanged, this, [this, veld] { GeweigerdVeldGewijzigd(veld); });
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(veld)) {
      connect(memo, &QPlainTextEdit::textChanged, this,
              [this, veld] { GeweigerdVeldGewijzigd(veld); });
    }
    if (IsTekstVeld(veld)) {
      // "Tag" already marks texts the translator leaves alone; the list
      // number has a property of its own.
      veld->setProperty(kAanvulLijstEigenschap, veld_opslag::AanvulLijstVan(naam));
      frm_persoon_bouw::OpGebeurtenis(veld, QEvent::KeyRelease, [this, veld](QEvent* e) {
        const auto* toets = static_cast<QKeyEvent*>(e);
        VeldKeyUp(veld, toets->key(), toets->modifiers());
      });
      // The field's own undo knows only its keys, and a refused text is
      // given up whole.
      frm_persoon_bouw::VangGebeurtenis(veld, QEvent::KeyPress, [this](QEvent* e) {
        return static_cast<QKeyEvent*>(e)->matches(QKeySequence::Undo) && GeefGeweigerdeTekstOp();
      });
    }
  }
}

void TFrmPersoon::VeldEnter(QWidget* control) {
  if (VensterVullen) return;
  const bool tekstveld = IsTekstVeld(control);
  Waarde w = WaardeVan(control);
  // A data field remembers what the person holds, not what it shows: keys
  // can reach a field before its window is activated, and the focus that
  // comes with the activation would take their text for the stored one.
  if (control != nullptr && HuidigePersoon != nullptr &&
      DataVeld(control->objectName()) == control) {
    const std::string tag = control->objectName().toStdString();
    if (w.klasse == VeldKlasse::Vlag) {
      w.vlag = HuidigePersoon->AccessVlag(false, tag, false);
    } else if (w.klasse != VeldKlasse::Geen) {
      w.tekst = GetVeldTekst(tag);
    }
  }
  if (w.klasse == VeldKlasse::Tekst || w.klasse == VeldKlasse::Label) VeldTekst = w.tekst;
  if (w.klasse == VeldKlasse::Vlag) VeldWaarde = w.vlag ? 1 : 0;
  if (tekstveld) EditChange();
  VeldOpgeslagen = false;

  if (control != nullptr && Configuratie.Voorkeur.AutomatischTabbladen != 0) {
    const int pagina = veld_opslag::TabbladVan(control->objectName().toStdString());
    if (pagina >= 0 && PageMain->currentIndex() != pagina) {
      // Quietly: the page's own change handler would take the focus. The
      // commands of the pages follow all the same.
      {
        const QSignalBlocker stil(PageMain);
        PageMain->setCurrentIndex(pagina);
      }
      HuwelijkTabVerlaten = false;
      if (OpenStamboom != nullptr && OpenStamboom->IsOpen()) UpdateMenus();
    }
  }
  ZetNavigatieToetsen(!tekstveld);
}

void TFrmPersoon::ZetNavigatieToetsen(bool aan) {
  for (const auto& [naam, toets] : kNavigatieToetsen) {
    QAction* a = Actie(QString::fromLatin1(naam));
    if (a == nullptr) continue;
    a->setProperty(kWeggenomenToets, QVariant());
    a->setShortcut(aan ? QKeySequence(QString::fromLatin1(toets)) : QKeySequence());
  }
}

void TFrmPersoon::VeldExit(QWidget* control) {
  if (VensterVullen) return;
  DisableEditMenu();
  bool datum = false;
  bool naam = false;
  if (!SaveVeld(control, &datum, &naam)) return;
  if (naam && OpenStamboom != nullptr && OpenStamboom->onlineMatching) {
    OpenStamboom->AddTovanEntries(HuidigePersoon->persoonId, 3, 0);
  }
  RefreshPersoon(datum, naam);
}

bool TFrmPersoon::SaveVeld(QWidget* control, bool* datumGewijzigd, bool* naamGewijzigd) {
  // The question takes the focus and the front: the field that is left and
  // the window that is deactivated by it store nothing, or the text the
  // field shows while the question is open would go in unasked.
  if (control == nullptr || VeldVraagOpen) return false;
  // Only the window's own data fields hold a tag.
  const QString naam = control->objectName();
  if (HuidigePersoon == nullptr || DataVeld(naam) != control) {
    VeldOpgeslagen = true;
    return false;
  }
  Waarde onthouden;
  onthouden.tekst = VeldTekst;
  onthouden.vlag = VeldWaarde != 0;
  const std::string tag = naam.toStdString();
  auto* tweelingVeld = qobject_cast<QLineEdit*>(TweelingVeld(control));
  // The field and its twin, which followed the typing, show a text.
  const auto toon = [&](const QString& tekst) {
    const VensterVullenScope vullen;
    if (auto* e = qobject_cast<QLineEdit*>(control)) e->setText(tekst);
    if (auto* m = qobject_cast<QPlainTextEdit*>(control)) m->setPlainText(tekst);
    if (tweelingVeld != nullptr) tweelingVeld->setText(tekst);
  };
  const Waarde nu = WaardeVan(control);
  QString getypt;
  if (const auto* e = qobject_cast<const QLineEdit*>(control)) getypt = e->text();
  if (const auto* m = qobject_cast<const QPlainTextEdit*>(control)) getypt = m->toPlainText();
  if (const GeweigerdVeld* g = GeweigerdVeldVan(control)) {
    // Asked already: the user answered for this text and may be typing
    // elsewhere, where a question that comes back would take the keys.
    if (getypt == g->tekst) {
      VeldOpgeslagen = true;
      return false;
    }
    WisGeweigerdVeld(control);
  }
  // A text with replaced characters is asked first, and shows as typed until
  // "Ja": after "Nee" the field holds it with its undo history. A date read
  // in part shows as read while it is asked. The store counts as done.
  bool lettersVraag = !nu.vervangen.empty();
  const auto bevestig = [&](const std::string& gelezen, const VraagTekst& vraag) {
    VeldOpgeslagen = true;
    const bool letters = std::exchange(lettersVraag, false);
    if (!letters) toon(Cp1252ToQString(gelezen));
    bool ja = false;
    {
      const QScopedValueRollback<bool> open(VeldVraagOpen, true);
      ja = vraag.getoond.empty() ? ShowVraagNee(vraag.tekst, this) : ShowVraagNee(vraag, this);
    }
    if (ja && letters) toon(Cp1252ToQString(gelezen));
    return ja;
  };
  const veld_opslag::Uitkomst u = veld_opslag::SlaOp(*HuidigePersoon, tag, nu, onthouden, bevestig);
  VeldOpgeslagen = true;
  if (u.tekensNietBevestigd) {
    // "Nee" costs nothing that was typed: the field still holds it, unsaved
    // and marked, and gets the focus back, so that the letters can be
    // mended or undone. The focus returns once the change that left the
    // field is done, so that the field it went to is entered and left as
    // usual.
    VeldTekst = GetVeldTekst(tag);
    MarkeerGeweigerdVeld(control, getypt);
    QTimer::singleShot(0, control, [control] { control->setFocus(Qt::OtherFocusReason); });
    return false;
  }
  if (!u.melding.empty() || u.nietBevestigd) {
    // The field shows the stored value again before the message takes the
    // focus, so that leaving it once more stores nothing.
    const std::string opgeslagen = GetVeldTekst(tag);
    toon(Cp1252ToQString(opgeslagen));
    VeldTekst = opgeslagen;
    if (!u.melding.empty()) ShowFout(u.melding, this);
    return false;
  }
  if (!u.opgeslagen) return false;
  if (datumGewijzigd != nullptr) *datumGewijzigd = u.datumGewijzigd;
  if (naamGewijzigd != nullptr) *naamGewijzigd = u.naamGewijzigd;
  if (u.tekstLijstGewijzigd && FrmVensters != nullptr) {
    FrmVensters->RefreshSoort(kTekstlijstVensters);
  }
  if (FrmPersonen != nullptr) FrmPersonen->Frame()->FillGrid(nullptr);
  return true;
}

bool TFrmPersoon::GeweigerdVeldHoudtOpdrachtTegen() {
  // A refused field of a record that is no longer shown went with the
  // record; the shown records' fields hold.
  const std::vector<GeweigerdVeld> velden = Geweigerd;
  for (const GeweigerdVeld& g : velden) {
    if (!g.veld || HuidigePersoon == nullptr || g.record != HuidigRecord(g.tag)) {
      WisGeweigerdVeld(g.veld);
    }
  }
  if (Geweigerd.empty()) return false;
  // The focused field when it is one of them, else the first refused.
  QWidget* veld = Geweigerd.front().veld;
  if (GeweigerdVeldVan(focusWidget()) != nullptr) veld = focusWidget();
  // Its page comes forward, quietly: the page's change handler takes the
  // focus.
  for (QWidget* w = veld; w->parentWidget() != nullptr; w = w->parentWidget()) {
    QWidget* stapel = w->parentWidget();
    if (auto* tabs = qobject_cast<QTabWidget*>(stapel->parentWidget())) {
      const QSignalBlocker stil(tabs);
      if (tabs->indexOf(w) >= 0) tabs->setCurrentWidget(w);
    }
  }
  statusBar()->showMessage(
      Tr("Opdracht niet uitgevoerd: de tekst in het veld is nog niet opgeslagen"), 15000);
  // In front, also when the command came from another window.
  QTimer::singleShot(0, veld, [veld] {
    QWidget* venster = veld->window();
    if (!venster->isActiveWindow()) {
      venster->raise();
      venster->activateWindow();
    }
    veld->setFocus(Qt::OtherFocusReason);
  });
  return true;
}

bool TFrmPersoon::VeldKlaarVoorOpdracht() {
  if (!VeldOpgeslagen) SaveVeld(focusWidget());
  return !GeweigerdVeldHoudtOpdrachtTegen();
}

TFrmPersoon::GeweigerdVeld* TFrmPersoon::GeweigerdVeldVan(const QWidget* veld) {
  if (veld == nullptr) return nullptr;
  for (GeweigerdVeld& g : Geweigerd) {
    if (g.veld == veld) return &g;
  }
  return nullptr;
}

void TFrmPersoon::MarkeerGeweigerdVeld(QWidget* veld, const QString& tekst) {
  // Only this field's earlier refusal gives way; every other one holds.
  WisGeweigerdVeld(veld);
  // The twin shows the same field: it holds the text too.
  for (QWidget* w : {veld, TweelingVeld(veld)}) {
    if (w == nullptr) continue;
    if (auto* e = qobject_cast<QLineEdit*>(w); e != nullptr && e->text() != tekst) {
      const VensterVullenScope vullen;
      e->setText(tekst);
    }
    const std::string tag = w->objectName().toStdString();
    Geweigerd.push_back({w, tag, HuidigRecord(tag), tekst, w->palette().color(QPalette::Text)});
    QPalette palet = w->palette();
    palet.setColor(QPalette::Text, QColor(0xB0, 0x00, 0x00));
    w->setPalette(palet);
  }
  EditChange();
}

void TFrmPersoon::WisGeweigerdVeld(QWidget* veld) {
  const QWidget* tweeling = veld != nullptr ? TweelingVeld(veld) : nullptr;
  bool gewist = false;
  for (auto it = Geweigerd.begin(); it != Geweigerd.end();) {
    if (it->veld != veld && (tweeling == nullptr || it->veld != tweeling)) {
      ++it;
      continue;
    }
    if (QWidget* w = it->veld.data()) {
      QPalette palet = w->palette();
      palet.setColor(QPalette::Text, it->tekstKleur);
      w->setPalette(palet);
    }
    it = Geweigerd.erase(it);
    gewist = true;
  }
  if (!gewist) return;
  // The message spoke of the refused fields; it stays while one holds.
  if (Geweigerd.empty()) statusBar()->clearMessage();
  EditChange();
}

void TFrmPersoon::WisGeweigerdeVelden() {
  while (!Geweigerd.empty()) WisGeweigerdVeld(Geweigerd.back().veld);
}

void TFrmPersoon::HerstelGeweigerdVeld() {
  const std::vector<GeweigerdVeld> velden = Geweigerd;
  for (const GeweigerdVeld& g : velden) {
    if (!g.veld || HuidigePersoon == nullptr || g.record != HuidigRecord(g.tag)) {
      WisGeweigerdVeld(g.veld);
      continue;
    }
    // Typed over the stored value that the fill put there, as an edit:
    // undoing it goes back to that value.
    const VensterVullenScope vullen;
    if (auto* e = qobject_cast<QLineEdit*>(g.veld.data())) {
      e->selectAll();
      e->insert(g.tekst);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(g.veld.data())) {
      QTextCursor cursor(m->document());
      cursor.select(QTextCursor::Document);
      cursor.insertText(g.tekst);
    }
  }
}

TFrmPersoon::VeldRecord TFrmPersoon::HuidigRecord(const std::string& tag) const {
  VeldRecord r;
  const PersonComplete* p = HuidigePersoon;
  if (p == nullptr) return r;
  r.persoon = p->persoonId;
  switch (veld_opslag::BronVan(tag)) {
    case veld_opslag::VeldBron::Relatie:
      r.relatie = p->huidigeRelatie >= 0 ? p->huidigeRelatieId : 0;
      break;
    case veld_opslag::VeldBron::Materiaal:
      if (p->huidigMateriaal >= 0 &&
          static_cast<size_t>(p->huidigMateriaal) < p->materiaal.size()) {
        r.materiaal = p->materiaal[static_cast<size_t>(p->huidigMateriaal)].recordNr;
      }
      break;
    case veld_opslag::VeldBron::Persoon:
      break;
  }
  return r;
}

void TFrmPersoon::HoudGeweigerdeRecords() {
  PersonComplete* p = HuidigePersoon;
  if (p == nullptr) return;
  for (const GeweigerdVeld& g : Geweigerd) {
    if (g.record.persoon != p->persoonId) continue;
    if (g.record.relatie != 0 && p->huidigeRelatieId != g.record.relatie) {
      for (size_t i = 0; i < p->partners.size(); ++i) {
        if (p->partners[i].koppeling.relationId == g.record.relatie) {
          p->SelectHuidige(PersonComplete::GetTagNummer("_RELA"), static_cast<int32_t>(i));
          break;
        }
      }
    }
    for (size_t i = 0; g.record.materiaal >= 0 && i < p->materiaal.size(); ++i) {
      if (p->materiaal[i].recordNr == g.record.materiaal) {
        p->SetMateriaalIndex(static_cast<int32_t>(i));
        break;
      }
    }
  }
}

void TFrmPersoon::GeweigerdVeldGewijzigd(QWidget* veld) {
  if (VensterVullen || VeldVraagOpen) return;
  const GeweigerdVeld* g = HoudendGeweigerdVeld(veld);
  if (g == nullptr) return;
  const Waarde nu = WaardeVan(veld);
  if (nu.vervangen.empty() && veld_opslag::Bijgesneden(nu.tekst) == GetVeldTekst(g->tag)) {
    WisGeweigerdVeld(veld);
  }
}

void TFrmPersoon::TweelingChange(QLineEdit* veld) {
  if (VensterVullen || veld == nullptr) return;
  auto* tweeling = qobject_cast<QLineEdit*>(TweelingVeld(veld));
  if (tweeling == nullptr) return;
  {
    // As typed: a text read or converted here would be what the twin
    // stores when it is left, unasked.
    const VensterVullenScope vullen;
    tweeling->setText(veld->text());
  }
  EditChange();
}

QWidget* TFrmPersoon::TweelingVeld(const QWidget* veld) const {
  if (veld == nullptr) return nullptr;
  const std::string_view naam = veld_opslag::TweelingVan(veld->objectName().toStdString());
  if (naam.empty()) return nullptr;
  return DataVeld(QString::fromLatin1(naam.data(), static_cast<int>(naam.size())));
}

TFrmPersoon::GeweigerdVeld* TFrmPersoon::HoudendGeweigerdVeld(const QWidget* veld) {
  GeweigerdVeld* g = GeweigerdVeldVan(veld);
  if (g == nullptr || HuidigePersoon == nullptr || g->record != HuidigRecord(g->tag)) {
    return nullptr;
  }
  return g;
}

QWidget* TFrmPersoon::EersteHoudendGeweigerdVeld() {
  for (const GeweigerdVeld& g : Geweigerd) {
    if (g.veld && HoudendGeweigerdVeld(g.veld) != nullptr) return g.veld;
  }
  return nullptr;
}

bool TFrmPersoon::GeefGeweigerdeTekstOp() {
  // The focused field's refused text; else, when the focused field has no
  // typing of its own to undo, the first that holds.
  QWidget* veld = focusWidget();
  if (HoudendGeweigerdVeld(veld) == nullptr) {
    if (LeesEditVeld(this).kanOngedaan) return false;
    veld = EersteHoudendGeweigerdVeld();
  }
  const GeweigerdVeld* g = HoudendGeweigerdVeld(veld);
  if (g == nullptr) return false;
  const QString opgeslagen = Cp1252ToQString(GetVeldTekst(g->tag));
  QWidget* tweeling = TweelingVeld(veld);
  WisGeweigerdVeld(veld);
  {
    // Undo has nothing to go back to: the text was given up.
    const VensterVullenScope vullen;
    for (QWidget* w : {veld, tweeling}) {
      if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(opgeslagen);
      if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(opgeslagen);
    }
  }
  EditChange();
  return true;
}

void TFrmPersoon::ZetOngedaanVoorGeweigerd() {
  if (VensterVullen || EersteHoudendGeweigerdVeld() == nullptr) return;
  if (QAction* a = Actie(QString::fromLatin1(kEditActies[kEditOngedaan]))) a->setEnabled(true);
}

void TFrmPersoon::VeldKeyUp(QWidget* control, int key, Qt::KeyboardModifiers toetsen) {
  const bool ctrl = (toetsen & Qt::ControlModifier) != 0;
  const bool shift = (toetsen & Qt::ShiftModifier) != 0;
  // Only the selection moved.
  if ((ctrl && (key == Qt::Key_Left || key == Qt::Key_Right)) ||
      (shift && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home ||
                 key == Qt::Key_End))) {
    EditChange();
    return;
  }
  if (key == Qt::Key_Backspace || key == Qt::Key_Clear || key == Qt::Key_End ||
      key == Qt::Key_Delete) {
    return;
  }
  auto* edit = qobject_cast<QLineEdit*>(control);
  if (edit == nullptr || OpenStamboom == nullptr) return;
  const int pool =
      veld_opslag::PoolVanAanvulLijst(control->property(kAanvulLijstEigenschap).toInt());
  if (pool < 0) return;
  const TxtFile* lijst = OpenStamboom->Pool(PoolSlot(pool));
  if (lijst == nullptr) return;
  // A text with characters the tree cannot hold is not completed: the
  // completion would put the list's text in their place without a word.
  bool compleet = true;
  const std::string tekst = QStringToCp1252(edit->text(), &compleet);
  if (!compleet) return;
  const int begin = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
  const int lengte = edit->hasSelectedText() ? edit->selectionLength() : 0;
  const auto aanvulling = lijst->AutoComplete(tekst, begin, lengte);
  if (!aanvulling) return;
  // As an edit over what was typed: undo goes back past the completion,
  // never to it.
  const QString aangevuld = Cp1252ToQString(aanvulling->text);
  if (aangevuld != edit->text()) {
    edit->selectAll();
    edit->insert(aangevuld);
  }
  edit->setSelection(aanvulling->selection_start, aanvulling->selection_length);
}
