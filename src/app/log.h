// The one log writer of the program. Texts are Windows-1252 bytes.
#pragma once

#include <string>

// Writes one log line to the open tree's log (see TFrmLog::Log).
void WriteLog(const std::string& text);
