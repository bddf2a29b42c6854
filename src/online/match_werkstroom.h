// The online-matching workflow of the main window: one idle-time step sends
// the front request of the open tree's match queue (directly with an access
// token, or through the broker), and the end handlers take the replies back,
// store them and tell the window what to refresh. No Qt: the exchange
// controller and the window are reached through the two small interfaces
// below, which the main window implements and tests fake. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Stamboom;
struct MyHeritageAccessToken;
struct MyHeritageMatchComplete;
struct ThreadTovanData;
struct TovanEntry;

// Which end handler a finished exchange goes to.
enum class MatchEinde { kToken, kMatch, kViaTovan };

// The exchange controller as the workflow uses it (ThreadTovan).
class MatchVerbinding {
 public:
  virtual ~MatchVerbinding() = default;
  virtual bool IsIdle() = 0;
  // A tree closed under a running exchange: its reply is ignored.
  virtual bool Afgebroken() const = 0;
  // False when refused; the workflow then waits for the next step.
  virtual bool Start(const ThreadTovanData& data, std::string url, std::string body, bool direct,
                     MatchEinde einde) = 0;
  virtual void Stop(bool beeindigd) = 0;
  // The data of the last Start (the token reply sends the kept body).
  virtual const ThreadTovanData& LaatsteVerzoek() const = 0;
};

// What the workflow asks of the main window.
class MatchWerkstroomVenster {
 public:
  virtual ~MatchWerkstroomVenster() = default;
  virtual Stamboom* Boom() = 0;  // the open tree, null without one
  virtual uint32_t HuidigePersoonId() = 0;
  // The program is closing: replies are dropped.
  virtual bool ProgrammaSluit() = 0;
  // The person's badge, grids, menus and person lists after a change.
  virtual void RefreshAfterMatch(uint32_t persoonId) = 0;
  // The queue was emptied: the current person is shown again.
  virtual void ToonHuidigePersoon() = 0;
  // A relayed request left: the online page shows that one is under way.
  virtual void OnlineTabBezig() = 0;
  // A line for the monitor (called only under MonitorModus, redacted).
  virtual void MonitorRegel(const std::string& tekst, bool metTijd) = 0;
};

class MatchWerkstroom {
 public:
  MatchWerkstroom(MatchVerbinding& verbinding, MyHeritageAccessToken& token,
                  MatchWerkstroomVenster& venster);

  // The idle-time steps: direct with a token, or through the broker.
  void VraagMatches();
  void VraagMatchesViaTovan();
  void VraagToegangstoken(uint32_t persoonId, const std::string& digest, const std::string& body);
  void SendMatchRequest(const std::string& digest, const std::string& body);

  // The end handlers; each owns the result (null when the reply had none).
  void TokenRequestDone(uint8_t state, std::unique_ptr<MyHeritageMatchComplete> result);
  void MatchRequestDone(uint8_t state, std::unique_ptr<MyHeritageMatchComplete> result);
  void RelayedMatchRequestDone(uint8_t state, std::unique_ptr<MyHeritageMatchComplete> result);

  // The matching settings were applied or the pause command was given: the
  // token may be asked for again after the attempts ran out.
  void Hervat();

  // The direct request's address on the service address (nothing escaped).
  static std::string MatchUrl(const std::string& dienstAdres, const std::string& digest,
                              const MyHeritageAccessToken& token);

 private:
  // Steps 1-4 shared by both modes and the front entry to send, after the
  // deleted and now hidden persons were dropped; null when nothing goes.
  TovanEntry* Voorbereid(bool direct);
  bool Afgebroken(Stamboom*& boom);
  void MatchAfgerond(uint8_t state, std::unique_ptr<MyHeritageMatchComplete> result, bool direct);
  void Monitor(const std::string& tekst, bool metTijd);

  MatchVerbinding& verbinding_;
  MyHeritageAccessToken& token_;
  MatchWerkstroomVenster& venster_;
  std::string gemeld_;  // the last "nothing is sent because" line
};

// The words of the monitor lines.
const char* MatchReasonText(int reden);
const char* RelationshipTypeText(int relatie);
