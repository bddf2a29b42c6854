#include "checks/forms/notitie.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>

#include "app/forms/dlg_date_time.h"
#include "app/forms/frm_vensters.h"
#include "app/log.h"
#include "app/tekst_compare.h"
#include "app/vensters.h"
#include "app/vraag.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "records/text_pools.h"
#include "reports/rapport_intern.h"
#include "settings/configuratie.h"
#include "store/txt_file.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/memo_veld.h"
#include "ui/screen_helpers.h"
#include "ui/tekst_veld.h"
#include "ui/venster_voorgrond.h"

TNotitie* Notitie = nullptr;

namespace {

constexpr int kTekstIdRol = Qt::UserRole;

// A note of the tree view: siblings sort by name as the program compares
// texts, whatever the letter case.
class NotitieItem : public QTreeWidgetItem {
 public:
  NotitieItem() = default;
  bool operator<(const QTreeWidgetItem& ander) const override {
    std::string losA;
    std::string losB;
    const std::string& a = Sleutel(*this, losA);
    const std::string& b = Sleutel(ander, losB);
    const int c = CompareTextNull(a.c_str(), b.c_str());
    return c != 0 ? c < 0 : CompareStrNull(a.c_str(), b.c_str()) < 0;
  }

 private:
  // The name's bytes, converted once per name rather than per comparison.
  static const std::string& Sleutel(const QTreeWidgetItem& item, std::string& los) {
    const auto* n = dynamic_cast<const NotitieItem*>(&item);
    if (n == nullptr) return los = QStringToCp1252(item.text(0));
    const QString naam = item.text(0);
    if (naam != n->sleutelVan_) {
      n->sleutelVan_ = naam;
      n->sleutel_ = QStringToCp1252(naam);
    }
    return n->sleutel_;
  }
  mutable QString sleutelVan_;
  mutable std::string sleutel_;
};

uint32_t TekstId(const QTreeWidgetItem* item) { return item->data(0, kTekstIdRol).toUInt(); }

// Hands a finished name edit to the window, which may refuse it; a refused
// name goes back to the window, to be offered again.
class NaamDelegate : public QStyledItemDelegate {
 public:
  using Getypt = std::function<bool(const QModelIndex&, const QString&)>;
  using Geweigerd = std::function<void(const QModelIndex&, const QString&)>;
  NaamDelegate(QObject* parent, Getypt getypt, Geweigerd geweigerd)
      : QStyledItemDelegate(parent), getypt_(std::move(getypt)), geweigerd_(std::move(geweigerd)) {}
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    const QByteArray naam = editor->metaObject()->userProperty().name();
    if (editor->property(naam).toString() == index.data().toString() || vragen_) return;
    // The question takes the focus from the editor, which commits again.
    vragen_ = true;
    const bool bewaarbaar = TekstVeldBewaarbaar(editor);
    vragen_ = false;
    // As typed, or with the letters replaced that the user agreed to.
    const QString tekst = editor->property(naam).toString();
    if (bewaarbaar && getypt_(index, tekst)) {
      QStyledItemDelegate::setModelData(editor, model, index);
    } else {
      geweigerd_(index, tekst);
    }
  }

 private:
  Getypt getypt_;
  Geweigerd geweigerd_;
  mutable bool vragen_ = false;
};

}  // namespace

void TNotitieLijst::BeeindigBewerking() {
  QWidget* editor = indexWidget(currentIndex());
  if (editor == nullptr || state() != QAbstractItemView::EditingState) return;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

TNotitie::TNotitie(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setObjectName(QStringLiteral("Notitie"));
  setWindowTitle(QStringLiteral("Aantekeningen"));
  SetHelpContext(this, 70000000);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("Splitter1"));
  tlList = new TNotitieLijst(splitter);
  tlList->setObjectName(QStringLiteral("tlList"));
  SetControlTag(tlList, 1);  // note names are the user's own
  tlList->setColumnCount(1);
  tlList->header()->hide();
  tlList->setSortingEnabled(true);
  tlList->sortByColumn(0, Qt::AscendingOrder);
  tlList->setDragEnabled(false);
  tlList->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  tlList->setContextMenuPolicy(Qt::CustomContextMenu);
  tlList->setItemDelegate(new NaamDelegate(
      tlList,
      [this](const QModelIndex& i, const QString& t) {
        return NaamGetypt(tlList->itemFromIndex(i), QStringToCp1252(t));
      },
      [this](const QModelIndex& i, const QString& t) { NaamOpnieuw(i, t); }));
  Memo1 = new MemoVeld(splitter);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  SetControlTag(Memo1, 1);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
  splitter->addWidget(tlList);
  splitter->addWidget(Memo1);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  setCentralWidget(splitter);

  Werkbalk = addToolBar(QStringLiteral("Werkbalk"));
  Werkbalk->setObjectName(QStringLiteral("ToolBar1"));
  Werkbalk->setMovable(false);
  const auto knop = [this](const char* naam, const char* hint, QStyle::StandardPixmap icoon) {
    QAction* a = Werkbalk->addAction(style()->standardIcon(icoon), QString::fromLatin1(hint));
    a->setObjectName(QString::fromLatin1(naam));
    a->setToolTip(QString::fromLatin1(hint));
    return a;
  };
  ButPrint = knop("ButPrint", "Overzicht...", QStyle::SP_FileDialogContentsView);
  Werkbalk->addSeparator();
  ButTekstToevoegen = knop("ButTekstToevoegen", "Aantekening toevoegen", QStyle::SP_FileIcon);
  ButTekstVerwidjeren =
      knop("ButTekstVerwidjeren", "Aantekening verwijderen", QStyle::SP_DialogDiscardButton);
  Werkbalk->addSeparator();
  butDatum = knop("butDatum", "Datum invoegen...", QStyle::SP_FileDialogInfoView);
  statusBar()->setObjectName(QStringLiteral("StatusBar1"));

  MaakMenus();

  connect(ButPrint, &QAction::triggered, this, [this] { ButPrintClick(); });
  connect(ButTekstToevoegen, &QAction::triggered, this, [this] { ButTekstToevoegenClick(); });
  connect(ButTekstVerwidjeren, &QAction::triggered, this, [this] { ButTekstVerwijderenClick(); });
  connect(butDatum, &QAction::triggered, this, [this] { ButDatumClick(); });
  connect(
      tlList, &QTreeWidget::currentItemChanged, this,
      [this](QTreeWidgetItem* nieuw, QTreeWidgetItem* vorig) { SelectieWijzigt(nieuw, vorig); });
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { MemoGewijzigd(); });
  Memo1->installEventFilter(this);
  tlList->installEventFilter(this);

  ShiftIngedrukt = [] { return QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier); };
  Vandaag = [] { return QDate::currentDate(); };
  ToonModaal = [](QDialog& d) { return d.exec(); };
  rubrieken = LeesRubrieken(RubriekBestand());
  ZetKnoppen();
}

TNotitie::~TNotitie() {
  if (aangemeld_ && FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  if (Notitie == this) Notitie = nullptr;
}

void TNotitie::MaakMenus() {
  PupList = new QMenu(this);
  PupList->setObjectName(QStringLiteral("PupList"));
  const auto item = [this](QMenu* menu, const char* naam, const char* tekst, const char* toets) {
    QAction* a = menu->addAction(QString::fromLatin1(tekst));
    a->setObjectName(QString::fromLatin1(naam));
    if (toets != nullptr) a->setShortcut(QKeySequence(QString::fromLatin1(toets)));
    return a;
  };
  mitToevoegen = item(PupList, "mitToevoegen", "Aantekening &toevoegen", "Shift+Ins");
  Aantekeningverwijderen1 =
      item(PupList, "Aantekeningverwijderen1", "Aantekening &verwijderen", "Shift+Del");
  PupList->addSeparator();
  Aantekeningafdrukken1 =
      item(PupList, "Aantekeningafdrukken1", "Aantekening &afdrukken...", "Ctrl+P");
  PupList->addSeparator();
  Naamwijzigen1 = item(PupList, "Naamwijzigen1", "Naam &wijzigen...", "Ctrl+W");
  // The shortcuts act while the tree has the focus.
  for (QAction* a : {mitToevoegen, Aantekeningverwijderen1, Aantekeningafdrukken1, Naamwijzigen1}) {
    a->setShortcutContext(Qt::WidgetShortcut);
    tlList->addAction(a);
  }
  connect(mitToevoegen, &QAction::triggered, this, [this] { ButTekstToevoegenClick(); });
  connect(Aantekeningverwijderen1, &QAction::triggered, this,
          [this] { ButTekstVerwijderenClick(); });
  connect(Aantekeningafdrukken1, &QAction::triggered, this, [this] { ButPrintClick(); });
  connect(Naamwijzigen1, &QAction::triggered, this, [this] { NaamWijzigenClick(); });
  connect(tlList, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    if (QTreeWidgetItem* onder = tlList->itemAt(p)) tlList->setCurrentItem(onder);
    PupList->popup(tlList->viewport()->mapToGlobal(p));
  });

  // The editor's own keys do the work; the menu shows them.
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  connect(item(PopupMenu1, "MitKnippen", "Knippen", "Ctrl+X"), &QAction::triggered, Memo1,
          &QPlainTextEdit::cut);
  connect(item(PopupMenu1, "MitKopieren", "Kopi\xEBren", "Ctrl+C"), &QAction::triggered, Memo1,
          &QPlainTextEdit::copy);
  connect(item(PopupMenu1, "MitPlakken", "Plakken", "Ctrl+V"), &QAction::triggered, Memo1,
          &QPlainTextEdit::paste);
  connect(item(PopupMenu1, "MitVerwijderen", "Verwijderen", nullptr), &QAction::triggered, Memo1,
          [this] { Memo1->textCursor().removeSelectedText(); });
  PopupMenu1->addSeparator();
  connect(item(PopupMenu1, "MitSelecteren", "Alles selecteren", "Ctrl+A"), &QAction::triggered,
          Memo1, &QPlainTextEdit::selectAll);
  connect(Memo1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(Memo1->viewport()->mapToGlobal(p)); });
}

TxtFile* TNotitie::Pool() const {
  return boom_ != nullptr ? boom_->Pool(kSlotAantekening) : nullptr;
}

std::string TNotitie::PoolTekst(uint32_t id) const {
  const TxtFile* pool = Pool();
  if (pool == nullptr || id == 0) return {};
  const auto tekst = pool->GetText(id);
  return tekst ? std::string(*tekst) : std::string();
}

void TNotitie::ZetMemo(const std::string& tekst) {
  WisGeweigerd();
  memoVullen_ = true;
  Memo1->setPlainText(Cp1252ToQString(tekst));
  memoVullen_ = false;
}

void TNotitie::MemoGewijzigd() {
  if (memoVullen_) return;
  // Edited after "Nee": the next save asks about the new text.
  WisGeweigerd();
  schrijfWacht_ = true;
  if (boom_ != nullptr) boom_->NotitieGewijzigd = true;
}

bool TNotitie::MemoBewaarbaar(bool opnieuw) {
  // Asked when the note is left or saved, never while it is typed: the
  // question would take the keys that follow.
  if (vragen_) return false;
  const QString getypt = Memo1->toPlainText();
  if (QStringToProgrammaTekst(getypt).Compleet()) return true;
  // Answered already. The question's close hands the front to another
  // window, which deactivates this one again: asking at every deactivation
  // would bring the question back for as long as the answer is "Nee".
  if (!opnieuw && geweigerdeTekst_ == getypt) return false;
  vragen_ = true;
  memoVullen_ = true;
  const int plek = Memo1->textCursor().position();
  const bool bewaarbaar = TekstVeldBewaarbaar(Memo1);
  QTextCursor cursor = Memo1->textCursor();
  cursor.setPosition(std::min(plek, Memo1->document()->characterCount() - 1));
  Memo1->setTextCursor(cursor);
  memoVullen_ = false;
  vragen_ = false;
  if (bewaarbaar) {
    WisGeweigerd();
  } else {
    MarkeerGeweigerd(Memo1->toPlainText());
  }
  return bewaarbaar;
}

void TNotitie::MarkeerGeweigerd(const QString& tekst) {
  if (!geweigerdeTekst_) memoKleur_ = Memo1->palette().color(QPalette::Text);
  geweigerdeTekst_ = tekst;
  // As the main window marks a refused field.
  QPalette palet = Memo1->palette();
  palet.setColor(QPalette::Text, QColor(0xB0, 0x00, 0x00));
  Memo1->setPalette(palet);
}

void TNotitie::WisGeweigerd() {
  if (!geweigerdeTekst_) return;
  geweigerdeTekst_.reset();
  QPalette palet = Memo1->palette();
  palet.setColor(QPalette::Text, memoKleur_);
  Memo1->setPalette(palet);
}

void TNotitie::ZetKnoppen() {
  QTreeWidgetItem* item = tlList->currentItem();
  const AantekeningKnoppen k = KnoppenVoor(
      item != nullptr,
      item != nullptr && IsGereserveerdeNaam(QStringToCp1252(item->text(0)), rubrieken));
  ButTekstVerwidjeren->setEnabled(k.verwijderen);
  Aantekeningverwijderen1->setEnabled(k.verwijderen);
  Naamwijzigen1->setEnabled(k.hernoemen);
  if (item != nullptr) {
    // A category's name cannot be edited in the tree either.
    const Qt::ItemFlags vlaggen = item->flags();
    item->setFlags(k.hernoemen ? vlaggen | Qt::ItemIsEditable : vlaggen & ~Qt::ItemIsEditable);
  }
}

void TNotitie::SelectieWijzigt(QTreeWidgetItem* nieuw, QTreeWidgetItem* vorig) {
  if (vorig != nullptr && !verwijderen_) {
    // The note stays selected with what was typed. A click selects after it
    // made the note current: the selection follows once it is done.
    const auto blijf = [this, vorig] {
      const QSignalBlocker stil(tlList);
      tlList->setCurrentItem(vorig);
      QTimer::singleShot(0, tlList, [lijst = tlList] {
        const QSignalBlocker stil(lijst);
        if (QTreeWidgetItem* huidig = lijst->currentItem()) lijst->setCurrentItem(huidig);
      });
    };
    if (!MemoBewaarbaar(true)) {  // "Nee"
      blijf();
      return;
    }
    // After a failed write the note is left only once the file has what
    // the window holds: a change kept only in the view would go unseen.
    if (schrijfFout_ && schrijfWacht_ && !SaveAantekeningen(Aanleiding::Gebruiker)) {
      blijf();
      return;
    }
    TxtFile* pool = Pool();
    const std::string tekst = TrimAantekening(QStringToCp1252(Memo1->toPlainText()));
    try {
      const uint32_t id = pool != nullptr ? BewaarAantekeningTekst(*pool, tekst) : 0;
      vorig->setData(0, kTekstIdRol, id);
    } catch (const std::exception& e) {
      // The pool could not take the text (a full disk): it stays on the
      // screen with its note, and the message's own activation changes try
      // nothing more.
      schrijfFout_ = true;
      foutTekst_ = e.what();
      statusBar()->showMessage(Cp1252ToQString(e.what()));
      blijf();
      ShowFout(e.what(), this);
      return;
    }
    ZetMemo("");
  }
  if (nieuw != nullptr) ZetMemo(PoolTekst(TekstId(nieuw)));
  ZetKnoppen();
}

void TNotitie::BewaarConcept() {
  QTreeWidgetItem* item = tlList->currentItem();
  if (item == nullptr || boom_ == nullptr) return;
  Concept c;
  c.boomPad = boom_->BasisPad();
  c.tekst = Memo1->toPlainText();
  c.geweigerd = geweigerdeTekst_ == c.tekst;
  for (QTreeWidgetItem* i = item; i != nullptr; i = i->parent()) c.namen.push_back(i->text(0));
  std::reverse(c.namen.begin(), c.namen.end());
  concept_ = std::move(c);
}

void TNotitie::HerstelConcept() {
  if (!concept_) return;
  const Concept c = std::move(*concept_);
  concept_.reset();
  if (boom_ == nullptr || boom_->BasisPad() != c.boomPad) return;
  QTreeWidgetItem* item = nullptr;
  for (const QString& naam : c.namen) {
    QTreeWidgetItem* gevonden = nullptr;
    const int aantal = item != nullptr ? item->childCount() : tlList->topLevelItemCount();
    for (int i = 0; i < aantal && gevonden == nullptr; ++i) {
      QTreeWidgetItem* kind = item != nullptr ? item->child(i) : tlList->topLevelItem(i);
      if (kind->text(0) == naam) gevonden = kind;
    }
    if (gevonden == nullptr) return;  // the note went meanwhile
    item = gevonden;
  }
  if (item == nullptr) return;
  for (QTreeWidgetItem* o = item->parent(); o != nullptr; o = o->parent()) o->setExpanded(true);
  tlList->setCurrentItem(item);
  // Typed again, as far as the window knows: asked about at the next save,
  // unless the user answered for it already.
  Memo1->setPlainText(c.tekst);
  Memo1->moveCursor(QTextCursor::End);
  if (c.geweigerd) MarkeerGeweigerd(c.tekst);
}

std::vector<Aantekening> TNotitie::Verzamel(const QTreeWidgetItem* zonder) const {
  // Pre-order without recursion: a chain of any depth is walked.
  std::vector<Aantekening> uit(1);
  std::vector<std::pair<QTreeWidgetItem*, uint32_t>> stapel;
  for (int i = tlList->topLevelItemCount() - 1; i >= 0; --i)
    stapel.emplace_back(tlList->topLevelItem(i), 0);
  while (!stapel.empty()) {
    auto [item, ouder] = stapel.back();
    stapel.pop_back();
    if (item == zonder) continue;
    Aantekening a;
    a.naam = QStringToCp1252(item->text(0));
    a.tekstId = TekstId(item);
    // A leaf's state is not asked: finding its index costs a walk over its siblings.
    a.uitgeklapt = item->childCount() > 0 && item->isExpanded();
    a.ouder = ouder;
    const auto index = static_cast<uint32_t>(uit.size());
    uit.push_back(std::move(a));
    for (int i = item->childCount() - 1; i >= 0; --i) stapel.emplace_back(item->child(i), index);
  }
  Aantekening::Koppel(uit);
  return uit;
}

void TNotitie::LoadAantekeningen() {
  if (boom_ == nullptr) return;
  opslag_ = std::make_unique<AantekeningenOpslag>(store::AantekeningPad(boom_->BasisPad()),
                                                  boom_->Folder(), boom_->Naam());
  const Aantekening::Lezing lezing = opslag_->Laad();
  const auto& n = lezing.notities;
  // The subtrees are built apart from the view and handed to it at once.
  std::vector<QTreeWidgetItem*> items(n.size(), nullptr);
  QList<QTreeWidgetItem*> bovenaan;
  for (size_t i = 1; i < n.size(); ++i) {
    auto* item = new NotitieItem();
    item->setText(0, Cp1252ToQString(n[i].naam));
    item->setData(0, kTekstIdRol, n[i].tekstId);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    if (n[i].ouder == 0) {
      bovenaan.append(item);
    } else {
      items[n[i].ouder]->addChild(item);
    }
    items[i] = item;
  }
  const std::vector<std::string> ontbrekend = OntbrekendeRubrieken(n, rubrieken);
  for (const std::string& naam : ontbrekend) {
    auto* item = new NotitieItem();
    item->setText(0, Cp1252ToQString(naam));
    item->setData(0, kTekstIdRol, 0u);
    bovenaan.append(item);
  }
  tlList->setSortingEnabled(false);
  tlList->addTopLevelItems(bovenaan);
  tlList->setSortingEnabled(true);
  for (size_t i = 1; i < n.size(); ++i) {
    if (n[i].uitgeklapt && n[i].eersteKind != 0) items[i]->setExpanded(true);
  }
  if (opslag_->Deels()) {
    statusBar()->showMessage(Cp1252ToQString(AantekeningenOpslag::DeelsTekst()));
  } else {
    statusBar()->clearMessage();
  }
  schrijfWacht_ = false;
  if (!ontbrekend.empty()) {
    schrijfWacht_ = true;
    SaveAantekeningen();
  }
}

void TNotitie::SaveAantekeningen() { SaveAantekeningen(Aanleiding::Gebruiker); }

bool TNotitie::SaveAantekeningen(Aanleiding aanleiding, const QTreeWidgetItem* zonder) {
  if (!schrijfWacht_ || boom_ == nullptr || opslag_ == nullptr || bewaren_ || vragen_) return false;
  // Closing the failure's message moves the front, which deactivates the
  // window again: only the user's own step tries once more.
  if (schrijfFout_ && aanleiding == Aanleiding::Activatie) return false;
  if (aanleiding == Aanleiding::Toets) {
    // A quiet try between keys asks nothing: a text the letters question
    // has not answered waits for the next save that may ask.
    const QString getypt = Memo1->toPlainText();
    if (!schrijfFout_ ||
        (!QStringToProgrammaTekst(getypt).Compleet() && geweigerdeTekst_ != getypt))
      return false;
  }
  bool geschreven = false;
  bewaren_ = true;
  geweigerd_ = false;
  boom_->NotitieGewijzigd = true;
  // The window keeps what the disk lacks, and the status bar says why.
  const auto mislukt = [this, aanleiding](const std::string& fout) {
    statusBar()->showMessage(Cp1252ToQString(fout));
    schrijfFout_ = true;
    foutTekst_ = fout;
    // At a close the question that follows names the failure.
    if (aanleiding == Aanleiding::Gebruiker || aanleiding == Aanleiding::Activatie)
      ShowFout(fout, this);
  };
  try {
    // A note the user did not agree to stays as it was, and is asked about
    // at the next save.
    bool memoBewaard = true;
    QTreeWidgetItem* item = tlList->currentItem();
    // The text of a note being deleted goes with it.
    for (QTreeWidgetItem* i = item; i != nullptr && zonder != nullptr; i = i->parent()) {
      if (i == zonder) item = nullptr;
    }
    if (item != nullptr && Pool() != nullptr) {
      memoBewaard = MemoBewaarbaar(eigenBewaren_);
      geweigerd_ = !memoBewaard;
      if (memoBewaard) {
        item->setData(0, kTekstIdRol,
                      BewaarAantekeningTekst(*Pool(), QStringToCp1252(Memo1->toPlainText())));
      }
    }
    if (opslag_->Bewaar(Verzamel(zonder))) {
      schrijfWacht_ = !memoBewaard;
      if (schrijfFout_) statusBar()->clearMessage();
      schrijfFout_ = false;
      geschreven = true;
    } else {
      mislukt(opslag_->Fout());
    }
  } catch (const std::exception& e) {
    // The text's pool could not take it.
    mislukt(e.what());
  }
  bewaren_ = false;
  return geschreven;
}

bool TNotitie::SchrijfWijziging(const QTreeWidgetItem* zonder) {
  const bool wacht = schrijfWacht_;
  schrijfWacht_ = true;
  if (SaveAantekeningen(Aanleiding::Gebruiker, zonder)) return true;
  // Refused: the view goes back to what the file holds, and only what was
  // pending before (a typed text) still waits for a write.
  schrijfWacht_ = wacht;
  schrijfFout_ = schrijfFout_ && wacht;
  return false;
}

void TNotitie::ButTekstToevoegenClick() {
  tlList->BeeindigBewerking();
  QTreeWidgetItem* ouder = tlList->currentItem();
  auto* item = new NotitieItem();
  item->setText(0, Cp1252ToQString(TranslateTekst("<Nieuwe aantekening>")));
  item->setData(0, kTekstIdRol, 0u);
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  const bool uitgeklapt = ouder != nullptr && ouder->isExpanded();
  if (ouder != nullptr) {
    ouder->addChild(item);
    ouder->setExpanded(true);
  } else {
    tlList->addTopLevelItem(item);
  }
  // Leaving the note stores its text; when that is held up ("Nee", or a
  // text the pool could not take, said), the new note goes again.
  tlList->setCurrentItem(item);
  const bool geselecteerd = tlList->currentItem() == item;
  if (!geselecteerd || !SchrijfWijziging()) {
    // The note the user was at, as the file has it.
    const QSignalBlocker stil(tlList);
    delete item;
    if (ouder != nullptr) ouder->setExpanded(uitgeklapt);
    if (geselecteerd) {
      tlList->setCurrentItem(ouder);
      if (ouder != nullptr) ZetMemo(PoolTekst(TekstId(ouder)));
    }
    ZetKnoppen();
    return;
  }
  tlList->editItem(item);
}

void TNotitie::ButTekstVerwijderenClick() {
  tlList->BeeindigBewerking();
  QTreeWidgetItem* item = tlList->currentItem();
  if (item == nullptr) return;
  const std::string naam = QStringToCp1252(item->text(0));
  if (IsGereserveerdeNaam(naam, rubrieken)) return;
  std::string vraag =
      TranslateTekst(item->childCount() > 0 ? "De aantekening %s met onderliggende aantekeningen "
                                              "verwijderen?"
                                            : "De aantekening %s verwijderen?");
  if (const size_t p = vraag.find("%s"); p != std::string::npos) vraag.replace(p, 2, naam);
  if (!ShowVraag(vraag, this)) return;

  // The subtree, children first; any other note keeps its text.
  std::vector<QTreeWidgetItem*> knopen;
  std::vector<std::pair<QTreeWidgetItem*, bool>> stapel{{item, false}};
  while (!stapel.empty()) {
    auto& [knoop, gedaan] = stapel.back();
    if (gedaan) {
      knopen.push_back(knoop);
      stapel.pop_back();
      continue;
    }
    gedaan = true;
    QTreeWidgetItem* k = knoop;
    for (int i = k->childCount() - 1; i >= 0; --i) stapel.emplace_back(k->child(i), false);
  }
  // The file first: a note the file still names stays on the screen,
  // selected, with its text.
  if (!SchrijfWijziging(item)) return;
  // Then its texts, while the note is still on the screen.
  if (!VerwijderTeksten(knopen, item)) return;
  ZetMemo("");
  verwijderen_ = true;
  QTreeWidgetItem* ouder = item->parent();
  if (ouder != nullptr) {
    ouder->removeChild(item);
  } else {
    tlList->takeTopLevelItem(tlList->indexOfTopLevelItem(item));
  }
  delete item;
  verwijderen_ = false;
  ZetKnoppen();
}

bool TNotitie::VerwijderTeksten(const std::vector<QTreeWidgetItem*>& knopen,
                                const QTreeWidgetItem* zonder) {
  TxtFile* pool = Pool();
  if (pool == nullptr) return true;
  std::set<uint32_t> nogGebruikt;
  for (const Aantekening& a : Verzamel(zonder)) nogGebruikt.insert(a.tekstId);
  std::vector<uint32_t> weg;
  std::vector<std::string> teksten;
  for (const QTreeWidgetItem* k : knopen) {
    weg.push_back(TekstId(k));
    teksten.push_back(PoolTekst(weg.back()));
  }
  try {
    VerwijderAantekeningTeksten(*pool, weg, nogGebruikt);
    return true;
  } catch (const std::exception& e) {
    WriteLog(e.what());
    ShowFout(e.what(), this);
  }
  // Refused: the note stays as it was. A text the pool let go of before it
  // refused goes back, and the file names the note again; a file that
  // cannot take it now waits, said, as a typed text does.
  try {
    for (size_t i = 0; i < knopen.size(); ++i) {
      if (!teksten[i].empty() && PoolTekst(weg[i]).empty())
        knopen[i]->setData(0, kTekstIdRol, BewaarAantekeningTekst(*pool, teksten[i]));
    }
  } catch (const std::exception& e) {
    WriteLog(e.what());
  }
  schrijfWacht_ = true;
  SaveAantekeningen(Aanleiding::Gebruiker);
  ZetKnoppen();
  return false;
}

void TNotitie::NaamWijzigenClick() {
  QTreeWidgetItem* item = tlList->currentItem();
  if (item == nullptr || IsGereserveerdeNaam(QStringToCp1252(item->text(0)), rubrieken)) return;
  tlList->editItem(item);
}

bool TNotitie::NaamGetypt(QTreeWidgetItem* item, const std::string& naam) {
  if (item == nullptr) return false;
  if (IsGereserveerdeNaam(naam, rubrieken)) {
    ShowFout(naam + TranslateTekst(" is een gereserveerde naam."), this);
    return false;
  }
  const QString oud = item->text(0);
  item->setText(0, Cp1252ToQString(naam));
  const bool geschreven = SchrijfWijziging();
  if (!geschreven) item->setText(0, oud);
  ZetKnoppen();
  return geschreven;
}

void TNotitie::NaamOpnieuw(const QModelIndex& index, const QString& getypt) {
  // Once the editor that was refused has closed: the same note, still the
  // selected one, opens its name again with what the user typed.
  QTimer::singleShot(0, this, [this, plek = QPersistentModelIndex(index), getypt] {
    if (!plek.isValid() || !isVisible()) return;
    QTreeWidgetItem* item = tlList->itemFromIndex(plek);
    if (item == nullptr || tlList->currentItem() != item) return;
    if (tlList->Bewerkt()) return;
    tlList->editItem(item);
    auto* veld = qobject_cast<QLineEdit*>(tlList->indexWidget(plek));
    if (veld != nullptr) veld->setText(getypt);
  });
}

void TNotitie::ButDatumClick() {
  QDate datum;
  if (ShiftIngedrukt && ShiftIngedrukt()) {
    datum = Vandaag();
  } else {
    if (dlgDateTime == nullptr) dlgDateTime = new TdlgDateTime();
    if (ToonModaal(*dlgDateTime) != QDialog::Accepted) return;
    datum = dlgDateTime->Calender->selectedDate();
  }
  const std::string regel =
      DatumRegel(datum.year(), datum.month(), datum.day(),
                 QStringToCp1252(QLocale().toString(datum, QLocale::ShortFormat)));
  QTextCursor c(Memo1->document());
  c.movePosition(QTextCursor::End);
  // The line starts a line of its own, as a line added to the memo's lines.
  const QString oud = Memo1->toPlainText();
  const bool nieuweRegel = !oud.isEmpty() && !oud.endsWith(QLatin1Char('\n'));
  c.insertText(Cp1252ToQString((nieuweRegel ? "\n" : "") + regel + "\n"));
}

void TNotitie::ButPrintClick() {
  QTreeWidgetItem* item = tlList->currentItem();
  if (item == nullptr) return;
  try {
    RapportIntern rapport(TranslateTekst("Aantekening"), kVensterPreview,
                          PaginaPrivacy::ZonderVraag);
    rapport +=
        AantekeningAfdruk(boom_ != nullptr ? platform::PathToProgramText(boom_->Naam()) : "",
                          QStringToCp1252(item->text(0)), QStringToCp1252(Memo1->toPlainText()));
    rapport.Sluit();
  } catch (const std::exception& e) {
    ShowFout(e.what(), this);
  }
}

void TNotitie::showEvent(QShowEvent* event) {
  // Back from minimised: the window still holds its notes as they were.
  if (event->spontaneous()) {
    QMainWindow::showEvent(event);
    return;
  }
  sluiten_ = false;
  terug_ = false;
  TranslateControl(this);
  const int32_t* p = Configuratie.Voorkeur.NotitieVenster;  // top, left, height, width
  const QSize maat(p[3] > 0 ? p[3] : 400, p[2] > 0 ? p[2] : 400);
  resize(maat);
  PlaatsVenster(this, parentWidget(),
                p[2] > 0 && p[3] > 0 ? QRect(QPoint(p[1], p[0]), maat) : QRect());
  if (FrmVensters != nullptr) FrmVensters->AddVenster(this, kVensterNotitie);
  aangemeld_ = true;

  tlList->blockSignals(true);
  tlList->clear();
  ZetMemo("");
  QFont font(Cp1252ToQString(Configuratie.Voorkeur.RapportLettertype));
  if (Configuratie.Voorkeur.RapportLettergrootte > 0)
    font.setPointSize(Configuratie.Voorkeur.RapportLettergrootte);
  Memo1->setFont(font);
  tlList->blockSignals(false);
  try {
    LoadAantekeningen();
  } catch (const std::exception& e) {
    ShowFout(e.what(), this);
  }
  if (tlList->topLevelItemCount() > 0) {
    tlList->setCurrentItem(tlList->topLevelItem(0));
  } else {
    ZetKnoppen();
  }
  HerstelConcept();
  QMainWindow::showEvent(event);
}

void TNotitie::hideEvent(QHideEvent* event) {
  // Minimised: still open for the user, with the note as typed.
  if (event->spontaneous()) {
    QMainWindow::hideEvent(event);
    return;
  }
  tlList->BeeindigBewerking();
  if (!sluiten_) SaveAantekeningen();
  if (schrijfWacht_ && (geweigerd_ || schrijfFout_)) BewaarConcept();
  schrijfFout_ = false;
  sluiten_ = false;
  geweigerd_ = false;
  ZetMemo("");
  schrijfWacht_ = false;
  int32_t* p = Configuratie.Voorkeur.NotitieVenster;
  p[0] = y();
  p[1] = x();
  p[2] = height();
  p[3] = width();
  if (!BezigMetAfsluiten && FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  aangemeld_ = false;
  QMainWindow::hideEvent(event);
}

void TNotitie::closeEvent(QCloseEvent* event) {
  // Asked here, while the window shows and is still on the window list:
  // the activation changes of the close itself ask nothing more.
  if (isVisible() && !sluiten_) {
    tlList->BeeindigBewerking();
    sluiten_ = true;
    geweigerd_ = false;
    {
      // A close is the user's last word on the text: asked once more.
      const QScopedValueRollback<bool> eigen(eigenBewaren_, true);
      SaveAantekeningen();
    }
    if (schrijfWacht_ && (geweigerd_ || schrijfFout_)) {
      // "Nee", or a notes file that could not be written: whoever asked for
      // the close (the user, the window list, the program), the typed text
      // stays on the screen for mending or for another try.
      sluiten_ = false;
      terug_ = true;
      event->ignore();
      // In front also when the question came over another window.
      VensterNaarVoren(this);
      Memo1->setFocus();
      return;
    }
  }
  QMainWindow::closeEvent(event);
  TranslateControlBack(this);
  if (FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  aangemeld_ = false;
  if (!isVisible()) sluiten_ = false;
}

bool TNotitie::GeweigerdeTekstHoudtTegen(bool sluiten) {
  // The refused text belongs to its note, not to the window: hidden with the
  // window, it holds all the same, and the window comes back with it.
  // So does a text hidden with it that the notes file could not take.
  if (!isVisible() && concept_ && boom_ != nullptr && boom_->BasisPad() == concept_->boomPad) {
    show();
  }
  // A text not asked about yet (the window still has the front) is asked
  // about first: the tree must not go ahead of the answer.
  if (isVisible() && schrijfWacht_)
    SaveAantekeningen(sluiten ? Aanleiding::Sluiten : Aanleiding::Gebruiker);
  if (isVisible() && schrijfWacht_ && schrijfFout_) {
    // The notes file still cannot be written. A close may let the text go
    // when the user says so; anything else waits, as the tree does for its
    // own save, until there is room.
    if (sluiten && ZonderTekstSluiten()) return false;
    VensterNaarVoren(this);
    Memo1->setFocus(Qt::OtherFocusReason);
    return true;
  }
  if (!isVisible() || !geweigerdeTekst_ || Memo1->toPlainText() != *geweigerdeTekst_) return false;
  statusBar()->showMessage(
      Cp1252ToQString(
          TranslateTekst("Opdracht niet uitgevoerd: de tekst in het veld is nog niet opgeslagen")),
      15000);
  VensterNaarVoren(this);
  Memo1->setFocus(Qt::OtherFocusReason);
  return true;
}

bool TNotitie::ZonderTekstSluiten() {
  // Over the window that holds the text, so that the user sees what goes.
  VensterNaarVoren(this);
  const std::string vraag =
      foutTekst_ + "\r\n\r\n" +
      TranslateTekst("Toch sluiten? De tekst die niet is opgeslagen gaat dan verloren.");
  if (!ShowVraagNee(vraag, this)) return false;
  WriteLog("Aantekeningen gesloten zonder de tekst die niet kon worden opgeslagen: " + foutTekst_);
  // The file keeps what it had; the window lets go of the rest.
  schrijfWacht_ = false;
  schrijfFout_ = false;
  geweigerd_ = false;
  WisGeweigerd();
  concept_.reset();
  statusBar()->clearMessage();
  hide();
  return true;
}

void TNotitie::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isVisible() && !sluiten_) {
    if (isActiveWindow()) {
      terug_ = false;
      if (FrmVensters != nullptr) FrmVensters->SelectVenster(this);
    } else if (!terug_) {
      // Not while the front still moves after a refused close: the answer
      // was given a moment ago.
      SaveAantekeningen(Aanleiding::Activatie);
    }
  }
  QMainWindow::changeEvent(event);
}

bool TNotitie::eventFilter(QObject* object, QEvent* event) {
  // A key after a failed write tries again once it has done its work.
  if (event->type() == QEvent::KeyPress && schrijfFout_ && !opnieuwGepland_) {
    opnieuwGepland_ = true;
    QTimer::singleShot(0, this, [this] {
      opnieuwGepland_ = false;
      SaveAantekeningen(Aanleiding::Toets);
    });
  }
  return QMainWindow::eventFilter(object, event);
}

void TNotitie::keyPressEvent(QKeyEvent* event) {
  if (VensterToets(this, *event)) return;
  QMainWindow::keyPressEvent(event);
}
