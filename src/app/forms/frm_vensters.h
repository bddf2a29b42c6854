// The window registry `TFrmVensters`: a small window over the main window that lists
// the program's open windows with an icon per kind and keeps the main
// window's "Venster" menu in step with that list. Through it windows are
// closed together, refreshed by kind and switched to another language. Its
// rules are app/vensters.h. Main-thread-only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "app/vensters.h"

class QKeyEvent;

class HtmlGrid;
class QAction;
class QMenu;
class QToolButton;

// What the registry asks of the windows it refreshes; the text-list window
// (kind 9) and the windows with person lists (kinds 1, 17, 20) implement it.
class VernieuwbaarVenster {
 public:
  virtual ~VernieuwbaarVenster() = default;
  // Kind 9: refill the list of texts.
  virtual void FillLijst() {}
  // Kinds 1 and 17: refresh the person-list frames; kind 20: repaint the
  // person grid.
  virtual void RefreshPersonenlijst() {}
};

class TFrmVensters : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmVensters(QWidget* parent = nullptr);
  ~TFrmVensters() override;

  // Windows call these from their show, hide or close, and activate
  // handlers. A window that is destroyed leaves the list by itself.
  void AddVenster(QWidget* form, int32_t soort);
  void RemoveVenster(QWidget* form);
  void SelectVenster(QWidget* form);
  // F9 of every window: show the list and keep it open in later runs.
  void ShowList();
  // Shown, or waiting for a question to go or the main window to come.
  bool Open() const;
  // Rebuilds the "Venster" menu, when the main window has given one.
  void FillList();
  void SetVensterMenu(QMenu* menu);
  // Closes every window but the main window, the tree finder and the memory
  // monitor; a window that fails to close does not stop the others.
  void CloseAll();
  // Only kind 9 (the text lists) has a refresh by kind.
  void RefreshSoort(int32_t soort);
  void RefreshPersonenlijsten();
  void RepaintAll();
  void TranslateAllBack();
  // Loads another language for every open window.
  void SwitchLanguage(const std::string& taal_bestand, const std::string& gebruiker_bestand);

  // "Venster sluiten" on the window of a row (the popup's action).
  void SluitVenster(int rij);
  // Restores and raises the window of a row.
  void ToonVenster(int rij);

  const VensterRegister& Register() const { return register_; }
  QWidget* VensterOp(int rij) const;

  QWidget* Panel1 = nullptr;
  QToolButton* ButPuspin = nullptr;
  HtmlGrid* GrdVenster = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* Vensteropvoorgrond1 = nullptr;
  QAction* Venstermaximaliseren1 = nullptr;
  QAction* Vnesterminimaliseren1 = nullptr;
  QAction* Venstersluiten1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  // A question (a modal dialog) is open that the list would stand over.
  bool VraagOpen() const;
  // Shows the list, or keeps it aside until the open question has gone.
  void Tonen();
  // Waits for the open question to go, then comes back.
  void Wacht();
  void Terug();
  void ZetEigenaar();
  void BewaarPlaatsOp(const QPoint& plek);
  void ZetRijen();
  void BewaarPlaats();
  void PopupTonen(const QPoint& pos);
  void PuspinGeklikt(bool down);

  VensterRegister register_;
  QMenu* venster_menu_ = nullptr;
  bool opzij_ = false;  // stepped aside for a question
  QPointer<QWidget> vraag_;  // the question it waits for
  QPointer<QWidget> hoofd_;  // the main window it waits for
};

extern TFrmVensters* FrmVensters;

// The keys every registered window shares: F9 shows the window list, F1 the
// window's help, Escape closes it. True when the key was one of them.
bool VensterToets(QWidget* venster, const QKeyEvent& event);
