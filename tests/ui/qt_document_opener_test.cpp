#include "ui/qt_document_opener.h"

#include <gtest/gtest.h>

#include <QUrl>
#include <string>
#include <vector>

#include "ui/open_document.h"

namespace {

// The opener the engine is given, over a desktop that only records.
class QtDocumentOpenerTest : public testing::Test {
 protected:
  void SetUp() override {
    SetDocumentOpener([this](const QUrl& url) {
      geopend_.push_back(url);
      return true;
    });
    InstallQtDocumentOpener();
  }
  void TearDown() override {
    SetOpener(nullptr);
    SetDocumentOpener(nullptr);
  }

  std::vector<QUrl> geopend_;
};

TEST_F(QtDocumentOpenerTest, HandsOnlyCheckedWebAddressesToTheDesktop) {
  ASSERT_NE(HuidigeOpener(), nullptr);
  const struct {
    const char* doel;
    bool geopend;
  } gevallen[] = {
      {"https://matches.example.org/results?rid=abc&lang=NL", true},
      {"http://matches.example.org/r", true},
      {"", false},
      {"javascript:alert(document.cookie)//abc", false},
      {"JAVASCRIPT:alert(1)", false},
      {"ftp://matches.example.org/r", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"https:///r", false},
      {"https://matches.example.org/a b", false},
      // A path that is no document of a known type is not started either.
      {"/bin/sh", false},
  };
  for (const auto& g : gevallen) {
    geopend_.clear();
    EXPECT_EQ(HuidigeOpener()->Open(g.doel), g.geopend) << g.doel;
    if (g.geopend) {
      ASSERT_EQ(geopend_.size(), 1u) << g.doel;
      EXPECT_EQ(geopend_[0].toString().toStdString(), g.doel);
    } else {
      EXPECT_TRUE(geopend_.empty()) << g.doel;
    }
  }
}

TEST_F(QtDocumentOpenerTest, ReadsTheAddressAsProgramText) {
  // The engine's texts are Windows-1252: 0xE9 is an e with an acute accent.
  ASSERT_TRUE(HuidigeOpener()->Open("https://example.org/Jos\xE9"));
  ASSERT_EQ(geopend_.size(), 1u);
  EXPECT_EQ(geopend_[0].path(), QString::fromUtf8("/Jos\xC3\xA9"));
}

}  // namespace
