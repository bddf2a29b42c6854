/*
 * Turns a material file into an item that can tell its picture's size and copy itself under a safe
 * name. For a photo the extension decides the kind, and Load reads the size on demand for the
 * getters and for CopyToFolder. CopyToFolder and MakeTargetName share klaar, so the first of them
 * to run makes the other do nothing. ZetBijBoom has to come before CopyToFolder to have an effect
 * on the question asked there.
 */
#include "model/materiaal_item.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "app/file_utils.h"
#include "model/materiaal_pad.h"
#include "model/stamboom.h"
#include "platform/file_io.h"

namespace {

constexpr int kJpegKwaliteit = 90;

std::string Lager(std::string tekst) {
  std::transform(tekst.begin(), tekst.end(), tekst.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tekst;
}

}  // namespace

Memo::Memo(Stamboom* boom_, const std::string& path, const std::optional<std::string>& tekst)
    : omschrijving(tekst.value_or("")), boom(boom_) {
  if (!ExtractFileNameC(path, bestandsnaam)) bestandsnaam.clear();
  std::string folder;
  ExtractFilePathC(path, folder);
  map = folder.empty() && boom ? boom->Folder() : folder + "/";
  const std::string materiaal =
      boom ? StamboomHeader::Pad(boom->Header().materialFolder) : std::string();
  // Without a tree the material folder is empty and LigtInMap answers false, so the item counts as
  // outside.
  buitenMap_ = !LigtInMap(materiaal, path);
}

MemoPhoto::Soort MemoPhoto::SoortVanNaam(const std::string& naam) {
  std::string ext;
  if (!ExtractFileExtC(naam, ext, 20)) return kGeenBeeld;
  ext = Lager(ext);
  if (ext == "bmp") return kBmp;
  if (ext == "jpg" || ext == "jpeg") return kJpeg;
  static constexpr std::array<const char*, 34> kAndere = {
      "gif", "tiff", "tif", "png", "wmf", "emf", "fax", "bw",  "rgb", "rgba", "sgi", "cel",
      "pic", "tga",  "vst", "icb", "vda", "win", "pcx", "pcc", "scr", "pcd",  "ppm", "pgm",
      "pbm", "cut",  "pal", "rla", "rpf", "rle", "dib", "psd", "pdd", "psp"};
  for (const char* ander : kAndere) {
    if (ext == ander) return kAnderBeeld;
  }
  return kGeenBeeld;
}

void MemoPhoto::SafeName(std::string& naam) {
  for (char& c : naam) {
    // The character functions are undefined for negative char values, hence the cast.
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '.') c = '_';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
}

void MemoPhoto::Load() {
  if (state != kNietGeladen) return;
  if (soort == kOnbekend) soort = SoortVanNaam(bestandsnaam);
  if (soort == kGeenBeeld || !platform::FileExists(Bron())) return;
  ImageCodec* codec = HuidigeImageCodec();
  if (!codec) return;
  // Only a BMP is decoded in full, because CopyToFolder encodes the JPEG from bitmap_; the other
  // kinds are copied as files and need just their size.
  if (soort == kBmp) {
    auto beeld = std::make_unique<Beeld>();
    if (!codec->Decode(Bron(), *beeld)) return;
    breedte = beeld->breedte;
    hoogte = beeld->hoogte;
    bitmap_ = std::move(beeld);
    state = kGeladen;
    return;
  }
  // Locals keep a failed Size call from disturbing the default size.
  int b = 0, h = 0;
  if (!codec->Size(Bron(), b, h)) return;
  breedte = b;
  hoogte = h;
  state = kGeladen;
}

int MemoPhoto::GetHoogte() {
  Load();
  return hoogte;
}

int MemoPhoto::GetBreedte() {
  Load();
  return breedte;
}

std::optional<std::string> MemoPhoto::Doelnaam() const {
  std::string naam = bestandsnaam;
  const Soort s = soort == kOnbekend ? SoortVanNaam(bestandsnaam) : soort;
  // Used as it stands, without SafeName or a change of extension.
  if (!vasteDoelnaam.empty() && s != kGeenBeeld) return vasteDoelnaam;
  switch (s) {
    case kBmp:
      RemoveFileExtC(naam);
      SafeName(naam);
      return naam + ".jpg";
    case kJpeg:
    case kAnderBeeld:
      // "Foto 1.JPG" becomes "foto_1.jpg".
      SafeName(naam);
      return naam;
    default:
      return std::nullopt;
  }
}

void MemoPhoto::CopyToFolder(const std::string& doelmap) {
  if (klaar) return;
  // Set before the work, so a refused or failed copy is not tried again.
  klaar = 1;
  Load();
  // A BMP must have been decoded, while a JPEG or other picture is copied even when Load could not
  // read its size.
  const bool kopieren =
      (soort == kBmp && state == kGeladen) || soort == kJpeg || soort == kAnderBeeld;
  if (!kopieren) return;
  // A file the tree names outside its material folder is not the tree's to
  // hand out: it is copied only when the user agrees.
  if (buitenMap_ && platform::FileExists(Bron()) && !MateriaalBuitenMapToestaan({Bron()})) return;
  // kopieren rules out kOnbekend and kGeenBeeld, so Doelnaam has a value here.
  const std::string naam = *Doelnaam();
  std::string doel = doelmap;
  if (doel.empty() || doel.back() != '/') doel += '/';
  doel += naam;
  if (soort == kBmp) {
    ImageCodec* codec = HuidigeImageCodec();
    if (!codec || !codec->EncodeJpeg(*bitmap_, doel, kJpegKwaliteit)) return;
  } else if (!CopyFileNoOverwrite(Bron(), doel) && !platform::FileExists(doel)) {
    // Not copied and nothing of that name there: no name for a missing
    // picture. An existing file of that name stays and is named.
    return;
  }
  doelnaam = naam;
}

void MemoPhoto::MakeTargetName() {
  if (klaar) return;
  klaar = 1;
  if (soort == kOnbekend) soort = SoortVanNaam(bestandsnaam);
  if (auto naam = Doelnaam()) doelnaam = *naam;
}
