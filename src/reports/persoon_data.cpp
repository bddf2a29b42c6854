#include "reports/persoon_data.h"

PersoonData::PersoonData(const PERSOON_REC& rec, Stamboom* boom)
    : PERSOON_REC(rec), stamboom(boom) {}
