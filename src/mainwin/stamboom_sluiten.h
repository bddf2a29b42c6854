// Closing a tree with its questions (save the changes? make a backup?), the
// dated backup made at closing and the pruning that follows it. The window
// supplies the steps through SluitOmgeving; tests script them. Questions go
// through app/vraag.h. Main thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class SluitOmgeving {
 public:
  virtual ~SluitOmgeving() = default;
  // Stops the relatives and matching threads; empties the tree's match
  // queue when a tree object exists.
  virtual void StopWerk() = 0;
  // The layout into the settings file and the registry.
  virtual void BewaarLayout() = 0;
  // Asked again after every step that may free or reopen the tree.
  virtual bool BoomOpen() = 0;
  virtual bool IsGewijzigd() = 0;
  virtual bool IsBewaard() = 0;
  virtual std::string BoomNaam() = 0;
  // The save of the tree; false when the container could not be written.
  [[nodiscard]] virtual bool Bewaar() = 0;
  // Whether the last Bewaar wrote nothing because the user went back at a
  // question of the save itself.
  virtual bool BewarenGeannuleerd() { return false; }
  // Closes the other windows and hides the person panels.
  virtual void SluitVensters() = 0;
  // Makes the backup at that path (with the file repair before it); true
  // when the archive is complete.
  [[nodiscard]] virtual bool MaakVeiligheidskopie(const std::string& pad) = 0;
  // Frees the tree without questions.
  virtual void GeefVrij() = 0;
  // After the user went back at the save question: what StopWerk stopped
  // runs again for the tree that stays open.
  virtual void HervatWerk() = 0;
};

enum class SluitUitkomst {
  GeenBoom,        // nothing was open
  Gesloten,        // the tree is freed
  BewarenMislukt,  // the save failed: the tree stays open with its changes
  Teruggegaan,     // Escape at the save question, or "Annuleren" at the save's own
                   // question: the tree stays open as it was
};

SluitUitkomst SluitStamboom(SluitOmgeving& omgeving);

// The folder of the dated backups: the settings' folder, else a folder in
// the user's data folder (made when missing).
std::string VeiligheidskopieMap();

// The dated backup at closing: the path, its length check, the backup, and
// only after a complete archive the pruning. False when no archive was made.
bool MaakDatumVeiligheidskopie(SluitOmgeving& omgeving);

// Lists the folder and deletes what KiesOudeKopieen gives of the archives
// that hold this tree (IsVeiligheidskopieVan); the number deleted.
int PruneVeiligheidskopieen(const std::string& map, const std::string& naam, int32_t bewaren,
                            const std::string& nieuwPad);
