// The online matching in the main window: thin bindings of the workflow
// (online/match_werkstroom.h) to ThreadTovan and to this window, the badge
// on the person panel, the page "Online informatie" and the monitor's status.
#include <QAction>
#include <QColor>
#include <QCursor>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "app/forms/frm_hint.h"
#include "app/forms/frm_vensters.h"
#include "app/globals.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "describe/online_match_status.h"
#include "describe/person_complete.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "model/stamboom.h"
#include "online/forms/frm_my_heritage_monitor.h"
#include "online/match_werkstroom.h"
#include "online/online_resultaat.h"
#include "records/persoon.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"
#include "ui/html_grid_sink.h"

// The workflow's view of ThreadTovan and of the main window.
class HoofdvensterMatchKoppeling final : public MatchVerbinding, public MatchWerkstroomVenster {
 public:
  // The reference is kept for the binding's whole life, so the window must outlive it. The window
  // itself holds the binding in match_koppeling_, built by Werkstroom().
  explicit HoofdvensterMatchKoppeling(TFrmPersoon& w) : w_(w) {}

  // The thread belongs to the window; the calls that concern it are passed straight on, so the
  // workflow never touches TovanThread itself.
  bool IsIdle() override { return w_.TovanThread.IsIdle(); }
  bool Afgebroken() const override {
    return w_.TovanThread.GetToestand() == ThreadTovan::Toestand::kAfgebroken;
  }
  bool Start(const ThreadTovanData& data, std::string url, std::string body, bool direct,
             MatchEinde einde) override {
    // The handlers below capture the window and not this binding: when a request ends they call a
    // method of TFrmPersoon, which passes the outcome back to the workflow. A new MatchEinde value
    // needs a case here, or the thread would start with an empty handler.
    TFrmPersoon* w = &w_;
    ThreadTovan::EindHandler eind;
    switch (einde) {
      case MatchEinde::kToken:
        eind = [w](Tovan& t) { w->TokenRequestDone(t); };
        break;
      case MatchEinde::kMatch:
        eind = [w](Tovan& t) { w->MatchRequestDone(t); };
        break;
      case MatchEinde::kViaTovan:
        eind = [w](Tovan& t) { w->RelayedMatchRequestDone(t); };
        break;
    }
    // The strings and the handler are local to this call, so they are moved on and not copied;
    // they are not to be read after this line.
    return w_.TovanThread.Start(data, std::move(url), std::move(body), direct, std::move(eind));
  }
  void Stop(bool beeindigd) override { w_.TovanThread.Stop(beeindigd); }
  const ThreadTovanData& LaatsteVerzoek() const override { return w_.TovanThread.LaatsteVerzoek(); }

  Stamboom* Boom() override { return w_.OpenStamboom; }
  // Answers 0 when no person is shown, so the workflow needs no pointer to compare ids.
  uint32_t HuidigePersoonId() override {
    return w_.HuidigePersoon != nullptr ? w_.HuidigePersoon->persoonId : 0;
  }
  bool ProgrammaSluit() override { return ProgrammaStopt; }
  void RefreshAfterMatch(uint32_t persoonId) override { w_.RefreshAfterMatch(persoonId); }
  void ToonHuidigePersoon() override {
    if (w_.HuidigePersoon != nullptr) w_.GotoPersoon(w_.HuidigePersoon->persoonId, false);
  }
  // Shows the same reload icon that ShowOnlineResult uses for a busy page. It stays until
  // ShowOnlineResult runs in MatchModus and sets the icon from the page's state. indexOf gives -1
  // when the page is not in the tab widget, and then there is no tab to mark.
  void OnlineTabBezig() override {
    const int index = w_.PageMain->indexOf(w_.TabOnlineInformatie);
    if (index >= 0)
      w_.PageMain->setTabIcon(index, w_.style()->standardIcon(QStyle::SP_BrowserReload));
  }
  void MonitorRegel(const std::string& tekst, bool metTijd) override {
    if (FrmMyHeritageMonitor != nullptr) FrmMyHeritageMonitor->AddLog(tekst, metTijd);
  }

 private:
  TFrmPersoon& w_;
};

// Builds the workflow at its first use and returns the same one afterwards. The binding must exist
// first, because the workflow is given a reference to it twice, once for each interface it
// implements.
MatchWerkstroom& TFrmPersoon::Werkstroom() {
  if (!werkstroom_) {
    match_koppeling_ = std::make_shared<HoofdvensterMatchKoppeling>(*this);
    werkstroom_ =
        std::make_shared<MatchWerkstroom>(*match_koppeling_, Toegangstoken, *match_koppeling_);
  }
  return *werkstroom_;
}

// ---- the workflow ----

void TFrmPersoon::VraagMatches() { Werkstroom().VraagMatches(); }
void TFrmPersoon::VraagMatchesViaTovan() { Werkstroom().VraagMatchesViaTovan(); }

void TFrmPersoon::VraagToegangstoken(uint32_t persoonId, const std::string& digest,
                                     const std::string& body) {
  Werkstroom().VraagToegangstoken(persoonId, digest, body);
}

void TFrmPersoon::SendMatchRequest(const std::string& digest, const std::string& body) {
  Werkstroom().SendMatchRequest(digest, body);
}

// An EindHandler made in the binding's Start ends here. The two arguments may be evaluated in
// either order, so State() must not depend on whether NeemResultaat() has run already.
void TFrmPersoon::TokenRequestDone(Tovan& thread) {
  Werkstroom().TokenRequestDone(thread.State(), thread.NeemResultaat());
}

void TFrmPersoon::MatchRequestDone(Tovan& thread) {
  Werkstroom().MatchRequestDone(thread.State(), thread.NeemResultaat());
}

void TFrmPersoon::RelayedMatchRequestDone(Tovan& thread) {
  Werkstroom().RelayedMatchRequestDone(thread.State(), thread.NeemResultaat());
}

// The leading :: picks the free function. Without it the name would find this member again and the
// call would recurse without end.
std::string TFrmPersoon::MatchReasonText(int reden) { return ::MatchReasonText(reden); }
std::string TFrmPersoon::RelationshipTypeText(int relatie) {
  return ::RelationshipTypeText(relatie);
}

// Updates the window after the match data of one person changed. The badge and page are redone
// only for the person shown, the grids also when that person is a relative in one of the lists,
// and the menus and person lists for whichever id comes in.
void TFrmPersoon::RefreshAfterMatch(uint32_t persoonId) {
  if (HuidigePersoon == nullptr || OpenStamboom == nullptr) return;
  PersonComplete& p = *HuidigePersoon;
  if (persoonId == p.persoonId) {
    p.LoadMatchWaarden();
    // Mode 0 shows the result without queueing the person again; otherwise a finished request
    // could lead straight to a new one.
    ShowOnlineResult(0);
  }
  // With person 12 shown and child 40 in p.kinderen, a result for 40 leaves the badge alone but
  // refills the grids; a result for 99, who is in none of the lists, does neither.
  bool dichtbij = persoonId == p.persoonId;
  for (const PERSOON_RELATIE* lijst : {&p.ouders, &p.partners, &p.kinderen, &p.gezin}) {
    for (const PEREL& r : *lijst) dichtbij |= r.koppeling.personB == persoonId;
  }
  if (dichtbij) {
    // The grids' online column shows the person's badge.
    const std::pair<const char*, HtmlGrid*> grids[] = {
        {"_FATH", GrdOuders}, {"_RELA", GrdRelatie}, {"_CHIL", GrdKind}, {"_FAMI", GrdGezin}};
    // All four grids are refilled even when the person occurs in one of them, because dichtbij
    // does not remember which list matched.
    for (const auto& [tag, grid] : grids) {
      HtmlGridSink sink(*grid);
      p.FillGrid(PersonComplete::GetTagNummer(tag), sink);
    }
  }
  UpdateMenus();
  if (FrmVensters != nullptr) FrmVensters->RefreshPersonenlijsten();
}

// ---- the badge and the page "Online informatie" ----

void TFrmPersoon::ShowOnlineResult(uint8_t modus) {
  // Redraws the page (only in MatchModus), the badge and the result tree from the current person's
  // data. A modus other than 0 also asks for the person to be queued, with modus passed on to the
  // queue.
  if (OpenStamboom == nullptr || HuidigePersoon == nullptr) return;
  Stamboom& boom = *OpenStamboom;
  PersonComplete& p = *HuidigePersoon;
  const int tab = PageMain->indexOf(TabOnlineInformatie);
  if (MatchModus) {
    const bool aan = OnlineMatchStatus != kOnlineMatchUit;
    // A page that is missing gives index -1; the fields below are still filled, only the tab
    // itself is skipped.
    if (tab >= 0) PageMain->setTabVisible(tab, aan);
    if (QAction* drop = Actie(QStringLiteral("MitDropMatches"))) drop->setVisible(aan);
    const OnlinePagina pagina = BerekenOnlinePagina(boom, p, OnlineMatchStatus);
    EdtTovanStatus->setText(Cp1252ToQString(pagina.link));
    EdtRequestId->setText(Cp1252ToQString(pagina.requestId));
    EdtCall->setText(Cp1252ToQString(pagina.aangeroepen));
    EdtCallNext->setText(Cp1252ToQString(pagina.volgende));
    LblMatchesWaarde->setText(Cp1252ToQString(pagina.matches));
    LblSearchedWaarde->setText(Cp1252ToQString(pagina.gezocht));
    LblErrorWaarde->setText(Cp1252ToQString(pagina.fout));
    LblWaitWaarde->setText(Cp1252ToQString(pagina.wacht));
    if (tab >= 0) {
      // An icon left empty is meaningful: any picture number other than 21 or 22 clears the reload
      // icon that OnlineTabBezig may have set.
      QIcon icoon;
      if (pagina.afbeelding == 21) icoon = style()->standardIcon(QStyle::SP_BrowserReload);
      if (pagina.afbeelding == 22) icoon = style()->standardIcon(QStyle::SP_DialogApplyButton);
      PageMain->setTabIcon(tab, icoon);
    }
  }
  // FindTovanEntry gives 0 when the person has no place in the queue. This is read before the
  // queueing further down, so it tells the state from before this call.
  const bool wachtrij = boom.FindTovanEntry(p.persoonId) != 0;
  const MatchBadge badge = BerekenMatchBadge(OnlineMatchStatus, wachtrij, p.match);
  // Stopped before the text is set, so that no later tick of TimerTovanTimer blanks the count of a
  // person who is not waiting.
  if (!badge.wachtrij) TimerTovan->stop();
  ButOnlineResult->setVisible(badge.zichtbaar);
  if (badge.zichtbaar) {
    const auto kleur = [](uint32_t rgb) { return QColor::fromRgb(rgb); };
    // A child widget does not paint its own background by default; without this the Window colour
    // of the palette would not show.
    ButOnlineResult->setAutoFillBackground(true);
    QPalette achter = ButOnlineResult->palette();
    achter.setColor(QPalette::Window, kleur(badge.kleur));
    ButOnlineResult->setPalette(achter);
    QPalette letters = LblMatchCount->palette();
    letters.setColor(QPalette::WindowText, kleur(badge.tekstKleur));
    LblMatchCount->setPalette(letters);
    QFont font = LblMatchCount->font();
    font.setBold(badge.vet);
    font.setUnderline(badge.onderstreept);
    LblMatchCount->setFont(font);
    LblMatchCount->setCursor(badge.hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    LblMatchCount->setText(QString::fromStdString(badge.tekst));
    ButOnlineResult->setProperty(kTagProperty, badge.tag);
    // Calling start() on a running timer begins its interval anew, so frequent refreshes would
    // hold up the blinking; hence the test first.
    if (badge.wachtrij && !TimerTovan->isActive()) TimerTovan->start();
  }
  // Offline or switched off queues nobody; the stored result still shows.
  if (modus != 0 && OnlineMatchStatus != kOnlineMatchGepauzeerd &&
      OnlineMatchStatus != kOnlineMatchUit)
    boom.AddTovanEntries(p.persoonId, modus, 0);

  // Run whatever the status: the tree follows the person shown.
  ListResult->clear();
  const ResultaatKnoop wortel = BouwResultaatBoom(p.match, p.recordValueAdds, p.smartValueAdds);
  if (wortel.tekst.empty()) return;
  // A std::function and not auto, since the lambda has to call itself by name. It captures itself
  // by reference, which holds because it is used only within this method.
  const std::function<void(QTreeWidgetItem*, const ResultaatKnoop&)> voeg =
      [&voeg](QTreeWidgetItem* ouder, const ResultaatKnoop& k) {
        for (const ResultaatKnoop& kind : k.kinderen) {
          auto* item = new QTreeWidgetItem(ouder, {Cp1252ToQString(kind.tekst)});
          voeg(item, kind);
        }
      };
  // voeg adds only the children of a node, so the root gets its item here. ListResult owns the
  // items, and clear() above deletes those of the previous person.
  auto* top = new QTreeWidgetItem(ListResult, {Cp1252ToQString(wortel.tekst)});
  voeg(top, wortel);
  ListResult->expandAll();
}

// Blinks the badge while the person waits: a text becomes empty, an empty text becomes a question
// mark, so successive ticks give "?", "", "?".
void TFrmPersoon::TimerTovanTimer() {
  LblMatchCount->setText(LblMatchCount->text().isEmpty() ? QStringLiteral("?") : QString());
}

void TFrmPersoon::ButOnlineResultMouseEnter() {
  if (OpenStamboom == nullptr || HuidigePersoon == nullptr || FrmHint == nullptr) return;
  // Without matches, or with another window in front, no hint appears.
  if (!isActiveWindow() || HuidigePersoon->match.count == 0) return;
  // The ten pixels keep the hint clear of the pointer; a window right under it could take the
  // mouse from the badge and so bring on the leave that hides it.
  const QPoint bij = QCursor::pos() + QPoint(10, 10);
  FrmHint->ShowAt(bij.x(), bij.y(), {},
                  OpenStamboom->GetMatchHint(HuidigePersoon->persoonId, true));
}

void TFrmPersoon::ButOnlineResultMouseLeave() {
  if (FrmHint != nullptr) FrmHint->hide();
}

void TFrmPersoon::RefreshMyHeritageMonitor() {
  if (FrmMyHeritageMonitor == nullptr) return;
  MyHeritageMonitorStatus s;
  s.limieten = TovanThread.RateLimits();
  s.serverStatus = OnlineMatchStatus;
  // The queue is read only from an open tree. With no tree, or a closed one, the monitor gets a
  // queue that is not open and has length 0.
  const bool boom = OpenStamboom != nullptr && OpenStamboom->IsOpen();
  s.wachtrijOpen = boom && OpenStamboom->onlineMatching;
  s.tokenVerval = DatumTijd{Toegangstoken.vervalDatum, Toegangstoken.vervalTijd};
  s.wachtrij = boom ? static_cast<uint32_t>(OpenStamboom->tovanWachtrij.size()) : 0;
  FrmMyHeritageMonitor->ShowStatus(s);
}
