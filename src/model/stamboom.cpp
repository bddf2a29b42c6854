/*
 * Builds the tables of a tree, derives its paths and work folder names, and hands out the index
 * arrays by slot. The constructor ties each index file to its array in memory and to the shared
 * journal; SlaIndexOp then passes on a change of one array, and SchrijfIndexen brings the files up
 * to date from the journal.
 */
#include "model/stamboom.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "model/personen.h"
#include "records/record_codec.h"

Stamboom::Stamboom(Voortgang* gauge, bool direct) : gauge_(gauge), direct_(direct) {
  for (size_t i = 0; i < records_.size(); ++i) {
    records_[i] = std::make_unique<DataFile>(kRecordBestanden[i].altijdDirect || direct);
  }
  for (size_t i = 0; i < indexen_.size(); ++i) {
    indexen_[i] = std::make_unique<IndexFile>(kIndexBestanden[i].altijdDirect || direct);
    // The one number i selects the file, its array and its mark in the journal, so IndexSlot,
    // kIndexBestanden and IndexArrayVan must keep the same order.
    indexen_[i]->Koppel(&IndexArrayVan(i), &journaal_, static_cast<uint8_t>(i));
  }
  // An edit put back leaves what is derived from the arrays to be made anew.
  journaal_.BijTerug([this] { zonderPartner.Vergeet(); });
  // The sort of a load counts generations along the links.
  koppelingen.SetVoorWijziging([this] {
    // The person index may not be attached yet when links change.
    if (personen_) personen_->StopSorteringVoorKoppelingen();
  });
}

Stamboom::~Stamboom() {
  Close();
  for (auto& i : indexen_) i->Close();
  for (auto& r : records_) r->Close();
}

std::string Stamboom::TabelPad(const std::string& suffix) const {
  return basisPad_ + suffix + kExtensieTabel;
}

std::string Stamboom::WerkmapVan(const std::string& folder, const std::string& naam,
                                 const std::string& extensie) {
  // Part of the folder name on disk: with another value, work folders left by earlier runs would
  // not be found again.
  static constexpr char kTeken[] = "_0x5E1B7350_";
  // An extension such as ".abc" becomes ".hrdf" here and so gets the plain folder name, while
  // ".HRDF" with the name Fam gives ".HRDF_0x5E1B7350_Fam".
  const std::string ext = ContainerExtensie(extensie);
  // Another spelling of the extension goes in front, where no name of a
  // ".hrdf" tree can put it.
  const std::string map =
      folder + (ext == ".hrdf" ? std::string() : "." + ext.substr(1)) + kTeken + naam;
  const size_t begin = map.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  return map.substr(begin, map.find_last_not_of(' ') - begin + 1);
}

std::string Stamboom::WerkmapVanPad(const std::string& pad) {
  const std::filesystem::path p(pad);
  const std::string map = p.parent_path().string();
  // An empty parent stays empty, since adding "/" would turn a relative path into one at the root.
  return WerkmapVan(map.empty() ? "" : map + "/", p.stem().string(), p.extension().string());
}

std::string Stamboom::OudeWerkmapVan(const std::string& pad) {
  namespace fs = std::filesystem;
  const fs::path p(pad);
  const std::string ext = p.extension().string();
  if (ContainerExtensie(ext) != ext || ext == ".hrdf") return "";
  const std::string map = p.parent_path().string();
  const std::string oud = WerkmapVan(map.empty() ? "" : map + "/", p.stem().string());
  std::error_code ec;
  // symlink_status does not follow links, so a symbolic link to a folder is not accepted as the
  // old work folder.
  if (!fs::is_directory(fs::symlink_status(oud, ec))) return "";
  // Another tree of this name that ends in ".hrdf" in any letters could
  // have left it as well.
  for (const auto& e : fs::directory_iterator(map.empty() ? "." : map, ec)) {
    const fs::path n = e.path().filename();
    const std::string andere = n.extension().string();
    if (n.stem() == p.stem() && andere != ext && ContainerExtensie(andere) == andere) return "";
  }
  return oud;
}

std::string Stamboom::ContainerExtensie(const std::string& extensie) {
  static constexpr char kHrdf[] = ".hrdf";
  // Equal length keeps the index into kHrdf within bounds below; sizeof counts the closing zero,
  // hence the - 1.
  if (extensie.size() != sizeof(kHrdf) - 1) return kHrdf;
  for (size_t i = 0; i < extensie.size(); ++i) {
    // The cast is needed because tolower is undefined for negative char values, such as bytes of
    // accented letters.
    if (std::tolower(static_cast<unsigned char>(extensie[i])) != kHrdf[i]) return kHrdf;
  }
  return extensie;
}

std::string Stamboom::ContainerPad() const {
  return folder_ + naam_ + ContainerExtensie(extensie_);
}

void Stamboom::SetPaden(const std::string& folder, const std::string& naam,
                        const std::string& extensie) {
  folder_ = folder;
  naam_ = naam;
  extensie_ = extensie;
}

// Needs SetPaden first, as the base path takes in naam_; the journal's path moves along with it.
void Stamboom::SetWerkmap(const std::string& werkmap) {
  werkmap_ = werkmap;
  basisPad_ = werkmap + "/" + naam_;
  journaal_.SetPad(basisPad_ + IndexJournaal::kExtensie);
}

void Stamboom::SetAutoComplete(bool on) {
  for (size_t slot = 0; slot < pools_.size(); ++slot) {
    const bool eigen = slot == 14 || slot == kSlotAantekening || slot == 22 ||
                       slot == kSlotGroepnaam || slot == 25;
    if (!eigen && pools_[slot]) pools_[slot]->SetAutoComplete(on);
  }
}

std::optional<std::string> Stamboom::GetVoornaam(const PERSOON_REC& persoon) const {
  const TxtFile* pool = Pool(PoolSlot(kPoolVoornaam));
  if (!pool) return std::nullopt;
  // The id is chosen before its text is looked up: a call name the pool lacks gives nullopt, even
  // when given names are recorded.
  const uint32_t id =
      persoon.persoon.callName != 0 ? persoon.persoon.callName : persoon.persoon.givenNames;
  if (id == 0) return std::nullopt;
  const auto tekst = pool->GetText(id);
  if (!tekst) return std::nullopt;
  return std::string(*tekst);
}

IndexBron& Stamboom::IndexArrayVan(size_t slot) {
  switch (slot) {
    case kKoppelingIdx:
      return koppelingen;
    case kGeboorteIdx:
      return geboorteIndex;
    case kHuwelijkIdx:
      return huwelijkIndex;
    case kOverlijdenIdx:
      return overlijdenIndex;
    case kFeitIdx:
      return feitIndex;
    case kMateriaalIdx:
      return materiaalIndex;
    case kGroepIdx:
      return groepIndex;
    case kConditieIdx:
      return conditieIndex;
    case kMatchIdx:
      return matchIndex;
    case kValueAddIdx:
      return valueAddIndex;
    default:
      throw std::out_of_range("index slot");
  }
}

std::vector<uint8_t> Stamboom::IndexBytes(size_t slot) const {
  // The cast lets this const method share the slot switch; the array is read and not changed.
  const IndexBron& bron = const_cast<Stamboom*>(this)->IndexArrayVan(slot);
  std::vector<uint8_t> uit;
  uit.reserve(bron.Aantal() * bron.EntrySize());
  // Into memory: the only writer that could refuse is this one, and it never does.
  static_cast<void>(bron.Schrijf([&uit](const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    uit.insert(uit.end(), p, p + n);
    return true;
  }));
  return uit;
}

bool Stamboom::SlaIndexOp(size_t slot, bool dirty) {
  return indexen_.at(slot)->SaveWijzigingen(dirty);
}

void Stamboom::KoppelJournaal(IndexJournaal* journaal) {
  for (auto& r : records_) r->SetJournaal(journaal);
  for (auto& p : pools_) {
    // Slots without a pool are passed over, so a pool set later does not get the journal from this
    // call.
    if (p) p->SetJournaal(journaal);
  }
}

bool Stamboom::SchrijfIndexen() { return journaal_.Vastleggen(); }

uint32_t Stamboom::AantalZichtbarePersonen() const {
  return personen_ ? static_cast<uint32_t>(personen_->AantalZichtbaar()) : 0;
}
