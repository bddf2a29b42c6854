// The operations of a person as the program passes it (PERSOON_REC): its
// kinship cache and status, the wording of birth, death and burial, its
// kinship text and the choice among its dates when some are missing.
// Pure functions of the record; safe on any thread.
#pragma once

#include <cstdint>
#include <string>

#include "app/datum.h"
#include "app/tijd.h"
#include "records/persoon_rec.h"

// Kinship status of a PERSOON_REC.
enum VerwantschapStatus : uint8_t {
  kStatusOverig = 0,
  kStatusZelf = 1,
  kStatusVoorouder = 2,
  kStatusNakomeling = 3,
};

// Both kinship lines and the ancestor number become zero; status follows.
void ClearVerwantschap(PERSOON_REC& p);
// Stores the ancestor number (-1 the reference person itself, -2 and below
// its ancestors, above 0 its descendants); status follows.
void SetKwartiernummer(PERSOON_REC& p, int64_t nummer);
// Derives the status from kinship line 1 and the ancestor number.
void UpdateVerwantschapStatus(PERSOON_REC& p);

// "levenloos geboren", "geboren", "gedoopt" or "".
std::string GeboorteTekst(const PERSOON_REC& p);
// "levenloos geboren" (stillborn without birth date), "overleden", else the
// burial wording.
std::string OverlijdenTekst(const PERSOON_REC& p);
// The word of the burial kind when a burial date is present, else "".
std::string BegrafenisTekst(const PERSOON_REC& p);

// The stored kinship text while line 1 is empty; otherwise the name of the
// kinship table, with its description when metOmschrijving.
std::string GetVerwantschapTekst(const PERSOON_REC& p, bool metOmschrijving, uint8_t optie);
// The affinity value; 0 when the person is a blood relative (line 1 set).
int16_t GetAanverwantschap(const PERSOON_REC& p);
// The degree of line 1 for a blood relative, else the affinity degree.
uint32_t GetVerwantschapGraad(const PERSOON_REC& p);

// First present of birth, baptism, third birth date; for a stillborn person
// then death and burial. 0 when none.
Datum GetGeboortedatum(const PERSOON& p);
inline Datum GetGeboortedatum(const PERSOON_REC& p) { return GetGeboortedatum(p.persoon); }
// The same with baptism first.
Datum GetDoopdatum(const PERSOON_REC& p);
// First present of death, burial, third death date.
Datum GetOverlijdensdatum(const PERSOON& p);
inline Datum GetOverlijdensdatum(const PERSOON_REC& p) { return GetOverlijdensdatum(p.persoon); }
// The last change (date and time), or the entry when never changed.
DatumTijd GetWijzigingsmoment(const PERSOON_REC& p);
