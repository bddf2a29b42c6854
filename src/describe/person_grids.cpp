// The grids of the person window, filled from the complete person view.
#include <algorithm>
#include <string>

#include "app/tekst_escapes.h"
#include "app/translate.h"
#include "describe/grid_sink.h"
#include "describe/person_complete.h"
#include "describe/symbool_tabel.h"
#include "model/feit_tekst.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/tag_tabel.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"

namespace {

// Makes an image tag whose source is an index, so number 12 gives the source idx:12. The number is
// not checked here: GetPersoonRegel keeps a negative one out before it calls.
std::string Icoon(int nummer) { return "<IMG src=\"idx:" + std::to_string(nummer) + "\">"; }

// "[" + the translated word + "] "; the brackets are not translated.
std::string Haken(const char* woord) { return "[" + TranslateTekst(woord) + "] "; }

// Not translated, as the person row has always shown it.
const char* OuderSoortMarkering(int32_t soort) {
  // A biological parent falls under default and gets no mark, like a kind without a case here.
  // Each mark ends in a blank, so the name can follow it directly.
  switch (soort) {
    case kAdoptie:
      return "[adoptie] ";
    case kPleeg:
      return "[pleeg] ";
    case kStief:
      return "[stief] ";
    case kWettig:
      return "[wettig] ";
    default:
      return "";
  }
}

// The other parent's kind inside a child's partner number: " adoptie", ...
std::string OuderSoortWoord(int32_t soort) {
  // Unlike OuderSoortMarkering this has a word for a biological parent, "eigen", because it is
  // used when the two parents' kinds differ. The blank goes in front, since the word follows an
  // open number: "(2" becomes "(2 adoptie".
  const char* woord = nullptr;
  switch (soort) {
    case kBiologisch:
      woord = "eigen";
      break;
    case kAdoptie:
      woord = "adoptie";
      break;
    case kPleeg:
      woord = "pleeg";
      break;
    case kStief:
      woord = "stief";
      break;
    case kWettig:
      woord = "wettig";
      break;
    default:
      return "";
  }
  return " " + TranslateTekst(woord);
}

// The event word of a witness role of the person at another's event.
std::string GetuigenisWoord(const PEREL& rol) {
  const int32_t sub = rol.koppeling.subKind;
  switch (rol.koppeling.kind) {
    case kIsGetuigeHuwelijk:
      if (sub == 0) return Haken("burgerlijk huwelijk");
      if (sub == 1) return Haken("kerkelijk huwelijk");
      if (sub == 2) return Haken("ondertrouw");
      return "";
    case kIsGetuigeRegistratie:
      return Haken("geregistreerd partner");
    case kIsGetuigeGeboorte:
    case kIsGetuigeDoop:
      // Both roles share one rule: sub kind 0 is the birth registration and another value the
      // baptism, whichever of the two kinds the link has.
      return Haken(sub == 0 ? "geboorte-aangifte" : "doop");
    case kIsGetuigeOverlijden:
    case kIsGetuigeBegrafenis:
      if (sub == 0) return Haken("overlijdensaangifte");
      // The burial kind is read from the person in the row, whose event it is, not from the person
      // of the window. Whatever is not a cremation, an unknown kind included, reads as a burial.
      return Haken(rol.persoon.persoon.burialKind != kGecremeerd ? "begrafenis" : "crematie");
    default:
      return "";
  }
}

// The prefix of a marriage witness by the relation form and the witness's
// event.
std::string HuwelijkGetuigePrefix(uint16_t vorm, int32_t sub) {
  switch (sub) {
    case 0:
      // This form drops the word for sub kind 0 only; the church and banns prefixes do not look at
      // the form.
      return vorm == kGeregistreerdPartnerschap ? "" : Haken("burgerlijk");
    case 1:
      return Haken("kerkelijk");
    case 2:
      return Haken("ondertrouw");
    default:
      return "";
  }
}

// The bracket stays open so that a caller can add a word before closing it. Index 0 gives "(1",
// and the caller's ") " makes it "(1) ".
std::string Nummer(size_t index) { return "(" + std::to_string(index + 1); }

// The four-column fact grid: a header row, then one row per fact.
void FillFeiten(const PersonComplete& pc, GridSink& grid) {
  // Wraps without escaping, so plain text has to be escaped before it is passed in.
  const auto font = [](const std::string& tekst) { return "<FONT>" + tekst + "</FONT>"; };
  grid.SetCel(0, 0, font(TranslateTekst("Feit")));
  grid.SetCel(1, 0, font(TranslateTekst("Periode")));
  grid.SetCel(2, 0, font(TranslateTekst("Inhoud")));
  grid.SetCel(3, 0, "");
  // Row 1 is emptied by hand because the grid keeps it even without facts, when the loop below
  // writes nothing over it.
  for (int col = 0; col < 4; ++col) grid.SetCel(col, 1, "");
  // One row for the header plus one per fact, but at least two: no facts and one fact both give 2
  // rows, five facts give 6.
  grid.SetRowCount(std::max(static_cast<int>(pc.feiten.size()) + 1, 2));

  for (size_t m = 0; m < pc.feiten.size(); ++m) {
    const FEIT& feit = pc.feiten[m];
    const int rij = static_cast<int>(m) + 1;
    // A heading opens each run of one type (of one category for own
    // categories); the facts arrive grouped so.
    bool kop = m == 0;
    // Three own-category facts with values 7, 7 and 9 get a heading on the first and the third.
    // For other types the value plays no part, only a change of type does.
    if (!kop) {
      const FEIT& vorige = pc.feiten[m - 1];
      kop = feit.type == kFeitCategorie
                ? vorige.type != kFeitCategorie || feit.value != vorige.value
                : feit.type != vorige.type;
    }
    grid.SetCel(0, rij, kop ? "<FONT><b>" + FeitSoortTekst(feit, pc.boom) + "</b></FONT>" : "");
    grid.SetCel(1, rij, FeitPeriodeTekst(feit));
    // Notes keep their markup: they carry the links the grid opens.
    const std::string notitie = font(FeitNotitieTekst(feit, pc.boom));
    if (feit.type == kFeitCategorie) {
      // A fact of an own category shows just its note, so columns 2 and 3 become one cell for it.
      grid.MergeCells(2, rij, 2, 1);
      grid.SetCel(2, rij, notitie);
    } else {
      // The row may still be merged from an earlier fill of the same grid; column 3 needs its own
      // cell again before it is written.
      grid.SplitCells(2, rij);
      grid.SetCel(2, rij, font(HtmlEscape(FeitWaardeTekst(feit, pc.boom))));
      grid.SetCel(3, rij, notitie);
    }
    // Comes after the cells are filled, because the height has to fit their final text.
    grid.FitRowHeight(rij);
  }
}

}  // namespace

// Decides whether rows need partner numbers: _CHIL and _RELA both ask it, so their numbering
// agrees. No partners counts as one family, even with children; two or more partners do not.
bool PersonComplete::IsEenGezin() const {
  if (partners.empty()) return true;
  if (partners.size() > 1) return false;
  const PEREL& partner = partners.front();
  for (const PEREL& kind : kinderen) {
    // One child that differs is enough. A child that is the person's own but adopted by the
    // partner has unequal parent kinds, so the list is numbered and can show that.
    if (kind.koppeling.relationId != partner.koppeling.relationId ||
        kind.relatie.andereOuder != partner.persoon.persoon.id ||
        kind.koppeling.subKind != kind.relatie.andereOuderSoort)
      return false;
  }
  return true;
}

// The certainty comes from the link, the sex from the person. With both preferences off the result
// is empty.
std::string PersonComplete::GetIconenHtml(const PERSOON_REC& p, const PEREL& link) const {
  std::string html;
  if (Configuratie.Voorkeur.ZekerheidZichtbaar()) {
    html += Icoon(KwaliteitNummer(kGridSymbolen, link.koppeling.quality));
  }
  if (Configuratie.Voorkeur.GeslachtZichtbaar() && link.koppeling.kind != kIsGetuigeHuwelijk &&
      link.koppeling.kind != kIsGetuigeRegistratie)
    html += Icoon(GeslachtNummer(kGridSymbolen, p.persoon.sex));
  return html;
}

// Modes 2 and 3, used for parents and children, put the colour, the parent kind and the prefix
// together here; the other modes leave that to GetVerwantschapTekst. The closing font tag serves
// both branches. A negative icoon means no leading icon.
std::string PersonComplete::GetPersoonRegel(const PERSOON_REC& p, const PEREL& link, int32_t modus,
                                            const std::string& prefix, int32_t icoon) const {
  std::string html;
  if (icoon >= 0) html += Icoon(icoon);
  if (modus == 2 || modus == 3) {
    html += boom->GetKleurFontTag(p);
    html += OuderSoortMarkering(link.koppeling.subKind);
    html += prefix;
  } else {
    html += boom->GetVerwantschapTekst(p, persoon, modus, prefix, true, false);
  }
  html += EscapeAngleBracketsLtFirst(boom->GetPersoonSamenvatting(p, false));
  html += "</font>";
  html += boom->GetSymbolenHtml(p.persoon.id, true);
  return html;
}

// The first cell is emptied before anything else, so a missing tree, an unknown tag or an empty
// list does not leave old text there.
void PersonComplete::FillGrid(int16_t tag, GridSink& grid) {
  grid.SetCel(0, 0, "");
  if (boom == nullptr) return;

  // One row per entry of a person list, column 0 only.
  const auto lijst = [&](const PERSOON_RELATIE& rijen, int32_t modus, auto&& prefix) {
    // An empty list keeps one row, the cell emptied above.
    grid.SetRowCount(rijen.empty() ? 1 : static_cast<int>(rijen.size()));
    for (size_t i = 0; i < rijen.size(); ++i) {
      const PEREL& r = rijen[i];
      grid.SetCel(
          0, static_cast<int>(i),
          GetIconenHtml(r.persoon, r) + GetPersoonRegel(r.persoon, r, modus, prefix(i), -1));
    }
  };
  const auto geen = [](size_t) { return std::string(); };
  // A current relation outside the partner list becomes the first.
  const auto herstelHuidige = [&] {
    // Filling a grid can thus change the view: index 3 with two partners becomes 0, with the
    // matching relation id. Without partners the index stays as it was, so callers test for that
    // themselves.
    if (partners.empty()) return;
    if (huidigeRelatie < 0 || static_cast<size_t>(huidigeRelatie) >= partners.size()) {
      huidigeRelatie = 0;
      huidigeRelatieId = partners.front().koppeling.relationId;
    }
  };

  switch (tag) {
    case Tag("_WITN"): {
      grid.SetRowCount(getuigenissen.empty() ? 1 : static_cast<int>(getuigenissen.size()));
      for (size_t i = 0; i < getuigenissen.size(); ++i) {
        const PEREL& r = getuigenissen[i];
        grid.SetCel(0, static_cast<int>(i),
                    GetIconenHtml(r.persoon, r) + GetuigenisWoord(r) +
                        boom->GetGebeurtenisTekst(r.persoon, r.koppeling.kind, r.koppeling.subKind,
                                                  r.koppeling.relationId) +
                        boom->GetSymbolenHtml(r.persoon.persoon.id, true));
      }
      break;
    }
    case Tag("_CHIL"): {
      if (IsEenGezin()) {
        lijst(kinderen, 3, geen);
        break;
      }
      grid.SetRowCount(kinderen.empty() ? 1 : static_cast<int>(kinderen.size()));
      bool geselecteerd = false;
      for (size_t i = 0; i < kinderen.size(); ++i) {
        const PEREL& kind = kinderen[i];
        std::string prefix = "(0) ";
        size_t n = 0;
        // The relation decides first. Only when no partner has it does the other parent decide,
        // and a child that matches neither keeps "(0) ".
        while (n < partners.size() && partners[n].koppeling.relationId != kind.koppeling.relationId)
          ++n;
        if (n < partners.size()) {
          prefix = Nummer(n) + ") ";
        } else {
          n = 0;
          while (n < partners.size() && partners[n].persoon.persoon.id != kind.relatie.andereOuder)
            ++n;
          if (n < partners.size()) {
            prefix = Nummer(n);
            if (kind.koppeling.subKind != kind.relatie.andereOuderSoort)
              prefix += OuderSoortWoord(kind.relatie.andereOuderSoort);
            prefix += ") ";
          }
        }
        grid.SetCel(
            0, static_cast<int>(i),
            GetIconenHtml(kind.persoon, kind) + GetPersoonRegel(kind.persoon, kind, 3, prefix, -1));
        // Selects the first child of the current relation and no later one. The index test keeps
        // an id from counting when no relation is current.
        if (!geselecteerd && huidigeRelatie >= 0 && kind.koppeling.relationId == huidigeRelatieId) {
          grid.SelectRowStil(static_cast<int>(i));
          geselecteerd = true;
        }
      }
      break;
    }
    case Tag("_FAMI"):
      lijst(gezin, 6, geen);
      break;
    case Tag("_RELA"): {
      herstelHuidige();
      // Partners are numbered only where the child rows refer to those numbers.
      const bool genummerd = !kinderen.empty() && !IsEenGezin();
      lijst(partners, 1, [&](size_t i) { return genummerd ? Nummer(i) + ") " : std::string(); });
      // A relation of this person alone: its row says so.
      for (size_t i = 0; i < partners.size(); ++i) {
        // Overwrites the row that lijst just made, but keeps its number so that child prefixes
        // still point to it.
        if (partners[i].persoon.persoon.id != 0) continue;
        grid.SetCel(
            0, static_cast<int>(i),
            (genummerd ? Nummer(i) + ") " : std::string()) + TranslateTekst("Onbekende partner"));
      }
      break;
    }
    case Tag("_FATH"):
      lijst(ouders, 2, geen);
      break;
    case Tag("_FACT"):
      FillFeiten(*this, grid);
      break;
    case Tag("_BIRW"):
      lijst(geboorteGetuigen, 9, [&](size_t i) {
        return Haken(geboorteGetuigen[i].koppeling.subKind != 0 ? "doop" : "aangifte");
      });
      break;
    case Tag("_DERW"):
      lijst(overlijdenGetuigen, 10, [&](size_t i) {
        if (overlijdenGetuigen[i].koppeling.subKind == 0) return Haken("aangifte");
        // These are witnesses for the window's own person, so that person's burial kind picks the
        // word.
        return Haken(persoon.persoon.burialKind != kGecremeerd ? "begrafenis" : "crematie");
      });
      break;
    case Tag("_MARW"): {
      herstelHuidige();
      // The test for no partners must come first: the index may still be negative then, and the
      // cast would make it huge. relaties is a separate list and needs its own bound.
      if (partners.empty() || static_cast<size_t>(huidigeRelatie) >= relaties.size()) {
        grid.SetRowCount(1);
        break;
      }
      const Relatie& relatie = relaties[static_cast<size_t>(huidigeRelatie)];
      lijst(relatie.getuigen, 0, [&](size_t i) {
        return HuwelijkGetuigePrefix(relatie.huwelijk.form, relatie.getuigen[i].koppeling.subKind);
      });
      break;
    }
    case Tag("_GROU"): {
      grid.SetRowCount(groepen.empty() ? 1 : static_cast<int>(groepen.size()));
      for (size_t i = 0; i < groepen.size(); ++i) {
        const GROEP& groep = groepen[i];
        std::string html = "<FONT>";
        if (groep.MoetHerevalueren()) html += GridSymboolHtml(Symbool::Herevalueren);
        html += EscapeHtmlNaam(PoolTekstOfLeeg(boom, kPoolGroepnaam, groep.name, true));
        // The count is taken from the tree's group with this id, not from the entry in the view.
        html += " (" + std::to_string(boom->Groepen().Find(groep.groupId).Ids().size()) + ")";
        html += "</FONT>";
        grid.SetCel(0, static_cast<int>(i), html);
      }
      break;
    }
    default:
      break;
  }
}
