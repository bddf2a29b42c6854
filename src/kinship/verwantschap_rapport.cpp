/*
 * Builds three HTML pages as strings: the summary of a relation, the detail of one of its lines,
 * and a table of kinship codes with their names. The first two share Pagina: Kop opens a frame and
 * leaves an inner table open, the caller adds its rows, and Voet closes both, so the calls must
 * keep that order. The rows must also fit the table, two columns in the summary and four in the
 * detail. Both pages need a view that has a result. The code table uses neither Pagina nor a view.
 */
#include "kinship/verwantschap_rapport.h"

#include "app/tekst_escapes.h"
#include "app/translate.h"
#include "kinship/relation.h"
#include "kinship/verwantschap_weergave.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "model/verwantschap_naam.h"
#include "records/codes.h"

namespace {

class Pagina {
 public:
  // The view is held by reference and has to outlive the page. The tree may be null: summaries are
  // then empty and the relative is labelled Verwant.
  explicit Pagina(const VerwantschapWeergave& w, Stamboom* boom) : w_(w), boom_(boom) {}

  // A person's escaped summary, empty when the record read has no id.
  std::string Samenvatting(uint32_t id) const {
    if (boom_ == nullptr || id == 0) return "";
    const PERSOON_REC p = boom_->Personen().GetPersoon(id);
    if (p.persoon.id == 0) return "";
    return EscapeHtmlNaam(boom_->GetPersoonSamenvatting(p, false));
  }

  std::string Kop(bool overzicht, size_t a) const {
    const Relation& r = *w_.Resultaat();
    std::string s =
        "<style type=text/css>.rand { border: 1px; border-style: solid; border-color: "
        "#000000;}</style><table class=\"rand\" cellpadding =\"10\"><tr><td><table "
        "cellspacing=\"3\">";
    // Only a detail page of a relation with several lines is titled as detail and shows the share
    // of line a beside the total; with one line the total stands alone.
    const bool meer = !overzicht && r.Count() > 1;
    s += "<tr><th colspan=\"2\" valign=\"top\" align=\"left\"><b><h2>" +
         TranslateTekst("Verwantschap") + " (" +
         TranslateTekst(meer ? "detailoverzicht" : "totaaloverzicht") + ")</h2></b></th></tr>";
    const std::string E = overzicht ? "</td></tr>" : "</td><td></td><td></td></tr>";
    const std::string rij = "<tr><td valign=\"top\">";
    const std::string cel = "</td><td valign=\"top\">";
    s += rij + TranslateTekst("Proband") + TranslateTekst(":") + cel +
         Samenvatting(w_.ProbandId()) + E;
    const bool vrouw = boom_ != nullptr && boom_->GetGeslacht(w_.VerwantId()) == kVrouw;
    s += rij + TranslateTekst(vrouw ? "Verwante" : "Verwant") + ":" + cel +
         Samenvatting(w_.VerwantId()) + E;
    const std::string omschrijving = r.GetNaamOmschrijving(a);
    if (!omschrijving.empty()) {
      s += rij + TranslateTekst("Omschrijving") + ":" + cel + omschrijving + E;
    }
    if (!overzicht) {
      s += rij + TranslateTekst("Kincode") + ":" + cel + VerwantschapTekst(r, a, false) +
           "</td><td></td><td></td></tr>";
    }
    s += rij + TranslateTekst("Graad") + TranslateTekst(":") + cel;
    const KinLijn& l = r[a];
    // A degree needs both numbers. Generations 2 and 1 print 3 (2 + 1); generations 2 and 0, a
    // direct line, print just 2.
    if (l.K_A != 0 && l.K_B != 0) {
      const int gA = KinGeneratie(l.K_A), gB = KinGeneratie(l.K_B);
      s += std::to_string(gA + gB);
      if (gA != 0 && gB != 0) {
        s += " (" + std::to_string(gA) + " + " + std::to_string(gB) + ")";
      }
    }
    s += E;
    // The key is single-byte text, with EF for the i with diaeresis. The escape ends there because
    // n is no hex digit.
    s += rij + TranslateTekst("Consangu\xEFniteit") + TranslateTekst(":") + cel;
    const char teken = w_.Decimaalteken();
    if (meer) {
      s += VerwantschapPercentage(l.Coefficient(), teken) + "% (" + TranslateTekst("totaal") + " " +
           VerwantschapPercentage(r.Bloedverwantschap(), teken) + "%)";
    } else {
      s += VerwantschapPercentage(r.Bloedverwantschap(), teken) + "%";
    }
    s += E;
    if (!overzicht) {
      s += "</table><table cellspacing=\"1\"><tr><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</"
           "td><td>&nbsp;</td></tr><tr><td bgcolor=\"#F0F0F0\">Kwartier</td><td "
           "bgcolor=\"#F0F0F0\">" +
           TranslateTekst("Persoon") +
           "</td><td bgcolor=\"#F0F0F0\">Kwartier</td><td bgcolor=\"#F0F0F0\">" +
           TranslateTekst("Persoon") + "</td></tr>";
    }
    return s;
  }

  // The credit line of the notation: a link to its site, its author and
  // the country.
  static std::string Voet(int jaar) {
    return "</table><tr colspan=\"2\"><td><small><br /><br />" +
           TranslateTekst("De verwantschapnotatie is gebaseerd op het") +
           " <a target = \"ks\" class=\"navul\" href =\"http://www.knotsystem.dk/\">Knot "
           "System</a><br />&copy; Knot System 1987 - " +
           std::to_string(jaar) + ": Knud H&oslash;jrup, " + TranslateTekst("Denemarken") +
           "</small></td></tr></table>";
  }

 private:
  const VerwantschapWeergave& w_;
  Stamboom* boom_;
};

}  // namespace

std::string VerwantschapRapportTotaal(const VerwantschapWeergave& w, int jaar) {
  Pagina p(w, w.Boom());
  const Relation& r = *w.Resultaat();
  std::string s = p.Kop(true, 0);
  // Two lines are primary when the second is one higher in both numbers, the wife's line beside
  // the husband's: 4/2 with 5/3 gives 2, but 4/2 with 6/2 gives 1. The count is tested first so
  // that r[1] is read only when it exists.
  const size_t primair =
      r.Count() >= 2 && r[1].K_A == r[0].K_A + 1 && r[1].K_B == r[0].K_B + 1 ? 2 : 1;
  s += "<tr><td>&nbsp;</td><td>&nbsp;</td></tr><tr><td bgcolor=\"#F0F0F0\">Kincode</td><td "
       "bgcolor=\"#F0F0F0\">" +
       TranslateTekst("Persoon") + "</td></tr><tr><td valign=\"top\"><i>" +
       TranslateTekst("Primair") + ":</i></td><td></td></tr>";
  for (size_t i = 0; i < r.Count(); ++i) {
    if (i == primair) {
      s += "<tr><td>&nbsp;</td><td>&nbsp;</td></tr><tr><td valign=\"top\"><i>" +
           TranslateTekst("Secundair") + ":</i></td><td></td></tr>";
    }
    s += "<tr><td valign=\"top\">";
    if (r[i].full != 0) s += "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";
    if (r[i].certainty != 0) s += "?&nbsp;";
    s += VerwantschapTekst(r, i, false) + "</td><td valign=\"top\">" +
         p.Samenvatting(r[i].voorouder) + "</td></tr>";
  }
  return s + Pagina::Voet(jaar);
}

std::string VerwantschapRapportDetail(const VerwantschapWeergave& w, int jaar) {
  Pagina p(w, w.Boom());
  std::string s = p.Kop(false, w.GekozenLijn());
  const AscentList& P = w.KwartierenProband();
  const AscentList& V = w.KwartierenVerwant();
  const size_t nP = P.Count(), nV = V.Count();
  // Writes the number and person cells of one side for row i. The list is read from its end, so
  // with 3 entries the rows take 2, 1 and 0, and row 0 is in bold. A side without an entry or a
  // summary gives two empty cells, which keeps the other side in its columns.
  const auto kant = [&](const AscentList& pad, size_t n, size_t i, const char* begin,
                        const char* eind) {
    // This test must precede the index below: past the end, n - 1 - i would wrap around, as size_t
    // is unsigned.
    if (i >= n) return std::string("<td></td><td></td>");
    const AscentList::Entry& e = pad[n - 1 - i];
    const std::string samenvatting = p.Samenvatting(e.persoon);
    if (samenvatting.empty()) return std::string("<td></td><td></td>");
    std::string c = begin;
    if (e.icoon != 0) c += "?&nbsp;";
    c += std::to_string(e.kwartier) + "</b>&nbsp;</td><td valign=\"top\">";
    if (i == 0) c += "<b>";
    c += samenvatting;
    if (i == 0) c += "</b>";
    return c + eind;
  };
  for (size_t i = 0; i < nP || i < nV; ++i) {
    s += "<tr>";
    s += kant(P, nP, i, "<td align=\"right\" valign=\"top\">&nbsp;<b>", "</td>");
    s += kant(V, nV, i, "<td align=\"right\" valign=\"top\">&nbsp;&nbsp;<b>", "</td></tr>");
  }
  return s + Pagina::Voet(jaar);
}

std::string VerwantschapRapportKinCodes() {
  const VerwantschapTabel& t = VerwantschapTabel::Instance();
  std::string s =
      "<table><tr><td bgcolor=\"#F0F0F0\">KinCode</td><td "
      "bgcolor=\"#F0F0F0\">Beschrijving</td></tr><tr><td>&nbsp;</td><td>&nbsp;</td></tr>";
  // The direct ancestors come first, with 1 as second number. Numbers double with each generation,
  // so 16 to 31 is the fourth one up.
  for (uint64_t K = 1; K <= 31; ++K) {
    s += "<tr><td align=\"left\">" + std::to_string(K) + "&nbsp;&nbsp;&nbsp;</td><td>" +
         GetVerwantschapNaamOmschrijving(t, K, 1, 0, true, 1) + "</td></tr>";
  }
  s += "<tr><td>&nbsp;</td><td>&nbsp;</td></tr>";
  static const char* const kSekse[] = {" (V)&nbsp;</td><td>", " (M)&nbsp;</td><td>",
                                       " (M/V)&nbsp;</td><td>"};
  for (uint64_t j = 1; j <= 31; ++j) {
    for (uint64_t k = 1; k <= 15; ++k) {
      // From 16 on the second number stops at 7, so 16.07 can be listed and 16.08 cannot.
      if (j >= 16 && k >= 8) continue;
      // A pair without a name for sex 0 is dropped whole, its blank closing row included.
      if (GetVerwantschapNaamOmschrijving(t, j, k, 0, false, 1).empty()) continue;
      // With j 4, a k of 1 is written as 4, a k of 2 as 4.02 and a k of 12 as 4.12.
      const std::string code = k == 1   ? std::to_string(j)
                               : k < 10 ? std::to_string(j) + ".0" + std::to_string(k)
                                        : std::to_string(j) + "." + std::to_string(k);
      for (const uint8_t sekse : {2, 1, 0}) {
        s += "<tr><td align=\"left\">" + code + kSekse[sekse] +
             GetVerwantschapNaamOmschrijving(t, j, k, sekse, false, 1) + "</td></tr>";
      }
      // An even j is a husband and j + 1 his wife, so their common descendant has two codes. After
      // the rows for 4.02 alone come rows for 4.02 with 5.03, whose names are asked for with the
      // fifth argument true. With k 1 the code is the ancestor's own, and no pair is listed.
      if (k != 1 && j != 1 && j % 2 == 0) {
        const std::string eigen = k < 10 ? std::to_string(j) + ".0" + std::to_string(k)
                                         : std::to_string(j) + "." + std::to_string(k);
        const std::string partner =
            std::to_string(j + 1) + (k < 10 ? ".0" : ".") + std::to_string(k + 1);
        for (const uint8_t sekse : {2, 1, 0}) {
          s += "<tr><td align=\"left\">" + eigen + "&nbsp;&nbsp;" + partner + kSekse[sekse] +
               GetVerwantschapNaamOmschrijving(t, j, k, sekse, true, 1) + "</td></tr>";
        }
      }
      s += "<tr><td>&nbsp;</td><td>&nbsp;</td></tr>";
    }
  }
  return s + "</table>";
}
