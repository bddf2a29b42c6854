// Window tests need one application object for the whole run, the program's
// own, and a home folder of their own before Qt looks at the environment.
#include <gtest/gtest.h>

#include <cstdlib>

#include "test_home.h"
#include "ui/helmrod_application.h"

int main(int argc, char** argv) {
  TestHome home;
  // ctest sets the platform for the runs; listing the tests happens without it.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  HelmrodApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
