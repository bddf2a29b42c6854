// The photo viewer: one picture file in a resizable window, scaled down to
// fit and centred, with a tool button that opens the file with the desktop's
// own program for it, only when it is a document inside the tree's material
// folder (model/foto_viewer.h). The main window makes a new viewer for every
// double-click on a photo; a closed viewer is hidden, not freed. All viewers
// share one placement. Main-thread-only.
#pragma once

#include <QImage>
#include <QWidget>
#include <string>

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;

class TFrmFotoViewer : public QWidget {
  Q_OBJECT

 public:
  // The instance of the start-up, which is never shown.
  explicit TFrmFotoViewer(QWidget* owner = nullptr);
  // A viewer of the file; materiaal_map is the tree's material folder, the
  // only place from which Edit opens anything.
  TFrmFotoViewer(QWidget* owner, const std::string& bestand, const std::string& materiaal_map = {});

  void ButEditClick();

  const std::string& Bestand() const { return bestand_; }
  // The picture as loaded; null when none could be.
  const QImage& Beeld() const { return beeld_; }

  QStatusBar* StatusBar1 = nullptr;
  QWidget* Panel1 = nullptr;
  QWidget* ControlBar1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QAction* ButEdit = nullptr;
  QWidget* PnlFoto = nullptr;
  QLabel* Foto = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;      // FormShow
  void resizeEvent(QResizeEvent* event) override;  // FormResize
  void hideEvent(QHideEvent* event) override;      // FormHide
  void changeEvent(QEvent* event) override;        // FormActivate
  void keyPressEvent(QKeyEvent* event) override;   // FormKeyDown
  void closeEvent(QCloseEvent* event) override;    // FormClose
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Bouw();
  void Indeling();

  std::string bestand_;
  std::string materiaal_map_;
  QImage beeld_;
};

extern TFrmFotoViewer* FrmFotoViewer;
