/*
 * Builds a modal window from a template dialog's entries and puts the user's answers back into
 * those same entries. Toon drives it: it refuses kinds that cannot be shown, constructs the form,
 * runs it and calls SchrijfAntwoorden after OK. The constructor makes either buttons or label and
 * edit pairs, one per entry and in entry order, and the answers are matched by that index. The
 * form holds a reference to the caller's dialog, which must outlive it.
 */
#include "reports/forms/sjab_dialoog_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "app/translate.h"
#include "reports/engine/sjab_dialoog.h"
#include "reports/engine/sjab_sets.h"
#include "ui/form_translator.h"
#include "ui/screen_helpers.h"

namespace {

// Buttons and group boxes read "&" as a shortcut mark; a template's text
// shows it as it is.
QString AlsTekst(const std::string& tekst) {
  return Cp1252ToQString(tekst).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Refuses the keys a number edit does not take; keys without a character
// (arrows, delete, shortcuts) pass.
class GetalToetsen : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returning true swallows the key before the edit sees it. Enter and Ctrl shortcuts arrive as
  // control characters below 0x20 and pass. Backspace is the exception and is put to
  // SjabGetalToets, which also gets the text, cursor and selection because the verdict depends on
  // them.
  bool eventFilter(QObject* doel, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* edit = qobject_cast<QLineEdit*>(doel);
    const QString t = static_cast<QKeyEvent*>(e)->text();
    if (!edit || t.size() != 1) return false;
    const QChar c = t.at(0);
    if (c.unicode() < 0x20 && c != QLatin1Char('\b')) return false;
    // A character outside ASCII is judged as '?', so the cast to char cannot turn it into some
    // other key.
    const char toets = c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?';
    const std::string tekst = edit->text().toStdString();
    return !SjabGetalToets(tekst, edit->cursorPosition(), edit->hasSelectedText(), toets);
  }
};

}  // namespace

TSjabDialogForm::TSjabDialogForm(QWidget* owner, DSet& dialoog, int32_t schermHoogte,
                                 int32_t schermBreedte)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      dialoog_(dialoog) {
  setObjectName(QStringLiteral("SjabDialogForm"));
  setWindowTitle(Cp1252ToQString(dialoog.caption));

  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The inner widget follows the viewport's width. With the horizontal bar off, the Ignored width
  // policies below keep a long text from pushing controls out of reach.
  ScrollBox1->setWidgetResizable(true);
  auto* binnen = new QWidget(ScrollBox1);
  auto* binnenLayout = new QVBoxLayout(binnen);
  GroupBox = new QGroupBox(AlsTekst(dialoog.groepTekst), binnen);
  GroupBox->setObjectName(QStringLiteral("GroupBox"));
  GroupBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  binnenLayout->addWidget(GroupBox);
  // The stretch takes spare height, so a short group box stays at the top.
  binnenLayout->addStretch(1);
  ScrollBox1->setWidget(binnen);

  auto* groep = new QVBoxLayout(GroupBox);
  const bool metEdits = dialoog.control == kDialoogEdit || dialoog.control == kDialoogGetal;
  // One filter serves every number edit; the form owns it as its parent.
  auto* toetsen = dialoog.control == kDialoogGetal ? new GetalToetsen(this) : nullptr;
  for (const SjabDialog& e : dialoog.entries) {
    if (!metEdits) {
      QAbstractButton* k = nullptr;
      if (dialoog.control == kDialoogRadio) {
        k = new QRadioButton(AlsTekst(e.label), GroupBox);
      } else {
        k = new QCheckBox(AlsTekst(e.label), GroupBox);
      }
      // Radio buttons under one parent exclude each other: when several entries are on, the last
      // one set stays checked.
      k->setChecked(SjabDialoogAan(e));
      // Every control takes the group box's width; a longer text is cut.
      k->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
      groep->addWidget(k);
      knoppen.push_back(k);
      continue;
    }
    // Without a buddy the label reads "&" as text; plain text keeps "<" too.
    auto* l = new QLabel(Cp1252ToQString(e.label), GroupBox);
    l->setTextFormat(Qt::PlainText);
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* edit = new QLineEdit(GroupBox);
    edit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The label is no buddy of the edit, so the edit gets its name for assistive tools here.
    edit->setAccessibleName(l->text());
    if (toetsen) {
      edit->setText(QString::number(SjabDialoogBeginGetal(e)));
      edit->installEventFilter(toetsen);
    } else {
      edit->setText(Cp1252ToQString(e.tekst));
    }
    groep->addWidget(l);
    groep->addWidget(edit);
    labels.push_back(l);
    edits.push_back(edit);
  }

  OkKnop = new QPushButton(Cp1252ToQString(TranslateTekst("OK")), this);
  OkKnop->setObjectName(QStringLiteral("OkKnop"));
  OkKnop->setDefault(true);
  connect(OkKnop, &QPushButton::clicked, this, &QDialog::accept);
  auto* onder = new QHBoxLayout;
  onder->addWidget(OkKnop);
  onder->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ScrollBox1, 1);
  auto* paneel = new QVBoxLayout;
  paneel->setContentsMargins(14, 8, 8, 8);
  paneel->addLayout(onder);
  layout->addLayout(paneel);

  // Width and height as the template asked, never past the screen.
  const int64_t breedte = static_cast<int64_t>(dialoog.width) + 30;
  // The margin of 40 comes off only above 80, so a tiny screen never gives a limit of zero or
  // less. On a screen of 1024 the limit is 984: a template width of 400 gives 430, and 1200 gives
  // 1230, cut to 984.
  const int32_t maxBreedte = schermBreedte > 80 ? schermBreedte - 40 : schermBreedte;
  const int32_t b = static_cast<int32_t>(std::clamp<int64_t>(breedte, 1, maxBreedte));
  // The rows of the rule are 20 pixels; a larger font needs more, up to
  // the same screen limit.
  ensurePolished();
  // The size hints below depend on font and style, hence ensurePolished first.
  const QMargins rand = binnenLayout->contentsMargins();
  const int64_t nodig = static_cast<int64_t>(GroupBox->sizeHint().height()) + rand.top() +
                        rand.bottom() + std::max(layout->spacing(), 0) +
                        paneel->sizeHint().height();
  int64_t h =
      std::max<int64_t>(SjabDialoogHoogte(dialoog.control, dialoog.Count(), INT32_MAX), nodig);
  // On a screen of 768, a needed height of 900 becomes 728, and the rest is reached by scrolling.
  if (h > schermHoogte) h = schermHoogte - 40;
  resize(std::max(b, minimumSizeHint().width()), static_cast<int>(h));
}

// One of the two lists is empty, as the constructor fills only the one that fits the control, so a
// single loop does the work. The second bound guards against a dialog that lost entries since.
void TSjabDialogForm::SchrijfAntwoorden() {
  for (size_t i = 0; i < knoppen.size() && i < dialoog_.entries.size(); ++i)
    dialoog_.entries[i].waarde = knoppen[i]->isChecked() ? 1 : 0;
  for (size_t i = 0; i < edits.size() && i < dialoog_.entries.size(); ++i) {
    SjabDialog& e = dialoog_.entries[i];
    if (dialoog_.control == kDialoogGetal) {
      e.waarde = SjabDialoogGetal(edits[i]->text().toStdString());
    } else {
      // An answer may name a file or folder: letters Windows-1252 lacks
      // are kept in the marked form.
      e.tekst = QStringToMessageText(edits[i]->text());
    }
  }
}

bool TSjabDialogForm::Toon(QWidget* owner, DSet& dialoog) {
  if (!IsToonbareDialoog(dialoog.control)) return false;
  const QSize scherm = GetScreenSize();
  // The screen size falls back to 1024 by 768 when none is reported, which keeps the limits in the
  // constructor positive.
  TSjabDialogForm form(owner, dialoog, scherm.height() > 0 ? scherm.height() : 768,
                       scherm.width() > 0 ? scherm.width() : 1024);
  if (form.exec() != QDialog::Accepted) return false;
  // exec only hides the window, so the controls can still be read here.
  form.SchrijfAntwoorden();
  return true;
}
