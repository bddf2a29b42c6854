/*
 * Builds a small question dialog whose answer is the number given to done(). The constructor ties
 * each button to its own result and sets the texts in Dutch; showEvent translates the controls and
 * hideEvent turns them back, so that the single instance can be shown again from its Dutch texts.
 */
#include "model/forms/bestand_niet_in_voorkeur.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/form_translator.h"

TBestandNietInVoorkeur* BestandNietInVoorkeur = nullptr;

TBestandNietInVoorkeur::TBestandNietInVoorkeur(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BestandNietInVoorkeur"));
  setWindowTitle(QStringLiteral("Bestand niet in voorkeurslocatie"));
  // With CustomizeWindowHint the window asks only for the decorations named here: a title bar, but
  // no close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  Label1 = new QLabel(
      QStringLiteral("Het bestand staat niet op de locatie die is opgegeven bij de Eigenschappen."),
      this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  // Wide enough that the text takes about two lines, in any font.
  Label1->setMinimumWidth(45 * Label1->fontMetrics().averageCharWidth());

  // One row per button keeps its member, object name, caption and result together. The loop below
  // creates the buttons in row order, which is also their order from left to right.
  struct Knop {
    QPushButton* TBestandNietInVoorkeur::*veld;
    const char* naam;
    const char* tekst;
    int resultaat;
  };
  const Knop knoppen[] = {
      {&TBestandNietInVoorkeur::ButKopie, "ButKopie", "Maak kopie", kKopie},
      {&TBestandNietInVoorkeur::ButVerplaats, "ButVerplaats", "Verplaats", kVerplaats},
      {&TBestandNietInVoorkeur::ButAnnuleer, "ButAnnuleer", "Annuleer", kAnnuleer},
  };
  auto* rij = new QHBoxLayout;
  rij->addStretch();
  for (const Knop& k : knoppen) {
    auto* b = new QPushButton(Cp1252ToQString(k.tekst), this);
    b->setObjectName(QString::fromLatin1(k.naam));
    // The result is copied into the lambda, since the click comes long after the local table that
    // k refers to is gone.
    connect(b, &QPushButton::clicked, this, [this, r = k.resultaat] { done(r); });
    rij->addWidget(b);
    this->*k.veld = b;
  }
  auto* boven = new QHBoxLayout;
  boven->addWidget(Image1);
  boven->addWidget(Label1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(boven);
  layout->addLayout(rij);
  // A dialog border: as large as its text and buttons need.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TBestandNietInVoorkeur::showEvent(QShowEvent* event) {
  TranslateControl(this);
  QDialog::showEvent(event);
}

void TBestandNietInVoorkeur::hideEvent(QHideEvent* event) {
  TranslateControlBack(this);
  QDialog::hideEvent(event);
}
