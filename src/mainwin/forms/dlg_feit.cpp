/*
 * Lets the user enter or change one fact in a form whose page follows the selected kind. A round
 * starts with SetFeit, which has feit_invoer::Laad turn the request into a FeitVelden and puts
 * that in the widgets. Toon then runs the dialog until a button or Escape ends it, and GetFeit
 * hands the widgets' texts back through feit_invoer::LeesTerug. Texts are Unicode in the widgets
 * and code page 1252 everywhere else, so they are converted in both directions. The tree given to
 * SetFeit is kept for the text pools, which feed the category list and the completion while
 * typing.
 */
#include "mainwin/forms/dlg_feit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/translate.h"
#include "app/vraag.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/txt_file.h"
#include "ui/datum_veld.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/memo_veld.h"
#include "ui/tekst_veld.h"

TDlgFeit* DlgFeit = nullptr;

namespace {

using feit_invoer::FeitVelden;

// The Tag of a completing field: the pool it completes from.
constexpr const char* kTagEigenschap = "AanvulTag";
constexpr int kMemoHoogte = 111;

// The conversion drops the news that a character has no place in code page 1252. The buttons
// therefore run TekstenBewaarbaar before they accept the texts.
std::string S(const QString& s) { return QStringToCp1252(s); }

QLineEdit* Veld(QWidget* ouder, const char* naam, int tag = 0) {
  auto* e = new QLineEdit(ouder);
  e->setObjectName(QString::fromLatin1(naam));
  // A field without a tag gets no property at all; AutoAanvullen then reads it as 0, because an
  // invalid QVariant gives 0 from toInt().
  if (tag != 0) e->setProperty(kTagEigenschap, tag);
  return e;
}

QLabel* Label(QWidget* ouder, const char* naam, const char* tekst, QWidget* buddy) {
  auto* l = new QLabel(QString::fromLatin1(tekst), ouder);
  l->setObjectName(QString::fromLatin1(naam));
  l->setBuddy(buddy);
  return l;
}

QPlainTextEdit* Memo(QWidget* ouder, const char* naam) {
  auto* m = new MemoVeld(ouder);
  m->setObjectName(QString::fromLatin1(naam));
  // Tab moves on to the next field, as it does in the one-line fields, instead of putting a tab
  // character in the note.
  m->setTabChangesFocus(true);
  return m;
}

}  // namespace

TDlgFeit::TDlgFeit(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgFeit"));
  setWindowTitle(QStringLiteral("Feit"));
  SetHelpContext(this, feit_invoer::kHelpContext);

  auto* hoofd = new QVBoxLayout(this);
  auto* boven = new QGridLayout();
  CmbSoort = new QComboBox(this);
  CmbSoort->setObjectName(QStringLiteral("CmbSoort"));
  CmbSoort->setMaxVisibleItems(15);
  CmbSoort->setEditable(false);
  EdtVan = Veld(this, "EdtVan");
  EdtTot = Veld(this, "EdtTot");
  EdtBron = Veld(this, "EdtBron", 9);
  for (QLineEdit* d : {EdtVan, EdtTot}) d->setMaxLength(feit_invoer::kMaxDatum);
  // The first three entries are used by index just below, so their order counts. The pages add
  // their own labels behind them.
  kolom_labels_ = {Label(this, "LblSoort", "Soort", CmbSoort),
                   Label(this, "LblVan", "Begindatum", EdtVan),
                   Label(this, "LblBron", "Bron", EdtBron)};
  boven->addWidget(kolom_labels_[0], 0, 0);
  boven->addWidget(CmbSoort, 0, 1, 1, 3);
  boven->addWidget(kolom_labels_[1], 1, 0);
  boven->addWidget(EdtVan, 1, 1);
  // This label stands in the third column, between two fields, so it stays out of kolom_labels_,
  // which lines up the first column only.
  boven->addWidget(Label(this, "LblTot", "Einddatum", EdtTot), 1, 2);
  boven->addWidget(EdtTot, 1, 3);
  boven->addWidget(kolom_labels_[2], 2, 0);
  boven->addWidget(EdtBron, 2, 1, 1, 3);
  boven->setColumnStretch(1, 1);
  boven->setColumnStretch(3, 1);
  hoofd->addLayout(boven);

  // The pages, without tab buttons: only the page of the kind shows.
  PageControl1 = new QStackedWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  TabAdres = new QWidget(PageControl1);
  TabAdres->setObjectName(QStringLiteral("TabAdres"));
  {
    auto* g = new QGridLayout(TabAdres);
    g->setContentsMargins(0, 0, 0, 0);
    EdtStraat = Veld(TabAdres, "EdtStraat", 8);
    EdtPostcode = Veld(TabAdres, "EdtPostcode");
    EdtPostcode->setMaxLength(feit_invoer::kMaxPostcode);
    EdtPlaats = Veld(TabAdres, "EdtPlaats", 4);
    EdtLand = Veld(TabAdres, "EdtLand", 5);
    EdtOpmAdres = Veld(TabAdres, "EdtOpmAdres");
    const std::pair<const char*, QLineEdit*> rijen[] = {{"Straat", EdtStraat},
                                                        {"Postcode", EdtPostcode},
                                                        {"Plaats", EdtPlaats},
                                                        {"Land", EdtLand},
                                                        {"Notitie", EdtOpmAdres}};
    int r = 0;
    for (const auto& [tekst, veld] : rijen) {
      kolom_labels_.push_back(Label(TabAdres, "", tekst, veld));
      g->addWidget(kolom_labels_.back(), r, 0);
      g->addWidget(veld, r++, 1);
    }
    // After the five rows r is 5, one past the last row used. That empty row takes all spare
    // height and keeps the fields together at the top.
    g->setRowStretch(r, 1);
  }
  TabReligie = new QWidget(PageControl1);
  TabReligie->setObjectName(QStringLiteral("TabReligie"));
  {
    auto* g = new QGridLayout(TabReligie);
    g->setContentsMargins(0, 0, 0, 0);
    EdtReligie = Veld(TabReligie, "EdtReligie", 7);
    LblReligie = Label(TabReligie, "LblReligie", "Religie", EdtReligie);
    EdtOpmReligie = Memo(TabReligie, "EdtOpmReligie");
    kolom_labels_.push_back(LblReligie);
    kolom_labels_.push_back(Label(TabReligie, "", "Notitie", EdtOpmReligie));
    g->addWidget(LblReligie, 0, 0);
    g->addWidget(EdtReligie, 0, 1);
    // back() is the "Notitie" label here, since LblReligie was pushed before it.
    g->addWidget(kolom_labels_.back(), 1, 0, Qt::AlignTop);
    g->addWidget(EdtOpmReligie, 1, 1);
  }
  TabSheet1 = new QWidget(PageControl1);
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  TabSheet1->setWindowTitle(QStringLiteral("TabOverig"));
  {
    auto* g = new QGridLayout(TabSheet1);
    g->setContentsMargins(0, 0, 0, 0);
    CmbCategorie = new QComboBox(TabSheet1);
    CmbCategorie->setObjectName(QStringLiteral("CmbCategorie"));
    CmbCategorie->setEditable(true);
    // Return does not put typed text in the list. GetFeit adds a new category once the fact has
    // been read back.
    CmbCategorie->setInsertPolicy(QComboBox::NoInsert);
    // AutoAanvullen tests for this same 10 to reach the edit line inside the combo box; change
    // both together.
    CmbCategorie->setProperty(kTagEigenschap, 10);
    EdtOv1 = Memo(TabSheet1, "EdtOv1");
    kolom_labels_.push_back(Label(TabSheet1, "", "Categorie", CmbCategorie));
    g->addWidget(kolom_labels_.back(), 0, 0);
    g->addWidget(CmbCategorie, 0, 1);
    kolom_labels_.push_back(Label(TabSheet1, "", "Inhoud", EdtOv1));
    g->addWidget(kolom_labels_.back(), 1, 0, Qt::AlignTop);
    g->addWidget(EdtOv1, 1, 1);
  }
  for (QWidget* pagina : {TabAdres, TabReligie, TabSheet1}) PageControl1->addWidget(pagina);
  hoofd->addWidget(PageControl1, 1);

  auto* toevoegen = new QHBoxLayout();
  LblToevoegen = new QLabel(QStringLiteral("Ook toevoegen bij:"), this);
  LblToevoegen->setObjectName(QStringLiteral("LblToevoegen"));
  toevoegen->addWidget(LblToevoegen);
  // The table holds the addresses of the member pointers, so the loop fills the members
  // themselves. The array namen runs parallel to it: the same four boxes in the same order.
  const std::pair<const char*, QCheckBox**> vakjes[] = {{"Ouders", &ChkOuders},
                                                        {"Broers/zusters", &ChkGezin},
                                                        {"Partner", &ChkPartner},
                                                        {"Kinderen", &ChkKinderen}};
  const char* namen[] = {"ChkOuders", "ChkGezin", "ChkPartner", "ChkKinderen"};
  for (size_t i = 0; i < 4; ++i) {
    *vakjes[i].second = new QCheckBox(QString::fromLatin1(vakjes[i].first), this);
    (*vakjes[i].second)->setObjectName(QString::fromLatin1(namen[i]));
    toevoegen->addWidget(*vakjes[i].second);
  }
  toevoegen->addStretch(1);
  hoofd->addLayout(toevoegen);

  auto* knoppen = new QHBoxLayout();
  knoppen->addStretch(1);
  ButVolgende = new QPushButton(QStringLiteral("Volgende toevoegen"), this);
  ButVolgende->setObjectName(QStringLiteral("ButVolgende"));
  ButOK = new QPushButton(QStringLiteral("OK"), this);
  ButOK->setObjectName(QStringLiteral("ButOK"));
  ButOK->setDefault(true);
  ButCancel = new QPushButton(QStringLiteral("Annuleer"), this);
  ButCancel->setObjectName(QStringLiteral("ButCancel"));
  for (QPushButton* k : {ButVolgende, ButOK, ButCancel}) knoppen->addWidget(k);
  hoofd->addLayout(knoppen);

  connect(ButOK, &QPushButton::clicked, this, [this] { ButOKClick(); });
  connect(ButVolgende, &QPushButton::clicked, this, [this] { ButVolgendeClick(); });
  // 2 is also what Toon makes of every result other than 1 and 4.
  connect(ButCancel, &QPushButton::clicked, this, [this] { done(2); });
  connect(CmbSoort, &QComboBox::currentIndexChanged, this, [this] { CmbSoortChange(); });
  for (QLineEdit* e : {EdtVan, EdtTot, EdtBron, EdtStraat, EdtPostcode, EdtPlaats, EdtLand,
                       EdtOpmAdres, EdtReligie}) {
    connect(e, &QLineEdit::textChanged, this, [this] { EdtStraatChange(); });
  }
  for (QPlainTextEdit* m : {EdtOpmReligie, EdtOv1}) {
    connect(m, &QPlainTextEdit::textChanged, this, [this] { EdtStraatChange(); });
  }
  // Keys typed in an editable combo box arrive at its inner line edit, so the filter goes on that
  // and not on the combo box. The other five fields receive their keys directly.
  for (QWidget* w : {static_cast<QWidget*>(EdtPlaats), static_cast<QWidget*>(EdtLand),
                     static_cast<QWidget*>(EdtReligie), static_cast<QWidget*>(EdtStraat),
                     static_cast<QWidget*>(EdtBron), static_cast<QWidget*>(CmbCategorie)}) {
    (w == CmbCategorie ? static_cast<QObject*>(CmbCategorie->lineEdit()) : w)
        ->installEventFilter(this);
  }

  // VulSoorten puts back the position it finds, here -1. The step from -1 to 0 after it is then a
  // real change, which sends the signal and runs CmbSoortChange for the first time.
  CmbSoort->setCurrentIndex(-1);
  VulSoorten();
  CmbSoort->setCurrentIndex(0);
  PageControl1->setCurrentIndex(0);
}

void TDlgFeit::VulSoorten() {
  const int positie = CmbSoort->currentIndex();
  const QSignalBlocker stil(CmbSoort);
  CmbSoort->clear();
  for (int i = 0; i < feit_invoer::kAantalSoorten; ++i) {
    CmbSoort->addItem(Cp1252ToQString(TranslateTekst(feit_invoer::SoortLabel(i))));
  }
  CmbSoort->setCurrentIndex(positie);
}

void TDlgFeit::CmbSoortChange() {
  // With nothing selected the index is -1, which counts as the first kind; Velden does the same.
  const int positie = std::max(0, CmbSoort->currentIndex());
  if (positie == feit_invoer::kPositieAdres) {
    PageControl1->setCurrentWidget(TabAdres);
  } else if (positie == feit_invoer::kPositieOverig) {
    PageControl1->setCurrentWidget(TabSheet1);
  } else {
    // All kinds besides these two share one page. Only the label of its value field differs, and
    // it takes the name of the kind below.
    PageControl1->setCurrentWidget(TabReligie);
  }
  setWindowTitle(CmbSoort->itemText(positie));
  LblReligie->setText(CmbSoort->itemText(positie));
}

void TDlgFeit::EdtStraatChange() {
  // ZetVelden fills the fields one by one, and a half-filled form must not decide over the
  // buttons. It calls this method once itself when all is in place.
  if (laden_) return;
  const bool aan = feit_invoer::KnoppenAan(Velden());
  ButOK->setEnabled(aan);
  ButVolgende->setEnabled(aan);
}

void TDlgFeit::AutoAanvullen(QWidget* veld) {
  if (boom_ == nullptr) return;
  const int tag = veld->property(kTagEigenschap).toInt();
  // The pool is asked for by tag and selected kind together; no answer means that the field is not
  // completed.
  const auto pool = feit_invoer::AanvulPool(tag, CmbSoort->currentIndex());
  if (!pool) return;
  const TxtFile* lijst = boom_->Pool(PoolSlot(*pool));
  // The combo box is not a QLineEdit, so the cast would give null for it; its inner edit line is
  // taken instead.
  QLineEdit* e = tag == 10 ? CmbCategorie->lineEdit() : qobject_cast<QLineEdit*>(veld);
  if (lijst == nullptr || e == nullptr) return;
  // A text with characters the tree cannot hold is not completed: the
  // completion would put the list's text in their place without a word.
  bool compleet = true;
  const std::string tekst = QStringToCp1252(e->text(), &compleet);
  if (!compleet) return;
  // Without a selection selectionStart() is -1, so the cursor counts as an empty selection. Code
  // page 1252 has one byte for each character, so a position in the widget is the same position in
  // tekst.
  const int begin = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
  const int lengte = e->hasSelectedText() ? e->selectionLength() : 0;
  if (auto a = lijst->AutoComplete(tekst, begin, lengte)) {
    e->setText(Cp1252ToQString(a->text));
    // This has to follow setText, which drops the selection and moves the cursor to the end.
    e->setSelection(a->selection_start, a->selection_length);
  }
}

// Reads the fields of every page, also of those not showing; which of them matter for the kind is
// left to feit_invoer.
FeitVelden TDlgFeit::Velden() const {
  FeitVelden v;
  v.positie = std::max(0, CmbSoort->currentIndex());
  v.van = S(EdtVan->text());
  v.tot = S(EdtTot->text());
  v.bron = S(EdtBron->text());
  v.straat = S(EdtStraat->text());
  v.postcode = S(EdtPostcode->text());
  v.plaats = S(EdtPlaats->text());
  v.land = S(EdtLand->text());
  v.opmAdres = S(EdtOpmAdres->text());
  v.religie = S(EdtReligie->text());
  v.opmReligie = S(EdtOpmReligie->toPlainText());
  v.categorie = S(CmbCategorie->currentText());
  v.inhoud = S(EdtOv1->toPlainText());
  v.ouders = ChkOuders->isChecked();
  v.gezin = ChkGezin->isChecked();
  v.partner = ChkPartner->isChecked();
  v.kinderen = ChkKinderen->isChecked();
  // One box speaks for all four, because ZetVelden enables or disables them together.
  v.toevoegenAan = ChkOuders->isEnabled();
  // isVisible() would be false for the button as long as the dialog itself is not on the screen,
  // as in SetFeit before Toon. isHidden() tells only whether the button was hidden itself.
  v.volgendeZichtbaar = !ButVolgende->isHidden();
  return v;
}

void TDlgFeit::ZetVelden(const FeitVelden& v) {
  // Holds back EdtStraatChange during the setText calls below. It must be false again before the
  // closing call, or the buttons would keep the state of the previous fact.
  laden_ = true;
  CmbSoort->setEnabled(true);
  CmbSoort->setCurrentIndex(v.positie);
  // setCurrentIndex sends no signal when the position stays the same, so the page and the title
  // are set here in any case.
  CmbSoortChange();
  CmbCategorie->setEditText(Cp1252ToQString(v.categorie));
  EdtVan->setText(Cp1252ToQString(v.van));
  EdtTot->setText(Cp1252ToQString(v.tot));
  EdtBron->setText(Cp1252ToQString(v.bron));
  EdtStraat->setText(Cp1252ToQString(v.straat));
  EdtPostcode->setText(Cp1252ToQString(v.postcode));
  EdtPlaats->setText(Cp1252ToQString(v.plaats));
  EdtLand->setText(Cp1252ToQString(v.land));
  EdtOpmAdres->setText(Cp1252ToQString(v.opmAdres));
  EdtReligie->setText(Cp1252ToQString(v.religie));
  EdtOpmReligie->setPlainText(Cp1252ToQString(v.opmReligie));
  EdtOv1->setPlainText(Cp1252ToQString(v.inhoud));
  LblToevoegen->setEnabled(v.toevoegenAan);
  const std::pair<QCheckBox*, bool> vakjes[] = {{ChkOuders, v.ouders},
                                                {ChkGezin, v.gezin},
                                                {ChkPartner, v.partner},
                                                {ChkKinderen, v.kinderen}};
  for (const auto& [vak, aan] : vakjes) {
    vak->setEnabled(v.toevoegenAan);
    vak->setChecked(aan);
  }
  ButVolgende->setVisible(v.volgendeZichtbaar);
  laden_ = false;
  EdtStraatChange();
}

std::vector<std::string> TDlgFeit::Categorieen() const {
  std::vector<std::string> items;
  for (int i = 0; i < CmbCategorie->count(); ++i) items.push_back(S(CmbCategorie->itemText(i)));
  return items;
}

// Changes only the text in the edit line; the list and its selected item stay as they are.
void TDlgFeit::ZetCategorie(const std::string& tekst) {
  CmbCategorie->setEditText(Cp1252ToQString(tekst));
}

void TDlgFeit::SetFeit(Stamboom& boom, const FeitInvoer& invoer) {
  // The pointer is kept after this call: showEvent, AutoAanvullen and GetFeit use it, so the tree
  // must still exist when they run.
  boom_ = &boom;
  // Laad starts from the form as it stands, so a field it does not set keeps its present value.
  FeitVelden v = Velden();
  feit_invoer::Laad(&boom, invoer, Categorieen(), v);
  geladenVan_ = v.van;
  geladenTot_ = v.tot;
  // -1 selects no category and leaves the text as it is.
  if (invoer.categorieIndex >= 0 && invoer.categorieIndex < CmbCategorie->count()) {
    CmbCategorie->setCurrentIndex(invoer.categorieIndex);
  }
  // This must come after the selection above, which puts the item's own text in the edit line; the
  // loaded category is then written over it.
  ZetVelden(v);
}

int TDlgFeit::Toon() {
  // Escape and the window's close button reject with 0: both cancel.
  const int resultaat = exec();
  return resultaat == 1 || resultaat == 4 ? resultaat : 2;
}

// Does not look at how the dialog ended, so the caller has to check the result of Toon first.
// Without a tree the request stays untouched.
void TDlgFeit::GetFeit(FeitInvoer& invoer) {
  if (boom_ == nullptr) return;
  std::vector<std::string> items = Categorieen();
  const size_t voor = items.size();
  feit_invoer::LeesTerug(*boom_, Velden(), items, invoer);
  // Only the items behind the old ones are new. With 5 before and 6 after, the loop adds items[5]
  // alone; this relies on LeesTerug putting new categories at the end.
  for (size_t i = voor; i < items.size(); ++i) CmbCategorie->addItem(Cp1252ToQString(items[i]));
}

bool TDlgFeit::DatumsGelezen() {
  // The end date is not looked at when the begin date fails, so the user gets one message at a
  // time and the focus stays in the first wrong field.
  return DatumVeldGelezen(EdtVan, geladenVan_) && DatumVeldGelezen(EdtTot, geladenTot_);
}

bool TDlgFeit::TekstenBewaarbaar() {
  // The two date fields are missing here on purpose of order: DatumsGelezen has judged them before
  // this runs.
  return TekstVeldenBewaarbaar({EdtBron, EdtStraat, EdtPostcode, EdtPlaats, EdtLand, EdtOpmAdres,
                                EdtReligie, EdtOpmReligie, CmbCategorie, EdtOv1});
}

void TDlgFeit::ButOKClick() {
  // These checks come before Velden(), because they can put another text in a field and the rule
  // below must see the final texts. Returning without done() keeps the dialog open.
  if (!DatumsGelezen() || !TekstenBewaarbaar()) return;
  const std::string fout = feit_invoer::BevestigFout(Velden());
  if (!fout.empty()) {
    ShowFout(fout, this);
    CmbCategorie->setFocus();
    return;
  }
  done(1);
}

void TDlgFeit::ButVolgendeClick() {
  if (!DatumsGelezen() || !TekstenBewaarbaar()) return;
  const std::string fout = feit_invoer::BevestigFout(Velden());
  if (!fout.empty()) {
    ShowFout(fout, this);
    CmbCategorie->setFocus();
    return;
  }
  // The checks are those of OK; only the result differs. Toon passes the 4 on, so that the caller
  // can tell a request for a further fact from a plain OK.
  done(4);
}

void TDlgFeit::showEvent(QShowEvent* event) {
  TranslateControl(this);
  VulSoorten();
  // The category list from the pool, in its text order; the typed text
  // survives.
  const QString tekst = CmbCategorie->currentText();
  {
    // clear() also empties the edit line, and the first addItem selects that item and shows its
    // text. The typed text was therefore saved above and is put back last, while the signals stay
    // blocked throughout.
    const QSignalBlocker stil(CmbCategorie);
    CmbCategorie->clear();
    if (boom_ != nullptr) {
      // Without a tree or without this pool the list stays empty, but the user can still type a
      // category.
      if (const TxtFile* pool = boom_->Pool(PoolSlot(kPoolCategorie))) {
        for (int32_t r = 0; r < pool->count(); ++r) {
          uint32_t id = 0;
          if (auto t = pool->GetRowText(r, &id, false))
            CmbCategorie->addItem(Cp1252ToQString(std::string(*t)));
        }
      }
    }
    CmbCategorie->setEditText(tekst);
  }
  // VulSoorten refilled the list silently, so the title and the value label get the translated
  // name here. The widths are measured after that, when the label texts are final.
  CmbSoortChange();
  ZetLabelBreedte();
  EdtVan->setFocus();
  for (QPlainTextEdit* m : {EdtOv1, EdtOpmReligie}) m->setMinimumHeight(kMemoHoogte);
  const uint32_t kleur = Configuratie.Voorkeur.KleurInvoer;
  // With the top bit set the value is not read as a colour, and the fields keep their palette.
  // Otherwise red is in the lowest byte, then green, then blue: 0x00C0FFFF gives red 255, green
  // 255 and blue 192.
  if ((kleur & 0x80000000u) == 0) {
    const QColor invoer(static_cast<int>(kleur & 0xFF), static_cast<int>((kleur >> 8) & 0xFF),
                        static_cast<int>((kleur >> 16) & 0xFF));
    // The search goes through all levels, so it also finds the edit line inside CmbCategorie,
    // which gets the same colour.
    for (QWidget* w : findChildren<QWidget*>()) {
      if (qobject_cast<QLineEdit*>(w) == nullptr && qobject_cast<QPlainTextEdit*>(w) == nullptr) {
        continue;
      }
      QPalette p = w->palette();
      p.setColor(QPalette::Base, invoer);
      w->setPalette(p);
    }
  }
  QDialog::showEvent(event);
}

// Gives all labels of the first column the width of the widest: hints of 40, 75 and 60 make each
// of them 75. The old minimum is cleared first so that it cannot count in the new measurement; the
// column can then shrink as well as grow.
void TDlgFeit::ZetLabelBreedte() {
  int breedte = 0;
  for (QLabel* l : kolom_labels_) {
    l->setMinimumWidth(0);
    breedte = std::max(breedte, l->sizeHint().width());
  }
  for (QLabel* l : kolom_labels_) l->setMinimumWidth(breedte);
}

void TDlgFeit::changeEvent(QEvent* event) {
  // Another font changes the width the texts need. An event during construction does no harm to
  // the order: the list of labels is then still empty or partly filled, and showEvent measures
  // again.
  if (event->type() == QEvent::FontChange) ZetLabelBreedte();
  QDialog::changeEvent(event);
}

void TDlgFeit::hideEvent(QHideEvent* event) {
  // The counterpart of TranslateControl in showEvent: each show translates again, so each hide has
  // to turn the texts back.
  TranslateControlBack(this);
  QDialog::hideEvent(event);
}

void TDlgFeit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    HelmrodHelp::F1(this);
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TDlgFeit::eventFilter(QObject* watched, QEvent* event) {
  // On release the typed character is already in the field, so the completion works with the new
  // text.
  if (event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // After a deleting key the completion would put back what the user just took away. End is left
    // out too, so that moving to the end of the text does not start a new completion.
    if (key != Qt::Key_Backspace && key != Qt::Key_Clear && key != Qt::Key_End &&
        key != Qt::Key_Delete) {
      if (watched == CmbCategorie->lineEdit()) {
        // The event comes from the inner edit line, but the tag is a property of the combo box, so
        // that is what is passed on.
        AutoAanvullen(CmbCategorie);
      } else if (auto* w = qobject_cast<QWidget*>(watched)) {
        AutoAanvullen(w);
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}
