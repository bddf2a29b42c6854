// The rule vocabulary: every rubriek, field, operator and list value a
// selection rule is built from, as one constant table of 291 rows in a
// fixed order. The tokens are stored in condition records, so they are a
// file format. Main thread only: the index is built on first use.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using TypeRubriek = int8_t;

struct RegelRecord {
  TypeRubriek type = 0;  // the group the row belongs to
  int16_t token = 0;
  const char* label = "";  // Dutch; shown through the translation table
  int32_t child = 0;       // the group the editor offers next
};

// The lookups that find no row.
class SelectieRegelFout : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The rows in table order.
const std::vector<RegelRecord>& RegelRecords();
// Fills the labels from the Dutch texts, once. Display code translates them
// again, so they stay Dutch whatever language is loaded.
void InitRegelRecords();

class SelectieRegel {
 public:
  static SelectieRegel* Instance();

  // The rows and labels of a group, in table order; empty for a group
  // without rows.
  const std::vector<const RegelRecord*>& Rijen(TypeRubriek groep) const;
  const std::vector<std::string>& Labels(TypeRubriek groep) const;

  // The label of the first row carrying the token; null when none does.
  const char* GetLabel(int32_t token) const;
  // The first row with the token; throws SelectieRegelFout "Unknow token".
  const RegelRecord& FindToken(int32_t token) const;
  // The row of the group with the token; "Unknow token" / "Unknow operator".
  const RegelRecord& FindVeld(TypeRubriek groep, int32_t token) const;
  const RegelRecord& FindOperator(TypeRubriek groep, int32_t token) const;
  // Position in the group of the first row whose label equals the text,
  // ignoring case; -1 when none does.
  int IndexOfLabel(TypeRubriek groep, const std::string& label) const;

  // The number a rule stores for a list value; -1 for any other token.
  static int TokenToWaarde(int32_t token);
  // The list value of a list field's stored number; 127 when there is none.
  static int32_t WaardeToToken(int32_t veld, int32_t waarde);
  // A stored number as words for the rule texts.
  static std::string WaardeToTekst(int32_t veld, int32_t waarde);

  // Kinds of field, as the editor and the evaluator treat their values.
  static bool IsDatumVeld(int32_t veld);
  static bool IsTijdVeld(int32_t veld);
  static bool IsTelVeld(int32_t veld);
  static bool IsJaNeeVeld(int32_t veld);
  static bool IsLijstVeld(int32_t veld);

 private:
  SelectieRegel();
  std::map<TypeRubriek, std::vector<const RegelRecord*>> rijen_;
  std::map<TypeRubriek, std::vector<std::string>> labels_;
};
