// What the changes made outside an edit of persons start from: a rule that
// every person of the fixtures meets, and a person's two photo lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/stamboom.h"
#include "records/archive.h"
#include "records/codes.h"
#include "records/conditie.h"
#include "records/text_pools.h"
#include "store/txt_file.h"

namespace buiten_bewerking {

// The men: every person the fixtures add.
inline SelectieCriterium Mannen() {
  SelectieCriterium r(81, 46, -2000, "", false, false);
  r.getal = 1;
  return r;
}

// Two public photos for the person, "Foto 0" before "Foto 1".
inline void TweeFotos(Stamboom& boom, uint32_t persoonId) {
  TxtFile& pool = *boom.Pool(PoolSlot(kPoolMateriaal));
  for (uint32_t i = 0; i < 2; ++i) {
    ARCHIVE a;
    a.personId = persoonId;
    a.path = pool.AddText("foto" + std::to_string(i) + ".jpg", true);
    a.description = pool.AddText("Foto " + std::to_string(i), true);
    a.position = i;
    a.kind = kFoto;
    a.flags = ARCHIVE::kPubliek;
    ASSERT_TRUE(boom.AddMateriaal(a.personId, a));
  }
}

}  // namespace buiten_bewerking
