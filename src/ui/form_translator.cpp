#include "ui/form_translator.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "app/tekenvouw.h"
#include "platform/cp1252.h"
#include "ui/memo_veld.h"

QString Tr(const char* dutch) { return Cp1252ToQString(TranslateTekst(dutch)); }

// A path that a message marked to be shown as it is on disk is shown so in
// every widget, not only in the question dialog.
QString Cp1252ToQString(const std::string& text) {
  return QString::fromStdU16String(platform::MessageTextToUtf16(text));
}

std::string QStringToCp1252(const QString& text, bool* complete) {
  ProgrammaTekst r = QStringToProgrammaTekst(text);
  if (complete != nullptr) *complete = r.Compleet();
  return std::move(r.tekst);
}

std::string QStringToMessageText(const QString& text) {
  return platform::PathToMessageText(text.toStdString());
}

ProgrammaTekst QStringToProgrammaTekst(const QString& text) {
  return Utf16NaarProgrammaTekst(std::u16string_view(
      reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
}

int ControlTag(const QObject* object) {
  const QVariant tag = object->property(kTagProperty);
  return tag.isValid() ? tag.toInt() : 0;
}

void SetControlTag(QObject* object, int tag) { object->setProperty(kTagProperty, tag); }

namespace {

// A plain memo, or the program's own that differs from it only in a paste.
bool GewoonMemo(const QWidget& w) {
  return typeid(w) == typeid(QPlainTextEdit) || typeid(w) == typeid(MemoVeld);
}

class Walk {
 public:
  Walk(const Translate& table, bool reverse) : table_(table), reverse_(reverse) {}

  void Run(QWidget* control) {
    if (control == nullptr || !table_.Actief()) return;
    Collect(control);
    // Setting a text may delete helper objects of a control (a label's text
    // control, a tool bar's buttons), so every gathered object is guarded.
    for (const QPointer<QObject>& object : order_) {
      if (object != nullptr) Apply(object);
    }
  }

 private:
  // Gathers the control, its children (not its own child windows) and the
  // actions and menus reachable from them, each once.
  void Collect(QObject* object) {
    if (object == nullptr || !seen_.insert(object).second) return;
    order_.emplace_back(object);
    for (QObject* child : object->children()) {
      auto* w = qobject_cast<QWidget*>(child);
      if (w != nullptr && w->isWindow() && !qobject_cast<QMenu*>(w) &&
          !qobject_cast<QDockWidget*>(w)) {
        continue;
      }
      Collect(child);
    }
    if (auto* w = qobject_cast<QWidget*>(object)) {
      for (QAction* action : w->actions()) Collect(action);
    }
    if (auto* action = qobject_cast<QAction*>(object)) Collect(action->menu());
    if (auto* button = qobject_cast<QPushButton*>(object)) Collect(button->menu());
    if (auto* button = qobject_cast<QToolButton*>(object)) Collect(button->menu());
  }

  // Translates one text in place; false when it stays as it was. A text that
  // Windows-1252 cannot hold is not a key of the table and is left alone.
  bool Vertaal(QString& text) const {
    if (text.isEmpty()) return false;
    bool complete = true;
    const std::string bytes = QStringToCp1252(text, &complete);
    if (!complete) return false;
    const std::string result = table_.Tekst(bytes, reverse_);
    if (result == bytes) return false;
    text = Cp1252ToQString(result);
    return true;
  }

  void Zet(const QString& current, const std::function<void(const QString&)>& set) const {
    QString text = current;
    if (Vertaal(text)) set(text);
  }

  void Apply(QObject* object) {
    if (ControlTag(object) == 1) return;
    if (auto* action = qobject_cast<QAction*>(object)) {
      if (action->isSeparator()) return;
      Zet(action->text(), [action](const QString& t) { action->setText(t); });
      Zet(action->toolTip(), [action](const QString& t) { action->setToolTip(t); });
      return;
    }
    auto* w = qobject_cast<QWidget*>(object);
    if (w == nullptr) return;
    ApplyItems(w);
    Zet(w->toolTip(), [w](const QString& t) { w->setToolTip(t); });
    if (w->isWindow() || qobject_cast<QDockWidget*>(w)) {
      Zet(w->windowTitle(), [w](const QString& t) { w->setWindowTitle(t); });
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      auto* tool = qobject_cast<QToolButton*>(w);
      if (tool == nullptr || tool->defaultAction() == nullptr) {  // else its action holds the text
        Zet(button->text(), [button](const QString& t) { button->setText(t); });
      }
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      Zet(label->text(), [label](const QString& t) { label->setText(t); });
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      Zet(group->title(), [group](const QString& t) { group->setTitle(t); });
    }
  }

  // The lists and pages a control holds. Combo boxes and memos count only as
  // exactly those classes: derived ones hold texts of their own making.
  void ApplyItems(QWidget* w) {
    if (typeid(*w) == typeid(QComboBox)) {
      auto* combo = static_cast<QComboBox*>(w);
      const int index = combo->currentIndex();
      const QString edit = combo->isEditable() ? combo->currentText() : QString();
      for (int i = 0; i < combo->count(); ++i) {
        Zet(combo->itemText(i), [combo, i](const QString& t) { combo->setItemText(i, t); });
      }
      combo->setCurrentIndex(index);
      if (combo->isEditable()) {
        QString text = edit;
        Vertaal(text);
        combo->setEditText(text);
      }
    } else if (ControlTag(w) != 0 && (GewoonMemo(*w) || typeid(*w) == typeid(QTextEdit))) {
      return;  // a memo with a Tag holds the program's own output
    } else if (GewoonMemo(*w)) {
      auto* memo = static_cast<QPlainTextEdit*>(w);
      Zet(memo->toPlainText(), [memo](const QString& t) { memo->setPlainText(t); });
    } else if (typeid(*w) == typeid(QTextEdit)) {
      auto* memo = static_cast<QTextEdit*>(w);
      Zet(memo->toPlainText(), [memo](const QString& t) { memo->setPlainText(t); });
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
      const bool sorting = tree->isSortingEnabled();
      tree->setSortingEnabled(false);
      ApplyTreeItem(tree->headerItem());
      std::function<void(QTreeWidgetItem*)> nodes = [&](QTreeWidgetItem* item) {
        ApplyTreeItem(item);
        for (int i = 0; i < item->childCount(); ++i) nodes(item->child(i));
      };
      for (int i = 0; i < tree->topLevelItemCount(); ++i) nodes(tree->topLevelItem(i));
      tree->setSortingEnabled(sorting);
    } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
      for (int c = 0; c < table->columnCount(); ++c) {
        if (QTableWidgetItem* item = table->horizontalHeaderItem(c)) {
          Zet(item->text(), [item](const QString& t) { item->setText(t); });
        }
      }
    } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < bar->count(); ++i) {
        Zet(bar->tabText(i), [bar, i](const QString& t) { bar->setTabText(i, t); });
        Zet(bar->tabToolTip(i), [bar, i](const QString& t) { bar->setTabToolTip(i, t); });
      }
    } else if (auto* box = qobject_cast<QToolBox*>(w)) {
      for (int i = 0; i < box->count(); ++i) {
        Zet(box->itemText(i), [box, i](const QString& t) { box->setItemText(i, t); });
        Zet(box->itemToolTip(i), [box, i](const QString& t) { box->setItemToolTip(i, t); });
      }
    }
  }

  void ApplyTreeItem(QTreeWidgetItem* item) {
    if (item == nullptr) return;
    for (int c = 0; c < item->columnCount(); ++c) {
      Zet(item->text(c), [item, c](const QString& t) { item->setText(c, t); });
    }
  }

  const Translate& table_;
  const bool reverse_;
  std::unordered_set<QObject*> seen_;
  std::vector<QPointer<QObject>> order_;
};

}  // namespace

void TranslateControl(QWidget* control, const Translate& table) { Walk(table, false).Run(control); }

void TranslateControlBack(QWidget* control, const Translate& table) {
  Walk(table, true).Run(control);
}
