// The records of a matching exchange and the readers of the replies of the
// matching service and its broker, and the broker's request envelope.
// Readers run on the exchange thread; they touch only the reply, the new
// result and the rate-limit record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/datum.h"
#include "app/tijd.h"
#include "records/myheritage_match.h"
#include "records/myheritage_value_add.h"

class Stamboom;
struct JsonWaarde;

struct MyHeritageAccessToken {
  std::string token;
  Datum vervalDatum;
  Tijd vervalTijd;
  int32_t pogingen = 0;
  bool geldig = false;

  void SetToken(std::string tekst) { token = std::move(tekst); }
  // Stores the expiry; IsValid.
  bool SetExpiry(Datum datum, Tijd tijd);
  // Valid while the expiry less 30 minutes is later than now; stored.
  bool IsValid();
};

struct MyHeritageRateLimiting {
  int32_t venster = 60;
  int32_t limiet = 30;
  int32_t resterend = 30;
  int32_t wacht = 0;
};

struct MyHeritageMatchComplete {
  MyHeritageAccessToken token;
  MyHeritageMatch match;  // kind 1 is the valid flag
  std::vector<MyHeritageValueAdd> valueAdds;
  std::string link;
  int32_t foutcode = 0;
  std::string foutOmschrijving;
  int32_t retryAfter = 0;
  bool Geldig() const { return match.kind != 0; }
};

struct ThreadTovanData {
  uint8_t vlag = 0;
  std::string digest;
  std::string body;
  Stamboom* boom = nullptr;
  uint32_t extra = 0;
  uint8_t soort = 255;  // 5 token request, 4 match request
  MyHeritageAccessToken* token = nullptr;
};

// The longest token lifetime taken from a reply, in minutes (30 days).
inline constexpr int32_t kMaxTokenMinuten = 30 * 24 * 60;
// The longest reply read at all.
inline constexpr size_t kMaxAntwoord = 1 << 20;

// The value-add field code of a factor name (any case), 0 when unknown.
uint8_t FieldCode(std::string_view naam);

MyHeritageMatchComplete ReadTokenReply(std::string_view json);
// Empty when the reply cannot be read. On an error 429 or 503 the rate
// record's wait becomes the reply's retry_after.
std::optional<MyHeritageMatchComplete> ReadMatchReply(std::string_view json,
                                                      MyHeritageRateLimiting* rate);
bool ReadMatchKind(const JsonWaarde& json, std::string_view sleutel, uint8_t soort,
                   MyHeritageMatchComplete& result);
bool ReadFactors(const JsonWaarde* aggregate, std::string_view sleutel, uint8_t soort,
                 MyHeritageMatchComplete& result);
bool ReadExternalMatches(const JsonWaarde& json, MyHeritageMatchComplete& result);
// The broker's envelope: a match answer (type 4) or a token answer (5).
std::optional<MyHeritageMatchComplete> ReadBrokerMessage(std::string_view antwoord,
                                                         MyHeritageRateLimiting* rate);

// The broker's request envelope: type 5 (token, no body) or 3 (relayed
// match request). The UTF-8 body is written with "&", "<" and ">" as
// entities.
std::string BouwTovanBericht(int type, std::string_view guidTekst, uint32_t persoonId,
                             std::string_view instellingen, std::string_view body);
