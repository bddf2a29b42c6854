// Dates and colours for HTML grid cells and pages. Safe on any thread once
// the translation table is loaded.
#pragma once

#include <cstdint>
#include <string>

#include "app/datum.h"

// DatumToTekst with the qualifier signs "<" and ">" written as entities.
std::string DatumToTekstHtml(Datum d, int stijl, bool met_dag);
// A colour of the form 0x00BBGGRR (the highest byte ignored) as "#RRGGBB".
std::string ColorToHtml(uint32_t kleur);
