#include "mainwin/hoofdvenster_opbouw.h"

std::string SymboolBestand(const std::string& data_map, int nummer) {
  return data_map + "/symbolen/" + std::to_string(nummer) + ".bmp";
}

std::string ToolbarSleutel(bool beta) {
  return beta ? "\\Software\\Helmrod foundation\\Rareradirez\\Toolbars"
              : "\\Software\\Helmrod foundation\\Helmrod\\Toolbars";
}
