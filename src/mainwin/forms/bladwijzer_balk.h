// The bookmark strip of the main window: a tab bar at the window's foot
// whose tabs may all be inactive (the person shown has no bookmark), and
// whose left click on a tab is told apart from a change made by the
// program. Each tab's data is its person id. Main thread only.
#pragma once

#include <QTabBar>
#include <functional>

class BladwijzerBalk : public QTabBar {
 public:
  explicit BladwijzerBalk(QWidget* parent = nullptr);

  // The active tab, -1 for none. Setting it is no click.
  int Actief() const { return actief_; }
  void ZetActief(int tab);
  // Removes a tab; the active one leaves no active tab behind.
  void VerwijderTab(int tab);

  // Called for a left click on a tab, after the tab became the active one.
  std::function<void(int tab)> geklikt;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int actief_ = -1;
};
