// The syntax check of a template, which also skips blocks for the run, and
// the libraries that _USES merges into the text.
#include <filesystem>

#include "app/translate.h"
#include "reports/engine/sjab.h"

namespace {

// One kind of block: the tag that opens it and the tag that must close it. With lus set, the block
// counts in lus_diepte_ while its body is checked, and a _USES resolved there is an error.
struct Paar {
  int16_t begin;
  int16_t einde;
  bool lus;
};

// CheckSyntax handles _BEGI before it looks here, since that block alone may have an _ELSE part.
constexpr Paar kParen[] = {
    {Tag("_BEGI"), Tag("_END"), false},
    {Tag("_WITNBEGI"), Tag("_WITNEND"), true},
    {Tag("_RECO"), Tag("_RECOEND"), true},
    {Tag("_CHILBEGI"), Tag("_CHILEND"), true},
    {Tag("_LIST"), Tag("_LISTEND"), true},
    {Tag("_MOTHBEGI"), Tag("_MOTHEND"), true},
    {Tag("_PERSBEGI"), Tag("_PERSEND"), true},
    {Tag("_RELABEGI"), Tag("_RELAEND"), true},
    {Tag("_FATHBEGI"), Tag("_FATHEND"), true},
    {Tag("_BIRWBEGI"), Tag("_BIRWEND"), true},
    {Tag("_BAPWBEGI"), Tag("_BAPWEND"), true},
    {Tag("_DERWBEGI"), Tag("_DERWEND"), true},
    {Tag("_BURWBEGI"), Tag("_BURWEND"), true},
    {Tag("_RERWBEGI"), Tag("_RERWEND"), true},
    {Tag("_MARWBEGI"), Tag("_MARWEND"), true},
    {Tag("_FACTBEGI"), Tag("_FACTEND"), true},
    {Tag("_PHOTBEGI"), Tag("_PHOTEND"), true},
    {Tag("_FUNCBEGI"), Tag("_FUNCEND"), false},
    {Tag("_LOOPBEGI"), Tag("_LOOPEND"), true},
    {Tag("_SETBEGI"), Tag("_SETEND"), true},
    {Tag("_SWAPBEGI"), Tag("_SWAPEND"), false},
    {Tag("[&"), Tag("&]"), false},
    {Tag("[:"), Tag(":]"), false},
    {Tag("[?"), Tag("?]"), false},
    {Tag("_ANNOBEGI"), Tag("_ANNOEND"), true},
    {Tag("_SJABFOR"), Tag("_SJABEFOR"), true},
    {Tag("_WRITBEGI"), Tag("_WRITEND"), false},
};
// A pair added or dropped must change this number too, or the build stops.
static_assert(std::size(kParen) == 27);

const Paar* ZoekPaar(int16_t tag) {
  for (const Paar& p : kParen)
    if (p.begin == tag) return &p;
  return nullptr;
}

// A library is named by a plain file name: no folder, no root, no "..".
bool IsGewoneNaam(const std::string& naam) {
  // These names hold no separator but still mean a folder, or nothing at all.
  if (naam.empty() || naam == "." || naam == "..") return false;
  for (char c : naam)
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  return true;
}

// An absolute name would replace the folder in the join, so names pass IsGewoneNaam first. Without
// a folder the name stays relative to the working directory.
std::string InMap(const std::string& map, const std::string& naam) {
  if (map.empty()) return naam;
  return (std::filesystem::path(map) / naam).string();
}

}  // namespace

void Sjab::CheckVraagteken(extendedFile& in, extendedFile& uit, const Symbol::Item& item) {
  const int a = in.GetChar();
  const int b = a == -1 ? -1 : in.GetChar();
  // Last read goes back first, so that the next read gives a again.
  in.PushBack(b);
  in.PushBack(a);
  if ((item.vlaggen & kTagVraagteken) && a != '?')
    Error("Geen vraagteken achter Helmrod TAG", 0, in);
  // A '?' with ']' behind it is the closing tag "?]", not a test. The token after a real test is
  // only peeked at: it goes back, so that CheckSyntax itself opens the _BEGI block.
  if (a == '?' && b != ']' && !(item.vlaggen & kTagGeenTest)) {
    int32_t index = 0;
    const int16_t volgend = tags_.NextToken(in, uit, index, false, 0);
    tags_.PushBack(index);
    if (volgend != Tag("_BEGI")) Error("Geen _BEGIN achter een test", 2, in);
  }
}

// Each call checks one block body and returns the tag that ended it, or 0 at the end of the text,
// on abort or when nested too deep. The caller compares that tag with the one it expects.
int16_t Sjab::CheckSyntax(extendedFile& in, extendedFile& uit) {
  DiepteWacht wacht(*this, in);
  if (!wacht.ok) return 0;
  for (;;) {
    int32_t index = 0;
    const int16_t tag = tags_.NextToken(in, uit, index, false, 0);
    if (tag == 0 && index == 0) return 0;
    if (te_diep_ || res_.afbreken) return 0;
    Progress();
    const Symbol::Item item = tags_.GetItem(index);
    Parm parms[kMaxParms];
    int aantal = 0;
    // Options are read even where the check ignores them, to get past their text.
    if (!(item.vlaggen & kTagZonderOpties)) {
      environment env;
      env.mode = kModusUitvoeren;
      aantal = ReadParms(in, uit, parms, nullptr, env);
    }
    if (declaratie_scan_) LeesDeclaratie(tag, aantal, parms);
    if (item.vlaggen & kTagEindigtBlok) return tag;
    if (aantal == 0 && (item.vlaggen & kTagOptiesVerplicht))
      Error("Verplichte optie tussen () niet gevonden", 2, in);
    CheckVraagteken(in, uit, item);

    if (tag == Tag("_BEGI")) {
      int16_t einde = CheckSyntax(in, uit);
      // Only one _ELSE is taken; a second one comes back as einde and is reported as a missing
      // _END.
      if (einde == Tag("_ELSE")) einde = CheckSyntax(in, uit);
      if (te_diep_) return 0;
      if (einde != Tag("_END")) {
        SyntaxError(Tag("_END"), einde, 2, in);
        return einde;
      }
    } else if (const Paar* paar = ZoekPaar(tag)) {
      // The function is defined while the input still stands at the start of its body, before the
      // recursive call reads past it.
      if (tag == Tag("_FUNCBEGI") && aantal > 0 && parms[0].soort == Parm::kTekst) {
        in.SkipBlankLine();
        tags_.DefineFunction(in, parms[0].tekst);
      }
      if (paar->lus) ++lus_diepte_;
      const int16_t einde = CheckSyntax(in, uit);
      // Lowered before the returns below, so that the depth stays balanced on errors too.
      if (paar->lus) --lus_diepte_;
      if (te_diep_) return 0;
      if (einde != paar->einde) {
        SyntaxError(paar->einde, einde, 2, in);
        // The wrong closing tag goes up, as it may belong to an outer block. In _RECO _LIST
        // _RECOEND the _LIST level reports the error and returns _RECOEND, which then closes _RECO
        // normally.
        return einde;
      }
      CheckVraagteken(in, uit, tags_.GetItem(tags_.LastIndex()));
    } else if (tag == Tag("_USES")) {
      LosBibliotheekOp(in, parms, aantal);
    } else if (tag == Tag("_METAPATH")) {
      map_toestand_ = 0;
    }
  }
}

void Sjab::LosBibliotheekOp(extendedFile& in, const Parm* parms, int aantal) {
  // Only the syntax pass resolves, and each _USES once: a block that the run
  // skips later reads the same _USES again.
  if (!syntax_pass_ || !uses_gezien_.insert(in.positie()).second) return;
  if (lus_diepte_ > 0) Error("_USES aangeroepen binnen een loop", 2, in);
  // Stays '0' when no library is found or the name is refused.
  char cijfer = '0';
  if (aantal > 0 && parms[0].soort == Parm::kTekst) {
    const std::string& naam = parms[0].tekst;
    if (!IsGewoneNaam(naam)) {
      Error(TranslateTekst("Ongeldige naam van een sjabloonbibliotheek: ") + naam, 2, in);
    } else {
      struct Plek {
        std::string pad;
        char cijfer;
      };
      // The first usable place wins. The digit tells which kind of place it was, not its rank: the
      // package folder ('3') is tried before the user's ('2').
      std::vector<Plek> plekken = {{InMap(sjabloon_map_, naam + ".hsjl"), '1'},
                                   {InMap(sjabloon_map_, naam + ".cfg"), '1'}};
      if (!res_.pakket_lib_map.empty())
        plekken.push_back({InMap(res_.pakket_lib_map, naam + ".hsjl"), '3'});
      if (!res_.zonder_gebruiker_lib && !res_.gebruiker_lib_map.empty())
        plekken.push_back({InMap(res_.gebruiker_lib_map, naam + ".hsjl"), '2'});
      if (!res_.programma_lib_map.empty())
        plekken.push_back({InMap(res_.programma_lib_map, naam + ".hsjl"), '4'});
      for (const Plek& plek : plekken) {
        std::error_code fout;
        if (!std::filesystem::is_regular_file(plek.pad, fout)) continue;
        // A link in a library folder may lead out of the folders a report reads.
        if (!MagLezen(plek.pad, in)) continue;
        // Keyed on the resolved path, so that one file reached by two routes or links is merged
        // once.
        const std::string echt = std::filesystem::weakly_canonical(plek.pad, fout).string();
        if (aangevoegd_.count(echt)) {
          cijfer = plek.cijfer;  // merged already: its functions are there
          break;
        }
        // The size before the merge tells WaarschuwFF where the added text starts.
        const int32_t oud = in.size();
        if (!in.AppendFile(std::filesystem::path(plek.pad).filename().string(), plek.pad)) continue;
        aangevoegd_.insert(echt);
        WaarschuwFF(in, oud);
        cijfer = plek.cijfer;
        break;
      }
    }
  }
  // Newest in front: a first _USES found at '1' and a second at '4' give 4, 1.
  bibliotheken_.insert(bibliotheken_.begin(), cijfer);
}
