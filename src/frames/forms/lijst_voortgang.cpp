/*
 * Points voortgang_ at the window's progress or, without a window, at the object's own geen_, so
 * that operator* has a target either way.
 */
#include "frames/forms/lijst_voortgang.h"

#include <QApplication>
#include <QLabel>

#include "app/forms/frm_progressbar.h"
#include "ui/form_translator.h"
#include "ui/gauge_voortgang.h"

LijstVoortgang::LijstVoortgang(const std::string& caption) : voortgang_(&geen_) {
  if (frmProgressbar == nullptr) return;
  frmProgressbar->setWindowTitle(Cp1252ToQString(caption));
  frmProgressbar->Label->clear();
  voortgang_ = &frmProgressbar->Voortgang();
  voortgang_->SetPos(0);
  frmProgressbar->show();
  // Lets the window paint before the long run keeps the main thread busy.
  QApplication::processEvents();
}

LijstVoortgang::~LijstVoortgang() {
  // A run that started on geen_ showed no window and so hides none.
  if (voortgang_ != &geen_ && frmProgressbar != nullptr) frmProgressbar->hide();
}
