// The program's settings: the one live record `Configuratie`, its file in the
// user's config folder, the defaults of a new file, the upgrade of files that
// older versions wrote with a shorter record, and the writes of the file.
//
// The file is a record file of one record: 20 zero header bytes, a 4-byte
// status word (0 = live) and the 10872 record bytes, 10896 bytes in all. It is
// always written whole, through a side file renamed over the old one, so a
// failed write leaves the old file and the live record as they were.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "settings/configuratie_rec.h"

class Exception;

// The live settings; every subsystem reads and changes its fields directly.
extern CONFIGURATIE_REC Configuratie;

inline constexpr size_t kConfigHeaderGrootte = 24;  // file header + slot status
inline constexpr size_t kConfigBestandGrootte = kConfiguratieGrootte + kConfigHeaderGrootte;

// Default broker endpoint of the online matching (32 characters).
inline constexpr char kStandaardTovanUrl[] = "https://tv.test/Tovanserver.ashx";

// The upgrade steps of files written by older versions, as bits.
enum UpgradeStap : unsigned {
  kStapA = 1u << 0,  // records shorter than 9824 bytes
  kStapB = 1u << 1,  // shorter than 10544
  kStapC = 1u << 2,  // shorter than 10564
  kStapD = 1u << 3,  // shorter than 10584
  kStapE = 1u << 4,  // shorter than 10600
};

// The steps a settings file of this size needs.
unsigned UpgradeStappenVoorGrootte(uint64_t bestand_grootte);

// Where the defaults put and find things. Folders without a trailing
// separator, except programma_map.
struct ConfiguratieOmgeving {
  std::string documenten_map;   // the user's documents folder
  std::string programma_titel;  // also the program's folder in documents_map
  std::string programma_map;    // the folder of the shipped files, with a trailing '/'
  std::string huidige_map;      // the process's current folder
  std::string temp_map;         // the temporary folder
};

// The real folders of this user and this program.
ConfiguratieOmgeving StandaardOmgeving();

// The settings file: "helmrod.cfg" in the program's folder of the user's
// XDG config folder.
std::string ConfiguratieBestandsnaam();

// Fills a zeroed preference block with the defaults of a new settings file,
// after creating the data folders below documents folder + program title.
// Throws Exception("Padnaam onjuist: " + folder) when a folder cannot be
// made, or with the documents folder itself when that is empty or relative;
// nothing is filled then.
void ZetStandaardWaarden(VOORKEUR_REC& voorkeur, const ConfiguratieOmgeving& omgeving);

// Writes the default layout of the person-list columns and the sort keys
// (2, 3, 0; the keys after the 0 keep their values). The match column is
// shown unless online matching is switched off.
void SchrijfStandaardKolommen(CONFIGURATIE_REC& rec, bool online_matching_uit);

// Runs the upgrade steps in `stappen` on a record read from an older file.
// Steps C and E end with the column defaults, which `kolommen` writes.
class ConfiguratieVenster;
void PasUpgradeToe(CONFIGURATIE_REC& rec, unsigned stappen, ConfiguratieVenster& kolommen);

// Completes empty or stale fields after loading (font, templates, template
// and report folders). These values reach the file at the next write.
void VulConfiguratieAan(CONFIGURATIE_REC& rec, const ConfiguratieOmgeving& omgeving);

// What LoadConfiguratie needs of the main window; the main window implements
// it, tests fake it.
class ConfiguratieVenster {
 public:
  virtual ~ConfiguratieVenster() = default;
  // The column defaults (SchrijfStandaardKolommen with the window's matching
  // state) and a re-sort of the open tree's person lists.
  virtual void SetStandaardKolommen(CONFIGURATIE_REC& rec) = 0;
  // Places the main window after a new settings file was made.
  virtual void PlaatsVenster(int left, int top, int height, int width) = 0;
};

struct ConfiguratieGeladen {
  bool nieuw = false;        // defaults of a new file (missing or unreadable file)
  unsigned stappen = 0;      // upgrade steps applied
  bool herschreven = false;  // the file was written anew
};

// Fills rec from the settings file at path: a missing file, a file too short
// to hold its slot status and a record whose status is not live give the
// defaults of a new file (the last two with a log line); an older file is
// upgraded; a file longer than the current record gives its first 10872
// record bytes. A new or upgraded file is written anew. The window blocks
// that were once stored in another order are turned in memory while the
// registry does not yet know the file as written in the table's order. Throws Exception
// when the data folders cannot be made (the file is then not written) or
// when the file cannot be written or read; rec is complete in the latter
// cases.
ConfiguratieGeladen LoadConfiguratie(CONFIGURATIE_REC& rec, const std::string& path,
                                     const ConfiguratieOmgeving& omgeving,
                                     ConfiguratieVenster& venster);
// The same for `Configuratie` and the real file and folders.
ConfiguratieGeladen LoadConfiguratie(ConfiguratieVenster& venster);
// Reads the settings file at path as LoadConfiguratie does, but writes no
// file and makes no folder (an older file is upgraded in memory only): for
// tools that show what the program would do. False, rec untouched, when the
// file is missing, unreadable or holds no live record.
bool LeesConfiguratie(CONFIGURATIE_REC& rec, const std::string& path,
                      const ConfiguratieOmgeving& omgeving, ConfiguratieVenster& venster);

// Writes rec as a new settings file at path (whole, through a side file).
// Throws Exception when it cannot; the old file then stays as it was.
void SchrijfConfiguratie(const CONFIGURATIE_REC& rec, const std::string& path);

// Writes `Configuratie` as a new settings file at the real path. Throws
// Exception when it cannot; the old file then stays as it was.
void ResetConfigFile();

// Writes rec as the real settings file for a change the program made on its
// own (the last person shown, the recent trees, the layout, a window's
// place). A failure is logged, and said to the user (over owner) with the
// file and the system's reason once, until a write succeeds again, or not
// at all when the start already said it; the old file stays as it was.
// False when not written.
[[nodiscard]] bool BewaarConfiguratie(const CONFIGURATIE_REC& rec, void* owner = nullptr);
// The same telling for a write of the settings file that failed with e.
void MeldConfiguratieNietBewaard(const Exception& e, void* owner = nullptr);

// The layout of the main window that a layout save stores.
struct HoofdvensterLayout {
  int32_t venster[4] = {};  // left, top, height, width
  int32_t hoofd_tab_positie = 0;
  int32_t breedte_chronologie = 0;
  int32_t breedte_links = 0;
  int32_t tb_bestand[2] = {};  // left, top of each tool bar
  int32_t tb_goto[2] = {};
  int32_t tb_familie[2] = {};
  int32_t tb_overzicht[2] = {};
  int32_t tb_zoek[2] = {};
  uint8_t zichtbare_werkbalken = 0;  // bits as in ZichtbareWerkbalken
  bool tb_zoek_zichtbaar = false;
  bool vensterlijst_open = false;
  int32_t kolom_verwanten = 0;         // column 0 of GrdVerwanten
  int32_t kolom_verwantschap[2] = {};  // column 0 of GrdVerwantenLeft, GrdVerwantenRight
  int32_t kolom_chronologie = 0;       // column 0 of GrdLevensloop
  int32_t kolommen_feiten[3] = {};     // columns 0, 1, 2 of GrdFeit
};

// Copies the layout into rec (what the main window also does, without a
// write, whenever it rearranges its grids).
void BewaarLayout(CONFIGURATIE_REC& rec, const HoofdvensterLayout& layout);

// TFrmPersoon::SaveLayout without its tool-bar part: the layout into
// `Configuratie` and the settings file written. The main window saves its
// tool-bar dock state itself after this.
void SaveLayout(const HoofdvensterLayout& layout);
