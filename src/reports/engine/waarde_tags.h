// The tags of person marks and relation events (merk_tags.cpp), of the
// preferences, the run's environment and the parts of dates
// (voorkeur_tags.cpp), and of the notes, kinship and online matches
// (aantekening_tags.cpp). Report thread only.
#pragma once

#include "reports/engine/persoon_tags.h"

struct WaardeTags {
  using Tabel = PersoonTags::Tabel;
  static void Registreer(Tabel& t) {
    RegistreerMerken(t);
    RegistreerVoorkeuren(t);
    RegistreerAantekeningen(t);
  }
  static void RegistreerMerken(Tabel& t);
  static void RegistreerVoorkeuren(Tabel& t);
  static void RegistreerAantekeningen(Tabel& t);

  static Stamboom* Boom(Sjab& s) { return s.boom_; }
  static bool& Stop(Sjab& s) { return s.stop_; }
  static void BoomTekst(Sjab& s) { s.boom_tekst_ = true; }
  static std::string& Bibliotheken(Sjab& s) { return s.bibliotheken_; }
};
