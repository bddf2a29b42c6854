/*
 * Defines the program's single copies of two global variables, matching starting switched off.
 */
#include "describe/online_match_status.h"

uint8_t OnlineMatchStatus = kOnlineMatchUit;
bool BewerkingBezig = false;
