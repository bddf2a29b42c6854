// The preview window of HTML pages: report results, the overviews of the
// windows, pages the user opens (one window per page). Its browser runs no
// scripts and loads nothing from the network. Links: "[JUMP]" and an id make
// that person current in the main window; web addresses open in the user's
// browser through the safe opener; other pages open here only from inside
// the folder of the page shown. A folder that the program made for one run
// or page is emptied and removed when its window closes, never any other.
// Main-thread-only.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class HtmlVoorbeeld;
class QAction;
class QStatusBar;
class QToolBar;
struct BewaarFilter;

class TFrmPreview : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmPreview(QWidget* owner = nullptr);
  ~TFrmPreview() override;

  // path: native path of the page; extensie chooses the save filters;
  // wisMap: remove the page's folder on close (only a folder of the
  // program's own); kopieerMap: a save copies the files beside the page
  // too; bewaarMap: a save copies the whole folder into a chosen folder.
  void ShowFile(const std::string& path, const std::string& extensie, bool wisMap, bool kopieerMap,
                bool bewaarMap);
  // A link as the page writes it. True when it was a jump to a person.
  bool VolgLink(const std::string& href);

  void ButSaveClick();
  void tbOpenClick();
  void ButBrowserClick();
  void ButPrintClick();
  void ButPrintSetupClick();
  void ButBackClick();
  void ButForwardClick();

  int32_t vensterSoort = -1;
  const std::string& Map() const { return map_; }
  const std::string& Bestand() const { return bestand_; }
  bool WisMap() const { return wis_map_; }
  const std::vector<BewaarFilter>& BewaarFilters() const { return filters_; }
  HtmlVoorbeeld* Browser() const { return browser_; }
  // The page now shown (native path).
  std::string HuidigePagina() const;

  QAction* ButSave;
  QAction* tbOpen;
  QAction* ButBrowser;
  QAction* ButPrint;
  QAction* ButPrintSetup;
  QAction* ButBack;
  QAction* ButForward;

  // Makes a person current in the main window (installed by it).
  static std::function<void(uint32_t persoonId)> GaNaarPersoon;
  // The file dialogs and printing; tests replace them. KiesBewaarNaam gets
  // the folder to start in and returns the chosen path, empty when
  // cancelled; KiesOpenBestand likewise; KiesMap starts at a folder and
  // returns the chosen one; Afdrukken prints the document shown.
  static std::function<std::string(QWidget*, const std::string& map,
                                   const std::vector<BewaarFilter>& filters)>
      KiesBewaarNaam;
  static std::function<std::string(QWidget*, const std::string& map)> KiesOpenBestand;
  static std::function<std::string(QWidget*, const std::string& map)> KiesMap;
  static std::function<void(TFrmPreview*)> Afdrukken;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool Toon(const std::string& pad);
  void ZetKnoppen();
  bool KopieerMap(const std::string& doel, bool ookPagina, std::string& fout);

  HtmlVoorbeeld* browser_;
  QStatusBar* status_;
  std::string map_;
  std::string bestand_;
  std::vector<BewaarFilter> filters_;
  std::vector<std::string> historie_;  // pages shown, for back and forward
  size_t plek_ = 0;
  bool wis_map_ = false;
  bool kopieer_map_ = false;
  bool bewaar_map_ = false;
  bool aangemeld_ = false;
};
