// The rule editor frame: the three cascading lists, the value box and the
// two check boxes over a SelectieEditor, which decides what is shown and
// whether the dialog's OK may be pressed. The lists hold the Dutch labels
// and are shown translated. Main thread only.
#pragma once

#include <QWidget>
#include <optional>

#include "groups/selectie_editor.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class Stamboom;

class TcmpSelectie : public QWidget {
  Q_OBJECT

 public:
  // okKnop may be null; it is disabled at once and follows the rule.
  TcmpSelectie(QWidget* owner, QAbstractButton* okKnop, Stamboom* boom);

  void SetCriterium(const SelectieCriterium& regel);
  // The rule on the frame; none while it is incomplete or unreadable.
  std::optional<SelectieCriterium> GetCriterium() const;

  const SelectieEditor& Editor() const { return editor_; }

  QComboBox* CmbParent = nullptr;
  QComboBox* CmbToken = nullptr;
  QComboBox* CmbConditie = nullptr;
  QLineEdit* TxtWaarde = nullptr;
  QCheckBox* ChkCase = nullptr;
  QCheckBox* ChkWord = nullptr;

  void CmbParentChange(int index);
  void CmbTokenChange(int index);
  void CmbConditieChange(int index);
  void TxtWaardeChange(const QString& tekst);

 private:
  // Puts the editor's state into the controls and translates them.
  void Toon();

  SelectieEditor editor_;
  QAbstractButton* okKnop_;
  Stamboom* boom_;
};
