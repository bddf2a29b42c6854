// The report overview ("Overzicht rapporten"): the templates of the
// program's and the user's template folders as a tree, the information page
// of the chosen node beside it, and the start of a report for the current
// person through the main window. The tree is read again every time the
// window is shown. Main thread only.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "reports/rapport_menu.h"

class HtmlVoorbeeld;
class QCheckBox;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

class TFrmRapporten : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmRapporten(QWidget* owner);
  ~TFrmRapporten() override;

  // The caption of the privacy check box follows the general filter.
  void SetPrivacyFilterCaption();

  // Handlers, public for the window tests.
  void FormShow();
  void TreeViewRapportenChange();
  void TreeViewRapportenDblClick();
  void ButRapportClick();
  // A link of the information page as the page writes it; true when the
  // overview handled it (a report link is never shown as a page).
  bool BrowserBeforeNavigate2(const std::string& adres);

  // Adds the taken entries of one folder under parent: kinds 0, 1 and 2 of
  // the program's text and graphic reports and the own reports, 5 inside a
  // folder that was taken.
  void ScanMap(QTreeWidgetItem* parent, const std::string& map, int soort);
  // Whether a comes before b: the larger data word first, then the
  // lower-cased texts.
  static bool CompareNodes(const QTreeWidgetItem* a, const QTreeWidgetItem* b);
  // The Dutch path of a node below its root, "/" between the parts, every
  // "&" removed; empty when a part would leave its folder.
  std::string GetNodePad(const QTreeWidgetItem* node) const;
  // The template file of a path of an image index; links must lead into
  // the template folders, else empty with weigering saying why.
  std::string GetRapportBestand(const std::string& pad, int image,
                                std::string* weigering = nullptr) const;
  void StartRapport(QTreeWidgetItem* node);

  // The page shown: a native path, the fall-back page with its "?info="
  // query, or "about:blank".
  const std::string& InfoAdres() const { return info_adres_; }
  // A node's data word and image index.
  static int Data(const QTreeWidgetItem* node);
  static int Image(const QTreeWidgetItem* node);

  QTreeWidget* TreeViewRapporten;
  QCheckBox* ChkPrivacyFilter;
  QPushButton* ButRapport;
  QSplitter* Splitter;
  HtmlVoorbeeld* Browser;

  // Installed by the main window: the template folders, and the run of one
  // template (path, ctrl, shift, alt).
  std::function<RapportMappen()> Mappen;
  std::function<void(const std::string&, bool, bool, bool)> RunRapport;
  // The keys held at a start; tests replace it.
  static std::function<Qt::KeyboardModifiers()> ToetsenNu;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  RapportMappen HuidigeMappen() const;
  // The folder that holds "Helmrod sjablonen" and "Helmrod bestanden".
  std::string ProgrammaMap() const;
  std::string InfoPagina(const QTreeWidgetItem* node, int& context) const;
  void ToonPagina(const std::string& pagina, int image);
  void Start(const std::string& sjabloon, Qt::KeyboardModifiers toetsen);
  void ZetKleuren();
  void BewaarPlaats();

  std::string info_adres_;
  bool aangemeld_ = false;
  bool geplaatst_ = false;
};

extern TFrmRapporten* FrmRapporten;
