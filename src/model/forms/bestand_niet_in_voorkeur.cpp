#include "model/forms/bestand_niet_in_voorkeur.h"

TBestandNietInVoorkeur* BestandNietInVoorkeur = nullptr;

TBestandNietInVoorkeur::TBestandNietInVoorkeur(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("BestandNietInVoorkeur")); }
