/*
 * Lists the report templates on disk in a tree, shows an information page for the chosen node and
 * starts reports. FormShow rebuilds the tree through ScanMap at each show. A node keeps just its
 * text, a data number and an image number, from which GetNodePad and GetRapportBestand find the
 * file again when it is needed. Choosing a node leads through InfoPagina to ToonPagina and sets
 * the button; the button, a double click and a report link in a page all end in Start, which calls
 * RunRapport. Nodes without children are treated as reports, so empty folders must not stay in the
 * tree.
 */
#include "reports/forms/frm_rapporten.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/file_utils.h"
#include "app/forms/frm_vensters.h"
#include "app/log.h"
#include "app/tekst_case.h"
#include "app/translate.h"
#include "app/vensters.h"
#include "app/vraag.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "reports/forms/frm_preview.h"
#include "reports/rapport_uitvoer.h"
#include "settings/configuratie.h"
#include "ui/beperkte_browser.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/html_voorbeeld.h"
#include "ui/open_document.h"
#include "ui/screen_helpers.h"

namespace fs = std::filesystem;

TFrmRapporten* FrmRapporten = nullptr;
// When set, this replaces the query of the real keyboard, so a caller can supply the state of Ctrl
// and Shift.
std::function<Qt::KeyboardModifiers()> TFrmRapporten::ToetsenNu;

namespace {

constexpr int kHelpVenster = 30000000;
constexpr int kHelpTekst = 30011000;
constexpr int kHelpGrafisch = 30012000;
constexpr int kHelpEigen = 30013000;
constexpr int kHelpBrowser = 30014000;

// kRolData is the rank of a node: 4, 3 and 2 for the three scanned roots, 1 for a folder, 0 for a
// report and for the Informatie root. kRolImage holds the origin or the kind of link, and
// GetRapportBestand needs it to find the file.
constexpr int kRolData = Qt::UserRole;
constexpr int kRolImage = Qt::UserRole + 1;

constexpr char kInformatie[] = "Informatie";

// The tree sorts its levels by CompareNodes.
class RapportenNode : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Qt's ascending sort asks this operator, so "less" here means higher in the tree.
  bool operator<(const QTreeWidgetItem& ander) const override {
    return TFrmRapporten::CompareNodes(this, &ander);
  }
};

// Roots show where their reports come from, folders are folders, and a
// template shows its origin or that it is a link.
QIcon Icoon(const QStyle* stijl, int image, int data) {
  // Folders are settled first, so further down a data number other than 0 can only belong to a
  // root.
  if (data == 1) return stijl->standardIcon(QStyle::SP_DirIcon);
  switch (image) {
    case kRapportStandaardTekst:
      return stijl->standardIcon(QStyle::SP_FileDialogDetailedView);
    case kRapportStandaardGrafisch:
      return stijl->standardIcon(QStyle::SP_FileDialogContentsView);
    case kRapportGebruiker:
      return stijl->standardIcon(data != 0 ? QStyle::SP_DirHomeIcon : QStyle::SP_FileIcon);
    default:
      return stijl->standardIcon(QStyle::SP_FileLinkIcon);
  }
}

// tekst is Cp1252 and already translated. The parent owns the new node; deleting the node also
// takes it out of the tree, which FormShow and ScanMap use to drop empty branches.
QTreeWidgetItem* MaakNode(QTreeWidgetItem* parent, const std::string& tekst, int data, int image,
                          const QStyle* stijl) {
  auto* node = new RapportenNode(parent);
  node->setText(0, Cp1252ToQString(tekst));
  node->setData(0, kRolData, data);
  node->setData(0, kRolImage, image);
  node->setIcon(0, Icoon(stijl, image, data));
  return node;
}

bool Bevat(const std::string& naam, std::initializer_list<const char*> delen) {
  return std::any_of(delen.begin(), delen.end(),
                     [&](const char* d) { return naam.find(d) != std::string::npos; });
}

// True means that the entry is listed. soort is the branch being scanned: the text and graphic
// branches take only names that contain a fixed folder name, the user branch takes what those two
// leave, and folders deeper down use the default case. So "ZUV rapporten 2" is listed under text
// and not under user, and a name that starts with "-" is listed nowhere.
bool NaamGenomen(const std::string& naam, int soort) {
  if (naam.empty() || naam[0] == '-' || naam == "." || naam == "..") return false;
  const std::string laag = LowerCaseTekst(naam);
  if (laag == "lib helmrod") return false;
  switch (soort) {
    case kModusTekst:
      // Bevat is case-sensitive, unlike the comparisons with laag.
      return Bevat(naam, {"Helmrod rapporten", "ZUV rapporten"});
    case kModusGrafisch:
      return Bevat(naam, {"Grafische rapporten"});
    case kModusGebruiker:
      return laag != "lib user" && laag != "informatie.hlnk" &&
             !Bevat(naam, {"Helmrod rapporten", "Grafische rapporten", "ZUV rapporten"});
    default:
      return laag != "lib user";
  }
}

// The last part of a path.
std::string LaatsteDeel(const std::string& pad) {
  const size_t slash = pad.rfind('/');
  return slash == std::string::npos ? pad : pad.substr(slash + 1);
}

// "Map/Lijst.hsj" becomes "Map/Lijst.html". An empty name is returned early, because
// replace_extension would turn it into ".html", which looks like a real file name.
std::string MetHtml(const std::string& bestand) {
  if (bestand.empty()) return {};
  return fs::path(bestand).replace_extension(".html").string();
}

// Flips the privacy filter for one start when asked, and sets it back
// however the start ends.
class PrivacyOmslag {
 public:
  // oud_ is taken before the flip. With the filter on and omslaan true the setting goes from 1 to
  // 0 for the run and back to 1 in the destructor.
  explicit PrivacyOmslag(bool omslaan) : oud_(Configuratie.Voorkeur.PrivacyfilterAan) {
    if (omslaan) Configuratie.Voorkeur.PrivacyfilterAan = oud_ != 0 ? 0 : 1;
  }
  // Writes the old value back also when nothing was flipped, so a change made to this setting
  // during the run does not outlast it.
  ~PrivacyOmslag() { Configuratie.Voorkeur.PrivacyfilterAan = oud_; }
  PrivacyOmslag(const PrivacyOmslag&) = delete;
  PrivacyOmslag& operator=(const PrivacyOmslag&) = delete;

 private:
  uint8_t oud_;
};

}  // namespace

// Builds the widgets and their connections only; the tree stays empty until FormShow fills it.
TFrmRapporten::TFrmRapporten(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("FrmRapporten"));
  setWindowTitle(QStringLiteral("Overzicht rapporten"));
  SetHelpContext(this, kHelpVenster);

  auto* laag = new QHBoxLayout(this);
  laag->setContentsMargins(0, 0, 0, 0);
  Splitter = new QSplitter(Qt::Horizontal, this);
  Splitter->setObjectName(QStringLiteral("Splitter"));
  Splitter->setChildrenCollapsible(false);
  laag->addWidget(Splitter);

  auto* links = new QWidget(Splitter);
  links->setObjectName(QStringLiteral("PnlLinks"));
  auto* linksLaag = new QVBoxLayout(links);
  linksLaag->setContentsMargins(4, 4, 4, 4);
  TreeViewRapporten = new QTreeWidget(links);
  TreeViewRapporten->setObjectName(QStringLiteral("TreeViewRapporten"));
  TreeViewRapporten->setHeaderHidden(true);
  TreeViewRapporten->setColumnCount(1);
  // Long names scroll rather than lose their end.
  TreeViewRapporten->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  TreeViewRapporten->header()->setStretchLastSection(false);
  TreeViewRapporten->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeViewRapporten->setSelectionMode(QAbstractItemView::SingleSelection);
  // The tree's texts are made translated; the form translator leaves them.
  SetControlTag(TreeViewRapporten, 1);
  linksLaag->addWidget(TreeViewRapporten, 1);
  ChkPrivacyFilter = new QCheckBox(links);
  ChkPrivacyFilter->setObjectName(QStringLiteral("ChkPrivacyFilter"));
  SetControlTag(ChkPrivacyFilter, 1);  // its caption follows the filter
  linksLaag->addWidget(ChkPrivacyFilter);
  ButRapport = new QPushButton(QStringLiteral("Toon rapport"), links);
  ButRapport->setObjectName(QStringLiteral("ButRapport"));
  // The button and the box stay off until TreeViewRapportenChange finds a report that can be
  // started.
  ButRapport->setEnabled(false);
  ChkPrivacyFilter->setEnabled(false);
  linksLaag->addWidget(ButRapport);
  Splitter->addWidget(links);

  Browser = new HtmlVoorbeeld(Splitter);
  Browser->setObjectName(QStringLiteral("Browser"));
  SetHelpContext(Browser, kHelpBrowser);
  Splitter->addWidget(Browser);
  // Extra width goes to the browser when the window grows; the tree keeps its own.
  Splitter->setStretchFactor(1, 1);

  connect(TreeViewRapporten, &QTreeWidget::currentItemChanged, this,
          [this] { TreeViewRapportenChange(); });
  connect(TreeViewRapporten, &QTreeWidget::itemDoubleClicked, this,
          [this] { TreeViewRapportenDblClick(); });
  connect(ButRapport, &QPushButton::clicked, this, [this] { ButRapportClick(); });
  Browser->OnLinkClick = [this](const std::string& href) { BrowserBeforeNavigate2(href); };
  ZetKleuren();
}

// hideEvent clears aangemeld_, so RemoveVenster runs here only for a window still registered. The
// global pointer is cleared only if it names this window, not a newer one.
TFrmRapporten::~TFrmRapporten() {
  if (aangemeld_ && FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  if (FrmRapporten == this) FrmRapporten = nullptr;
}

// Asked again for each use, so a changed folder takes effect without reopening the window. Without
// the Mappen hook the result is a default RapportMappen.
RapportMappen TFrmRapporten::HuidigeMappen() const { return Mappen ? Mappen() : RapportMappen{}; }

// The folder above the standard report folder. For /a/b/Rapporten/ the closing slash leaves no
// file name, so the first parent_path only drops the slash and the second gives /a/b. Empty when
// no standard folder is set.
std::string TFrmRapporten::ProgrammaMap() const {
  const std::string standaard = HuidigeMappen().standaard;
  if (standaard.empty()) return {};
  fs::path p(standaard);
  if (!p.has_filename()) p = p.parent_path();
  return MetScheiding(p.parent_path().string());
}

// A null node gives 0, the same as a report, so callers that must tell them apart test the pointer
// first.
int TFrmRapporten::Data(const QTreeWidgetItem* node) {
  return node == nullptr ? 0 : node->data(0, kRolData).toInt();
}

int TFrmRapporten::Image(const QTreeWidgetItem* node) {
  return node == nullptr ? 0 : node->data(0, kRolImage).toInt();
}

// The caption says what ticking the box will do, not the present state: with the filter on it
// offers to switch it off.
void TFrmRapporten::SetPrivacyFilterCaption() {
  ChkPrivacyFilter->setText(Cp1252ToQString(TranslateTekst(
      Configuratie.Voorkeur.PrivacyfilterAan != 0 ? "Privacyfilter tijdelijk uitzetten"
                                                  : "Privacyfilter tijdelijk aanzetten")));
}

void TFrmRapporten::ZetKleuren() {
  // The chosen node keeps the active colours when the tree has no focus.
  QPalette p = TreeViewRapporten->palette();
  for (QPalette::ColorGroup groep : {QPalette::Active, QPalette::Inactive}) {
    // The colours come from the palette of the window, not of the tree, so repeated calls do not
    // build on their own result.
    p.setColor(groep, QPalette::Highlight, palette().color(QPalette::Active, QPalette::Highlight));
    p.setColor(groep, QPalette::HighlightedText,
               palette().color(QPalette::Active, QPalette::HighlightedText));
  }
  TreeViewRapporten->setPalette(p);
}

void TFrmRapporten::showEvent(QShowEvent* event) {
  FormShow();
  QWidget::showEvent(event);
}

// Runs at each show: the place is restored only the first time, while the tree is read from disk
// again every time, so new or removed templates show up after reopening.
void TFrmRapporten::FormShow() {
  TranslateControl(this);
  if (FrmVensters != nullptr) FrmVensters->AddVenster(this, kVensterRapporten);
  aangemeld_ = true;
  if (!geplaatst_) {
    const int32_t* p = Configuratie.Voorkeur.RapportenVenster;
    // A stored zero counts as not set, so a first run gets 500 by 400 and a splitter at 200.
    const auto of = [](int32_t waarde, int standaard) { return waarde != 0 ? waarde : standaard; };
    const QSize maat(of(p[2], 500), of(p[3], 400));
    resize(maat);
    // Without a stored size nothing was stored: centred on the main window.
    PlaatsVenster(
        this, parentWidget(),
        p[2] > 0 && p[3] > 0 ? QRect(QPoint(of(p[0], 100), of(p[1], 100)), maat) : QRect());
    layout()->activate();  // the splitter takes its width before its parts
    const int splitter = of(p[4], 200);
    // The browser gets what is left of the width, and at least 1 when the stored splitter position
    // is wider than the window.
    Splitter->setSizes({splitter, std::max(1, width() - splitter)});
    geplaatst_ = true;
  }
  ZetKleuren();

  // Keeps clear() from firing currentItemChanged, which would look up pages for nodes that are
  // being removed. It lasts to the end of the method, so filling and sorting are silent too.
  const QSignalBlocker stil(TreeViewRapporten);
  TreeViewRapporten->clear();
  const RapportMappen m = HuidigeMappen();
  const QStyle* stijl = style();
  QTreeWidgetItem* wortel = TreeViewRapporten->invisibleRootItem();
  const std::string standaard = MetScheiding(m.standaard);
  // The Informatie root appears only when both its page and its link file exist.
  if (!m.standaard.empty() && platform::FileExists(standaard + "Informatie.html") &&
      platform::FileExists(standaard + "Informatie.hlnk")) {
    // The one root that keeps its Dutch name in every language.
    MaakNode(wortel, kInformatie, 0, kRapportStandaardTekst, stijl);
  }
  struct Wortel {
    const char* naam;
    int data;
    int image;
    std::string map;
  };
  // The data numbers fix the order of the roots, since CompareNodes puts the highest first. Text
  // and graphic reports share one folder and are told apart by name in NaamGenomen.
  const Wortel wortels[] = {
      {"Standaard tekstrapporten", 4, kRapportStandaardTekst, m.standaard},
      {"Standaard grafische rapporten", 3, kRapportStandaardGrafisch, m.standaard},
      {"Overige rapporten", 2, kRapportGebruiker, m.gebruiker},
  };
  for (const Wortel& w : wortels) {
    QTreeWidgetItem* node = MaakNode(wortel, TranslateTekst(w.naam), w.data, w.image, stijl);
    // The image number of the root also serves as the scan mode, so the kRapport and kModus values
    // have to match for these three.
    if (!w.map.empty()) ScanMap(node, w.map, w.image);
    // A root without reports would otherwise pass for a report itself, as it has no children.
    if (node->childCount() == 0) delete node;
  }
  TreeViewRapporten->sortItems(0, Qt::AscendingOrder);
  // The rebuilt tree has no chosen node, so nothing can be started yet.
  ButRapport->setEnabled(false);
  ChkPrivacyFilter->setEnabled(false);
  SetPrivacyFilterCaption();
}

// Adds the templates of one folder below parent and calls itself for sub-folders. The native name
// is used for the disk and the extension, the converted one for filtering and display.
void TFrmRapporten::ScanMap(QTreeWidgetItem* parent, const std::string& map, int soort) {
  std::error_code ec;
  fs::directory_iterator it(fs::path(map), ec);
  if (ec) return;  // a folder that cannot be read gives no nodes
  const QStyle* stijl = style();
  // The error_code forms keep a folder that disappears or fails halfway from throwing; what was
  // found until then stays in the tree.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string native = it->path().filename().string();
    // Hidden entries are not listed.
    if (native.empty() || native[0] == '.') continue;
    if (!NaamGenomen(platform::PathToProgramText(native), soort)) continue;
    // Shown as it is on disk, and so read back by GetNodePad.
    const std::string naam = platform::PathToMessageText(native);
    std::error_code sec;
    const fs::file_status st = it->symlink_status(sec);
    // Besides keeping the scan inside the folder, this rules out an endless recursion through a
    // link that points to a parent folder.
    if (sec || fs::is_symlink(st)) continue;  // a link is not followed
    if (fs::is_directory(st)) {
      // The folder of the graphic reports gets no node of its own: its contents hang directly
      // below the root. InfoPagina relies on this when it puts Grafisch() in front of the path.
      if (soort == kModusGrafisch) {
        ScanMap(parent, it->path().string(), kModusMap);
        continue;
      }
      // The folder takes over the image of its parent, so the origin set on the root reaches the
      // templates at any depth.
      QTreeWidgetItem* map_node = MaakNode(parent, TranslateTekst(naam), 1, Image(parent), stijl);
      ScanMap(map_node, it->path().string(), kModusMap);
      // Checked after the recursion, so a folder holding only empty folders disappears as well.
      if (map_node->childCount() == 0) delete map_node;
      continue;
    }
    if (!fs::is_regular_file(st)) continue;
    const size_t punt = native.rfind('.');
    if (punt == std::string::npos) continue;
    const std::string ext = LowerCaseTekst(native.substr(punt));
    // The extension is already in lower case, so "Lijst.HSJ" is listed as well.
    if (ext != ".hsj" && ext != ".lnk" && ext != ".hlnk") continue;
    const int image = ext == ".lnk"    ? kRapportSnelkoppeling
                      : ext == ".hlnk" ? kRapportLinkBestand
                                       : Image(parent);
    // Only the last extension is cut off: "Lijst.v2.hsj" is shown as "Lijst.v2". The extension is
    // not lost for the lookup, because the image number stands for it.
    MaakNode(parent, TranslateTekst(platform::PathToMessageText(native.substr(0, punt))), 0, image,
             stijl);
  }
}

// The higher data number comes first, then the name without regard to case. So the roots run 4, 3,
// 2, the Informatie root with 0 comes last, and folders stand above the reports beside them.
bool TFrmRapporten::CompareNodes(const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
  const int da = Data(a);
  const int db = Data(b);
  if (da != db) return da > db;
  return LowerCaseTekst(QStringToCp1252(a->text(0))) < LowerCaseTekst(QStringToCp1252(b->text(0)));
}

// Rebuilds the path from the texts in the tree, each put back from its translation by
// ReverseTekst. The root is left out, as it is no folder: "Lijst" in "Extra" below "Overige
// rapporten" gives the parts "Extra" and "Lijst". Only a root asked for itself gives its own text.
std::string TFrmRapporten::GetNodePad(const QTreeWidgetItem* node) const {
  if (node == nullptr) return {};
  std::vector<std::string> delen{ReverseTekst(QStringToMessageText(node->text(0)))};
  for (const QTreeWidgetItem* p = node->parent(); p != nullptr && p->parent() != nullptr;
       p = p->parent()) {
    const std::string tekst = QStringToMessageText(p->text(0));
    if (tekst.empty()) break;
    delen.insert(delen.begin(), ReverseTekst(tekst));
  }
  return VoegMenuPadSamen(delen);
}

// An empty path returns before weigering is touched, so callers start with an empty string there.
// A filled weigering holds the reason to show to the user.
std::string TFrmRapporten::GetRapportBestand(const std::string& pad, int image,
                                             std::string* weigering) const {
  if (pad.empty()) return {};
  return ::GetRapportBestand(HuidigeMappen(), pad, image, weigering);
}

// Gives the page that describes a node, or an empty string, and sets context to the matching help
// topic even when there is no page.
std::string TFrmRapporten::InfoPagina(const QTreeWidgetItem* node, int& context) const {
  const RapportMappen m = HuidigeMappen();
  const std::string pad = GetNodePad(node);
  const int image = Image(node);
  context = image == kRapportStandaardTekst      ? kHelpTekst
            : image == kRapportStandaardGrafisch ? kHelpGrafisch
                                                 : kHelpEigen;
  if (pad.empty()) return {};
  const std::string rel = platform::ProgramTextToPath(pad);
  const std::string laatste = platform::ProgramTextToPath(LaatsteDeel(pad));
  std::string pagina;
  if (Data(node) != 0) {
    const std::string standaard = MetScheiding(m.standaard);
    const bool wortel = node->parent() == nullptr;
    if (image == kRapportStandaardTekst) {
      // The page of a folder lies inside it and bears its name: for "ZUV rapporten/Extra" it is
      // "ZUV rapporten/Extra/Extra.html" below the standard folder. A standard root has a page
      // with a fixed name instead.
      pagina = wortel ? standaard + "Standaard rapporten.html"
                      : standaard + rel + "/" + laatste + ".html";
    } else if (image == kRapportStandaardGrafisch) {
      pagina = wortel ? standaard + "Grafische rapporten.html"
                      : m.Grafisch() + rel + "/" + laatste + ".html";
    } else if (!m.gebruiker.empty()) {
      pagina = MetScheiding(m.gebruiker) + rel + "/" + laatste + ".html";
    }
  } else {
    // The page of a report lies beside its template, with the same name and the extension .html.
    pagina = MetHtml(GetRapportBestand(pad, image));
  }
  return pagina.empty() ? pagina : ZoekSjabloonPad(m, pagina);
}

// Tries the page itself, then the general page for nodes without information, and finally leaves
// the browser empty. info_adres_ records which of the three is on screen.
void TFrmRapporten::ToonPagina(const std::string& pagina, int image) {
  const RapportMappen m = HuidigeMappen();
  // Links of a page stay inside the folder tree it came from.
  const auto wortel = [&](const std::string& p) -> std::string {
    // The first of these folders that contains the page becomes the root; a page outside them may
    // only reach its own folder.
    for (const std::string& map : {m.standaard, m.gebruiker, ProgrammaMap() + "Helmrod bestanden"})
      if (!map.empty() && LigtOnder(p, map)) return map;
    return fs::path(p).parent_path().string();
  };
  if (!pagina.empty() && platform::FileExists(pagina)) {
    Browser->Browser()->SetRoot(QString::fromStdString(wortel(pagina)));
    if (Browser->Navigate(pagina)) {
      info_adres_ = pagina;
      return;
    }
  }
  const std::string geen = ProgrammaMap() + "Helmrod bestanden/noreportinfo.html";
  if (!ProgrammaMap().empty() && platform::FileExists(geen)) {
    Browser->Browser()->SetRoot(QString::fromStdString(wortel(geen)));
    if (Browser->Navigate(geen)) {
      const char* info = image == kRapportStandaardTekst || image == kRapportStandaardGrafisch
                             ? "helmrod"
                             : "eigen";
      // One file serves both origins, with an anchor for each: a standard text report gives
      // "noreportinfo.html?info=helmrod", a user report "?info=eigen". The query is only in the
      // recorded address; the scroll below picks the part.
      info_adres_ = geen + "?info=" + info;
      Browser->Browser()->scrollToAnchor(QString::fromLatin1(info));
      return;
    }
  }
  Browser->SetHtml("");
  info_adres_ = "about:blank";
}

void TFrmRapporten::TreeViewRapportenChange() {
  QTreeWidgetItem* node = TreeViewRapporten->currentItem();
  if (node == nullptr) return;
  // This runs inside a Qt signal, and an exception must not pass through Qt's event loop, so it
  // ends in the log. The click handlers below do the same.
  try {
    if (node->childCount() > 0) node->setExpanded(true);
    int context = kHelpTekst;
    const std::string pagina = InfoPagina(node, context);
    SetHelpContext(TreeViewRapporten, context);
    ToonPagina(pagina, Image(node));
    bool aan = false;
    // A node with children is a root or a folder and cannot be started, so the button and the box
    // go off.
    if (node->childCount() == 0) {
      std::string weigering;
      const std::string bestand = GetRapportBestand(GetNodePad(node), Image(node), &weigering);
      // A link that leads elsewhere may be started: the start says why not.
      aan = !weigering.empty() || (!bestand.empty() && GetFileSize64(bestand) > 0);
    }
    // The box follows the button, because it has a meaning only for a report that is about to
    // start.
    ButRapport->setEnabled(aan);
    ChkPrivacyFilter->setEnabled(aan);
  } catch (const std::exception& e) {
    WriteLog(std::string("Rapporten: [FOUT] ") + e.what());
  }
}

void TFrmRapporten::Start(const std::string& sjabloon, Qt::KeyboardModifiers toetsen) {
  // The box is a one-shot, also when the run fails.
  const auto wis = qScopeGuard([this] { ChkPrivacyFilter->setChecked(false); });
  // Declared after the guard and therefore destroyed before it: the setting is restored first,
  // then the box is cleared. The box is read here, while it still holds the user's choice.
  const PrivacyOmslag omslag(ChkPrivacyFilter->isChecked());
  if (RunRapport) {
    // Ctrl and Shift are passed as two separate flags, in that order.
    RunRapport(sjabloon, (toetsen & Qt::ControlModifier) != 0, (toetsen & Qt::ShiftModifier) != 0,
               false);
  }
}

void TFrmRapporten::StartRapport(QTreeWidgetItem* node) {
  // The keys are read before the file lookup and before a message can appear, so they are those
  // held at the click.
  const Qt::KeyboardModifiers toetsen =
      ToetsenNu ? ToetsenNu() : QGuiApplication::queryKeyboardModifiers();
  std::string weigering;
  const std::string bestand = GetRapportBestand(GetNodePad(node), Image(node), &weigering);
  if (!weigering.empty()) {
    ShowFout(weigering, this);
    // Start is not reached on this path, so the one-shot box has to be cleared here.
    ChkPrivacyFilter->setChecked(false);
    return;
  }
  Start(bestand, toetsen);
}

void TFrmRapporten::ButRapportClick() {
  try {
    QTreeWidgetItem* node = TreeViewRapporten->currentItem();
    // Tests the node again rather than trusting the state of the button; a node with children is
    // ignored.
    if (node != nullptr && node->childCount() == 0) StartRapport(node);
  } catch (const std::exception& e) {
    WriteLog(std::string("Rapporten: [FOUT] ") + e.what());
  }
}

// A double click on a folder is left to the tree, which folds or unfolds it. Unlike the button,
// this starts a report only if its file is found and not empty.
void TFrmRapporten::TreeViewRapportenDblClick() {
  try {
    QTreeWidgetItem* node = TreeViewRapporten->currentItem();
    if (node == nullptr || node->childCount() != 0) return;
    const std::string bestand = GetRapportBestand(GetNodePad(node), Image(node));
    if (!bestand.empty() && GetFileSize64(bestand) > 0) StartRapport(node);
  } catch (const std::exception& e) {
    WriteLog(std::string("Rapporten: [FOUT] ") + e.what());
  }
}

// Decides what a clicked link does: a link to a report starts it, anything else is treated much as
// in the preview window. Each path returns true, as the click has been dealt with here.
bool TFrmRapporten::BrowserBeforeNavigate2(const std::string& adres) {
  const Qt::KeyboardModifiers toetsen =
      ToetsenNu ? ToetsenNu() : QGuiApplication::queryKeyboardModifiers();
  const std::string pagina = Browser->HuidigBestand();
  const std::string paginaMap =
      pagina.empty() ? std::string() : fs::path(pagina).parent_path().string();
  // Report links are tried first, and the folder of the page shown goes along as context; it is
  // empty when no file is on screen.
  const RapportLinkDoel doel = BeoordeelRapportLink(HuidigeMappen(), adres, paginaMap);
  if (doel.rapportLink) {
    // No template means that the link was refused. Start is skipped then, so the box is cleared
    // here.
    if (doel.sjabloon.empty()) {
      ShowFout(doel.weigering, this);
      ChkPrivacyFilter->setChecked(false);
    } else {
      try {
        Start(doel.sjabloon, toetsen);
      } catch (const std::exception& e) {
        WriteLog(std::string("Rapporten: [FOUT] ") + e.what());
      }
    }
    return true;
  }
  // Every other link as in the preview window.
  const PreviewLink link = BeoordeelPreviewLink(adres);
  switch (link.soort) {
    case PreviewLink::kSpring:
      if (TFrmPreview::GaNaarPersoon) TFrmPreview::GaNaarPersoon(link.persoon);
      return true;
    case PreviewLink::kWeb:
      OpenVeilig(link.adres, this);
      return true;
    case PreviewLink::kLokaal: {
      const QUrl url(Cp1252ToQString(adres));
      const QString pad = Browser->Browser()->LokaalPad(url);
      if (pad.isEmpty()) {
        ShowFout(TranslateTekst("Deze koppeling wijst buiten de map van de pagina: ") + adres,
                 this);
        return true;
      }
      const std::string p = pad.toStdString();
      // A file that is not a page goes to OpenVeilig, so the information pane keeps its present
      // page.
      if (!IsHtmlResultaat(p)) {
        OpenVeilig(p, this);
        return true;
      }
      // The address changes only after the page has loaded, so info_adres_ keeps naming the page
      // on screen. The anchor is sought afterwards, as it belongs to the new page.
      if (Browser->Navigate(p)) {
        info_adres_ = p;
        if (url.hasFragment()) Browser->Browser()->scrollToAnchor(url.fragment());
      }
      return true;
    }
    case PreviewLink::kGeweigerd:
      ShowFout(TranslateTekst("Deze koppeling wordt niet gevolgd: ") + adres, this);
      return true;
  }
  return true;
}

// Before FormShow has placed the window its size is still Qt's default, and storing that would
// overwrite the user's own values.
void TFrmRapporten::BewaarPlaats() {
  if (!geplaatst_) return;
  int32_t* p = Configuratie.Voorkeur.RapportenVenster;
  // The order is left, top, width, height and splitter, as FormShow reads it. The preview window
  // stores top before left, so the two arrays cannot share code as they stand.
  p[0] = x();
  p[1] = y();
  p[2] = width();
  p[3] = height();
  const QList<int> maten = Splitter->sizes();
  if (!maten.isEmpty()) p[4] = maten.front();
}

// Undoes what FormShow did. Clearing aangemeld_ keeps the destructor from unregistering the window
// a second time.
void TFrmRapporten::hideEvent(QHideEvent* event) {
  BewaarPlaats();
  TranslateControlBack(this);
  if (FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  aangemeld_ = false;
  QWidget::hideEvent(event);
}

void TFrmRapporten::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isVisible()) {
    if (isActiveWindow()) {
      if (FrmVensters != nullptr) FrmVensters->SelectVenster(this);
    } else {
      // Losing the focus also stores the place, so it is kept even if the window is never hidden
      // in the ordinary way.
      BewaarPlaats();
    }
  } else if (event->type() == QEvent::PaletteChange) {
    // ZetKleuren sets the palette of the tree and not of this window, so it does not call this
    // handler again.
    ZetKleuren();
  }
  QWidget::changeEvent(event);
}

void TFrmRapporten::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    HelmrodHelp::F1(this);
    return;
  }
  // Without FrmVensters there is no list to show, and F9 goes on to the default handling like any
  // other key.
  if (event->key() == Qt::Key_F9 && FrmVensters != nullptr) {
    FrmVensters->ShowList();
    return;
  }
  QWidget::keyPressEvent(event);
}
