/*
 * Builds the photo, text, movie and sound items of a person from the archive records and keeps
 * them in a ring of nodes. LoadMateriaal finds the file, makes the item and hands it to Append,
 * while Clear frees the nodes and with them their items. Append and Clear keep first_, last_ and
 * count_ in step.
 */
#include "model/materiaal_lijst.h"

#include <vector>

#include "model/materiaal_pad.h"
#include "model/stamboom.h"
#include "records/archive.h"
#include "records/text_pools.h"

void MemoList::LoadMateriaal(uint32_t persoonId, int filter) {
  if (!boom_) return;
  std::vector<ARCHIVE> materiaal;
  boom_->GetMateriaal(persoonId, materiaal);
  const std::string map = StamboomHeader::Pad(boom_->Header().materialFolder);
  const TxtFile* pool = boom_->Pool(PoolSlot(kPoolMateriaal));
  for (const ARCHIVE& rec : materiaal) {
    if (!rec.Publiek()) continue;
    if (filter != kAlles && filter != rec.kind) continue;
    const auto pad = pool ? pool->GetText(rec.path) : std::nullopt;
    const auto tekst = pool ? pool->GetText(rec.description) : std::nullopt;
    // Without a text the path is the material folder alone.
    MateriaalBestand bestand;
    if (pad && !pad->empty()) bestand = ZoekMateriaal(map, boom_->Folder(), *pad);
    const std::string path = pad && !pad->empty() ? bestand.pad : map;
    std::unique_ptr<Memo> item;
    switch (rec.kind) {
      case kFoto:
        item = std::make_unique<MemoPhoto>(
            boom_, path, tekst ? std::optional<std::string>(*tekst) : std::nullopt);
        break;
      case kTekst:
        item = std::make_unique<MemoText>(boom_, path, std::nullopt);
        break;
      case kFilm:
        item = std::make_unique<MemoMovie>(boom_, path, std::nullopt);
        break;
      case kGeluid:
        item = std::make_unique<MemoSound>(boom_, path, std::nullopt);
        break;
      default:
        break;
    }
    // A record of an unknown kind passes the filter under kAlles but yields no item.
    if (!item) continue;
    // The constructor compares with the material folder alone and can mark a file found beside the
    // tree as outside it.
    if (bestand.bijBoom) item->ZetBijBoom();
    Append(std::move(item));
  }
}

void MemoList::Append(std::unique_ptr<Memo> item) {
  auto* node = new MemoNode;
  node->item = std::move(item);
  if (!first_) {
    // A single node is its own neighbour, which keeps the ring closed.
    node->next = node->prev = node;
    first_ = last_ = node;
  } else {
    node->prev = last_;
    node->next = first_;
    last_->next = node;
    first_->prev = node;
    last_ = node;
  }
  ++count_;
}

void MemoList::Clear() {
  MemoNode* node = first_;
  // The ring has no null end, so the count stops the walk.
  for (int i = 0; i < count_; ++i) {
    MemoNode* volgende = node->next;
    delete node;
    node = volgende;
  }
  first_ = last_ = nullptr;
  count_ = 0;
}
