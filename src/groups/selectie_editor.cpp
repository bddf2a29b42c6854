/*
 * Holds the state of a rule editor as a chain of pointers into the rule vocabulary: rubriek,
 * field, condition and end row. A choice in one list fills the lists below it with their first
 * rows, so the chain is either complete or wholly empty. The end row decides whether a value is
 * typed, absent or taken from a list. SetCriterium turns a stored rule into this state and
 * GetCriterium turns it back, after OkToegestaan has approved it.
 */
#include "groups/selectie_editor.h"

#include <algorithm>
#include <charconv>

#include "app/datum_parser.h"
#include "app/datum_tekst.h"
#include "app/tijd_tekst.h"

namespace {

constexpr TypeRubriek kRubrieken = 3;
constexpr TypeRubriek kTekstOperatoren = 15;
constexpr TypeRubriek kGetypt = 0, kGeenWaarde = 1, kUitLijst = 2;

// Token -1982 lies between the two ranges and is left out on purpose of the test: it does not
// count as a text operator here.
bool Tekstoperator(int16_t op) {
  return op == -1991 || (op >= -1986 && op <= -1983) || (op >= -1981 && op <= -1979);
}

std::optional<int32_t> LeesGetal(const std::string& tekst) {
  size_t b = tekst.find_first_not_of(' ');
  size_t e = tekst.find_last_not_of(' ');
  if (b == std::string::npos) return std::nullopt;
  const char* begin = tekst.data() + b;
  const char* eind = tekst.data() + e + 1;
  // from_chars accepts no plus sign, so it is skipped first: " +12 " gives 12. The whole text must
  // be consumed, so "12a" gives nothing, and neither does a number too large for 32 bits.
  if (*begin == '+') ++begin;
  int32_t getal = 0;
  const auto [p, fout] = std::from_chars(begin, eind, getal);
  if (fout != std::errc() || p != eind) return std::nullopt;
  return getal;
}

// The first row is the default choice of a list. An empty list throws, so callers never store a
// pointer to a missing row.
const RegelRecord& EersteVan(const SelectieRegel& regels, int32_t groep) {
  const auto& rijen = regels.Rijen(static_cast<TypeRubriek>(groep));
  if (rijen.empty()) throw SelectieRegelFout("Unknow token");
  return *rijen.front();
}

int PositieIn(const SelectieRegel& regels, const RegelRecord& rij) {
  const auto& rijen = regels.Rijen(rij.type);
  // Compares addresses, not contents, so the row must come from the vocabulary itself; a copy
  // would give -1.
  const auto it = std::find(rijen.begin(), rijen.end(), &rij);
  return it == rijen.end() ? -1 : static_cast<int>(it - rijen.begin());
}

}  // namespace

SelectieEditor::SelectieEditor() : regels_(SelectieRegel::Instance()) {}

// The pointers and positions are reset together, because the other methods test one pointer and
// then use its neighbours. The value text and the flags stay.
void SelectieEditor::Leeg() {
  rubriek_ = veld_ = conditie_ = eind_ = nullptr;
  parentIndex_ = tokenIndex_ = conditieIndex_ = -1;
}

const std::vector<std::string>& SelectieEditor::ParentLabels() const {
  return regels_->Labels(kRubrieken);
}

const std::vector<std::string>& SelectieEditor::TokenLabels() const {
  static const std::vector<std::string> geen;
  return rubriek_ ? regels_->Labels(static_cast<TypeRubriek>(rubriek_->child)) : geen;
}

const std::vector<std::string>& SelectieEditor::ConditieLabels() const {
  static const std::vector<std::string> geen;
  return veld_ ? regels_->Labels(static_cast<TypeRubriek>(veld_->child)) : geen;
}

void SelectieEditor::VulConditie(const RegelRecord& conditie) {
  conditie_ = &conditie;
  eind_ = &EersteVan(*regels_, conditie.child);
}

void SelectieEditor::KiesParent(int index) {
  const auto& rijen = regels_->Rijen(kRubrieken);
  // A position outside the list, such as -1 for no choice, leaves the editor as it is.
  if (index < 0 || static_cast<size_t>(index) >= rijen.size()) return;
  waarde_.clear();
  rubriek_ = rijen[static_cast<size_t>(index)];
  parentIndex_ = index;
  veld_ = &EersteVan(*regels_, rubriek_->child);
  tokenIndex_ = 0;
  VulConditie(EersteVan(*regels_, veld_->child));
  conditieIndex_ = 0;
}

void SelectieEditor::KiesToken(int index) {
  if (!rubriek_) return;
  const auto& rijen = regels_->Rijen(static_cast<TypeRubriek>(rubriek_->child));
  if (index < 0 || static_cast<size_t>(index) >= rijen.size()) return;
  veld_ = rijen[static_cast<size_t>(index)];
  tokenIndex_ = index;
  // Fields that share an operator group keep the operator and the value.
  if (veld_->child != conditie_->type) {
    waarde_.clear();
    VulConditie(EersteVan(*regels_, veld_->child));
    conditieIndex_ = 0;
  }
}

void SelectieEditor::KiesConditie(int index) {
  if (!veld_) return;
  const auto& rijen = regels_->Rijen(static_cast<TypeRubriek>(veld_->child));
  if (index < 0 || static_cast<size_t>(index) >= rijen.size()) return;
  // Only the condition and its end row change; the typed value survives a switch of operator.
  VulConditie(*rijen[static_cast<size_t>(index)]);
  conditieIndex_ = index;
}

bool SelectieEditor::WaardeZichtbaar() const { return !eind_ || eind_->type == kGetypt; }

// Case applies to more operators than whole words do: tokens -1997 to -1992 show only the case
// box, the text operators show both.
bool SelectieEditor::CaseZichtbaar() const {
  if (!conditie_ || conditie_->type != kTekstOperatoren) return false;
  return (conditie_->token >= -1997 && conditie_->token <= -1992) ||
         Tekstoperator(conditie_->token);
}

bool SelectieEditor::WordZichtbaar() const {
  return conditie_ && conditie_->type == kTekstOperatoren && Tekstoperator(conditie_->token);
}

bool SelectieEditor::OkToegestaan() const {
  if (!eind_) return false;
  if (eind_->type == kGeenWaarde || eind_->type == kUitLijst) return true;
  return !waarde_.empty() && WaardeLeesbaar();
}

bool SelectieEditor::WaardeLeesbaar() const {
  if (!veld_ || !conditie_) return false;
  const int32_t veld = veld_->token;
  // With a text operator a date field is searched as text, so any text will do; with the other
  // operators it must parse to a date other than 0.
  if (SelectieRegel::IsDatumVeld(veld) && !Tekstoperator(conditie_->token))
    return TekstToDatum(waarde_).GetWaarde() != 0;
  if (SelectieRegel::IsTelVeld(veld)) return LeesGetal(waarde_).has_value();
  if (SelectieRegel::IsTijdVeld(veld)) return TekstToTijdMs(waarde_) != 0;
  return true;
}

void SelectieEditor::SetCriterium(const SelectieCriterium& regel) {
  waarde_.clear();
  hoofdlettergevoelig_ = regel.Hoofdlettergevoelig();
  heleWoorden_ = regel.HeleWoorden();
  try {
    const RegelRecord& rubriek = regels_->FindVeld(kRubrieken, regel.rubriek);
    const RegelRecord& veld =
        regels_->FindVeld(static_cast<TypeRubriek>(rubriek.child), regel.veld);
    const auto lijst = static_cast<TypeRubriek>(veld.child);
    // A rule without an operator was chosen from a list and keeps that choice in its number, which
    // is translated back to the row's token. All rows are looked up before a member is set, so a
    // failed lookup cannot mix two rules.
    const RegelRecord& conditie =
        regel.operatorToken == SelectieCriterium::kGeenOperator
            ? regels_->FindVeld(lijst, SelectieRegel::WaardeToToken(regel.veld, regel.getal))
            : regels_->FindOperator(lijst, regel.operatorToken);
    const RegelRecord& eind = EersteVan(*regels_, conditie.child);
    rubriek_ = &rubriek;
    veld_ = &veld;
    conditie_ = &conditie;
    eind_ = &eind;
    parentIndex_ = PositieIn(*regels_, rubriek);
    tokenIndex_ = PositieIn(*regels_, veld);
    conditieIndex_ = PositieIn(*regels_, conditie);
  } catch (const SelectieRegelFout&) {
    // Loaded halfway, OK would store the new rubriek with the old field.
    Leeg();
    return;
  }
  // A stored text is shown as it was typed. Only when there is none is the number written out in
  // the form of its field.
  const std::string_view tekst = regel.Waarde();
  if (!tekst.empty()) {
    waarde_ = std::string(tekst);
  } else if (SelectieRegel::IsDatumVeld(regel.veld)) {
    waarde_ = DatumToTekst(Datum(static_cast<uint32_t>(regel.getal)), 0, false);
  } else if (SelectieRegel::IsTijdVeld(regel.veld)) {
    waarde_ = TijdMsToTekst(static_cast<uint32_t>(regel.getal), 1);
  } else if (SelectieRegel::IsTelVeld(regel.veld)) {
    waarde_ = std::to_string(regel.getal);
  }
}

std::optional<SelectieCriterium> SelectieEditor::GetCriterium() const {
  // Past this point the end row exists, and with it the rubriek, field and condition used below.
  if (!OkToegestaan()) return std::nullopt;
  const bool hlg = CaseZichtbaar() && hoofdlettergevoelig_;
  const bool hw = WordZichtbaar() && heleWoorden_;
  const int32_t rubriek = rubriek_->token, veld = veld_->token;
  const int16_t op = conditie_->token;
  auto getalRegel = [&](int16_t operatorToken, int32_t getal) {
    SelectieCriterium r(rubriek, veld, operatorToken, {}, false, true);
    r.getal = getal;
    return r;
  };
  if (eind_->type == kUitLijst) {
    // This mirrors the lookup in SetCriterium: a list field stores the translated value, any other
    // field the token itself.
    const int32_t getal = SelectieRegel::IsLijstVeld(veld) ? SelectieRegel::TokenToWaarde(op) : op;
    return getalRegel(SelectieCriterium::kGeenOperator, getal);
  }
  if (SelectieRegel::IsDatumVeld(veld)) {
    if (Tekstoperator(op)) return SelectieCriterium(rubriek, veld, op, waarde_, false, false);
    return getalRegel(op, static_cast<int32_t>(TekstToDatum(waarde_).GetWaarde()));
  }
  // An operator that needs no value passes OkToegestaan without the text being read, so the
  // fallback of 0 can occur here.
  if (SelectieRegel::IsTelVeld(veld)) return getalRegel(op, LeesGetal(waarde_).value_or(0));
  if (SelectieRegel::IsTijdVeld(veld))
    return getalRegel(op, static_cast<int32_t>(TekstToTijdMs(waarde_)));
  return SelectieCriterium(rubriek, veld, op, waarde_, hlg, hw);
}
