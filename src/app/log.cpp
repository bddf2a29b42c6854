#include "app/log.h"

// Until the log file exists, lines go nowhere.
void WriteLog(const std::string&) {}
