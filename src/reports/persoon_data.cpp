/*
 * Builds a person from a copied or moved record and a tree pointer.
 */
#include "reports/persoon_data.h"

#include <utility>

PersoonData::PersoonData(const PERSOON_REC& rec, Stamboom* boom)
    : PERSOON_REC(rec), stamboom(boom) {}

PersoonData::PersoonData(PERSOON_REC&& rec, Stamboom* boom)
    : PERSOON_REC(std::move(rec)), stamboom(boom) {}
