/*
 * Runs a VerwantenUitbreiding while a window shows how far it is. InstallSelectieVenster registers
 * a runner that builds the window on the stack and calls Run, which shows it, wraps each gauge as
 * a Voortgang, hands both to the engine and hides the window again. Both wrappers ask the same
 * HoudLevend, so one stop reaches the current walk and the total alike.
 */
#include "groups/forms/dlg_selectie_persoon_bewaar.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <functional>

#include "app/progress.h"
#include "groups/verwanten_uitbreiding.h"
#include "kinship/verwanten_zoeker.h"
#include "ui/form_translator.h"
#include "ui/gauge.h"
#include "ui/screen_helpers.h"

namespace {

// A gauge as the engine's progress; a stop is the window's.
class VensterVoortgang final : public Voortgang {
 public:
  VensterVoortgang(TCGauge& gauge, std::function<bool()> levend)
      : gauge_(gauge), levend_(std::move(levend)) {}
  // A walk of 0 steps sets a maximum of 1, so the gauge's range is never empty.
  void SetMax(int max) override { gauge_.SetMaxValue(std::max(max, 1)); }
  void SetPos(int pos) override { gauge_.SetProgress(pos); }
  void SetTekst(const std::string&) override {}
  // The sense turns round here: levend_ answers whether to go on, the engine asks whether to stop.
  bool Gestopt() override { return !levend_(); }

 private:
  TCGauge& gauge_;
  std::function<bool()> levend_;
};

}  // namespace

TDlgSelectiePersoonBewaar::TDlgSelectiePersoonBewaar(QWidget* owner, Stamboom* boom,
                                                     const std::vector<Conditie>* condities,
                                                     uint32_t persoonFilter)
    : VoortgangVenster(owner), boom_(boom), condities_(condities), persoonFilter_(persoonFilter) {
  setObjectName(QStringLiteral("DlgSelectiePersoonBewaar"));
  setWindowTitle(QStringLiteral("Selectie samenstellen"));
  MaakLabel(QStringLiteral("Selectie"), QStringLiteral("LblSelectie"));
  pb = MaakGauge(QStringLiteral("pb"));
  MaakLabel(QStringLiteral("Totaal"), QStringLiteral("LblTotaal"));
  total = MaakGauge(QStringLiteral("total"));
  butStop = MaakStopknop(QStringLiteral("butStop"));
}

TDlgSelectiePersoonBewaar::~TDlgSelectiePersoonBewaar() = default;

void TDlgSelectiePersoonBewaar::showEvent(QShowEvent* event) {
  // Qt stacks override cursors, so this one must be matched by the restore in hideEvent.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TranslateControl(this);
  butStop->setEnabled(true);
  ZetVoortgangKleuren(*pb);
  ZetVoortgangKleuren(*total);
  PlaatsVenster(this, parentWidget());
  VoortgangVenster::showEvent(event);
}

void TDlgSelectiePersoonBewaar::hideEvent(QHideEvent* event) {
  QApplication::restoreOverrideCursor();
  VoortgangVenster::hideEvent(event);
}

bool TDlgSelectiePersoonBewaar::Run() {
  show();
  BeginRun();
  // Lets the window appear before the expansion takes the main thread.
  QApplication::processEvents();
  VensterVoortgang pbVoortgang(*pb, [this] { return HoudLevend(); });
  VensterVoortgang totaal(*total, [this] { return HoudLevend(); });
  VerwantenUitbreiding uitbreiding(boom_, condities_, persoonFilter_, ZoekVerwanten);
  const bool klaar = uitbreiding.Run(pbVoortgang, totaal);
  hide();
  return klaar;
}

void InstallSelectieVenster() {
  SetVerwantenGroepRunner(
      [](Stamboom& boom, const std::vector<Conditie>& condities, uint32_t persoonFilter) {
        // The pointers handed over stay valid, because the window is gone before the runner
        // returns.
        TDlgSelectiePersoonBewaar venster(QApplication::activeWindow(), &boom, &condities,
                                          persoonFilter);
        return venster.Run();
      });
}
