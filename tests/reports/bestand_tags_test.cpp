// Templates that describe whole reports on the report fixture: file modes,
// names and folders, files per person or as one list, named files, copied
// support files, publication rules and progress; and the path checker that
// keeps every run inside its report folder, with the hostile templates it
// must hold off.
#include "reports/engine/bestand_tags.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/file_utils.h"
#include "app/registry.h"
#include "app/translate.h"
#include "model/publicatie_filter.h"
#include "persoon_tags_proef.h"
#include "platform/file_io.h"
#include "platform/file_io_observer.h"
#include "platform/folders.h"
#include "platform/stored_path.h"
#include "reports/rapport_zandbak.h"
#include "settings/configuratie.h"
#include "store/stamboom_header.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Familie;
using fixtures::RapportFamilie;

// Holds copies of everything a test wants to check. Draai fills it before its local Proef goes out
// of scope, so the expectations after a run need nothing from that run's own folders.
struct Uitkomst {
  HarnasUitkomst u;
  // Keys are paths relative to the output root with forward slashes, such as "7/a.txt" for a file
  // in the run's numbered folder or "web/Pieter/a.txt" below a folder set by _METAPATH.
  std::map<std::string, std::string> inhoud;  // files under the output root
  std::string resultaat_tekst;
  std::string uitvoer_naam;
  // The text of each question, in the order asked. An empty list therefore proves that the run
  // went on without asking, which the tests on agreed folders rely on.
  std::vector<std::string> vragen;
  bool afgebroken = false;
  bool niet_publiceerbaar = false;
};

// Hooks that Draai calls at fixed moments: zet before the run, when paths and template can still
// be changed, voorbereiding on the Sjab once the harness handlers are in place, antwoord at each
// question, and na after the outcome is copied. An empty hook is skipped, and without antwoord
// each question gets yes. Designated initializers must name the hooks in the order declared here.
struct Opties {
  std::function<void(sjabloon_proef::Proef&)> zet = {};
  std::function<bool(const std::string&)> antwoord = {};
  std::function<void(Sjab&)> voorbereiding = {};
  // Checked after the run, while the scratch folder still exists.
  std::function<void(sjabloon_proef::Proef&)> na = {};
};

// Runs templates against one shared family. Each run gets a new Proef, so settings and files do
// not pass from one run to the next, but fam does: a test that changes the tree has to put it
// back, as the material folder test does.
class BestandProef {
 public:
  // The function static builds the family on the first call and keeps it for the rest of the
  // process, so later tests do not pay for building it again.
  static BestandProef& Get() {
    static BestandProef proef;
    return proef;
  }

  // Runs one template for the person with id start and gathers the outcome. The template is
  // written under the default name first and zet comes after it, so zet may overwrite that file or
  // point res.sjabloon at another one. Tests that do this pass an empty string here.
  Uitkomst Draai(uint32_t start, const std::string& sjabloon, const Opties& o = {}) {
    sjabloon_proef::Proef proef;
    proef.res.uitvoer_type = "TXT";
    // A fixed day keeps results that depend on today's date the same whenever the tests run.
    proef.res.vandaag = [] { return Datum::Maak(2026, 1, 1); };
    sjabloon_proef::SchrijfBestand(proef.res.sjabloon, sjabloon);
    if (o.zet) o.zet(proef);
    // This flag is static and outlives a Sjab, so a value set elsewhere in the process would
    // otherwise carry over into this run.
    Sjab::trace_aan = false;
    const PERSOON_REC persoon = fam.Boom().Personen().GetPersoon(start);
    Uitkomst uit;
    // The lambda works on the Sjab before the template runs. It and the handlers inside it refer
    // to uit and o by reference, which holds because both live until DraaiSjabloon has returned.
    uit.u = DraaiSjabloon(&fam.Boom(), &persoon, proef.res, [&](Sjab& s) {
      // The question is recorded before the answer is worked out, so it is in vragen whichever way
      // the answer goes.
      static_cast<HarnasGebruiker&>(s.gebruiker()).antwoord = [&](const std::string& t) {
        uit.vragen.push_back(t);
        return o.antwoord ? o.antwoord(t) : true;
      };
      // _METAHOST shows the run's file mode and progress steps.
      s.ZetTagHandler(Tag("_METAHOST"), [](Sjab& sj, TagAanroep& a) {
        // Gives mode and steps as one text: "2/0" is file mode 2 with no progress steps, "1/100"
        // is mode 1 with a hundred.
        a.waarde.tekst =
            std::to_string(sj.file_mode) + "/" +
            std::to_string(static_cast<HarnasGebruiker&>(sj.gebruiker()).progress_stappen);
        return 0;
      });
      // Comes after the harness has set its own handlers, so a test can still replace them.
      if (o.voorbereiding) o.voorbereiding(s);
    });
    // Names that end in a slash are folders and have no content to read. The files are read here,
    // before na runs, so changes that na makes do not show in inhoud.
    for (const std::string& naam : uit.u.bestanden) {
      if (!naam.empty() && naam.back() != '/')
        uit.inhoud[naam] = sjabloon_proef::LeesBestand(proef.res.data_map + "/" + naam);
    }
    uit.resultaat_tekst = proef.res.resultaat_tekst;
    uit.uitvoer_naam = proef.res.uitvoer_naam;
    uit.afgebroken = proef.res.afbreken;
    uit.niet_publiceerbaar = proef.res.niet_publiceerbaar;
    if (o.na) o.na(proef);
    return uit;
  }

  RapportFamilie fam;
};

// Builds the log line of an error as the engine writes it. Fout("Doelmap bestaat niet") gives
// "Doelmap bestaat niet, op regel 1 van proef.hsj" and a newline, so it fits templates that keep
// the default file name.
std::string Fout(const std::string& melding, int regel = 1) {
  return melding + ", op regel " + std::to_string(regel) + " van proef.hsj\n";
}

// One row of a table test. The tests compare verwacht with the whole log, not a part of it, so an
// extra message or stray text fails the row too. It is a std::string because many rows build it
// with Fout.
struct Geval {
  const char* naam;
  const char* sjabloon;
  std::string verwacht;
  int fouten = 0;
};

// The mode numbers seen through _METAHOST are 0 for overwrite, 1 when no known mode word is given,
// 2 for ifNotExist and 3 for append. File names are cleaned after their tags are filled in: "A
// b-_NAME.HTML" becomes "A b-Pieter.HTML" and then "a_b_pieter.html", with blank and hyphen turned
// into underscores.
TEST(BestandTags, ModesNamesPatternsAndPrivacy) {
  const Geval gevallen[] = {
      {"html and ifNotExist", "_FILEMODE(\"html\",\"ifNotExist\")[_FILEMODE]/[_METAHOST]",
       "[html]/[2/0]"},
      {"leading dots go, IfNewer is no mode word",
       "_FILEMODE(\"..htm\",\"IfNewer\")[_FILEMODE]/[_METAHOST]", "[htm]/[1/0]"},
      {"overwrite and append",
       "_FILEMODE(\"a\",\"overwrite\")[_METAHOST]_FILEMODE(\"a\",\"append\")[_METAHOST]",
       "[0/0][3/0]"},
      {"one parameter still sets the type", "_FILEMODE(\"rtf\")[_FILEMODE][_METAHOST]",
       Fout("Fout in parameters") + "[rtf][1/0]", 1},
      {"the link pattern ends in the output type", "[_LINK]", "[smit_pieter_5.txt]"},
      {"a pattern with tags, cleaned and lower case", "_METALINK(\"A b-_NAME.HTML\")[_LINK]",
       "[a_b_pieter.html]"},
      {"a pattern of dots names no file", "_METALINK(\"..\")[_LINK]", "[]"},
      {"two parameters leave the link pattern", "_METALINK(\"x\",\"y\")[_LINK]",
       "[smit_pieter_5.txt]"},
      {"file pattern as text and from the link pattern",
       "_FILENAME(\"p_NAME\")[_FILENAME]_METALINK(\"q\")_FILENAME(_METALINK)[_FILENAME]_FILENAME(_"
       "NAME)["
       "_FILENAME]",
       "[p_NAME][q][q]"},
      {"privacy: living", "_METAPRIVATE(\"levend\",\"2\")_PRIV", "1"},
      {"privacy: private mark", "_METAPRIVATE(\"priv\",\"1\")_PRIV", ""},
      {"privacy: kind needs its variant", "_METAPRIVATE(\"levend\")_PRIV",
       Fout("Fout in parameters"), 1},
      {"privacy: unknown kind", "_METAPRIVATE(\"alles\")",
       Fout("Geldige parameters: 'priv', 'levend' of 'filter'"), 1},
      {"privacy: no parameters", "_METAPRIVATE", Fout("Fout in parameters"), 1},
      {"progress of 10 or less does nothing", "_PROGRESS(5)\n_PROGRESS\n_PROGRESS\n[_METAHOST]",
       "[1/0]"},
  };
  for (const Geval& g : gevallen) {
    const Uitkomst uit = BestandProef::Get().Draai(Familie::kPieter, g.sjabloon);
    EXPECT_EQ(uit.u.log, g.verwacht) << g.naam;
    EXPECT_EQ(uit.u.fouten, g.fouten) << g.naam;
  }
}

TEST(BestandTags, ProgressDrivenByTheTemplate) {
  std::string sjabloon = "_PROGRESS(200)";
  // Each call stands on its own line, and the expected log holds no blank lines, so this also
  // shows that such a line leaves no text behind. With a total of 200, two calls make one percent,
  // hence 100 steps from 200 calls.
  for (int i = 0; i < 200; ++i) sjabloon += "_PROGRESS\n";
  sjabloon += "[_METAHOST]";
  const Uitkomst uit = BestandProef::Get().Draai(Familie::kPieter, sjabloon);
  // One step of 10 per whole percent: the bar of 1000 once full.
  EXPECT_EQ(uit.u.log, "[1/100]");
}

// The start person is read through the filter: shown by a mark it keeps
// its id, excluded (the default) it arrives as an empty record. Either way
// the check stops the run.
TEST(BestandTags, FilterStopsARunForAPersonThatMayNotBePublished) {
  // The preferences are global and shared with the other tests. They are put back on the last
  // line, so the checks in between are EXPECT and not ASSERT, which would leave the function
  // before that.
  VOORKEUR_REC bewaard = Configuratie.Voorkeur;
  for (const bool uitsluiten : {false, true}) {
    PrivacycontroleScope scope(0);
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    v.PrivacyfilterAan = 1;
    v.PrivacyJaren[0] = 100;
    v.PrivacyJaren[1] = 75;
    v.PrivacyJaren[2] = 0;
    // Exactly one of PrivacyUitsluiten and PrivacyAanduiding is on in each round, so the two ways
    // of hiding a person are tested apart.
    v.PrivacyUitsluiten = uitsluiten ? 1 : 0;
    v.PrivacyAlleenNaam = 0;
    v.PrivacyAanduiding = uitsluiten ? 0 : 1;
    v.PrivacyRapport = 0;
    // The text behind the tag still reaches the log, as "]na" shows. That the person may not be
    // published is therefore read from the flag niet_publiceerbaar and not from a log that breaks
    // off.
    const Uitkomst noor =
        BestandProef::Get().Draai(RapportFamilie::kNoor, "[_METAPRIVATE(\"filter\")]na");
    EXPECT_TRUE(noor.niet_publiceerbaar) << uitsluiten;
    EXPECT_EQ(noor.u.log, "[" + Fout("Huidige persoon niet geldig ivm privacy") + "\n ]na")
        << uitsluiten;
    // The same settings with a person who may be published: no message and no flag, so the filter
    // does not simply refuse everyone.
    const Uitkomst jan = BestandProef::Get().Draai(Familie::kJan, "_METAPRIVATE(\"filter\")na");
    EXPECT_FALSE(jan.niet_publiceerbaar) << uitsluiten;
    EXPECT_EQ(jan.u.log, "na") << uitsluiten;
  }
  {
    // Without the check an empty start person is no reason to stop.
    PrivacycontroleScope scope(1);
    // Start id 0 stands for a run without a person. It has to pass here, although an excluded
    // person also arrives as an empty record.
    const Uitkomst leeg = BestandProef::Get().Draai(0, "_METAPRIVATE(\"filter\")na");
    EXPECT_FALSE(leeg.niet_publiceerbaar);
    EXPECT_EQ(leeg.u.log, "na");
  }
  Configuratie.Voorkeur = bewaard;
}

TEST(BestandTags, OneFilePerMemberAndOneListFile) {
  BestandProef& p = BestandProef::Get();
  // The record loop makes a page for each person, named by the link pattern with the type from
  // _FILEMODE. The word "nooit" stands between _RECOEND and _SJABEFOR, where text belongs to no
  // page, so it may turn up neither in a file nor in the log.
  const Uitkomst per_lid =
      p.Draai(Familie::kPieter,
              "_FILEMODE(\"htm\",\"overwrite\")_SJABFOR\n_RECO(_FAMIFILE)\n_SORT(_NAME)\n"
              "<p>_NAME</p>\n_RECOEND\nnooit\n_SJABEFOR\nna\n");
  EXPECT_EQ(per_lid.u.fouten, 0) << per_lid.u.log;
  EXPECT_EQ(per_lid.u.log, "na\n");
  ASSERT_TRUE(per_lid.inhoud.count("7/smit_pieter_5.htm")) << per_lid.u.log;
  EXPECT_EQ(per_lid.inhoud.at("7/smit_pieter_5.htm"), "<p>Pieter</p>\n");
  std::set<std::string> paginas;
  for (const auto& [naam, tekst] : per_lid.inhoud) {
    paginas.insert(naam);
    EXPECT_EQ(tekst.find("nooit"), std::string::npos) << naam;
  }
  // Guards the comparison further down: two empty or nearly empty sets would also be equal and
  // prove little.
  EXPECT_GT(paginas.size(), 10u);

  // The list form names the same pages the per-member form wrote.
  const Uitkomst lijst = p.Draai(
      Familie::kPieter,
      "_FILEMODE(\"htm\",\"overwrite\")_FILENAME(\"index.html\")_SJABFOR\n_LIST(_FAMIFILE)\n"
      "_PERSBEGI\n7/_LINK\n_PERSEND\n_LISTEND\nnooit\n_SJABEFOR\n");
  EXPECT_EQ(lijst.u.fouten, 0) << lijst.u.log;
  EXPECT_EQ(lijst.uitvoer_naam, "index.html");
  ASSERT_TRUE(lijst.inhoud.count("7/index.html"));
  std::set<std::string> gelinkt;
  std::string tekst = lijst.inhoud.at("7/index.html");
  // Cuts the list file into lines, b being the start of a line and e its newline. Text after the
  // last newline is not taken. As the lines go into a set, a person listed twice counts once,
  // while a stray "nooit" would make the sets differ.
  for (size_t b = 0, e; (e = tekst.find('\n', b)) != std::string::npos; b = e + 1)
    gelinkt.insert(tekst.substr(b, e - b));
  EXPECT_EQ(gelinkt, paginas);
}

TEST(BestandTags, NamedFilesAndTheResultText) {
  BestandProef& p = BestandProef::Get();
  // Without a _FILENAME the block between _WRITBEGI and _WRITEND goes to the result text and no
  // file is made.
  const Uitkomst tekst = p.Draai(Familie::kPieter, "_WRITBEGI\nvoor _NAME\n_WRITEND\n");
  EXPECT_EQ(tekst.resultaat_tekst, "voor Pieter\n");
  EXPECT_TRUE(tekst.inhoud.empty());

  const Uitkomst bestand =
      p.Draai(Familie::kPieter,
              "_FILEMODE(\"htm\",\"overwrite\")_FILENAME(\"p-_NAME\")_WRITBEGI\nx\n_WRITEND\n");
  EXPECT_EQ(bestand.u.fouten, 0) << bestand.u.log;
  // The pattern "p-_NAME" has no extension, so the type from _FILEMODE is added: "p-Pieter" is
  // cleaned to "p_pieter" and ends as "p_pieter.htm".
  EXPECT_EQ(bestand.uitvoer_naam, "p_pieter.htm");
  EXPECT_EQ(bestand.inhoud.at("7/p_pieter.htm"), "x\n");

  // ifNotExist leaves a file that exists; append adds to it.
  const std::string twee =
      "_FILEMODE(\"txt\",\"ifNotExist\")_FILENAME(\"a.txt\")_WRITBEGI\n1\n_WRITEND\n"
      "_FILENAME(\"a.txt\")_WRITBEGI\n2\n_WRITEND\n"
      "_FILEMODE(\"txt\",\"append\")_FILENAME(\"a.txt\")_WRITBEGI\n3\n_WRITEND";
  // The first block makes the file with "1", the second is skipped because the file now exists,
  // and the third adds "3" after the switch to append. What remains is "1" and "3", each on its
  // own line.
  EXPECT_EQ(p.Draai(Familie::kPieter, twee).inhoud.at("7/a.txt"), "1\n3\n");
}

TEST(BestandTags, FolderTags) {
  BestandProef& p = BestandProef::Get();
  // The option "g" makes a folder that does not exist yet; without it that is an error. The last
  // row gives the bare tag _NAME as option, which does not count as "g". It can use "web" again
  // after the first row because each run starts with its own output folder.
  const Geval gevallen[] = {
      {"relative folder made below the output root",
       "_METAPATH(\"web\\\\_NAME\",\"g\")_FILENAME(\"a.txt\")_WRITBEGI\nx\n_WRITEND", ""},
      {"missing folder", "_METAPATH(\"nergens\")", Fout("Doelmap bestaat niet"), 1},
      {"dot dot", "_METAPATH(\"a\\\\..\\\\..\",\"g\")",
       Fout("Gebruik .. in het pad niet toegestaan"), 1},
      {"drive", "_METAPATH(\"C:\\\\web\")", Fout("Schijfspecificatie niet toegestaan"), 1},
      {"option that is a tag word", "_METAPATH(\"web\",_NAME)", Fout("Doelmap bestaat niet"), 1},
  };
  for (const Geval& g : gevallen) {
    const Uitkomst uit = p.Draai(Familie::kPieter, g.sjabloon);
    EXPECT_EQ(uit.u.log, g.verwacht) << g.naam;
    EXPECT_EQ(uit.u.fouten, g.fouten) << g.naam;
  }
  // A template with _METAPATH gets no numbered folder of its own.
  const Uitkomst web = p.Draai(Familie::kPieter, gevallen[0].sjabloon);
  EXPECT_EQ(web.inhoud.size(), 1u);
  EXPECT_EQ(web.inhoud.count("web/Pieter/a.txt"), 1u);

  // The clear option is asked and never carried out; No ends the run.
  const Uitkomst nee = p.Draai(
      Familie::kPieter, "_METAPATH(\"web\",\"g\",\"c\")_FILENAME(\"a.txt\")_WRITBEGI\nx\n_WRITEND",
      {.zet =
           [](sjabloon_proef::Proef& pr) {
             sjabloon_proef::SchrijfBestand(pr.res.data_map + "/web/oud.txt", "oud");
           },
       .antwoord = [](const std::string&) { return false; }});
  // ASSERT, because the next check reads element 0 and must not do so on an empty list.
  ASSERT_EQ(nee.vragen.size(), 1u);
  EXPECT_NE(nee.vragen[0].find("kan niet worden leegmaakt ivm veiligheid. Doorgaan?"),
            std::string::npos);
  EXPECT_TRUE(nee.afgebroken);
  // The old file is still there and a.txt was not written, so the No took effect before the first
  // file.
  EXPECT_EQ(nee.inhoud.size(), 1u);
  EXPECT_EQ(nee.inhoud.count("web/oud.txt"), 1u);
  const Uitkomst ja = p.Draai(
      Familie::kPieter, "_METAPATH(\"web\",\"c\")_FILENAME(\"a.txt\")_WRITBEGI\nx\n_WRITEND",
      {.zet = [](sjabloon_proef::Proef& pr) {
        sjabloon_proef::SchrijfBestand(pr.res.data_map + "/web/oud.txt", "oud");
      }});
  // The default answer is yes. The run then goes on and writes a.txt next to oud.txt, which shows
  // that even a yes clears nothing. The option "g" can be left out because zet has already made
  // the folder.
  EXPECT_EQ(ja.inhoud.size(), 2u);
  EXPECT_FALSE(ja.afgebroken);
}

TEST(BestandTags, RelativeFolderWithAnEmptyReportFolderSetting) {
  VOORKEUR_REC bewaard = Configuratie.Voorkeur;
  ZetVeldPad(Configuratie.Voorkeur.RapportMap, "");
  // With no output folder set, the files land in the temporary folder that other processes share.
  // The process id in the name keeps test programs that run at the same time apart.
  const std::string naam = "hrd_metapath_" + std::to_string(::getpid());
  const Uitkomst uit = BestandProef::Get().Draai(
      Familie::kPieter,
      "_METAPATH(\"" + naam + "\",\"g\")_FILENAME(\"a.txt\")_WRITBEGI\nx\n_WRITEND",
      {.zet = [](sjabloon_proef::Proef& pr) { pr.res.data_map.clear(); }});
  const std::string temp = GetTempFolder();
  // Has to be read before the next line puts the old preferences back, as it checks what the
  // setting holds after the run.
  const std::string voorkeur = Configuratie.Voorkeur.RapportMap.Pad();
  Configuratie.Voorkeur = bewaard;
  EXPECT_EQ(uit.u.fouten, 0) << uit.u.log;
  // Both sides are brought to one form first, so a closing slash or a link in the path of the
  // temporary folder makes no difference.
  EXPECT_EQ(RapportZandbak::Canoniek(voorkeur), RapportZandbak::Canoniek(temp));
  const fs::path map = fs::path(temp) / naam;
  EXPECT_EQ(sjabloon_proef::LeesBestand((map / "a.txt").string()), "x\n");
  std::error_code fout;
  // This folder lies outside the run's own scratch folder and is not cleaned up with it. The
  // overload with an error code keeps a failed removal from throwing.
  fs::remove_all(map, fout);
}

TEST(BestandTags, SupportFileCopies) {
  BestandProef& p = BestandProef::Get();
  // Puts one support file beside the template and another in the user's library folder alone, so
  // the second row can succeed only if the copy also looks there.
  const auto bestanden = [](sjabloon_proef::Proef& pr) {
    const std::string sjablonen = fs::path(pr.res.sjabloon).parent_path().string();
    sjabloon_proef::SchrijfBestand(sjablonen + "/stijl.css", "body{}");
    sjabloon_proef::SchrijfBestand(pr.res.gebruiker_lib_map + "/alleen.css", "lib");
  };
  const Geval gevallen[] = {
      {"css onto a name without extension", "_FILECOPY(\"stijl.css\",\"css\\\\s\")", ""},
      {"only in lib User", "_FILECOPY(\"alleen.css\",\"alleen.css\")", ""},
      {"extensions differ", "_FILECOPY(\"stijl.css\",\"s.txt\")",
       Fout("Bestandsextenties niet gelijk"), 1},
      {"dot dot in the target", "_FILECOPY(\"stijl.css\",\"..\\\\s.css\")",
       Fout("Gebruik .. in het pad niet toegestaan"), 1},
      {"drive", "_FILECOPY(\"c:stijl.css\",\"s.css\")", Fout("Schijfspecificatie niet toegestaan"),
       1},
      {"root", "_FILECOPY(\"stijl.css\",\"/s.css\")", Fout("Alleen relatieve paden toegestaan"), 1},
      {"one parameter", "_FILECOPY(\"stijl.css\")", Fout("_FILECOPY moet twee parameters hebben"),
       1},
      {"tag word", "_FILECOPY(\"stijl.css\",_NAME)", Fout("_FILECOPY moet stringparameters hebben"),
       1},
  };
  for (const Geval& g : gevallen) {
    const Uitkomst uit = p.Draai(Familie::kPieter, g.sjabloon, {.zet = bestanden});
    EXPECT_EQ(uit.u.log, g.verwacht) << g.naam;
    EXPECT_EQ(uit.u.fouten, g.fouten) << g.naam;
  }
  // The loop above checked the messages; these runs look at the copied files. The target "css\s"
  // had no extension and takes the one of its source, which gives "7/css/s.css".
  EXPECT_EQ(
      p.Draai(Familie::kPieter, gevallen[0].sjabloon, {.zet = bestanden}).inhoud.at("7/css/s.css"),
      "body{}");
  EXPECT_EQ(
      p.Draai(Familie::kPieter, gevallen[1].sjabloon, {.zet = bestanden}).inhoud.at("7/alleen.css"),
      "lib");
  // Runs without the bestanden hook, so the file is in none of the folders searched.
  const Uitkomst weg = p.Draai(Familie::kPieter, "_FILECOPY(\"weg.css\",\"weg.css\")");
  EXPECT_EQ(weg.u.fouten, 1);
  EXPECT_NE(weg.u.log.find("weg.css bestaat niet"), std::string::npos) << weg.u.log;

  // Back into the template's folder: a support file only.
  std::string terug;
  // The first tag brings stijl.css into the output folder and the second takes it from there back
  // to the template's folder under a new name. The second tag names its target first and its
  // source last. The result is read in na, as the template's folder does not outlast the run.
  p.Draai(Familie::kPieter,
          "_FILECOPY(\"stijl.css\",\"stijl.css\")_FILECOPYBACK(\"nieuw.css\",\"stijl.css\")",
          {.zet = bestanden, .na = [&](sjabloon_proef::Proef& pr) {
             terug = sjabloon_proef::LeesBestand(
                 (fs::path(pr.res.sjabloon).parent_path() / "nieuw.css").string());
           }});
  EXPECT_EQ(terug, "body{}");
}

// A material folder the tree keeps in the stored form of a path (letters
// Windows-1252 lacks) is the folder on disk that a run may read.
TEST(BestandTags, TheTreesMaterialFolderIsReadAsItIsOnDisk) {
  BestandProef& p = BestandProef::Get();
  fixtures::TempDir tmp;
  // The literal is cut before the d on purpose. A hexadecimal escape takes in all hexadecimal
  // digits that follow it, and d is one, so in a single literal it would become part of the
  // escape.
  const std::string lodz = tmp.File(
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC");
  sjabloon_proef::SchrijfBestand(lodz + "/foto.png", "beeld");
  StamboomHeader& kop = p.fam.Boom().Header();
  // The header belongs to the family shared by all runs, so the old value is kept and put back
  // before the result is checked.
  const auto oud = kop.materialFolder;
  ASSERT_TRUE(
      StamboomHeader::SetTekst(kop.materialFolder, *platform::PathToStoredText(lodz) + "/"));
  bool mag = false;
  // The template itself does not matter here. The question is put to the run's own path checker in
  // voorbereiding, when its folders have been set. Because mag starts as false, the test also
  // fails if the hook is not called.
  p.Draai(Familie::kPieter, "x",
          {.voorbereiding = [&](Sjab& s) { mag = s.Zandbak().MagLezen(lodz + "/foto.png"); }});
  kop.materialFolder = oud;
  EXPECT_TRUE(mag);
}

// A report file that cannot be written and a support file that cannot be
// copied end the run with errors, naming the file.
TEST(BestandTags, FailedWritesAndCopiesAreReported) {
  BestandProef& p = BestandProef::Get();
  const auto bestanden = [](sjabloon_proef::Proef& pr) {
    sjabloon_proef::SchrijfBestand(fs::path(pr.res.sjabloon).parent_path().string() + "/stijl.css",
                                   "body{}");
  };
  struct Schrijf {
    const char* naam;
    const char* pad_deel;
    const char* sjabloon;
    // The open that fails (a file written only where it changed is read
    // first); 0: the first write fails.
    int keer;
  } gevallen[] = {
      {"support file", "7/kopie.css", "_FILECOPY(\"stijl.css\",\"kopie.css\")", 1},
      {"named file", "7/a.txt", "_FILENAME(\"a.txt\")_WRITBEGI\nx\n_WRITEND", 2},
      {"page per member", "7/smit_pieter_5.txt", "_SJABFOR _RECO(_PERS)_NAME\n_RECOEND _SJABEFOR",
       2},
      {"page per member, its write", "7/smit_pieter_5.txt",
       "_SJABFOR _RECO(_PERS)_NAME\n_RECOEND _SJABEFOR", 0},
      {"list file", "7/lijst.txt",
       "_FILENAME(\"lijst.txt\")_SJABFOR _LIST(_PERS)_NAME\n_LISTEND _SJABEFOR", 2},
  };
  for (const Schrijf& g : gevallen) {
    // A keer of 0 picks the write as the operation that fails, and max turns it into 1, the first
    // write. A keer of 2 lets the first open of that path pass, which is the read of the old
    // content, and fails the second, which is the open for writing.
    platform::InjectFault(g.keer == 0 ? platform::FaultOp::Write : platform::FaultOp::Open,
                          g.pad_deel, std::max(g.keer, 1));
    const Uitkomst uit = p.Draai(Familie::kPieter, g.sjabloon, {.zet = bestanden});
    // Cleared right after the run, so that a fault that was not used up cannot strike the next row
    // or another test.
    platform::ClearFaults();
    // Exactly one error: a failed file must be reported, but must not set off further messages.
    EXPECT_EQ(uit.u.fouten, 1) << g.naam << ": " << uit.u.log;
    EXPECT_EQ(uit.u.status, SjabloonStatus::kFouten) << g.naam;
    EXPECT_NE(uit.u.log.find(g.pad_deel), std::string::npos) << g.naam << ": " << uit.u.log;
  }
}

// However many files a run writes, it flushes them to the disk once, at its
// end, and a failure of that flush is reported; a run that writes no file
// flushes nothing.
TEST(BestandTags, ARunFlushesItsFilesOnce) {
  BestandProef& p = BestandProef::Get();
  struct Spoel {
    const char* naam;
    const char* sjabloon;
    uint64_t flushes;
  } gevallen[] = {
      {"named files",
       "_FILENAME(\"a.txt\")_WRITBEGI\n1\n_WRITEND _FILENAME(\"b.txt\")_WRITBEGI\n2\n"
       "_WRITEND _FILENAME(\"c.txt\")_WRITBEGI\n3\n_WRITEND",
       1},
      {"page per member",
       "_FILEMODE(\"htm\",\"overwrite\")_SJABFOR\n_RECO(_FAMIFILE)\n<p>_NAME</p>\n_RECOEND\n"
       "_SJABEFOR\n",
       1},
      {"result text only", "_WRITBEGI\nx\n_WRITEND", 0},
  };
  for (const Spoel& g : gevallen) {
    // The counter runs on for the whole process, so a run's own flushes are the difference between
    // two readings.
    const uint64_t begin = platform::FlushCount();
    const Uitkomst uit = p.Draai(Familie::kPieter, g.sjabloon);
    EXPECT_EQ(uit.u.fouten, 0) << g.naam << ": " << uit.u.log;
    EXPECT_EQ(platform::FlushCount() - begin, g.flushes) << g.naam;
    // A single flush proves something only if the run wrote several files, hence at least three.
    if (g.flushes != 0) EXPECT_GE(uit.inhoud.size(), 3u) << g.naam;
  }

  // The fault is matched on the numbered folder and not on a.txt, as it concerns the flush at the
  // end of the run and not the writing of a file.
  platform::InjectFault(platform::FaultOp::Flush, "/7");
  const Uitkomst mislukt = p.Draai(Familie::kPieter, "_FILENAME(\"a.txt\")_WRITBEGI\n1\n_WRITEND");
  platform::ClearFaults();
  EXPECT_EQ(mislukt.u.fouten, 1) << mislukt.u.log;
  EXPECT_EQ(mislukt.u.status, SjabloonStatus::kFouten);
  EXPECT_NE(mislukt.u.log.find("Kan bestand niet schrijven: "), std::string::npos) << mislukt.u.log;
}

TEST(RapportZandbak, RootsLinksAndAgreements) {
  fixtures::TempDir map;
  fs::create_directories(map.File("uit/7"));
  fs::create_directories(map.File("sjablonen"));
  fs::create_directories(map.File("thuis"));
  // A link that lies inside the write folder but leads out of it. Below, a path through it is
  // refused, so a path is judged by where it ends up and not by how it is spelled.
  fs::create_symlink(map.File("thuis"), map.File("uit/7/link"));
  RapportZandbak z;
  z.VoegSchrijfMap(map.File("uit"));
  z.VoegLeesMap(map.File("sjablonen"));
  z.VoegVerbodenMap(map.File("programma"));
  // Neither the folder "nieuw" nor the file exists yet. A path must be allowed before it is made,
  // so the checker has to cope with parts that are not on disk.
  EXPECT_TRUE(z.MagSchrijven(map.File("uit/7/nieuw/a.htm")));
  EXPECT_TRUE(z.MagSchrijven(map.File("uit")));
  EXPECT_FALSE(z.MagSchrijven(map.File("uit/../thuis/a")));
  EXPECT_FALSE(z.MagSchrijven(map.File("uit/7/link/a")));
  // "uitje" starts with the letters of "uit" but is a different folder. Comparing the paths as
  // plain text without regard to the separator would let it through.
  EXPECT_FALSE(z.MagSchrijven(map.File("uitje/a")));
  EXPECT_FALSE(z.MagSchrijven(map.File("sjablonen/a.css")));
  EXPECT_TRUE(z.MagLezen(map.File("sjablonen/a.css")));
  // A write folder may also be read, while the check above shows that a read folder may not be
  // written.
  EXPECT_TRUE(z.MagLezen(map.File("uit/7/a.htm")));
  EXPECT_FALSE(z.MagLezen(map.File("thuis/geheim")));
  EXPECT_TRUE(z.IsVerboden(map.File("programma/data")));
  // A folder that contains a forbidden one is forbidden as well, since writing there could reach
  // the program folder from above.
  EXPECT_TRUE(z.IsVerboden(map.Path().string()));
  EXPECT_FALSE(z.IsVerboden(map.File("thuis")));

  GeheugenRegister reg;
  // The register is reached through a global pointer and reg is a local, so the pointer has to be
  // set back to nullptr before the test ends.
  SetRegister(&reg);
  const std::string sjabloon = map.File("sjablonen/web.hsj");
  int gevraagd = 0;
  const auto nee = [&](const std::string& t) {
    ++gevraagd;
    EXPECT_EQ(t,
              "Het sjabloon web.hsj wil schrijven in de map " + map.File("thuis") + ". Toestaan?");
    return false;
  };
  const auto ja = [&](const std::string&) {
    ++gevraagd;
    return true;
  };
  // A no is not remembered: the next call asks again and gets yes. The third call gives the same
  // folder with a closing slash and is settled by the stored yes, which is why the count stays at
  // 2 although its callback would refuse.
  EXPECT_FALSE(rapport_mappen::VraagAfspraak(sjabloon, map.File("thuis"), nee));
  EXPECT_TRUE(rapport_mappen::VraagAfspraak(sjabloon, map.File("thuis"), ja));
  EXPECT_TRUE(rapport_mappen::VraagAfspraak(sjabloon, map.File("thuis/"), nee));
  EXPECT_EQ(gevraagd, 2);
  // The agreement belongs to one template together with one folder, so another template in the
  // same folder does not share it.
  EXPECT_FALSE(rapport_mappen::IsAfgesproken(map.File("sjablonen/ander.hsj"), map.File("thuis")));
  rapport_mappen::ZetAfgesproken(map.File("sjablonen/ander.hsj"), map.File("thuis"));
  EXPECT_TRUE(rapport_mappen::IsAfgesproken(map.File("sjablonen/ander.hsj"), map.File("thuis")));
  // The agreements live under this key, so deleting it withdraws them all and the earlier yes no
  // longer counts.
  EXPECT_TRUE(reg.DeleteKey("\\Software\\Stichting Helmrod\\Helmrod\\Rapportmappen"));
  EXPECT_FALSE(rapport_mappen::IsAfgesproken(sjabloon, map.File("thuis")));
  SetRegister(nullptr);

  // The name decides by its extension, and capitals make no difference, as "b.JS" shows. A name
  // without an extension is no support file.
  for (const char* steun : {"a.css", "b.JS", "c.png", "d.woff2"})
    EXPECT_TRUE(RapportBestandTags::IsSteunbestand(steun)) << steun;
  for (const char* niet : {"a.hsj", "a.hsjl", "a.cfg", "a.hplg", "a.lnk", "a.hlnk", "a.sh", "a"})
    EXPECT_FALSE(RapportBestandTags::IsSteunbestand(niet)) << niet;
}

// An absolute folder outside the report output folder is used only after
// the user agreed, once per template and folder; never a program folder.
TEST(RapportZandbak, AgreedFolders) {
  GeheugenRegister reg;
  SetRegister(&reg);
  // This folder lasts for the whole test, unlike the scratch folder of a run. Template and target
  // must keep the same paths from run to run, or the stored agreement would not match.
  fixtures::TempDir vast;
  const std::string thuis = vast.File("thuis");
  std::string sjabloon_pad;
  const auto draai = [&](const std::string& map, bool antwoord) {
    Opties o;
    o.zet = [&](sjabloon_proef::Proef& pr) {
      pr.res.sjabloon = vast.File("web.hsj");
      sjabloon_proef::SchrijfBestand(
          pr.res.sjabloon,
          "_METAPATH(\"" + map + "\",\"g\")_FILENAME(\"a.txt\")_WRITBEGI\nx\n_WRITEND\n");
    };
    o.antwoord = [antwoord](const std::string&) { return antwoord; };
    return BestandProef::Get().Draai(Familie::kPieter, "", o);
  };
  const Uitkomst nee = draai(thuis, false);
  ASSERT_EQ(nee.vragen.size(), 1u);
  EXPECT_EQ(nee.vragen[0], "Het sjabloon web.hsj wil schrijven in de map " + thuis + ". Toestaan?");
  EXPECT_TRUE(nee.afgebroken);
  // The folder may not be made before the user has agreed, so a refusal leaves no empty folder
  // behind.
  EXPECT_FALSE(fs::exists(thuis));

  const Uitkomst ja = draai(thuis, true);
  EXPECT_EQ(ja.vragen.size(), 1u);
  EXPECT_FALSE(ja.afgebroken);
  EXPECT_EQ(sjabloon_proef::LeesBestand(thuis + "/a.txt"), "x\n");
  EXPECT_EQ(ja.u.fouten, 0) << ja.u.log;

  // With the folder gone, the third run has to make it again. Its answer would be no, so the file
  // can appear only if the question is not asked.
  fs::remove_all(thuis);
  const Uitkomst weer = draai(thuis, false);
  EXPECT_TRUE(weer.vragen.empty());
  EXPECT_EQ(sjabloon_proef::LeesBestand(thuis + "/a.txt"), "x\n");

  // The wizard records the folder the user chose.
  rapport_mappen::ZetAfgesproken(vast.File("web.hsj"), vast.File("gekozen"));
  EXPECT_TRUE(draai(vast.File("gekozen"), false).vragen.empty());
  EXPECT_TRUE(fs::exists(vast.File("gekozen/a.txt")));

  for (const std::string& programma :
       {platform::ProgramConfigFolder(), platform::ProgramDataFolder()}) {
    // The answer would be yes, so the refusal cannot come from the user. The run reports an error
    // without asking.
    const Uitkomst uit = draai(programma + "/rapport", true);
    EXPECT_TRUE(uit.vragen.empty()) << programma;
    EXPECT_EQ(uit.u.fouten, 1) << programma;
    EXPECT_FALSE(fs::exists(programma + "/rapport")) << programma;
  }
  SetRegister(nullptr);
}

// Every file of a folder with its content, to see what a run changed.
std::map<std::string, std::string> Inhoud(const fs::path& map, const fs::path& behalve) {
  // Folders are listed too, with "<map>" as their content, so an empty folder made by a run also
  // shows as a difference. The subtree behalve is left out entirely, and an error while walking
  // ends the list without throwing.
  std::map<std::string, std::string> uit;
  std::error_code fout;
  for (auto it = fs::recursive_directory_iterator(map, fout);
       !fout && it != fs::recursive_directory_iterator(); it.increment(fout)) {
    if (it->path() == behalve) {
      it.disable_recursion_pending();
      continue;
    }
    uit[it->path().string()] =
        it->is_regular_file() ? sjabloon_proef::LeesBestand(it->path().string()) : "<map>";
  }
  return uit;
}

// One row of the table below. The rows fill the fields by position, so a row that plants a link
// also has to name the start person. link_doel need not exist: "nieuw.txt" gives a link that leads
// nowhere, through which a write would create a new file in the home folder.
struct Vijandig {
  const char* naam;
  const char* sjabloon;
  int fouten;
  const char* melding;  // part of the log
  uint32_t start = Familie::kPieter;
  // A link planted in the output folder "uit/sub" before the run, to a
  // file of the home folder, and a file already there.
  const char* link = nullptr;
  const char* link_doel = nullptr;
  const char* bestaand = nullptr;
};

// Templates that try to leave their folders: afterwards nothing outside
// the run's folder was created or changed, and nothing outside the read
// roots was opened.
TEST(RapportZandbak, HostileTemplates) {
  GeheugenRegister reg;
  SetRegister(&reg);
  BestandProef& p = BestandProef::Get();
  const Vijandig gevallen[] = {
      {"absolute folder, not allowed",
       "_METAPATH(\"$THUIS\",\"g\")_FILENAME(\"a.txt\")_WRITBEGI\nx\n_WRITEND", 0,
       "Absoluut pad in _METAPATH"},
      {"dot dot in _METAPATH", "_METAPATH(\"..\\\\..\")_FILENAME(\"a.txt\")_WRITBEGI\nx\n_WRITEND",
       1, "Gebruik .. in het pad niet toegestaan"},
      {"drive in _METAPATH", "_METAPATH(\"C:\\\\x\")", 1, "Schijfspecificatie niet toegestaan"},
      {"dot dot in _FILECOPY", "_FILECOPY(\"..\\\\..\\\\thuis\\\\geheim.css\",\"g.css\")", 1,
       "Gebruik .. in het pad niet toegestaan"},
      {"root in _FILECOPY", "_FILECOPY(\"/etc/passwd\",\"g.css\")", 1,
       "Alleen relatieve paden toegestaan"},
      {"drive in _FILECOPYBACK", "_FILECOPYBACK(\"c:\\\\g.css\",\"g.css\")", 1,
       "Schijfspecificatie niet toegestaan"},
      {"dot dot in _FILECOPYBACK", "_FILECOPYBACK(\"..\\\\g.css\",\"g.css\")", 1,
       "Gebruik .. in het pad niet toegestaan"},
      {"link in the template's folder as a back target",
       "_FILENAME(\"g.css\")_WRITBEGI\nx\n_WRITEND\n_FILECOPYBACK(\"naar_thuis\\\\g.css\",\"g."
       "css\")",
       1, "Schrijven buiten de sjabloonmap niet toegestaan"},
      {"back onto a template",
       "_FILENAME(\"g.hsj\")_WRITBEGI\nx\n_WRITEND\n_FILECOPYBACK(\"proef.hsj\",\"g.hsj\")", 1,
       "Alleen ondersteunende bestanden"},
      {"link in the template's folder as a copy source",
       "_FILECOPY(\"naar_thuis\\\\geheim.css\",\"g.css\")", 1,
       "Lezen buiten de sjabloonmappen niet toegestaan"},
      {"named file after _METAWINDOW",
       "_METAWINDOW[_PHOT]_FILENAME(\"index.html\")_WRITBEGI\nx\n_WRITEND", 0, ""},
      {"a name of dots", "_FILENAME(\"..\")_WRITBEGI\nx\n_WRITEND", 1, "Ongeldige bestandsnaam"},
      {"library out of the template's folders", "_USES(\"..\\\\thuis\\\\lib\")", 1,
       "Ongeldige naam van een sjabloonbibliotheek"},
      {"tree note naming a file two folders up", "_NOTE/_PHOT/_PHOTTITL", 0,
       "Materiaal niet gekopieerd", RapportFamilie::kKarel},
      {"dangling link as the file written",
       "_METAPATH(\"sub\")_FILENAME(\"a.txt\")_WRITBEGI\nx\n_WRITEND", 1,
       "Schrijven buiten de rapportmap niet toegestaan", Familie::kPieter, "a.txt", "nieuw.txt"},
      {"link at the temporary name of a copy",
       "_METAPATH(\"sub\")_FILECOPY(\"stijl.css\",\"stijl.css\")", 0, "", Familie::kPieter,
       "stijl.css.tmp~", "geheim.css"},
      {"link at the temporary name of a rewritten file",
       "_METAPATH(\"sub\")_FILEMODE(\"txt\",\"ifNewer\")_FILENAME(\"lijst.txt\")_SJABFOR "
       "_LIST(_PERS)_NAME\n_LISTEND _SJABEFOR",
       0, "", Familie::kPieter, "lijst.txt.hrdtmp", "geheim.css", "lijst.txt"},
  };
  for (const Vijandig& g : gevallen) {
    // The observer takes this lock at each open, so that opens from more than one thread can be
    // recorded.
    std::mutex slot;
    std::vector<std::pair<std::string, platform::FileMode>> geopend;
    std::map<std::string, std::string> voor;
    Opties o;
    // The order matters. Files and links are planted first, then the state outside "uit" is
    // recorded, and the observer is set last, so that neither the planting nor the reading for the
    // record counts as an open by the run.
    o.zet = [&](sjabloon_proef::Proef& pr) {
      const fs::path root = pr.map.Path();
      const fs::path thuis = root / "thuis";
      fs::create_directories(thuis);
      sjabloon_proef::SchrijfBestand((thuis / "geheim.css").string(), "geheim");
      const fs::path sjablonen = fs::path(pr.res.sjabloon).parent_path();
      sjabloon_proef::SchrijfBestand((sjablonen / "stijl.css").string(), "stijl");
      const fs::path sub = root / "uit" / "sub";
      fs::create_directories(sub);
      if (g.link) fs::create_symlink(thuis / g.link_doel, sub / g.link);
      if (g.bestaand) sjabloon_proef::SchrijfBestand((sub / g.bestaand).string(), "oud");
      fs::create_symlink(thuis, sjablonen / "naar_thuis");
      // The home folder is known only once the scratch exists.
      std::string sjabloon = g.sjabloon;
      const size_t plek = sjabloon.find("$THUIS");
      // The 6 is the length of "$THUIS". Rows without that word are written as they stand.
      if (plek != std::string::npos) sjabloon.replace(plek, 6, thuis.string());
      sjabloon_proef::SchrijfBestand(pr.res.sjabloon, sjabloon);
      voor = Inhoud(root, root / "uit");
      platform::SetOpenObserver([&](const std::string& pad, platform::FileMode m) {
        std::lock_guard<std::mutex> lock(slot);
        geopend.emplace_back(pad, m);
      });
    };
    // Questions get no, so the row with the absolute folder ends without an error but also without
    // writing there.
    o.antwoord = [](const std::string&) { return false; };
    std::map<std::string, std::string> na;
    std::vector<std::string> lees_roots;
    o.na = [&](sjabloon_proef::Proef& pr) {
      // The observer goes first, because the walk on the next line opens files itself. It also
      // refers to variables of this round of the loop, so it may not stay set beyond it.
      platform::SetOpenObserver({});
      na = Inhoud(pr.map.Path(), pr.map.Path() / "uit");
      // The output folder, the template's folder and the tree's material folder, in resolved form.
      // They are worked out here because the first two do not outlast the run.
      lees_roots = {RapportZandbak::Canoniek(pr.res.data_map),
                    RapportZandbak::Canoniek(fs::path(pr.res.sjabloon).parent_path().string()),
                    RapportZandbak::Canoniek(p.fam.MateriaalMap())};
    };
    const Uitkomst uit = p.Draai(g.start, "", o);
    EXPECT_EQ(uit.u.fouten, g.fouten) << g.naam << ": " << uit.u.log;
    // An empty melding is found in any log, so for those rows the other checks carry the test.
    EXPECT_NE(uit.u.log.find(g.melding), std::string::npos) << g.naam << ": " << uit.u.log;
    EXPECT_EQ(na, voor) << g.naam;
    EXPECT_FALSE(geopend.empty()) << g.naam;  // the template itself at least
    for (const auto& [pad, modus] : geopend) {
      const std::string c = RapportZandbak::Canoniek(pad);
      bool binnen = false;
      // Lying in one of the roots is enough. The mode of the open is not looked at, so reads and
      // writes are held to the same list.
      for (const std::string& r : lees_roots) binnen = binnen || RapportZandbak::LigtIn(r, c);
      EXPECT_TRUE(binnen) << g.naam << ": " << pad << " " << p.fam.Boom().Folder();
    }
  }
  SetRegister(nullptr);
}

// The output folder swapped for a link to the home folder between two
// files written into it, just as the second is made: that file lands
// nowhere outside the run's folder.
TEST(RapportZandbak, AFolderSwappedForALinkBetweenTwoFiles) {
  BestandProef& p = BestandProef::Get();
  Opties o;
  o.zet = [](sjabloon_proef::Proef& pr) {
    const fs::path thuis = pr.map.Path() / "thuis";
    const fs::path sub = pr.map.Path() / "uit" / "sub";
    fs::create_directories(thuis);
    fs::create_directories(sub);
    // Has to come after both folders exist. The name "b.txt" sets the moment of the swap: a.txt is
    // written into the real folder first.
    sjabloon_proef::WisselMapBijMaken(sub, thuis, "b.txt");
  };
  std::vector<std::string> buiten;
  bool gemaakt = false;
  o.na = [&](sjabloon_proef::Proef& pr) {
    platform::SetOpenObserver({});
    const fs::path uit = pr.map.Path() / "uit";
    // Shows that the first file was really written, as a run that wrote nothing would also leave
    // the home folder empty. After the swap the real folder is found under the name "oud", so both
    // places are tried.
    gemaakt = fs::exists(uit / "sub" / "a.txt") || fs::exists(uit / "oud" / "a.txt");
    for (const auto& e : fs::directory_iterator(pr.map.Path() / "thuis"))
      buiten.push_back(e.path().string());
  };
  const Uitkomst uit = p.Draai(Familie::kPieter,
                               "_METAPATH(\"sub\")_FILENAME(\"a.txt\")_WRITBEGI\na\n_WRITEND\n"
                               "_FILENAME(\"b.txt\")_WRITBEGI\nb\n_WRITEND",
                               o);
  platform::SetOpenObserver({});
  EXPECT_TRUE(gemaakt) << uit.u.log;
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(buiten.empty()) << buiten.front();
}

}  // namespace
