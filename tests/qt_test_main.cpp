// Window tests need one QApplication for the whole run, and a home folder of
// their own before Qt looks at the environment.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include "test_home.h"

int main(int argc, char** argv) {
  TestHome home;
  // ctest sets the platform for the runs; listing the tests happens without it.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
