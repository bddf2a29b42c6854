/*
 * Derives the status of online matching from the settings, carries it through to the match column
 * and the open tree, and decides for each idle turn what Ctrl-hover does. The hover's memory is
 * the caller's HoverStaat: a pinned summary blocks further looks until Ctrl is released or no tree
 * is active, which resets it.
 */
#include "mainwin/online_instellingen.h"

#include "describe/online_match_status.h"
#include "model/stamboom.h"
#include "settings/configuratie_rec.h"

namespace {

constexpr int kMatchKolom = 18;

}  // namespace

uint8_t OnlineStatusUitInstellingen(const CONFIGURATIE_REC& c, bool verborgenInstellingen,
                                    int pauzeTag) {
  const VOORKEUR_REC& v = c.Voorkeur;
  uint8_t status =
      v.OnlineInformatieTonen() && v.MyHeritageAan() ? kOnlineMatchActief : kOnlineMatchUit;
  // Pausing overrides both outcomes above, also switched off.
  if (verborgenInstellingen && pauzeTag == 0) status = kOnlineMatchGepauzeerd;
  return status;
}

void PasOnlineStatusToe(uint8_t status, CONFIGURATIE_REC& c, Stamboom* boom) {
  const bool aan = status != kOnlineMatchUit;
  VOORKEUR_REC& v = c.Voorkeur;
  v.KolomBreedte[kMatchKolom] = aan ? 50 : 0;
  v.KolomBreedteBewaard[kMatchKolom] = aan ? 50 : 0;
  v.KolomZichtbaar[kMatchKolom] = aan ? 1 : 0;
  if (boom == nullptr) return;
  boom->onlineMatching = aan;
  if (!aan) boom->tovanWachtrij.clear();
}

void Herstel(HoverStaat& staat) {
  staat.vorigeCtrl = false;
  staat.vastgezet = false;
  staat.x = 0;
  staat.y = 0;
}

HoverStap VolgendeHoverStap(HoverStaat& staat, bool actief, bool ctrl, bool shift, int x, int y,
                            bool samenvattingZichtbaar) {
  if (!actief || !ctrl) {
    Herstel(staat);
    return HoverStap::kHerstel;
  }
  if (samenvattingZichtbaar) return HoverStap::kKlaar;
  if (ctrl != staat.vorigeCtrl) {
    staat.x = 0;
    staat.y = 0;
  }
  staat.vorigeCtrl = ctrl;
  const bool zelfdePlek = x == staat.x && y == staat.y;
  // A cursor at rest is looked at once. Shift pressed on that same spot passes this test, so that
  // the row can still be pinned.
  if (zelfdePlek && (staat.vastgezet || !shift)) return HoverStap::kKlaar;
  if (staat.vastgezet) return HoverStap::kKlaar;
  staat.vastgezet = shift;
  staat.x = x;
  staat.y = y;
  return HoverStap::kBekijken;
}
