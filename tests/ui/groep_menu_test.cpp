// The group menus of the windows: a QMenu built from the tree's group list
// shows the same groups in the same order, hands the chosen group's id to
// its handler and can be opened only when it lists a group.
#include "describe/groep_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <vector>

#include "fixtures/familie.h"
#include "ui/form_translator.h"
#include "ui/groep_menu_qt.h"

namespace {

using fixtures::Familie;

std::vector<GroepMenuItem> Items(const QMenu& menu) {
  std::vector<GroepMenuItem> items;
  for (const QAction* actie : menu.actions()) {
    items.push_back({QStringToCp1252(actie->text()), actie->data().toUInt()});
  }
  return items;
}

TEST(GroepMenuQt, BuildsTheItemsOfTheTreesGroupListAndCallsTheHandlerWithTheGroup) {
  Familie f;
  const GroepMenu groepen = f.Boom().FillGroepMenu(0, false);
  ASSERT_EQ(groepen.items.size(), 3u);

  QMenu menu;
  menu.addAction("oud item");
  std::vector<uint32_t> gekozen;
  VulGroepMenu(menu, groepen, [&](uint32_t id) { gekozen.push_back(id); });

  EXPECT_EQ(Items(menu), groepen.items);
  EXPECT_EQ(Items(menu), (std::vector<GroepMenuItem>{{"A", Familie::kGroepGroteA},
                                                     {"a", Familie::kGroepKleineA},
                                                     {"b", Familie::kGroepKleineB}}));
  EXPECT_TRUE(menu.isEnabled());
  EXPECT_TRUE(menu.menuAction()->isEnabled());

  menu.actions().at(2)->trigger();
  menu.actions().at(0)->trigger();
  EXPECT_EQ(gekozen, (std::vector<uint32_t>{Familie::kGroepKleineB, Familie::kGroepGroteA}));
}

TEST(GroepMenuQt, AnEmptyListEmptiesAndDisablesTheMenu) {
  Familie f;
  // Henk is in no group.
  const GroepMenu groepen = f.Boom().FillGroepMenu(Familie::kHenk, true);

  QMenu menu;
  VulGroepMenu(menu, f.Boom().FillGroepMenu(0, false), nullptr);
  ASSERT_EQ(menu.actions().size(), 3);
  VulGroepMenu(menu, groepen, nullptr);

  EXPECT_TRUE(menu.actions().isEmpty());
  EXPECT_FALSE(menu.isEnabled());
  EXPECT_FALSE(menu.menuAction()->isEnabled());
}

TEST(GroepMenuQt, AnAmpersandInAGroupNameIsShownAndNotTakenAsAShortcut) {
  GroepMenu groepen;
  groepen.items = {{"Smit & Zn.", 7}, {"Caf\xE9", 8}};
  groepen.enabled = true;

  QMenu menu;
  VulGroepMenu(menu, groepen, nullptr);

  ASSERT_EQ(menu.actions().size(), 2);
  EXPECT_EQ(menu.actions().at(0)->text(), QStringLiteral("Smit && Zn."));
  EXPECT_EQ(menu.actions().at(1)->text(), QString::fromUtf8("Caf\u00E9"));
  EXPECT_EQ(menu.actions().at(0)->data().toUInt(), 7u);
}

}  // namespace
