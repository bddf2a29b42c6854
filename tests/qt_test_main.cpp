// Window tests need one QApplication for the whole run.
#include "ui/helmrod_application.h"
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // ctest sets the platform for the runs; listing the tests happens without it.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  HelmrodApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
