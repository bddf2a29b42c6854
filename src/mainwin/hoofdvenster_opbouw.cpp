/*
 * Names the registry key of the toolbar layout and turns stored toolbar positions into rows.
 * WerkbalkRijen sorts by top, cuts that order into rows and then sorts each row by left edge.
 */
#include "mainwin/hoofdvenster_opbouw.h"

#include <algorithm>

std::string ToolbarSleutel(bool beta) {
  return beta ? "\\Software\\Helmrod foundation\\Rareradirez\\Toolbars"
              : "\\Software\\Helmrod foundation\\Helmrod\\Toolbars";
}

std::vector<std::vector<int>> WerkbalkRijen(const std::vector<std::array<int32_t, 2>>& posities) {
  // A toolbar of the stored layouts is 26 pixels high.
  constexpr int32_t kHalveHoogte = 13;
  std::vector<int> volgorde(posities.size());
  for (size_t i = 0; i < volgorde.size(); ++i) volgorde[i] = static_cast<int>(i);
  std::stable_sort(volgorde.begin(), volgorde.end(),
                   [&](int a, int b) { return posities[a][1] < posities[b][1]; });
  std::vector<std::vector<int>> rijen;
  int32_t rijTop = 0;
  for (int i : volgorde) {
    // Measured from the row's first toolbar, not the previous one: tops 0, 10 and 20 give one row
    // of 0 and 10, and a second with 20.
    if (rijen.empty() || posities[i][1] - rijTop >= kHalveHoogte) {
      rijen.emplace_back();
      rijTop = posities[i][1];
    }
    rijen.back().push_back(i);
  }
  for (auto& rij : rijen) {
    std::stable_sort(rij.begin(), rij.end(),
                     [&](int a, int b) { return posities[a][0] < posities[b][0]; });
  }
  return rijen;
}
