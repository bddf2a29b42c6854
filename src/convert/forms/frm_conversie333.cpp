/*
 * Runs a conversion while showing its progress in a window. The engine gets two progress objects:
 * the window itself, for the step text and step gauge, and a small adapter that feeds the second
 * bar. The conversion blocks the caller until it is done, so the window is shown and its events
 * are processed before the work starts.
 */
#include "convert/forms/frm_conversie333.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>

#include "app/translate.h"
#include "convert/conversie.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"

TfrmConversie333* frmConversie333 = nullptr;

namespace {
// The total gauge as a second progress for the engine.
class TotaalBalk final : public Voortgang {
 public:
  explicit TotaalBalk(QProgressBar* balk) : balk_(balk) {}
  void SetMax(int max) override { balk_->setMaximum(max); }
  // QProgressBar ignores a value outside its range, so a position past the end is cut off: with
  // maximum 10, position 12 shows as 10.
  void SetPos(int pos) override { balk_->setValue(std::min(pos, balk_->maximum())); }
  void SetTekst(const std::string&) override {}
  bool Gestopt() override { return false; }

 private:
  QProgressBar* balk_;
};

ConversieOpties Opties() {
  ConversieOpties o;
  o.gebruiker = VeldTekst(Configuratie.Voorkeur.GebruikerNaam);
  o.datumTijd =
      QStringToCp1252(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
  return o;
}
}  // namespace

TfrmConversie333::TfrmConversie333(QWidget* parent) : VoortgangVenster(parent) {
  setObjectName(QStringLiteral("frmConversie333"));
  setWindowTitle(QStringLiteral("Conversie"));
  lblActie = MaakLabel(QStringLiteral("lblActie"), QStringLiteral("lblActie"));
  pb = MaakBalk(QStringLiteral("pb"));
  Label1 = MaakLabel(QStringLiteral("Totale voortgang"), QStringLiteral("Label1"));
  pb2 = MaakBalk(QStringLiteral("pb2"));
  pb2->setMaximum(12);
}

ConversieUitkomst TfrmConversie333::Convert(const std::string& oudeBasis) {
  TotaalBalk totaal(pb2);
  // The :: is needed because the member Convert hides the free function of the same name.
  return ::Convert(oudeBasis, this, &totaal, Opties());
}

void TfrmConversie333::SetMax(int max) { pb->setMaximum(max); }
void TfrmConversie333::SetPos(int pos) { pb->setValue(std::min(pos, pb->maximum())); }
void TfrmConversie333::SetTekst(const std::string& text) {
  lblActie->setText(Cp1252ToQString(TranslateTekst(text)));
}
bool TfrmConversie333::Gestopt() {
  // Handles pending events so that the window can repaint during the work.
  QApplication::processEvents();
  return false;
}

void TfrmConversie333::showEvent(QShowEvent* event) {
  TranslateControl(this);
  VoortgangVenster::showEvent(event);
}

ConversieUitkomst ToonConversieVenster(const std::string& oudeBasis) {
  if (!QApplication::instance()) return ::Convert(oudeBasis, nullptr, nullptr);
  TfrmConversie333 venster;
  venster.show();
  QApplication::processEvents();
  return venster.Convert(oudeBasis);
}
