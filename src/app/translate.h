// The translation table. Every visible text passes through TranslateTekst,
// keyed by its Dutch source text (Windows-1252 bytes).
#pragma once

#include <string>

std::string TranslateTekst(const std::string& dutch);
