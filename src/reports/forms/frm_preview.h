// The preview window of HTML pages: the overviews of the windows (one
// window per page), shown by a browser that runs no scripts and loads
// nothing from the network. It follows only its own "[JUMP]" links, which
// make a person current in the main window; an overview's numbered folder
// is removed when its window closes. Main-thread-only.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class HtmlVoorbeeld;

class TFrmPreview : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmPreview(QWidget* owner = nullptr);
  ~TFrmPreview() override;

  // path: native path of the page; wisMap: remove its folder on close.
  void ShowFile(const std::string& path, const std::string& extensie, bool wisMap, bool kopieerMap,
                bool bewaarMap);
  // A link as the page writes it: "[JUMP]" and a person id go to that
  // person; every other link is ignored. True when it was a jump.
  bool VolgLink(const std::string& href);

  int32_t vensterSoort = -1;
  const std::string& Map() const { return map_; }
  HtmlVoorbeeld* Browser() const { return browser_; }

  // Makes a person current in the main window (installed by it).
  static std::function<void(uint32_t persoonId)> GaNaarPersoon;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  HtmlVoorbeeld* browser_;
  std::string map_;
  std::string bestand_;
  bool wis_map_ = false;
  bool aangemeld_ = false;
};

// The id after "[JUMP]" (blanks, a sign, digits); 0 without digits; -1 when
// the text holds no marker.
int64_t JumpPersoon(const std::string& href);
