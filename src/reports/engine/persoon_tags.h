// The tags of the person, family and relation families: they fill their
// rows of the tag table. Their handlers reach the run through the few
// accessors here. Report thread only.
#pragma once

#include <array>
#include <cstdint>

#include "records/persoon_rec.h"
#include "reports/engine/sjab.h"

struct PersoonData;

// The record of the block's person, if any.
inline const PERSOON* P(const TagAanroep& a) { return a.persoon ? &a.persoon->persoon : nullptr; }

struct PersoonTags {
  using Handler = int (*)(Sjab&, TagAanroep&);
  using Tabel = std::array<Handler, 528>;

  static void Registreer(Tabel& t) {
    RegistreerPersoon(t);
    RegistreerLussen(t);
    RegistreerRelatie(t);
  }
  static void RegistreerPersoon(Tabel& t);  // persoon_tags.cpp
  static void RegistreerLussen(Tabel& t);   // familie_lussen.cpp
  static void RegistreerRelatie(Tabel& t);  // relatie_tags.cpp

  static Stamboom* Boom(Sjab& s) { return s.boom_; }
  static bool& Stop(Sjab& s) { return s.stop_; }
  static void BoomTekst(Sjab& s) { s.boom_tekst_ = true; }
  // The person of a block during a run (see Sjab::ExecuteBlock).
  static PersoonData* Data(const TagAanroep& a);
};
