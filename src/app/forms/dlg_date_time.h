// The small calendar window that lets the user pick a date with the mouse.
// Created once at start-up and reused; a caller shows it modally and, when
// it returns Accepted, reads the date from Calender. The last date picked
// stays between uses. Main thread only.
#pragma once

#include <QDialog>
#include <QPoint>

class QCalendarWidget;
class QDateEdit;

class TdlgDateTime : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgDateTime(QWidget* parent = nullptr);

  QCalendarWidget* Calender = nullptr;
  QDateEdit* DateTimePicker = nullptr;

  void FormCreate();
  void CalenderClick();
  void DateTimePickerChange();
  // A double click at the global position closes the dialog with Accepted,
  // unless it is on the calendar's title area (month name and arrows).
  void CalenderDblClick(const QPoint& global_pos);
  void FormKeyPress(char key);

  // Whether the global position lies on the calendar's title area.
  bool IsTitelGebied(const QPoint& global_pos) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

extern TdlgDateTime* dlgDateTime;
