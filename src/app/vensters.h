// The rules of the window registry, apart from its window: the list of open
// windows with their kinds, which of them a general close leaves open, what
// closing one window does to it, and the texts of its rows and menu items.
// The registry window (app/forms/frm_vensters.h) holds one of these and does
// the drawing and the window operations. Main-thread-only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Window kinds (`VensterSoort`); a kind is also the index of its icon.
enum VensterSoort : int32_t {
  kVensterPreviewBestand = -1,  // preview of an HTML file from disk: no icon
  kVensterHoofd = 0,
  kVensterPersonen = 1,
  kVensterInfo = 7,
  kVensterKalender = 8,
  kVensterTeksten = 9,
  kVensterFotoViewer = 10,
  kVensterLog = 11,
  kVensterControleWizard = 13,
  kVensterNotitie = 14,
  kVensterPreview = 15,
  kVensterZoeker = 16,
  kVensterVerwantschap = 17,
  kVensterGroepen = 18,
  kVensterRapporten = 19,
  kVensterZoekLijst = 20,
  kVensterPlugins = 22,
  kVensterGeheugen = 23,
  kVensterMatchMonitor = 24,
};
// Icons 0..kAantalVensterIconen-1 exist; unused kinds keep an empty one.
inline constexpr int kAantalVensterIconen = 25;

// Set by the main window before it closes (also when the session ends); the
// registry then stops rebuilding its list and menu.
extern bool BezigMetAfsluiten;

// One registered window. The form is compared, never used, here.
struct VENSTER {
  const void* form = nullptr;
  uintptr_t handle = 0;  // the window's id when it registered
  int32_t soort = 0;
};

class VensterRegister {
 public:
  VensterRegister() = default;
  VensterRegister(const VensterRegister&) = delete;
  VensterRegister& operator=(const VensterRegister&) = delete;

  // Appends the window; false (nothing changes) when it is registered.
  bool Add(const void* form, uintptr_t handle, int32_t soort);
  // Removes the window; false when it was not registered.
  bool Remove(const void* form);
  // The entry's index, -1 when not registered.
  int IndexVan(const void* form) const;
  int Count() const { return static_cast<int>(vensters_.size()); }
  const VENSTER& At(int index) const { return vensters_.at(static_cast<size_t>(index)); }
  const std::vector<VENSTER>& Vensters() const { return vensters_; }

  // The windows of one kind, in registration order.
  std::vector<const void*> VanSoort(int32_t soort) const;
  // What a general close closes: a copy, so that windows that unregister
  // while they close do not disturb the walk.
  std::vector<VENSTER> TeSluiten() const;

 private:
  std::vector<VENSTER> vensters_;
};

// The main window, the tree finder and the memory monitor stay open when all
// windows are closed together.
bool BlijftOpenBijAllesSluiten(int32_t soort);

// What "Venster sluiten" does to a window of a kind.
enum class SluitActie { Minimaliseer, Verberg, Vernietig };
SluitActie SluitActieVoor(int32_t soort);

// The icon of a kind; -1 when it has none.
int VensterIcoon(int32_t soort);
// What a window of a kind is, in the interface language (the hint of its row
// and menu item); empty for a kind that is not used.
std::string VensterSoortNaam(int32_t soort);

// The text of a row and of its menu item: the translation of "Hoofdvenster"
// for entry 0, else the window's title cut to 255 characters.
std::string VensterTitel(int index, const std::string& titel);
// The grid cell of a row: its icon and its text, escaped.
std::string VensterCel(int index, int32_t soort, const std::string& titel);

// The popup menu of the list for the selected window.
struct VensterPopup {
  bool minimaliseren = true;
  bool maximaliseren = true;
  bool sluiten = true;
};
VensterPopup VensterPopupVoor(int32_t soort, bool geminimaliseerd, bool gemaximaliseerd);

// The list's place from the settings (top, left, client width, client
// height); a stored size of 0 means 150.
struct VensterPlaats {
  int top = 0;
  int left = 0;
  int breedte = 0;
  int hoogte = 0;
};
VensterPlaats VensterlijstPlaats(const int32_t opgeslagen[4]);
