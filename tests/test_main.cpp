// The main of the engine tests: the run gets a home folder of its own first.
#include <gtest/gtest.h>

#include "test_home.h"

int main(int argc, char** argv) {
  TestHome home;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
