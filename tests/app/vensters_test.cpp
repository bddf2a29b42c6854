/*
 * Checks the register of open windows and the rules that follow from a window's kind: whether it
 * is closed along with the rest, what closing does to it, how its row in the window list reads and
 * which menu items it offers. The register keeps entries in order of registration and finds them
 * by form address, so plain local integers can stand in for windows. Names go through the global
 * translation table Vertaler, which the text tests clear before and after use so that Dutch is the
 * starting point.
 */
#include "app/vensters.h"

#include <gtest/gtest.h>

#include "app/translate.h"

namespace {

TEST(VensterRegisterTest, RegistersOnceAndRemovesOnlyWhatIsThere) {
  VensterRegister r;
  // Only the addresses of these variables matter. vreemd stays unregistered, to test the removal
  // of an unknown form.
  int hoofd = 0, lijst = 0, preview = 0, vreemd = 0;
  EXPECT_TRUE(r.Add(&hoofd, 1, kVensterHoofd));
  EXPECT_TRUE(r.Add(&lijst, 2, kVensterPersonen));
  EXPECT_FALSE(r.Add(&lijst, 2, kVensterPersonen));  // a second registration is ignored
  EXPECT_TRUE(r.Add(&preview, 3, kVensterPreview));
  ASSERT_EQ(r.Count(), 3);
  EXPECT_EQ(r.IndexVan(&preview), 2);

  EXPECT_FALSE(r.Remove(&vreemd));
  EXPECT_EQ(r.Count(), 3);
  // Removing the middle entry moves the later one up: preview goes from index 2 to 1 and keeps its
  // handle 3.
  EXPECT_TRUE(r.Remove(&lijst));
  ASSERT_EQ(r.Count(), 2);
  // Registration order is kept for the rest.
  EXPECT_EQ(r.At(0).form, &hoofd);
  EXPECT_EQ(r.At(1).form, &preview);
  EXPECT_EQ(r.At(1).handle, 3u);
  EXPECT_EQ(r.IndexVan(&lijst), -1);
}

TEST(VensterRegisterTest, CloseAllKeepsMainWindowFinderAndMemoryMonitor) {
  VensterRegister r;
  int vensters[8] = {};
  const int32_t soorten[8] = {kVensterHoofd,    kVensterPersonen, kVensterZoeker,
                              kVensterGeheugen, kVensterPreview,  kVensterPreviewBestand,
                              kVensterLog,      kVensterPersonen};
  // The handles are all 0 here, so entries are told apart by form address and not by handle. Two
  // entries may also share a kind.
  for (int i = 0; i < 8; ++i) r.Add(&vensters[i], 0, soorten[i]);

  // Indexes 0, 2 and 3 are left out; the others come back in order of registration.
  std::vector<const void*> gesloten;
  for (const VENSTER& v : r.TeSluiten()) gesloten.push_back(v.form);
  EXPECT_EQ(gesloten, (std::vector<const void*>{&vensters[1], &vensters[4], &vensters[5],
                                                &vensters[6], &vensters[7]}));
  EXPECT_EQ(r.VanSoort(kVensterPersonen), (std::vector<const void*>{&vensters[1], &vensters[7]}));
}

TEST(VensterRegisterTest, CloseActionByKind) {
  // The main window is minimised instead of closed, and windows such as the person list are only
  // hidden. kVensterGeheugen is destroyed when it is closed by itself, although TeSluiten passes
  // it over.
  const struct {
    int32_t soort;
    SluitActie actie;
  } gevallen[] = {
      {kVensterHoofd, SluitActie::Minimaliseer},       {kVensterPersonen, SluitActie::Verberg},
      {kVensterKalender, SluitActie::Verberg},         {kVensterTeksten, SluitActie::Verberg},
      {kVensterVerwantschap, SluitActie::Verberg},     {kVensterGroepen, SluitActie::Verberg},
      {kVensterRapporten, SluitActie::Verberg},        {kVensterPreview, SluitActie::Vernietig},
      {kVensterPreviewBestand, SluitActie::Vernietig}, {kVensterFotoViewer, SluitActie::Vernietig},
      {kVensterGeheugen, SluitActie::Vernietig},       {kVensterZoekLijst, SluitActie::Vernietig},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(SluitActieVoor(g.soort), g.actie) << g.soort;
  }
}

TEST(VensterRegisterTest, RowTextsAndIcons) {
  Vertaler.Clear();
  // The entry at index 0 shows its fixed name and not the title passed in. The cell is HTML: an
  // image reference with the icon's index, a non-breaking space and the text. In the escaped title
  // below, an ampersand that the escaping adds must not be escaped a second time.
  EXPECT_EQ(VensterCel(0, kVensterHoofd, "Helmrod - Jansen"),
            "<IMG src=\"idx:0\">&nbsp;Hoofdvenster");
  // A preview of a file from disk has no icon; titles are escaped.
  EXPECT_EQ(VensterCel(3, kVensterPreviewBestand, "a<b> & \"c\""),
            "a&lt;b&gt; &amp; &quot;c&quot;");
  EXPECT_EQ(VensterCel(2, kVensterGeheugen, "Geheugenmonitor"),
            "<IMG src=\"idx:23\">&nbsp;Geheugenmonitor");
  // A title of 300 characters is cut to 255.
  EXPECT_EQ(VensterTitel(1, std::string(300, 'x')).size(), 255u);

  // Entry 0 follows the language.
  ASSERT_TRUE(Vertaler.LoadTekst("\"Hoofdvenster\" \"Main window\"\r\n", "", "en.atr"));
  EXPECT_EQ(VensterTitel(0, "Helmrod"), "Main window");
  Vertaler.Clear();
}

TEST(VensterRegisterTest, EveryKindInUseHasADutchName) {
  Vertaler.Clear();
  // The Dutch names are also the keys of the translation table, so changing one here and in the
  // code cuts it off from its translations. A number without a kind gives an empty name, -2
  // included.
  const struct {
    int32_t soort;
    const char* naam;
  } gevallen[] = {
      {kVensterHoofd, "Hoofdvenster"},
      {kVensterPersonen, "Personenlijst"},
      {kVensterInfo, "Samenvatting"},
      {kVensterKalender, "Kalender"},
      {kVensterTeksten, "Tekstlijsten"},
      {kVensterFotoViewer, "Fotoviewer"},
      {kVensterLog, "Log en controle"},
      {kVensterControleWizard, "Controlewizard"},
      {kVensterNotitie, "Aantekeningen"},
      {kVensterPreview, "Voorbeeld"},
      {kVensterPreviewBestand, "Voorbeeld"},
      {kVensterZoeker, "Stamboomzoeker"},
      {kVensterVerwantschap, "Verwantschap"},
      {kVensterGroepen, "Groepen"},
      {kVensterRapporten, "Rapporten"},
      {kVensterZoekLijst, "Zoekresultaat"},
      {kVensterPlugins, "Invoegtoepassingen"},
      {kVensterGeheugen, "Geheugenmonitor"},
      {kVensterMatchMonitor, "Vergelijkingsmonitor"},
      // Kinds nobody uses.
      {2, ""},
      {6, ""},
      {12, ""},
      {21, ""},
      {25, ""},
      {-2, ""},
  };
  for (const auto& g : gevallen) EXPECT_EQ(VensterSoortNaam(g.soort), g.naam) << g.soort;

  ASSERT_TRUE(Vertaler.LoadTekst("\"Kalender\" \"Calendar\"\r\n", "", "en.atr"));
  EXPECT_EQ(VensterSoortNaam(kVensterKalender), "Calendar");
  Vertaler.Clear();
}

TEST(VensterRegisterTest, PopupAndPlace) {
  // The two calls pass opposite flags, and the minimise and maximise items swap with them. Closing
  // is not offered for the main window, in line with its close action.
  const VensterPopup hoofd = VensterPopupVoor(kVensterHoofd, false, true);
  EXPECT_FALSE(hoofd.sluiten);
  EXPECT_TRUE(hoofd.minimaliseren);
  EXPECT_FALSE(hoofd.maximaliseren);
  const VensterPopup klein = VensterPopupVoor(kVensterPreview, true, false);
  EXPECT_TRUE(klein.sluiten);
  EXPECT_FALSE(klein.minimaliseren);
  EXPECT_TRUE(klein.maximaliseren);

  // The four numbers are top, left, width and height. A width or height of 0 is replaced by 150,
  // while 158 and 177 are kept.
  const int32_t leeg[4] = {10, 20, 0, 0};
  const VensterPlaats p = VensterlijstPlaats(leeg);
  EXPECT_EQ(p.top, 10);
  EXPECT_EQ(p.left, 20);
  EXPECT_EQ(p.breedte, 150);
  EXPECT_EQ(p.hoogte, 150);
  const int32_t gezet[4] = {0, 0, 158, 177};
  EXPECT_EQ(VensterlijstPlaats(gezet).breedte, 158);
  EXPECT_EQ(VensterlijstPlaats(gezet).hoogte, 177);
}

}  // namespace
