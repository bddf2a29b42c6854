// The progress window of the conversion of an older tree: the step text,
// the gauge within the step and the total gauge. It has no stop button: a
// conversion that is cut short leaves the old tree as it was anyway.
#pragma once

#include <string>

#include "app/progress.h"
#include "app/user_interface.h"
#include "ui/voortgang_venster.h"

class QLabel;
class QProgressBar;

class TfrmConversie333 : public VoortgangVenster, public Voortgang {
  Q_OBJECT

 public:
  explicit TfrmConversie333(QWidget* parent = nullptr);

  // Runs the conversion of oudeBasis with this window as its progress.
  ConversieUitkomst Convert(const std::string& oudeBasis);

  // Voortgang of the step: lblActie and pb.
  void SetMax(int max) override;
  void SetPos(int pos) override;
  void SetTekst(const std::string& text) override;
  bool Gestopt() override;

  QLabel* lblActie = nullptr;
  QProgressBar* pb = nullptr;
  QLabel* Label1 = nullptr;
  QProgressBar* pb2 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TfrmConversie333* frmConversie333;

// Shows the window over one conversion; without an application the
// conversion runs without it.
ConversieUitkomst ToonConversieVenster(const std::string& oudeBasis);
