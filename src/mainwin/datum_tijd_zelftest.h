// A self-test of the date-and-time arithmetic, run from the diagnostics
// menu: four moves of 30 minutes, two of them across midnight.
#pragma once

#include <cstdint>
#include <functional>

#include "app/tijd.h"

using DatumTijdOptelling = std::function<DatumTijd(DatumTijd, int16_t uren, int16_t minuten,
                                                   int16_t seconden, int16_t milliseconden)>;

// Returns when every check passes; throws Exception "DateTime <n> onjuist"
// (untranslated) at the first that fails, and runs no later check. optel is
// the arithmetic under test.
void DatumTijdTest(const DatumTijdOptelling& optel = &DatumTijd::Add);
