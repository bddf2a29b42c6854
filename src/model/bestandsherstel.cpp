#include "model/bestandsherstel.h"

#include <algorithm>
#include <memory>
#include <new>

#include "app/datum.h"
#include "app/exception.h"
#include "app/log.h"
#include "app/progress.h"
#include "app/vraag.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/persoon.h"
#include "records/record_codec.h"
#include "store/packed_file.h"
#include "store/stamboom_tables.h"

namespace {

constexpr int kRunMaximum = 44;
constexpr uint32_t kPersoonIdSleutel = 16;
constexpr uint32_t kVenstertekstKleur = 0x80000008u;

// A person's stamp: its entry stamp when the entry date is later than the
// change date, else its change stamp.
struct Stempel {
  Datum datum;
  int32_t tijd;
};

Stempel StempelVan(const PERSOON& p) {
  if (CompareDatum(Datum(p.entryDate), Datum(p.changeDate)) > 0) {
    return {Datum(p.entryDate), static_cast<int32_t>(p.entryTime)};
  }
  return {Datum(p.changeDate), static_cast<int32_t>(p.changeTime)};
}

// -1, 0 or 1: dates first, equal dates by their times as signed numbers.
int CompareStempel(const Stempel& a, const Stempel& b) {
  const int d = CompareDatum(a.datum, b.datum);
  if (d != 0) return d < 0 ? -1 : 1;
  return a.tijd < b.tijd ? -1 : a.tijd > b.tijd ? 1 : 0;
}

}  // namespace

BestandsherstelStappen::BestandsherstelStappen(Stamboom& boom, bool grondig, Voortgang& bestand,
                                               Voortgang& totaal)
    : boom_(boom), grondig_(grondig), bestand_(bestand), totaal_(totaal) {}

bool BestandsherstelStappen::Bestaat(uint32_t persoonId) const {
  // Unfiltered: a person the publication filter hides still exists.
  return persoonId != 0 && boom_.Personen().FindPersoon(persoonId) != nullptr;
}

bool BestandsherstelStappen::ReserveerIndex(const char*, size_t) { return true; }

void BestandsherstelStappen::VolgendeStap() {
  totaal_.SetPos(++runGauge_);
  if (totaal_.Gestopt()) running_ = false;
}

bool BestandsherstelStappen::Run() {
  running_ = true;
  runGauge_ = 0;
  mislukteTabellen_.clear();
  totaal_.SetMax(kRunMaximum);
  totaal_.SetPos(0);
  using Stap = void (BestandsherstelStappen::*)();
  static constexpr Stap kStappen[] = {
      &BestandsherstelStappen::RepairPersonen,    &BestandsherstelStappen::RepairGeboorten,
      &BestandsherstelStappen::RepairOverlijden,  &BestandsherstelStappen::RepairHuwelijken,
      &BestandsherstelStappen::RepairGroepen,     &BestandsherstelStappen::RepairCondities,
      &BestandsherstelStappen::RepairKoppelingen, &BestandsherstelStappen::RepairFeiten,
      &BestandsherstelStappen::RepairMateriaal,   &BestandsherstelStappen::RepairMatch,
      &BestandsherstelStappen::RepairValueAdd};
  koppelingenWeg_ = 0;
  spiegelsErbij_ = 0;
  // The whole repair is one edit: every file it rewrites, and what it
  // writes in place, reaches the disk with one flush at its end.
  const auto bewerking = boom_.BulkBewerking();
  // The tables packed so far go to the journal before the edit ends,
  // however the run ends, and are read from their files after it.
  struct PacksVast {
    Stamboom& boom;
    ~PacksVast() {
      for (size_t slot = 0; slot < kRecordBestanden.size(); ++slot) {
        boom.Records(slot).LaatPackLos();
      }
    }
  } packsVast{boom_};
  try {
    for (Stap stap : kStappen) {
      (this->*stap)();
      VolgendeStap();
      if (!running_) {
        MeldKoppelingen();
        return false;
      }
    }
    RepairTeksten();
  } catch (const Exception& e) {
    ShowFout("Tijdens het bestandsherstel is de volgende fout opgetreden:\r\n\r\n" + e.Message() +
             "\r\n\r\nHerstart Helmrod om het probleem op te lossen. Zet een recente "
             "veiligheidskopie terug als het probleem zich dan nog steeds voordoet.");
    return false;
  }
  MeldKoppelingen();
  return running_;
}

void BestandsherstelStappen::RepairPersonen() {
  Personen& personen = boom_.Personen();
  DataFile& tabel = boom_.Records(Stamboom::kPersoon);

  // Persons of one id stand together when sorted by id alone.
  const PersonenSortering bewaard = personen.Vergelijker().Sortering();
  PersonenSortering opId = bewaard;
  opId.sleutels.fill(0);
  opId.sleutels[0] = kPersoonIdSleutel;
  personen.SortPersonen(opId);

  // Of every run of persons with one id only the newest stays; of equal
  // stamps the first in the list. (Judging each adjacent pair alone could
  // keep two of three.)
  const PersonenFilter& alle = personen.Alle();
  bestand_.SetMax(static_cast<int>(alle.size()));
  bestand_.SetPos(0);
  size_t beste = 0;
  for (size_t i = 1; i < alle.size(); ++i) {
    bestand_.SetPos(static_cast<int>(i));
    if (alle[i]->id != alle[beste]->id) {
      beste = i;
      continue;
    }
    if (CompareStempel(StempelVan(*alle[i]), StempelVan(*alle[beste])) <= 0) {
      Geschreven(tabel.Delete(alle[i]->recordNr, true), tabel.alias());
    } else {
      Geschreven(tabel.Delete(alle[beste]->recordNr, true), tabel.alias());
      beste = i;
    }
  }
  WriteLog("Bestandsherstel persoon: pack bestand");
  std::unique_ptr<PackedFile> packed = tabel.Pack(&bestand_);
  if (!packed) {
    // The index stays as it was, in the user's order again.
    personen.SortPersonen(bewaard);
    return;
  }
  try {
    // The persons' slots are those of the packed file from here on.
    tabel.LegPackVast(packed.get());
  } catch (const Exception&) {
    personen.SortPersonen(bewaard);
    throw;
  }
  personen.Vergelijker().SetSortering(bewaard);
  personen.Clear();
  const uint32_t aantal = tabel.Count();
  personen.Reserveer(aantal);
  totaal_.SetPos(++runGauge_);
  bestand_.SetMax(static_cast<int>(aantal));
  bestand_.SetPos(0);
  std::vector<uint8_t> bytes(PERSOON::kSize);
  for (uint32_t i = 0; i < aantal; ++i) {
    uint32_t status = 0;
    if (!packed->ReadSlot(status, bytes)) throw Exception("Pack persoon: onverwachte eof.");
    PERSOON_REC rec;
    rec.persoon = record_codec::Decode<PERSOON>(bytes, tabel.alias());
    rec.persoon.recordNr = i;
    if (grondig_) {
      const bool eigen = rec.persoon.colour != 0 && rec.persoon.colour != kVenstertekstKleur;
      PERSOON::Set(rec.persoon.flagsD, persoon_vlag::kDEigenKleur,
                   eigen && rec.persoon.HeeftEigenKleur());
    }
    personen.AddUnsorted(rec);
    bestand_.SetPos(static_cast<int>(i + 1));
  }
  packed.reset();
  personen.Sort(true);
}

bool BestandsherstelStappen::IsGebruikt(size_t pool, uint32_t id) const {
  const auto& set = gebruikt_.at(pool);
  return std::binary_search(set.begin(), set.end(), id);
}
