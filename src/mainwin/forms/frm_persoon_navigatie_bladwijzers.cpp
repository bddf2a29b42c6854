// The bookmarks of the main window: the tab strip pagTabPersoon, its
// commands and popup, and its file in the tree's work folder.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <vector>

#include "app/log.h"
#include "app/translate.h"
#include "describe/person_complete.h"
#include "mainwin/bladwijzer_bestand.h"
#include "mainwin/forms/bladwijzer_balk.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "ui/form_translator.h"

namespace {

// The tab strip is itself the list of bookmarks: each tab carries a person id as its data, and the
// commands find tabs by that id. Commands that change the strip raise TabsGewijzigd and call
// UpdateMenus. LaadBladwijzers fills the strip from the file and BewaarBladwijzers writes the ids
// back in tab order. Choosing a tab goes through GotoPersoon, and a refused move puts the mark
// back. The cast is unchecked, so pagTabPersoon must have been created as a BladwijzerBalk.
BladwijzerBalk& Balk(QTabBar* strip) { return *static_cast<BladwijzerBalk*>(strip); }

// A tab without data, or an index outside the strip, gives 0, which stands for no person.
uint32_t BladwijzerId(const QTabBar* strip, int tab) { return strip->tabData(tab).toUInt(); }

}  // namespace

int TFrmPersoon::FindBladwijzer(uint32_t persoonId) const {
  for (int i = 0; i < pagTabPersoon->count(); ++i) {
    if (BladwijzerId(pagTabPersoon, i) == persoonId) return i;
  }
  return -1;
}

void TFrmPersoon::ZetActieveBladwijzer(int tab) { Balk(pagTabPersoon).ZetActief(tab); }

// Without a person, or for one without a bookmark, the -1 leaves no tab marked.
void TFrmPersoon::VolgBladwijzer() {
  ZetActieveBladwijzer(HuidigePersoon != nullptr ? FindBladwijzer(HuidigePersoon->persoonId) : -1);
}

void TFrmPersoon::VerwijderBladwijzer(int tab) {
  Balk(pagTabPersoon).VerwijderTab(tab);
  if (pagTabPersoon->count() == 0) pagTabPersoon->hide();
}

// Does not raise TabsGewijzigd, because LaadBladwijzers also empties the strip this way and
// loading is no change.
void TFrmPersoon::VerwijderAlleBladwijzers() {
  while (pagTabPersoon->count() > 0) Balk(pagTabPersoon).VerwijderTab(0);
  pagTabPersoon->hide();
}

void TFrmPersoon::MenuPersoonMaakTabClick(QObject*) {
  if (HuidigePersoon == nullptr || OpenStamboom == nullptr) return;
  const uint32_t id = HuidigePersoon->persoonId;
  // A person gets one bookmark at most: a second request only marks the existing tab and changes
  // nothing that needs saving.
  if (const int tab = FindBladwijzer(id); tab >= 0) {
    ZetActieveBladwijzer(tab);
    return;
  }
  pagTabPersoon->show();
  const int tab = pagTabPersoon->addTab(PersoonTekst(id));
  // The id identifies the bookmark; the caption cannot, since two persons may have the same text.
  pagTabPersoon->setTabData(tab, id);
  ZetActieveBladwijzer(tab);
  OpenStamboom->TabsGewijzigd = true;
  UpdateMenus();
}

void TFrmPersoon::MenuPersoonVerwijderTabClick(QObject*) {
  const int actief = Balk(pagTabPersoon).Actief();
  if (actief >= 0) VerwijderBladwijzer(actief);
  // No tab stays marked after this, even when other bookmarks remain.
  ZetActieveBladwijzer(-1);
  if (pagTabPersoon->count() == 0) pagTabPersoon->hide();
  // Also when nothing was removed, as the command always did.
  if (OpenStamboom != nullptr) OpenStamboom->TabsGewijzigd = true;
  UpdateMenus();
}

void TFrmPersoon::Alletabsverwijderen1Click(QObject*) {
  // Tested before the strip is emptied, since afterwards the count is always 0. Emptying an empty
  // strip is no change.
  if (pagTabPersoon->count() > 0 && OpenStamboom != nullptr) OpenStamboom->TabsGewijzigd = true;
  VerwijderAlleBladwijzers();
  UpdateMenus();
}

// The mark has already moved to the chosen tab when this runs, and the person follows it.
void TFrmPersoon::pagTabPersoonChange() {
  const int actief = Balk(pagTabPersoon).Actief();
  if (actief < 0) return;
  // A stopped move leaves the person's own tab marked.
  if (!GotoPersoon(BladwijzerId(pagTabPersoon, actief), true)) VolgBladwijzer();
}

void TFrmPersoon::pupTabPersonPopup(QObject*) {
  QMenu* menu = Menu(QStringLiteral("pupTabPerson"));
  if (menu == nullptr) return;
  menu->clear();
  const uint32_t huidig = HuidigePersoon != nullptr ? HuidigePersoon->persoonId : 0;
  // The tag tells MitTabPersoon1Click what to do: a positive value is a person id, -1 removes the
  // marked bookmark and -2 removes them all. Person 12 thus gets tag 12.
  const auto item = [this, menu](const QString& tekst, int tag) {
    QAction* a = menu->addAction(tekst);
    a->setData(tag);
    connect(a, &QAction::triggered, this, [this, a] {
      try {
        MitTabPersoon1Click(a);
      } catch (const std::exception& e) {
        WriteLog(e.what());
      }
    });
    return a;
  };
  for (int i = 0; i < pagTabPersoon->count(); ++i) {
    const uint32_t id = BladwijzerId(pagTabPersoon, i);
    // The tab text came from PersoonTekst with its '&' already doubled; doubling it again would
    // show two.
    QAction* a = item(pagTabPersoon->tabText(i), static_cast<int>(id));
    a->setCheckable(true);
    a->setChecked(id == huidig);
  }
  menu->addSeparator();
  QAction* weg = item(Cp1252ToQString(TranslateTekst("Bladwijzer verwijderen")), -1);
  // The key shows here; while the popup is closed the menu bar's
  // "Bladwijzer verwijderen" holds it, which does the same.
  weg->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T));
  // Two actions with the same key active in one window are ambiguous to Qt, which then triggers
  // neither.
  weg->setShortcutContext(Qt::WidgetShortcut);
  weg->setEnabled(Balk(pagTabPersoon).Actief() >= 0);
  item(Cp1252ToQString(TranslateTekst("Alle bladwijzers verwijderen")), -2);
}

// Also runs for the persons in the history popup. A visit returns early, so it does not mark the
// bookmarks as changed; tag 0, as from a source without data, does nothing.
void TFrmPersoon::MitTabPersoon1Click(QObject* bron) {
  const int tag = CommandoTag(bron);
  if (tag > 0) {
    GotoPersoon(static_cast<uint32_t>(tag), true);
    return;
  }
  if (tag == -1) {
    const int actief = Balk(pagTabPersoon).Actief();
    if (actief >= 0) VerwijderBladwijzer(actief);
    ZetActieveBladwijzer(-1);
    if (pagTabPersoon->count() == 0) pagTabPersoon->hide();
  } else if (tag == -2) {
    VerwijderAlleBladwijzers();
  } else {
    return;
  }
  if (OpenStamboom != nullptr) OpenStamboom->TabsGewijzigd = true;
  UpdateMenus();
}

void TFrmPersoon::LaadBladwijzers() {
  // Comes before the test for a tree, so the bookmarks of an earlier tree go even when none is
  // open now.
  VerwijderAlleBladwijzers();
  if (OpenStamboom == nullptr) return;
  const std::string pad = BladwijzerPad(OpenStamboom->BasisPad());
  const Bladwijzers gelezen = LeesBladwijzers(pad);
  if (!gelezen.gevonden) return;
  // Shown when the file names bookmarks, also when none of them is known.
  pagTabPersoon->setVisible(gelezen.aantal != 0);
  const Personen& personen = OpenStamboom->Personen();
  for (uint32_t id : gelezen.ids) {
    // With ids 5, 0 and 9 in the file and only person 5 in the tree, one tab appears. The file
    // itself is not rewritten here.
    if (id == 0 || personen.FindPersoon(id) == nullptr) continue;
    const int tab = pagTabPersoon->addTab(PersoonTekst(id));
    pagTabPersoon->setTabData(tab, id);
  }
  platform::SetFileAttributes(pad, platform::kAttrReadOnly);
  VolgBladwijzer();
}

// Returns false without an open tree, otherwise the result of the writing. An empty strip is
// written as an empty list, and TabsGewijzigd is not reset here.
bool TFrmPersoon::BewaarBladwijzers() {
  if (OpenStamboom == nullptr) return false;
  std::vector<uint32_t> ids;
  for (int i = 0; i < pagTabPersoon->count(); ++i) ids.push_back(BladwijzerId(pagTabPersoon, i));
  return SchrijfBladwijzers(BladwijzerPad(OpenStamboom->BasisPad()), ids);
}
