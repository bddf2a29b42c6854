#include "app/translate.h"

// Until a language file is loaded, every text stays Dutch.
std::string TranslateTekst(const std::string& dutch) { return dutch; }
