/*
 * Keeps one borrowed opener pointer, null until SetOpener is called.
 */
#include "app/document_opener.h"

namespace {

DocumentOpener* huidige = nullptr;

}  // namespace

void SetOpener(DocumentOpener* opener) { huidige = opener; }

DocumentOpener* HuidigeOpener() { return huidige; }
