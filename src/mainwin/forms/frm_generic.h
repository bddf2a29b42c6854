// A window that is never shown: it carries the clipboard popup of one-line
// edit fields, GenericTextEditMenu, for windows that have none of their own.
#pragma once

#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;
class QPoint;

class TFrmGeneric : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmGeneric(QWidget* parent = nullptr);

  QMenu* GenericTextEditMenu = nullptr;
  QAction* MitKnippen = nullptr;
  QAction* MitKopieren = nullptr;
  QAction* MitPlakken = nullptr;
  QAction* MitVerwijderen = nullptr;
  QAction* N1 = nullptr;
  QAction* MitSelecteren = nullptr;

  // Opens the popup for veld at the global position; its items then act on
  // that field.
  void Popup(QWidget* veld, const QPoint& plaats);
  // The field the items act on until the next Popup.
  void SetVeld(QWidget* veld) { veld_ = veld; }

  // Each acts on veld when it is a one-line edit field, else does nothing.
  void MitKnippenClick(QWidget* veld);
  void MitKopierenClick(QWidget* veld);
  void MitPlakkenClick(QWidget* veld);
  void MitVerwijderenClick(QWidget* veld);
  void MitSelecterenClick(QWidget* veld);

 private:
  QPointer<QWidget> veld_;
};

extern TFrmGeneric* FrmGeneric;
