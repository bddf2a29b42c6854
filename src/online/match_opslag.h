// Storing the outcome of a match exchange with the person in the open tree,
// taking over an access token, and the redactor that keeps the secrets of
// the online matching out of every log and monitor line. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "records/myheritage_value_add.h"

class Stamboom;
struct MyHeritageAccessToken;
struct MyHeritageMatchComplete;

// The monitor's line writer; lines go there only under MonitorModus.
using MatchMonitorRegel = std::function<void(const std::string&)>;
void SetMatchMonitorRegel(MatchMonitorRegel regel);
// A line for the monitor, redacted; nothing unless MonitorModus is set.
void SchrijfMatchMonitor(const std::string& regel);

// The secrets a line must never show: the current token and the client key.
void SetMatchGeheimen(const std::string& token, const std::string& clientSleutel);
// The line without the token, the client key and any bearer_token value.
std::string RedigeerMatchRegel(std::string regel);

void VerwerkMatchResultaat(Stamboom& boom, MyHeritageMatchComplete* result, uint32_t persoonId,
                           int reden);
bool ValueAddsVerschillen(const std::vector<MyHeritageValueAdd>& a,
                          const std::vector<MyHeritageValueAdd>& b, bool gemarkeerdeFoto);
void ZetMatchStatus(Stamboom& boom, uint32_t persoonId, int32_t aantal, int32_t score, bool mislukt,
                    bool serverFout);
void VerwerkToegangstoken(const MyHeritageMatchComplete* result, MyHeritageAccessToken& token);
