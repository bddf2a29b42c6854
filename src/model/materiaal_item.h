// A person's material as the report templates see it: one item per photo,
// text, movie or sound. A photo item tells the size of its picture and puts a
// copy of itself into a folder under a safe file name, a BMP picture
// converted to JPEG (quality 90) on the way. Pictures are read and written
// through the engine's image interface (app/image_codec.h). An item whose
// file lies outside the tree's material folder is copied only with the user's
// consent; no item is ever opened by the shell. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/image_codec.h"

class Stamboom;

class Memo {
 public:
  // path: the native path of the file, as ZoekMateriaal finds it; a bare
  // name lies in the tree's folder.
  Memo(Stamboom* boom, const std::string& path, const std::optional<std::string>& omschrijving);
  virtual ~Memo() = default;
  Memo(const Memo&) = delete;
  Memo& operator=(const Memo&) = delete;

  // Height and width of the picture; -1 for an item that is no photo.
  virtual int GetHoogte() { return -1; }
  virtual int GetBreedte() { return -1; }
  // Copies the item into the folder once; the target name tells under which
  // name, and stays empty when no copy lies there. Nothing for an item that
  // is no photo.
  virtual void CopyToFolder(const std::string& map) { static_cast<void>(map); }
  // The target name CopyToFolder gives, without touching any file.
  virtual void MakeTargetName() {}
  // Where the file is read from.
  std::string Bron() const { return map + bestandsnaam; }
  // The file lies outside the material folder (see buitenMap_).
  bool BuitenMap() const { return buitenMap_; }
  // ZoekMateriaal found the file beside the tree: the tree's own, used
  // without asking like one in the material folder.
  void ZetBijBoom() { buitenMap_ = false; }

  static constexpr int kNietGeladen = 1;
  static constexpr int kGeladen = 2;

  int state = kNietGeladen;
  std::string bestandsnaam;  // last component of the path
  std::string map;           // where the file is looked for, ending in "/"
  std::string doelnaam;      // empty until copied or named
  std::string omschrijving;  // Windows-1252; empty for texts, movies and sounds
  Stamboom* boom = nullptr;
  uint8_t klaar = 0;  // set by the first CopyToFolder or MakeTargetName
  // When set, the name the copy gets instead of the safe name: a report
  // gives two sources whose safe names agree two names.
  std::string vasteDoelnaam;

 protected:
  // The file lies outside the tree's material folder and its own folder is
  // not the tree's folder: copying it needs the user's consent.
  bool buitenMap_ = false;
};

class MemoText final : public Memo {
 public:
  using Memo::Memo;
};

class MemoMovie final : public Memo {
 public:
  using Memo::Memo;
};

class MemoSound final : public Memo {
 public:
  using Memo::Memo;
};

class MemoPhoto final : public Memo {
 public:
  // Picture kinds, decided from the file name's extension.
  enum Soort : uint8_t { kOnbekend = 0, kBmp = 1, kJpeg = 2, kAnderBeeld = 3, kGeenBeeld = 4 };

  using Memo::Memo;

  int GetHoogte() override;
  int GetBreedte() override;
  void CopyToFolder(const std::string& map) override;
  void MakeTargetName() override;

  // Reads the picture while it has not been read; a picture that cannot be
  // found or read leaves the size at 100 x 100 and is tried again next time.
  void Load();
  // Every character but letters, digits and "." becomes "_"; capitals are
  // lowered.
  static void SafeName(std::string& naam);
  static Soort SoortVanNaam(const std::string& naam);
  // The name of the copy, or none for an item that gives none.
  std::optional<std::string> Doelnaam() const;

  Soort soort = kOnbekend;
  int hoogte = 100;
  int breedte = 100;

 private:
  std::unique_ptr<Beeld> bitmap_;  // the decoded BMP, for its conversion
};
