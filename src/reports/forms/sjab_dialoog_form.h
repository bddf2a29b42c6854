// The window of a template dialog: radio buttons, check boxes or labelled
// text or number edits in a scrolling group box, with "OK" below. Its texts
// are the template's, shown as plain text and not translated. Main thread.
#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

class DSet;
class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

class TSjabDialogForm : public QDialog {
  Q_OBJECT

 public:
  // The controls of the dialog's entries; the window's height follows the
  // entries up to 40 pixels less than the screen height given.
  TSjabDialogForm(QWidget* owner, DSet& dialoog, int32_t schermHoogte, int32_t schermBreedte);

  // Shows the dialog modally on the primary screen. True on OK, after the
  // answers went into the entries; otherwise the entries stay as they were.
  static bool Toon(QWidget* owner, DSet& dialoog);
  // OK's part: the controls' states into the entries.
  void SchrijfAntwoorden();

  QScrollArea* ScrollBox1;
  QGroupBox* GroupBox;
  QPushButton* OkKnop;
  std::vector<QAbstractButton*> knoppen;  // radio buttons or check boxes
  std::vector<QLabel*> labels;            // of the edits
  std::vector<QLineEdit*> edits;

 private:
  DSet& dialoog_;
};
