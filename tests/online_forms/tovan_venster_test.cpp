// The main window goes while its matching exchange waits for a slow server:
// the window's end joins the worker before the token and the rate limits go.
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <memory>
#include <string>

#include "fixtures/familie_venster.h"
#include "fixtures/test_server.h"
#include "mainwin/forms/frm_persoon.h"
#include "platform/dispatcher.h"

namespace {

using Klok = std::chrono::steady_clock;

class TovanVensterTest : public fixtures::FamilieVensterTest {};

TEST_F(TovanVensterTest, WindowClosedWithAnExchangeUnderWay) {
  std::string fout;
  std::unique_ptr<fixtures::TestServer> server(fixtures::TestServer::Start(fout));
  ASSERT_NE(server, nullptr) << fout;
  fixtures::ScriptedReply traag;
  traag.delay = 120;   // only the window's end can end the exchange in time
  traag.status = 401;  // would raise the window's attempt counter
  traag.body = "{\"error\" : 401}";
  server->Reply("/matchingrequest-x?bearer_token=T", traag);
  OpenVenster();
  MyHeritageRateLimiting geen;
  geen.venster = 0;
  W().TovanThread.ZetRateLimits(geen);
  ThreadTovanData data;
  data.soort = 4;
  data.boom = W().OpenStamboom;
  data.token = &W().Toegangstoken;
  int gekregen = 0;
  ASSERT_TRUE(W().TovanThread.Start(data, server->HttpsUrl("/matchingrequest-x?bearer_token=T"),
                                    "{}", true, [&gekregen](Tovan&) { ++gekregen; }));
  const auto tot = Klok::now() + std::chrono::seconds(30);
  while (server->Requests().empty() && Klok::now() < tot)
    platform::WaitAndPumpMainThread(std::chrono::milliseconds(10));
  ASSERT_FALSE(server->Requests().empty());

  const auto begin = Klok::now();
  delete W().HuidigePersoon;
  W().HuidigePersoon = nullptr;
  W().OpenStamboom = nullptr;
  W().RelatieDialoog = nullptr;
  venster_.reset();
  // Well below the hold and the exchange's own time-out of 60 s.
  EXPECT_LT(Klok::now() - begin, std::chrono::seconds(30));
  QApplication::processEvents();
  EXPECT_EQ(gekregen, 0);
}

}  // namespace
