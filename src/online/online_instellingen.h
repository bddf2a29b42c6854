// The hidden settings of the online matching that are not in the settings
// record: the client key and the matching service's address, stored per
// user as the preferences store the client key. None has a value in the
// program itself; empty means that no request is built.
#pragma once

#include <string>

std::string OnlineClientSleutel();
std::string MatchDienstAdres();
[[nodiscard]] bool ZetMatchDienstAdres(const std::string& adres);
// The broker's address (TovanUrl of the settings record).
std::string TovanAdres();
