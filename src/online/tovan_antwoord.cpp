/*
 * Turns the replies to a matching exchange into MyHeritageMatchComplete records and builds the
 * request envelope. ReadBrokerMessage unwraps an envelope and passes its JSON to ReadTokenReply or
 * ReadMatchReply; a direct reply enters at ReadMatchReply, which fills the counts through
 * ReadMatchKind and ReadFactors. An error object also yields a record, with foutcode set and kind
 * not set to 1, so a filled optional does not mean that matches were read. No state is kept
 * between calls.
 */
#include "online/tovan_antwoord.h"

#include <algorithm>
#include <cstring>

#include "online/json_lezer.h"

namespace {

std::string Kleine(std::string_view s) {
  std::string uit(s);
  for (char& c : uit)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return uit;
}

// The longest lifetime, 43200 minutes, would not fit in 16 bits; as 720 hours and 0 minutes it
// does.
DatumTijd PlusMinuten(DatumTijd t, int32_t minuten) {
  // Add takes 16-bit amounts: hours first, then the rest.
  t = DatumTijd::Add(t, static_cast<int16_t>(minuten / 60), 0, 0, 0);
  return DatumTijd::Add(t, 0, static_cast<int16_t>(minuten % 60), 0, 0);
}

std::string VervangEntiteiten(std::string_view s, bool terug) {
  std::string uit;
  uit.reserve(s.size());
  if (!terug) {
    for (const char c : s) {
      if (c == '&')
        uit += "&amp;";
      else if (c == '<')
        uit += "&lt;";
      else if (c == '>')
        uit += "&gt;";
      else
        uit += c;
    }
    return uit;
  }
  // One pass that steps over each entity whole, so nothing is decoded twice: &amp;lt; gives &lt;
  // and not a bracket. Other entities pass unchanged.
  for (size_t i = 0; i < s.size();) {
    if (s.substr(i, 5) == "&amp;")
      uit += '&', i += 5;
    else if (s.substr(i, 4) == "&lt;")
      uit += '<', i += 4;
    else if (s.substr(i, 4) == "&gt;")
      uit += '>', i += 4;
    else
      uit += s[i++];
  }
  return uit;
}

// What lies between the markers, the open marker searched from van.
std::optional<std::string_view> Tussen(std::string_view s, std::string_view open,
                                       std::string_view sluit, size_t van = 0) {
  const size_t a = s.find(open, van);
  if (a == std::string_view::npos) return std::nullopt;
  // The close marker is searched behind the open one, so an earlier stray one is ignored. The view
  // returned points into s and must not outlive it.
  const size_t b = s.find(sluit, a + open.size());
  if (b == std::string_view::npos) return std::nullopt;
  return s.substr(a + open.size(), b - a - open.size());
}

}  // namespace

bool MyHeritageAccessToken::SetExpiry(Datum datum, Tijd tijd) {
  vervalDatum = datum;
  vervalTijd = tijd;
  return IsValid();
}

bool MyHeritageAccessToken::IsValid() {
  const DatumTijd grens = DatumTijd::Add({vervalDatum, vervalTijd}, 0, -30, 0, 0);
  const DatumTijd nu = DatumTijdNu();
  // A zero date counts as no expiry. A token that runs out at 12:00 is valid until just before
  // 11:30; geldig is only a snapshot, so call this again before relying on it.
  geldig = vervalDatum.GetWaarde() != 0 &&
           CompareDatumTijd(grens.datum, grens.tijd, nu.datum, nu.tijd) > 0;
  return geldig;
}

uint8_t FieldCode(std::string_view naam) {
  static constexpr const char* kNamen[] = {
      "father",      "mother",    "birthdate",     "birthplace",      "deathdate",  "deathplace",
      "burialplace", "story",     "personalphoto", "additionalphoto", "middlename", "occupation",
      "residence",   "education", "sibling",       "spouse",          "child"};
  const std::string klein = Kleine(naam);
  // The place in the table is the code: father is 1, child is 17. A changed order would renumber
  // the fields, and a name added at the end needs the bound 17 raised.
  for (uint8_t i = 0; i < 17; ++i)
    if (klein == kNamen[i]) return static_cast<uint8_t>(i + 1);
  return 0;
}

MyHeritageMatchComplete ReadTokenReply(std::string_view json) {
  MyHeritageMatchComplete r;
  const std::optional<JsonWaarde> w = LeesJson(json);
  if (!w || w->soort != JsonWaarde::Soort::kObject) return r;
  if (const auto fout = w->Geheel("error")) {
    r.foutcode = *fout;
    r.foutOmschrijving = w->Tekst("error_description").value_or("");
    return r;
  }
  MyHeritageAccessToken t;
  t.SetToken(w->Tekst("bearer_token").value_or(""));
  // A 32-bit lifetime, clamped: a long-lived token must not wrap into the past.
  const int32_t minuten = std::clamp(w->Geheel("life_time").value_or(0), 0, kMaxTokenMinuten);
  const DatumTijd verval = PlusMinuten(DatumTijdNu(), minuten);
  t.SetExpiry(verval.datum, verval.tijd);
  r.token = t;
  r.match.kind = 1;
  return r;
}

bool ReadFactors(const JsonWaarde* aggregate, std::string_view sleutel, uint8_t soort,
                 MyHeritageMatchComplete& r) {
  if (aggregate == nullptr) return false;
  const JsonWaarde* blok = aggregate->Veld(sleutel);
  if (blok == nullptr || blok->soort != JsonWaarde::Soort::kObject) return false;
  // The score is stored before the factors are looked at, so it is kept even when their list is
  // missing and the result is false.
  const int32_t score = blok->Geheel("score").value_or(0);
  (soort == 1   ? r.match.recordValueAdd
   : soort == 2 ? r.match.smartValueAdd
                : r.match.allValueAdd) = score;
  const JsonWaarde* factors = blok->Veld("factors");
  if (factors == nullptr || factors->soort != JsonWaarde::Soort::kLijst) return false;
  for (const JsonWaarde& f : factors->lijst) {
    if (f.soort != JsonWaarde::Soort::kObject) continue;
    MyHeritageValueAdd v;
    v.matchKind = soort;
    v.field = FieldCode(f.Tekst("name").value_or(""));
    const std::optional<std::string> mod = f.Tekst("modifier");
    // An absent modifier is recorded as kNietGegeven, adds as 0 and any other text as 1.
    v.modifier = !mod ? MyHeritageValueAdd::kNietGegeven : *mod == "adds" ? 0 : 1;
    r.valueAdds.push_back(v);
  }
  return true;
}

bool ReadMatchKind(const JsonWaarde& json, std::string_view sleutel, uint8_t soort,
                   MyHeritageMatchComplete& r) {
  // An absent kind key leaves the three counts 0 and is no error.
  int32_t tellingen[3] = {};
  if (const JsonWaarde* blok = json.Veld(sleutel)) {
    // A kind key that holds no object makes the reply unreadable.
    if (blok->soort != JsonWaarde::Soort::kObject) return false;
    tellingen[0] = blok->Geheel("pending").value_or(0);
    tellingen[1] = blok->Geheel("confirmed").value_or(0);
    tellingen[2] = blok->Geheel("rejected").value_or(0);
  }
  MyHeritageMatch& m = r.match;
  // soort picks the row and must be 0, 1 or 2: all, record, smart.
  int32_t* doel[3][3] = {{&m.allPending, &m.allConfirmed, &m.allRejected},
                         {&m.recordPending, &m.recordConfirmed, &m.recordRejected},
                         {&m.smartPending, &m.smartConfirmed, &m.smartRejected}};
  for (int i = 0; i < 3; ++i) *doel[soort][i] = tellingen[i];
  ReadFactors(json.Veld("aggregate_value_add"), sleutel, soort, r);
  return true;
}

bool ReadExternalMatches(const JsonWaarde& json, MyHeritageMatchComplete& r) {
  const JsonWaarde* blok = json.Veld("external_matches");
  if (blok == nullptr || blok->soort != JsonWaarde::Soort::kObject) return false;
  const std::string id = blok->Tekst("individual_id").value_or("");
  const size_t streep = id.rfind('-');
  const std::string deel = streep == std::string::npos ? id : id.substr(streep + 1);
  // At most nine digits, so the number is 999999999 at the highest, fits uint32_t and stoul cannot
  // throw. An id ending in -500012 gives 500012; without a hyphen the whole id must be digits.
  if (deel.empty() || deel.size() > 9 ||
      !std::all_of(deel.begin(), deel.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  r.match.personId = static_cast<uint32_t>(std::stoul(deel));
  return true;
}

std::optional<MyHeritageMatchComplete> ReadMatchReply(std::string_view json,
                                                      MyHeritageRateLimiting* rate) {
  const std::optional<JsonWaarde> w = LeesJson(json);
  if (!w || w->soort != JsonWaarde::Soort::kObject) return std::nullopt;
  MyHeritageMatchComplete r;
  if (const auto fout = w->Geheel("error")) {
    r.foutcode = *fout;
    r.foutOmschrijving = w->Tekst("error_description").value_or("");
    r.retryAfter = w->Geheel("retry_after").value_or(0);
    // Either code replaces the wait, even by 0 when retry_after is absent; ReadRetryAfter passes
    // null to prevent that.
    if ((r.foutcode == 429 || r.foutcode == 503) && rate != nullptr) rate->wacht = r.retryAfter;
    return r;
  }
  r.link = w->Tekst("link").value_or("");
  const std::string requestId = w->Tekst("request_id").value_or("");
  // A cut id would never equal the digest again: refuse what does not fit.
  if (requestId.size() >= r.match.requestId.size()) return std::nullopt;
  std::memcpy(r.match.requestId.data(), requestId.data(), requestId.size());
  r.match.confidence = w->Geheel("match_confidence").value_or(0);
  r.match.count = w->Geheel("count").value_or(0);
  if (!ReadMatchKind(*w, "record_matches", 1, r) || !ReadMatchKind(*w, "smart_matches", 2, r) ||
      !ReadMatchKind(*w, "all", 0, r))
    return std::nullopt;
  // The person id is optional: a reply without a usable one is still accepted, with personId left
  // as it was.
  ReadExternalMatches(*w, r);
  r.match.kind = 1;
  return r;
}

std::optional<MyHeritageMatchComplete> ReadBrokerMessage(std::string_view antwoord,
                                                         MyHeritageRateLimiting* rate) {
  if (antwoord.size() > kMaxAntwoord) return std::nullopt;
  const auto bericht = Tussen(antwoord, "<Message", "</Message>");
  if (!bericht) return std::nullopt;
  const auto type = Tussen(*bericht, "<MessageType>", "</MessageType>");
  if (!type || type->empty() || type->size() > 3 ||
      !std::all_of(type->begin(), type->end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const int soort = std::stoi(std::string(*type));
  if (soort != 4 && soort != 5) return std::nullopt;
  const auto json = Tussen(*bericht, "<JSON>", "</JSON>");
  if (!json || json->empty()) return std::nullopt;
  const std::string tekst = VervangEntiteiten(*json, true);
  // ReadTokenReply gives a record even for unreadable JSON, so the optional is filled and
  // Tovan::ParseReply reports success; whether a token came shows in its geldig.
  if (soort == 5) return ReadTokenReply(tekst);
  std::optional<MyHeritageMatchComplete> r = ReadMatchReply(tekst, rate);
  if (r) {
    const DatumTijd nu = DatumTijdNu();
    // The same 30 days that Tovan::ParseReply gives a direct reply. An error reply is stamped as
    // well.
    const DatumTijd verval = PlusMinuten(nu, 30 * 24 * 60);
    r->match.requestDate = nu.datum.GetWaarde();
    r->match.requestTime = nu.tijd.GetWaarde();
    r->match.nextDate = verval.datum.GetWaarde();
    r->match.nextTime = verval.tijd.GetWaarde();
  }
  return r;
}

// Only type 3 carries the body, escaped so that a bracket in it cannot end the JSON element early;
// for another type the body is dropped. instellingen goes in as it stands, so it can hold elements
// of its own.
std::string BouwTovanBericht(int type, std::string_view guidTekst, uint32_t persoonId,
                             std::string_view instellingen, std::string_view body) {
  std::string uit = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Message><MessageType>";
  uit += std::to_string(type) + "</MessageType>\n\r<ServiceProvider>1</ServiceProvider><UserId>";
  uit +=
      std::string(guidTekst) + "</UserId><Reference>" + std::to_string(persoonId) + "</Reference>";
  uit += instellingen;
  if (type == 3) uit += "<JSON>" + VervangEntiteiten(body, false) + "</JSON>";
  return uit + "</Message>";
}
