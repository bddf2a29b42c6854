/*
 * Checks one person for missing, impossible or contradictory data and compares two persons as
 * possible duplicates; both give a report text that is empty when there is nothing to tell.
 * ControlePersoon runs its checks in a fixed order, each switched by ControleOpties, and collects
 * their lines in one string before it puts the person's summary in front. The date checks rest on
 * VergelijkControleDatum, which gives no verdict when the order would hang on an unknown part.
 * Besides reporting, the age check can also write: it may mark the person as deceased in the tree.
 */
#include "checks/controle.h"

#include <algorithm>
#include <vector>

#include "app/log.h"
#include "app/tekst_helpers.h"
#include "app/translate.h"
#include "model/personen.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "records/huwelijk.h"
#include "records/overlijden.h"

namespace {

constexpr const char* kRegel = "\r\n";

// A date without a usable year cannot be placed in time, even when its day and month are filled
// in, so VergelijkControleDatum gives no verdict on it.
bool Jaarloos(Datum d) {
  return d.JaarCode() < 2 || d.JaarVeld() == kJaarVraag || d.JaarVeld() == kJaarNietGegeven;
}

// The dates that stand for a life in the comparisons with others.
struct Levensdata {
  Datum geboorte;  // birth, else baptism
  Datum dood;      // death, else burial
};

Levensdata LevensdataVan(const PERSOON& p) {
  // The fallback looks at 0 alone: a birth date that is present but incomplete still goes before
  // the baptism date.
  return {Datum(p.birthDate != 0 ? p.birthDate : p.baptismDate),
          Datum(p.deathDate != 0 ? p.deathDate : p.burialDate)};
}

// The date rule of every check: both dates known, a decisive comparison.
bool Na(uint32_t a, uint32_t b) {
  int r = 0;
  // Na and Voor are not each other's opposite. Both are false when a date is missing, when the
  // dates are equal and when the order is open, so !Na must not be used in place of Voor.
  return a != 0 && b != 0 && VergelijkControleDatum(Datum(a), Datum(b), r) && r > 0;
}
bool Voor(uint32_t a, uint32_t b) {
  int r = 0;
  return a != 0 && b != 0 && VergelijkControleDatum(Datum(a), Datum(b), r) && r < 0;
}

// Looked up without its line end: the translation table holds no line ends.
void Voeg(std::string& uit, std::string_view tekst) {
  const bool regel = tekst.ends_with("\r\n");
  if (regel) tekst.remove_suffix(2);
  uit += TranslateTekst(std::string(tekst));
  // Put back after the lookup, so the caller decides whether a finding ends its line.
  if (regel) uit += "\r\n";
}

// The wordings of the relation checks by form 0, 1, 2, 3, 5; null: none.
struct RelatieCheck {
  const char* vorm[5];
};

// Row i holds the wordings for test i of the array in RelatieBevindingen, and the column comes
// from VormKolom. A row put in without its test at the same place gives every later finding the
// wrong text. Null means that the finding is not reported for that form, such as a church date in
// a registered partnership.
constexpr RelatieCheck kRelatieChecks[] = {
    {{"Datum ondertrouw voor datum geboorte",
      "Datum aangifte registratie partnerschap voor datum geboorte", nullptr, nullptr, nullptr}},
    {{"Datum ondertrouw na datum overlijden",
      "Datum aangifte registratie partnerschap na datum overlijden", nullptr, nullptr, nullptr}},
    {{"Datum burgerlijk huwelijk voor datum geboorte",
      "Datum registratie partnerschap voor datum geboorte",
      "Datum begin samenleven voor datum geboorte", "Datum begin relatie voor datum geboorte",
      "Datum begin onbekende relatie voor datum geboorte"}},
    {{"Datum burgerlijk huwelijk na datum overlijden",
      "Datum registratie partnerschap na datum overlijden",
      "Datum begin samenleven na datum overlijden", "Datum begin relatie na datum overlijden",
      "Datum begin onbekende relatie na datum overlijden"}},
    {{"Datum kerkelijk huwelijk voor datum geboorte", nullptr,
      "Datum samenlevingscontract voor datum geboorte", nullptr, nullptr}},
    {{"Datum kerkelijk huwelijk na datum overlijden", nullptr,
      "Datum samenlevingscontract na datum overlijden", nullptr, nullptr}},
    {{"Datum scheiding voor datum geboorte",
      "Datum ontbinding geregistreerd partnerschap voor datum geboorte",
      "Datum einde samenleven voor datum geboorte", "Datum einde relatie voor datum geboorte",
      "Datum einde onbekende relatie voor datum geboorte"}},
    {{"Datum scheiding na datum overlijden",
      "Datum ontbinding geregistreerd partnerschap na datum overlijden",
      "Datum einde samenleven na datum overlijden", "Datum einde relatie na datum overlijden",
      "Datum einde onbekende relatie na datum overlijden"}},
    {{"Datum ondertrouw na datum burgerlijk huwelijk",
      "Datum aangifte geregistreerd partnerschap na datum registratie partnerschap", nullptr,
      nullptr, nullptr}},
    {{"Datum ondertrouw na datum kerkelijk huwelijk", nullptr, nullptr, nullptr, nullptr}},
    {{"Datum ondertrouw na datum scheiding",
      "Datum aangifte geregistreerd partnerschap na datum ontbintenis geregistreerd "
      "partnerschap",
      nullptr, nullptr, nullptr}},
    {{"Datum huwelijk na datum kerkelijk huwelijk", nullptr, nullptr, nullptr, nullptr}},
    {{"Datum huwelijk na datum scheiding",
      "Datum geregistreerd partnerschap na datum ontbintenis geregistreerd partnerschap",
      "Datum begin samenleven na datum einde samenleven",
      "Datum begin relatie na datum einde relatie",
      "Datum begin onbekende relatie na datum einde onbekende relatie"}},
    {{"Datum kerkelijk huwelijk na datum scheiding", nullptr,
      "Datum samenlevingscontract na datum einde samenleven", nullptr, nullptr}},
};

// Maps the stored form to a column of kRelatieChecks, since the form numbers have a gap and cannot
// serve as an index. Callers must test for -1 before they use the result.
int VormKolom(uint16_t vorm) {
  switch (vorm) {
    case kHuwelijk:
      return 0;
    case kGeregistreerdPartnerschap:
      return 1;
    case kSamenleven:
      return 2;
    case 3:
      return 3;
    case kOnbekendeRelatievorm:
      return 4;
    default:
      return -1;  // no relation, or a form the table does not know
  }
}

// Which of the relation checks fire, in table order.
std::vector<int> RelatieBevindingen(const HUWELIJK& h, const Levensdata& leven) {
  // When the life has no such date these are 0, and every test against them below is false.
  const uint32_t g = leven.geboorte.GetWaarde();
  const uint32_t d = leven.dood.GetWaarde();
  // First each of the four relation dates against birth and death, then the dates among
  // themselves. All are worked out, so one wrong date can give several findings: a divorce date
  // that is too early may come before the birth as well as before the banns, the civil date and
  // the church date.
  const bool fires[] = {
      Voor(h.bannsDate, g),           Na(h.bannsDate, d),
      Voor(h.civilDate, g),           Na(h.civilDate, d),
      Voor(h.churchDate, g),          Na(h.churchDate, d),
      Voor(h.divorceDate, g),         Na(h.divorceDate, d),
      Na(h.bannsDate, h.civilDate),   Na(h.bannsDate, h.churchDate),
      Na(h.bannsDate, h.divorceDate), Na(h.civilDate, h.churchDate),
      Na(h.civilDate, h.divorceDate), Na(h.churchDate, h.divorceDate),
  };
  std::vector<int> uit;
  // 14 is the length of both the array above and kRelatieChecks; a new test means changing all
  // three.
  for (int i = 0; i < 14; ++i)
    if (fires[i]) uit.push_back(i);
  return uit;
}

}  // namespace

// True means that the order is certain; r then tells which date is the later one. r is filled in
// on every path, also when the answer is false, and the richting helper in ControlePersoon relies
// on that. For dates that CompareDatumBekend can decide: 1850 against March 1850 gives false
// because the month is missing, while 12 March 1850 against April 1850 gives true because the
// months already differ.
bool VergelijkControleDatum(Datum a, Datum b, int& r) {
  bool beslisbaar = true;
  r = CompareDatumBekend(a, b, &beslisbaar);
  if (!beslisbaar || Jaarloos(a) || Jaarloos(b)) return false;
  // Within one year a missing month, within one month a missing day, leaves
  // the order open: it would be the missing part that decides.
  if (a.JaarCode() != b.JaarCode()) return true;
  if (a.MaandVeld() == 0 || b.MaandVeld() == 0) return false;
  if (a.MaandVeld() != b.MaandVeld()) return true;
  if (a.DagVeld() == 0 || b.DagVeld() == 0) return false;
  return true;
}

hrControle::hrControle(Stamboom* boom, Klok klok) : boom_(boom), klok_(std::move(klok)) {
  // An empty clock is replaced here by today's date, so that the checks can call klok_ without
  // testing it. A caller that passes its own clock decides what "today" is.
  if (!klok_) klok_ = [] { return DatumVandaag(); };
}

std::string hrControle::ControlePersoon(uint32_t persoonId, const ControleOpties& o) {
  // An empty result does not have to mean that all is well: no tree, an unknown person and a
  // person left out of the checks give it too. Of these, the unknown person is the one that gets a
  // log line.
  if (boom_ == nullptr) return {};
  Stamboom& boom = *boom_;
  const PERSOON_REC rec = boom.Personen().GetPersoon(persoonId);
  // GetPersoon returns a record in any case; id 0 is the sign that the person was not found.
  if (rec.persoon.id == 0) {
    WriteLog("Controle personen: persoon " + IntToTekst(static_cast<int32_t>(persoonId)) +
             " niet gevonden\r\n");
    return {};
  }
  const PERSOON& p = rec.persoon;
  // The person's own flag keeps it out of the checks, unless the option asks for the excluded ones
  // too.
  if ((p.flagsC & persoon_vlag::kCGeenControle) != 0 && !o.Twee(ControleOpties::kUitgesloten))
    return {};
  const Levensdata leven = LevensdataVan(p);
  // A second switch for date checks: the person's own dates, children, parents and facts need both
  // this and their own option.
  const bool data = o.Twee(ControleOpties::kVolgordeData);
  std::string uit;

  // 1. Unknown sex.
  if (o.Twee(ControleOpties::kGeslacht) && p.sex == kGeslachtOnbekend)
    Voeg(uit, "Geslacht niet bekend\r\n");

  // 2. Age.
  if (o.Een(ControleOpties::kLeeftijd) && leven.geboorte.GetWaarde() != 0 &&
      leven.dood.GetWaarde() == 0 && !p.Overleden()) {
    // Counts whole years up to the day the clock gives. This point is reached just for persons
    // with a birth or baptism date, no death or burial date and no deceased mark.
    const int jaren = DatumVerschil(leven.geboorte, klok_()).JaarVeld();
    // The limit itself still passes: with a limit of 110, age 110 gives nothing and 111 is
    // reported. Differences of 16380 and more are not taken as an age. Because of the unsigned
    // comparison a negative limit acts as a very high one and silences the check.
    if (jaren < 16380 && static_cast<uint32_t>(jaren) > static_cast<uint32_t>(o.leeftijdsgrens)) {
      const std::string leeftijd = IntToTekst(jaren);
      // The start of a line that one of the branches below finishes, such as "Leeftijd 115 (niet
      // gemarkeerd als overleden)" before translation.
      uit += TranslateTekst("Leeftijd") + " " + leeftijd + " ";
      if (o.MarkeerOverleden()) {
        // The stored record, not the filtered copy: a masked copy must
        // never be written back.
        bool gelukt = false;
        if (const PERSOON* opgeslagen = boom.Personen().FindPersoon(persoonId)) {
          // SavePersoon gets the state before and the state after, so oud must stay untouched; the
          // flag set on nieuw is the one difference between them.
          const PERSOON_REC oud = boom.Personen().Kopie(*opgeslagen);
          PERSOON_REC nieuw = oud;
          nieuw.persoon.flagsB |= persoon_vlag::kBOverleden;
          gelukt = boom.SavePersoon(oud, nieuw, true);
        }
        // False as well when FindPersoon gave null. The report and the log then both say that
        // marking failed, so a refused write does not go unnoticed.
        if (gelukt) {
          Voeg(uit, "(automatisch gemarkeerd als overleden)\r\n");
          WriteLog("Controle personen: leeftijd " + leeftijd +
                   " jaar (automatisch gemarkeerd als overleden)\r\n");
        } else {
          Voeg(uit, "(markeren als overleden mislukt)\r\n");
          WriteLog("Controle personen: leeftijd " + leeftijd +
                   " jaar (markeren als overleden mislukt)\r\n");
        }
      } else {
        Voeg(uit, "(niet gemarkeerd als overleden)\r\n");
      }
    }
  }

  // 3. Stillborn.
  if (o.Twee(ControleOpties::kLevenloos) && p.Levenloos()) {
    if (p.birthDate != 0 && p.deathDate != 0) {
      int r = 0;
      // A stillborn child has one date for both events, so a difference in either direction
      // counts, provided that the order is certain.
      if (VergelijkControleDatum(Datum(p.birthDate), Datum(p.deathDate), r) && r != 0)
        Voeg(uit, "Levenloos geboren, maar geboorte- en overlijdensdatum verschillen\r\n");
    }
    if (Na(p.baptismDate, p.deathDate))
      Voeg(uit, "Levenloos geboren, maar doop- en overlijdensdatum verschillen\r\n");
    PERSOON_RELATIE lijst;
    // The flag picks the order of the list for GetRelaties; here just the number of entries
    // matters, and it chooses between the singular and plural wording.
    const int16_t partnerVolgorde = (p.flagsC & persoon_vlag::kCPartnerVolgorde) ? 1 : 0;
    boom.GetRelaties(persoonId, kPartner, partnerVolgorde, lijst);
    if (lijst.size() == 1) Voeg(uit, "Levenloos geboren, maar er is wel een partner ingevoerd\r\n");
    if (lijst.size() > 1) Voeg(uit, "Levenloos geboren, maar er zijn wel partners ingevoerd\r\n");
    const int16_t kindVolgorde = (p.flagsC & persoon_vlag::kCKinderVolgorde) ? 1 : 0;
    boom.GetRelaties(persoonId, kKind, kindVolgorde, lijst);
    if (lijst.size() == 1) Voeg(uit, "Levenloos geboren, maar er is wel een kind ingevoerd\r\n");
    if (lijst.size() > 1) Voeg(uit, "Levenloos geboren, maar er zijn wel kinderen ingevoerd\r\n");
  }

  // 4. Own dates.
  if (data && o.Een(ControleOpties::kPersoon)) {
    // Read once, so that every comparison in this block uses the same day, also around midnight.
    const uint32_t vandaag = klok_().GetWaarde();
    // The second check of a pair runs only when the first one gave no
    // direction at all; an undecidable direction counts as one.
    const auto richting = [](uint32_t a, uint32_t b) {
      int r = 0;
      VergelijkControleDatum(Datum(a), Datum(b), r);
      return r;
    };
    // The outer test takes the raw direction and the inner one the certain order. When the birth
    // date points past today, the baptism is not tested, even if the birth itself gives no line.
    // This way one mistake in the year does not produce two findings.
    if (p.birthDate != 0 && richting(p.birthDate, vandaag) > 0) {
      if (Na(p.birthDate, vandaag)) Voeg(uit, "Datum geboorte na vandaag\r\n");
    } else if (Na(p.baptismDate, vandaag)) {
      Voeg(uit, "Datum doop na vandaag\r\n");
    }
    // Works like the pair above, with burial standing in for death.
    if (p.deathDate != 0 && richting(p.deathDate, vandaag) > 0) {
      if (Na(p.deathDate, vandaag)) Voeg(uit, "Datum overlijden na vandaag\r\n");
    } else if (Na(p.burialDate, vandaag)) {
      Voeg(uit, "Datum begrafenis na vandaag\r\n");
    }
    // The four dates in the order of a life, each against every later one. A birth date after the
    // other three gives three lines, which points to the birth as the wrong one. Pairs with a
    // missing date drop out inside Na.
    const struct {
      uint32_t a, b;
      const char* tekst;
    } volgorde[] = {
        {p.birthDate, p.baptismDate, "Datum geboorte na datum doop\r\n"},
        {p.birthDate, p.deathDate, "Datum geboorte na datum overlijden\r\n"},
        {p.birthDate, p.burialDate, "Datum geboorte na datum begrafenis\r\n"},
        {p.baptismDate, p.deathDate, "Datum doop na datum overlijden\r\n"},
        {p.baptismDate, p.burialDate, "Datum doop na datum begrafenis\r\n"},
        {p.deathDate, p.burialDate, "Datum overlijden na datum begrafenis\r\n"},
    };
    for (const auto& v : volgorde)
      if (Na(v.a, v.b)) Voeg(uit, v.tekst);

    // Starts zeroed, so that a person without birth details has registration date 0; the
    // comparisons with it are then all false.
    GEBOORTE geboorte{};
    boom.GetGeboorte(persoonId, geboorte);
    const uint32_t aangifteG = geboorte.registrationDate;
    if (Na(p.birthDate, aangifteG)) Voeg(uit, "Datum geboorte na datum aangifte geboorte\r\n");
    // A direction says something just when both dates are known. The burial gets its turn when the
    // death date is missing or does not point to before the registration.
    const bool doodLiep = p.deathDate != 0 && aangifteG != 0;
    if (doodLiep && richting(p.deathDate, aangifteG) < 0) {
      if (Voor(p.deathDate, aangifteG))
        Voeg(uit, "Datum overlijden voor datum aangifte geboorte\r\n");
    } else if (Voor(p.burialDate, aangifteG)) {
      Voeg(uit, "Datum begrafenis voor datum aangifte geboorte\r\n");
    }

    OVERLIJDEN overlijden{};
    boom.GetOverlijden(persoonId, overlijden);
    const uint32_t aangifteO = overlijden.registrationDate;
    // The mirror image for the registration of the death: birth goes first and baptism stands in
    // when birth gives no direction past it.
    const bool geboorteLiep = p.birthDate != 0 && aangifteO != 0;
    if (geboorteLiep && richting(p.birthDate, aangifteO) > 0) {
      if (Na(p.birthDate, aangifteO)) Voeg(uit, "Datum geboorte na datum aangifte overlijden\r\n");
    } else if (Na(p.baptismDate, aangifteO)) {
      Voeg(uit, "Datum doop na datum aangifte overlijden\r\n");
    }
    if (Na(p.deathDate, aangifteO)) Voeg(uit, "Datum overlijden na datum aangifte overlijden\r\n");
  }

  // 5. Partners and partner relations.
  const bool partner = o.Een(ControleOpties::kPartner);
  if ((data && partner) || o.Twee(ControleOpties::kGeslacht)) {
    PERSOON_RELATIE partners;
    boom.GetRelaties(persoonId, kPartner, (p.flagsC & persoon_vlag::kCPartnerVolgorde) ? 1 : 0,
                     partners);
    // A single partner gets no number. With two or more, the second one is shown as " 2" after
    // findings about the partner and as " (partner 2)" after findings about the relation.
    const bool genummerd = partners.size() >= 2;
    for (size_t i = 0; i < partners.size(); ++i) {
      const std::string n = IntToTekst(static_cast<int32_t>(i + 1));
      const std::string nummer = genummerd ? " " + n : "";
      const std::string relatie = genummerd ? " (" + TranslateTekst("partner") + " " + n + ")" : "";
      const Koppeling& k = partners[i].koppeling;
      const PERSOON_REC ander = boom.Personen().GetPersoon(k.personB);
      const Levensdata zijn = LevensdataVan(ander.persoon);
      if (partner) {
        // Two lives that do not overlap: the partner was born after this person died, or, in the
        // next test, died before this person was born.
        if (Na(zijn.geboorte.GetWaarde(), leven.dood.GetWaarde()))
          uit +=
              TranslateTekst("Datum overlijden voor datum geboorte van partner") + nummer + kRegel;
        if (Voor(zijn.dood.GetWaarde(), leven.geboorte.GetWaarde()))
          uit += TranslateTekst("Datum geboorte na datum overlijden van partner") + nummer + kRegel;
      }
      if (o.Twee(ControleOpties::kGeslacht) && ander.persoon.sex != kGeslachtOnbekend &&
          ander.persoon.sex == p.sex)
        uit += TranslateTekst("Van hetzelfde geslacht als partner") + nummer + kRegel;
      if (partner) {
        HUWELIJK h{};
        // Both ids come from the link itself, in its own order, so the relation is looked up the
        // way it was stored.
        boom.GetHuwelijk(k.relationId, k.personA, k.personB, h);
        const int kolom = VormKolom(h.form);
        // The relation wordings are the last step of the loop, so continue skips nothing else.
        if (kolom < 0) continue;
        // Sets the relation's dates against this person's life alone; the partner's dates meet
        // them when the partner is checked in turn. Findings without a wording for this form are
        // dropped in the loop.
        for (int check : RelatieBevindingen(h, leven)) {
          const char* tekst = kRelatieChecks[check].vorm[kolom];
          if (tekst != nullptr) uit += TranslateTekst(tekst) + relatie + kRegel;
        }
      }
    }
  }

  // 6. Children, 7. parents.
  const auto familie = [&](int16_t soort, int16_t volgorde, const char* const teksten[3],
                           bool ouders) {
    // Serves children and parents alike. teksten holds, in this order, the wording for the two
    // births, for the own death before the other's birth, and for the own birth after the other's
    // death. ouders turns the first comparison round; the other two are the same for both groups.
    PERSOON_RELATIE lijst;
    boom.GetRelaties(persoonId, soort, volgorde, lijst);
    for (size_t i = 0; i < lijst.size(); ++i) {
      // Numbered even when there is one relative, unlike the partners; the number is the place in
      // the list as GetRelaties orders it.
      const std::string n = " " + IntToTekst(static_cast<int32_t>(i + 1)) + kRegel;
      const Levensdata zijn =
          LevensdataVan(boom.Personen().GetPersoon(lijst[i].koppeling.personB).persoon);
      const uint32_t g = zijn.geboorte.GetWaarde();
      // A child born before the person, a parent born after.
      if (ouders ? Na(g, leven.geboorte.GetWaarde()) : Na(leven.geboorte.GetWaarde(), g))
        uit += TranslateTekst(teksten[0]) + n;
      // Strictly after the death, so a child born on the day its parent died gives no line. A
      // child born some months after its father's death does give one, because no margin is used.
      if (Na(g, leven.dood.GetWaarde())) uit += TranslateTekst(teksten[1]) + n;
      if (Voor(zijn.dood.GetWaarde(), leven.geboorte.GetWaarde()))
        uit += TranslateTekst(teksten[2]) + n;
    }
  };
  if (data && o.Een(ControleOpties::kKinderen)) {
    static const char* const kKindTeksten[3] = {"Datum geboorte na datum geboorte van kind",
                                                "Datum overlijden voor datum geboorte van kind",
                                                "Datum geboorte na datum overlijden van kind"};
    // Passes the person's own choice of order for the children, which decides the numbers in the
    // findings.
    familie(kKind, (p.flagsC & persoon_vlag::kCKinderVolgorde) ? 1 : 0, kKindTeksten, false);
  }
  if (data && o.Een(ControleOpties::kOuders)) {
    static const char* const kOuderTeksten[3] = {"Datum geboorte voor datum geboorte van ouder",
                                                 "Datum overlijden voor datum geboorte van ouder",
                                                 "Datum geboorte na datum overlijden van ouder"};
    familie(kOuder, 0, kOuderTeksten, true);
  }

  // 8. Facts.
  if (data && o.Een(ControleOpties::kFeiten)) {
    std::vector<FEIT> feiten;
    boom.GetFeiten(persoonId, feiten, -1, true);
    // These are the birth or else baptism date and the death or else burial date, as in the other
    // comparisons with a life, so facts are checked for persons with just church dates as well.
    const uint32_t g = leven.geboorte.GetWaarde();
    const uint32_t d = leven.dood.GetWaarde();
    for (size_t i = 0; i < feiten.size(); ++i) {
      const std::string nr = IntToTekst(static_cast<int32_t>(i + 1));
      const std::string n = " " + nr + kRegel;
      const uint32_t b = feiten[i].fromDate;
      const uint32_t e = feiten[i].untilDate;
      // A fact may lack its begin or end; that date is then 0 and its tests stay silent. The four
      // tests here hold the fact against the life, the fifth one its begin against its end.
      if (Na(g, b)) uit += TranslateTekst("Datum geboorte na datum begin feit") + n;
      if (Na(g, e)) uit += TranslateTekst("Datum geboorte na datum einde feit") + n;
      if (Voor(d, b)) uit += TranslateTekst("Datum overlijden voor datum begin feit") + n;
      if (Voor(d, e)) uit += TranslateTekst("Datum overlijden voor datum einde feit") + n;
      // Translated in two halves, because the number stands in the middle: "Datum begin feit 2 na
      // datum eind feit".
      if (Na(b, e))
        uit += TranslateTekst("Datum begin feit") + " " + nr + " " +
               TranslateTekst("na datum eind feit") + kRegel;
    }
  }

  // 9. No link at all.
  if (o.Een(ControleOpties::kZonderRelatie) && !boom.HeeftKoppelingen(persoonId))
    Voeg(uit, "Geen relatie met een ander persoon");

  // 10. Biological parents.
  if (o.Twee(ControleOpties::kInconsistentie)) {
    PERSOON_RELATIE ouders;
    boom.GetRelaties(persoonId, kOuder, 0, ouders);
    uint32_t eerste = 0;
    uint32_t tweede = 0;
    int aantal = 0;
    for (const PEREL& e : ouders) {
      // Sub-kind 0 is the biological link; other kinds of parent are skipped before the count, so
      // they cannot cause a finding here.
      if (e.koppeling.subKind != 0) continue;
      if (eerste == 0)
        eerste = e.koppeling.personB;
      else if (tweede == 0)
        tweede = e.koppeling.personB;
      // With the biological parents 5, 5 and 7 the second entry completes an equal pair and gives
      // the first finding; 7 then starts a new pair, and the count of 3 gives the second finding
      // below.
      if (eerste != 0 && tweede != 0 && eerste == tweede) {
        Voeg(uit, "Beide biologische ouders zijn dezelfde persoon\r\n");
        // Cleared so that the same pair is not reported again at the next parent.
        eerste = tweede = 0;
      }
      ++aantal;
    }
    if (aantal > 2) Voeg(uit, "Meer dan 2 biologische ouders\r\n");
  }

  // The summary goes in front only when there is something to report, so callers can test for an
  // empty string. It is made from the record as read at the start.
  if (uit.empty()) return {};
  return boom.GetPersoonSamenvatting(rec, false) + kRegel + uit;
}

bool hrControle::CompareRelaties(uint32_t a, uint32_t b, int16_t soort, int16_t volgordeA,
                                 int16_t volgordeB) {
  // Tells whether the relations of one kind leave room for a and b being the same person. The ids
  // on the other side are compared regardless of order: 3, 9 against 9, 3 is equal, 3 against 3, 9
  // is not. boom_ is used without a test, so callers must have ruled out null, as ComparePersonen
  // does.
  PERSOON_RELATIE la;
  PERSOON_RELATIE lb;
  boom_->GetRelaties(a, soort, volgordeA, la);
  boom_->GetRelaties(b, soort, volgordeB, lb);
  // Nothing known on either side never tells two persons apart.
  if (la.empty() || lb.empty()) return true;
  if (la.size() != lb.size()) return false;
  std::vector<uint32_t> ia;
  std::vector<uint32_t> ib;
  for (const PEREL& e : la) ia.push_back(e.koppeling.personB);
  for (const PEREL& e : lb) ib.push_back(e.koppeling.personB);
  // Needed because the two lists can come in different orders, by the choice of each person.
  std::sort(ia.begin(), ia.end());
  std::sort(ib.begin(), ib.end());
  return ia == ib;
}

std::string hrControle::ComparePersonen(uint32_t a, uint32_t b, const ControleOpties& o) {
  // The tests below each rule the pair out at the first known contradiction, and a pair that
  // passes them all is reported. Unknown dates, parents and relations do not count against it, so
  // the result is a hint and no proof.
  if (boom_ == nullptr) return {};
  Stamboom& boom = *boom_;
  const PERSOON_REC ra = boom.Personen().GetPersoon(a);
  if (ra.persoon.id == 0) {
    WriteLog("Controle personen: [FOUT] persoon " + IntToTekst(static_cast<int32_t>(a)) +
             " niet gevonden\r\n");
    return {};
  }
  const PERSOON_REC rb = boom.Personen().GetPersoon(b);
  if (rb.persoon.id == 0) {
    WriteLog("Controle personen: [FOUT] persoon " + IntToTekst(static_cast<int32_t>(b)) +
             " niet gevonden\r\n");
    return {};
  }
  const PERSOON& pa = ra.persoon;
  const PERSOON& pb = rb.persoon;
  // One excluded person is enough to leave the pair out, unless the option asks for excluded
  // persons too.
  if (!o.Twee(ControleOpties::kUitgesloten) &&
      ((pa.flagsC & persoon_vlag::kCGeenControle) || (pb.flagsC & persoon_vlag::kCGeenControle)))
    return {};
  // A person set against itself would pass every test below. It is logged as a sign that the file
  // needs repair and not reported as a duplicate.
  if (a == b) {
    ProgrammaLog().Log("Controle personen: [FOUT] voer bestandsherstel uit!");
    return {};
  }
  // Names and sex must be exactly equal; unlike the dates below, an empty name against a filled
  // one is a difference.
  if (pa.surname != pb.surname || pa.givenNames != pb.givenNames || pa.callName != pb.callName ||
      pa.prefix != pb.prefix || pa.sex != pb.sex)
    return {};
  const Levensdata la = LevensdataVan(pa);
  const Levensdata lb = LevensdataVan(pb);
  // Two dates clash when both are known and differ. Through LevensdataVan the birth of one can
  // meet the baptism of the other, and a difference there rules the pair out as well.
  const auto botst = [](Datum x, Datum y) {
    return x.GetWaarde() != 0 && y.GetWaarde() != 0 && !(x == y);
  };
  if (botst(la.geboorte, lb.geboorte) || botst(la.dood, lb.dood)) return {};
  // Id 0 means that the parent is unknown: fathers 4 and 0 leave the pair in, fathers 4 and 7 rule
  // it out.
  const auto anders = [](uint32_t x, uint32_t y) { return x != 0 && y != 0 && x != y; };
  if (anders(boom.GetVader(a), boom.GetVader(b)) || anders(boom.GetMoeder(a), boom.GetMoeder(b)))
    return {};
  const int16_t pva = (pa.flagsC & persoon_vlag::kCPartnerVolgorde) ? 1 : 0;
  const int16_t pvb = (pb.flagsC & persoon_vlag::kCPartnerVolgorde) ? 1 : 0;
  const int16_t kva = (pa.flagsC & persoon_vlag::kCKinderVolgorde) ? 1 : 0;
  const int16_t kvb = (pb.flagsC & persoon_vlag::kCKinderVolgorde) ? 1 : 0;
  // Stops at the first kind of relation that differs, so the remaining lists are not fetched. The
  // witness relations have no order of their own and pass 0.
  if (!CompareRelaties(a, b, kPartner, pva, pvb) || !CompareRelaties(a, b, kKind, kva, kvb) ||
      !CompareRelaties(a, b, kGetuigeGeboorte, 0, 0) ||
      !CompareRelaties(a, b, kGetuigeOverlijden, 0, 0) ||
      !CompareRelaties(a, b, kGetuigeHuwelijk, 0, 0))
    return {};
  // Both summaries come first and the verdict last, without a line end after it.
  return boom.GetPersoonSamenvatting(ra, false) + kRegel + boom.GetPersoonSamenvatting(rb, false) +
         kRegel + TranslateTekst("Personen mogelijk gelijk.");
}
