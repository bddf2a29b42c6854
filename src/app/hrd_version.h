// The version of the program, of a family-tree file or of a plug-in, with
// packed number forms, texts and comparison with a rule for beta builds
// (a build other than 0 is a beta of major.minor.release, build 0 the final
// version). Plain value; safe on any thread, the readers touch the disk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class VersieStatus : uint8_t { Geldig = 0, NietGelezen = 1, Geen = 2 };

class HrdVersion {
 public:
  // Reads the version of a file, chosen by its extension (see Read).
  explicit HrdVersion(const std::string& bestand);
  HrdVersion(uint32_t major, uint32_t minor, uint32_t release, uint32_t build);
  // From a packed number (see SetNumber).
  explicit HrdVersion(uint32_t nummer);

  // The running program: the build's version constants.
  static HrdVersion Programma();
  // The path of the running program's file.
  static std::string ProgrammaBestand();

  // A family tree (".hrd", ".hrdf") -> ReadStamboom, a plug-in descriptor
  // (".hplg") -> its "version" line (LeesPluginVersie), a program file
  // (".exe" or an ELF file) -> ReadExe, any other -> ReadFileDate. A missing
  // file gives the status Geen.
  void Read();
  // The version mark of a program file (the running program carries the
  // build's); none without a mark.
  void ReadExe();
  // The version of the program that wrote a tree, from the container's
  // header or from an older tree's first file; Geen when the file is short.
  void ReadStamboom();
  // year.month.day.0 of the file's last change, beta rules off.
  void ReadFileDate();

  // 10000 and more: two digits per part, else one. 0 gives the status Geen.
  void SetNumber(uint32_t nummer);
  // Up to four parts a.b.c.d; throws Exception for a part that is no
  // decimal number.
  void SetFromTekst(const std::string& tekst);

  // a.b.c.d with trailing zero parts left off; empty when not valid.
  std::string ToTekst() const;
  // "4.2", "4.2.1", "4.2.0.5 (Beta)", "2.5.0.3"; the fallback when not valid.
  std::string ToDisplayTekst(const std::string& fallback) const;
  // The new form for versions newer than 3.0.1, else the old form.
  uint32_t ToNumber() const;

  uint32_t GetMajor() const { return major_; }
  uint32_t GetMinor() const { return minor_; }
  uint32_t GetRelease() const { return release_; }
  uint32_t GetBuild() const { return build_; }
  VersieStatus GetStatus() const { return status_; }
  bool GetBetaRegels() const { return beta_regels_; }
  void SetBetaRegels(bool aan) { beta_regels_ = aan; }
  const std::string& GetBestand() const { return bestand_; }

  bool IsNewerThan(const HrdVersion& other) const;
  bool IsOlderThan(const HrdVersion& other) const;
  bool IsNotOlderThan(const HrdVersion& other) const { return !IsOlderThan(other); }
  bool IsNotNewerThan(const HrdVersion& other) const { return !IsNewerThan(other); }
  // All four parts equal; beta rules and status are not looked at.
  bool IsEqual(const HrdVersion& other) const;
  // Beta rules on, build not 0 and not older than 3.0.1.
  bool IsBeta() const;

 private:
  uint32_t major_ = 0;
  uint32_t minor_ = 0;
  uint32_t release_ = 0;
  uint32_t build_ = 0;
  // From a version mark's value: digits per part, one character between.
  HrdVersion(std::string_view waarde, const std::string& bestand);
  static bool IsProgrammaBestand(const std::string& pad);

  bool beta_regels_ = true;
  VersieStatus status_ = VersieStatus::Geldig;
  std::string bestand_;
};

// "versie 4.2.1": the translated word and the running program's display
// version, as the log and the about box show it.
std::string ProgrammaVersieTekst();
