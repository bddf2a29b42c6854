// The report thread, the run statuses, the program's own numbered folders
// and the decisions of the report dialog and the preview that need no
// window.
#include "reports/rapport_thread.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/temp_dir.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "platform/dispatcher.h"
#include "platform/file_io.h"
#include "platform/file_io_observer.h"
#include "reports/engine/sjab.h"
#include "reports/engine/sjab_sets.h"
#include "reports/engine/uitvoer_map.h"
#include "reports/rapport_uitvoer.h"
#include "sjabloon_proef.h"

namespace {

namespace fs = std::filesystem;

// The dialog's side, recorded in the order the calls arrive.
class NepVenster : public RapportVenster {
 public:
  void LogTekst(const std::string& tekst) override {
    // The check holds the report thread to its side of the contract: log text has to be handed
    // over and appended on the main thread, so log needs no lock.
    EXPECT_TRUE(platform::IsMainThread());
    log += tekst;
  }
  void ToonVoortgang(int32_t maximum, int32_t positie) override {
    // Only the last pair is kept, so a test sees where the progress bar ended and not the steps on
    // the way.
    max = maximum;
    pos = positie;
  }
  void ToonFout(const std::string& tekst) override {
    EXPECT_TRUE(platform::IsMainThread());
    // The log as it stands at this moment goes into the entry. That makes the order visible: text
    // the template wrote before the error must already be in it.
    meldingen.push_back("fout:" + tekst + " na log:" + log);
  }
  void ToonInformatie(const std::string& tekst) override { meldingen.push_back("info:" + tekst); }
  bool StelVraag(const std::string& tekst) override {
    meldingen.push_back("vraag:" + tekst);
    // The canned answer stands in for the user. A test sets it to the opposite of its own starting
    // value to prove that the answer travelled back to the run.
    return antwoord;
  }
  // With echt_schrijven false this reports success without touching the disk, so a template may
  // name a path such as /x/y.html.
  bool SchrijfBestand(const std::string& pad, const std::string& inhoud) override {
    EXPECT_TRUE(platform::IsMainThread());
    meldingen.push_back("schrijf:" + pad);
    // As the report dialog writes: by the path it was given.
    return !echt_schrijven || platform::WriteWholeFileAtomic(pad, inhoud.data(), inhoud.size(),
                                                             platform::Durability::kLater);
  }
  bool ToonSjabloonDialoog(DSet& dialoog) override {
    EXPECT_TRUE(platform::IsMainThread());
    meldingen.push_back("dialoog:" + dialoog.caption);
    // The first entry is filled in the caller's own DSet, which is how the answer gets back to the
    // template. at(0) throws on a dialog without entries, so a test has to add one first.
    dialoog.entries.at(0).tekst = "antwoord";
    return true;
  }
  std::string log;
  std::vector<std::string> meldingen;
  int32_t max = 0;
  // -1 tells a position that was never reported from a real position 0.
  int32_t pos = -1;
  bool antwoord = true;
  bool echt_schrijven = false;
};

// One run of a template text: the constructor writes it to a temporary folder and points the
// results at it, and Draai runs it. The output type is plain text, so the log can be compared
// literally.
struct ProefRun {
  explicit ProefRun(const std::string& sjabloon) {
    sjabloon_proef::SchrijfBestand(map.File("s.hsj"), sjabloon);
    res.sjabloon = map.File("s.hsj");
    res.data_map = map.File("uit");
    res.uitvoer_type = "TXT";
  }
  // Runs the template on its own thread and waits for it. The preparation can install tag handlers
  // or change the run before the text is read; it must be set before Resume. The results are
  // shared with the thread object, so the status is read from res, and a handler may write to res
  // while the run goes on.
  int Draai(std::function<void(Sjab&)> voorbereiding = {}) {
    // There is no family tree and the person is empty, so tests that need a tag to do something
    // give it a handler.
    SjabExp thread(nullptr, PERSOON_REC{}, res, venster);
    thread.ZetVoorbereiding(std::move(voorbereiding));
    thread.Resume();
    thread.WaitFor();
    // Comes after the wait, on the calling thread, so that whatever is still pending for the
    // window has been shown before a test looks at the log.
    thread.ToonWachtend();
    return res.status;
  }
  fixtures::TempDir map;
  ExportResultaten res;
  NepVenster venster;
};

TEST(RapportThread, TheLogReachesTheMainThreadBeforeAMessageAndTheStatusIsDone) {
  ProefRun r("Begin\n_NAME einde\n");
  const int status = r.Draai([](Sjab& s) {
    // The handler writes no text itself, so _NAME leaves nothing between the newline and " einde".
    s.ZetTagHandler(Tag("_NAME"), [](Sjab& sj, TagAanroep&) {
      sj.gebruiker().ShowFout("let op");
      sj.gebruiker().SetProgressMax(50);
      sj.gebruiker().SetProgressPos(20);
      sj.gebruiker().StepProgress();
      return -1;
    });
  });
  EXPECT_EQ(status, kRapportKlaar);
  EXPECT_EQ(r.venster.log, "Begin\n einde\n");
  ASSERT_EQ(r.venster.meldingen.size(), 1u);
  // Only the line before _NAME had been written when the error was raised, so the snapshot holds
  // "Begin\n" and not yet " einde".
  EXPECT_EQ(r.venster.meldingen[0], "fout:let op na log:Begin\n");
  EXPECT_EQ(r.venster.max, 50);
  // The position was set to 20 and a single StepProgress adds 10.
  EXPECT_EQ(r.venster.pos, 30);
}

TEST(RapportThread, StatusesAtTheEndOfARun) {
  // A person that may not be published stays status 5 after later errors.
  {
    ProefRun r("_SURN\nmeer _NAME");
    EXPECT_EQ(r.Draai([](Sjab& s) {
      s.ZetTagHandler(Tag("_SURN"), [](Sjab& sj, TagAanroep& a) {
        // The mark is set before the errors are reported. Both errors still count, giving fouten
        // 2, but they do not turn the status into kRapportFouten.
        sj.MarkeerNietPubliceerbaar();
        sj.Error("Huidige persoon niet geldig ivm privacy", 2, a.in);
        sj.Error("nog een fout", 2, a.in);
        return -1;
      });
    }),
              kRapportNietPubliceerbaar);
    EXPECT_EQ(r.res.fouten, 2);
    // An unpublishable person is not a stop by the user, so the line of the stop must be absent.
    EXPECT_EQ(r.venster.log.find("Export afgebroken"), std::string::npos);
  }
  // A stop by the user: the log ends with the line of the stop.
  {
    ProefRun r("a _NAME b _NAME c");
    EXPECT_EQ(r.Draai([&r](Sjab& s) {
      s.ZetTagHandler(Tag("_NAME"), [&r](Sjab&, TagAanroep&) {
        // Sets the same flag in the shared results that a stop from outside would set, at a known
        // point in the template.
        r.res.afbreken = true;
        return -1;
      });
    }),
              kRapportAfgebroken);
    // The run stops at the token after the stop: the second _NAME never runs.
    EXPECT_EQ(r.venster.log, "a  b \nExport afgebroken\n\n");
  }
  // Errors, and an exception that leaves the run counts as one.
  {
    ProefRun r("a _NAME b");
    EXPECT_EQ(r.Draai([](Sjab& s) {
      // The handler throws on the report thread. The run has to catch it there, put its text in
      // the log and add one to the error count.
      s.ZetTagHandler(Tag("_NAME"),
                      [](Sjab&, TagAanroep&) -> int { throw std::runtime_error("kapot"); });
    }),
              kRapportFouten);
    EXPECT_EQ(r.res.fouten, 1);
    EXPECT_NE(r.venster.log.find("kapot"), std::string::npos);
  }
  // A template that cannot be read runs as an empty text.
  {
    ProefRun r("");
    r.res.sjabloon = r.map.File("bestaat-niet.hsj");
    // A missing template gives no error status: the run ends as done with an empty log.
    EXPECT_EQ(r.Draai(), kRapportKlaar);
    EXPECT_EQ(r.venster.log, "");
  }
}

TEST(RapportThread, QuestionsFilesAndDialogsWaitForTheMainThread) {
  ProefRun r("_NAME");
  r.venster.antwoord = false;
  // Starts as true while the window answers false, so the check below can only pass if the call
  // overwrote it.
  bool antwoord = true;
  std::string map;
  std::string dialoog_antwoord;
  // The handler writes to locals of this test from the report thread. That works because Draai
  // waits for the thread before it returns, and the locals are read after that.
  r.Draai([&](Sjab& s) {
    s.ZetTagHandler(Tag("_NAME"), [&](Sjab& sj, TagAanroep&) {
      antwoord = sj.gebruiker().ShowVraag("doorgaan?");
      sj.gebruiker().SchrijfBestand("/x/y.html", "z");
      DSet keuze(223, "Keuze", "", 170);
      // The window fills entry 0, so the dialog needs at least one.
      keuze.Add(SjabDialog{});
      sj.gebruiker().ToonDialoog(keuze);
      dialoog_antwoord = keuze.entries[0].tekst;
      map = sj.gebruiker().RapportMap();
      return -1;
    });
  });
  EXPECT_FALSE(antwoord);
  // The entries are in the order of the calls in the handler, since each call waits until the
  // window has dealt with it.
  EXPECT_EQ(r.venster.meldingen,
            (std::vector<std::string>{"vraag:doorgaan?", "schrijf:/x/y.html", "dialoog:Keuze"}));
  // The answer the main thread wrote is the run's once the call returns.
  EXPECT_EQ(dialoog_antwoord, "antwoord");
  EXPECT_FALSE(map.empty());
}

// The run obeys the privacy answer in force when it was made, whatever the
// main thread (the window's own lookups show everyone) and other threads
// (the relatives of the current person) do with the switch meanwhile.
TEST(RapportThread, TheRunKeepsThePrivacyAnswerItWasMadeWith) {
  struct Geval {
    uint8_t antwoord;  // GeenPrivacycontrole of the run: 0 is "Ja"
    uint8_t elders;
    const char* log;  // what _PRIVFILT gives inside the run (0 as nothing)
  };
  // Both directions are tried, and elders is the opposite of antwoord each time. A run that picked
  // up the wrong switch would therefore give the other log.
  for (const Geval g : {Geval{0, 1, "1\n"}, Geval{1, 0, "\n"}}) {
    SCOPED_TRACE(static_cast<int>(g.antwoord));
    ProefRun r("_PRIVFILT\n");
    const PrivacycontroleScope antwoord(g.antwoord);
    // Made while the scope of this run's answer is in force, and before the opposite one is set on
    // this thread. The order matters: this is the moment the run takes its answer.
    SjabExp thread(nullptr, PERSOON_REC{}, r.res, r.venster);
    std::promise<void> gezet;
    std::promise<void> klaar;
    std::thread ander([&] {
      // Holds the opposite answer on a third thread until klaar is set, so it is in force during
      // the whole run.
      const PrivacycontroleScope elders(g.elders);
      gezet.set_value();
      klaar.get_future().wait();
    });
    // Without this wait the run could start before the other thread has set its answer, and the
    // test would prove nothing about it.
    gezet.get_future().wait();
    {
      // This scope also covers the wait and the last display, so the main thread differs from the
      // run until the run is over.
      const PrivacycontroleScope hier(g.elders);
      thread.Resume();
      thread.WaitFor();
      thread.ToonWachtend();
    }
    klaar.set_value();
    // The thread uses the promises and g by reference, so it must end before they go out of scope.
    ander.join();
    EXPECT_EQ(r.res.status, kRapportKlaar);
    EXPECT_EQ(r.venster.log, g.log);
  }
}

// The output folder is swapped for a link to a folder outside the output
// root while the second page is being written: the page still lands in the
// folder that was checked, nothing outside.
TEST(RapportThread, AFolderSwappedForALinkWhilePagesAreWrittenIsNotFollowed) {
  ProefRun r(
      "_METAPATH(\"sub\")_FILENAME(\"a.txt\")_WRITBEGI\na\n_WRITEND\n"
      "_FILENAME(\"b.txt\")_WRITBEGI\nb\n_WRITEND");
  // The pages have to reach the disk here, because the test looks at where the files end up.
  r.venster.echt_schrijven = true;
  const fs::path thuis = r.map.Path() / "thuis";
  const fs::path sub = r.map.Path() / "uit" / "sub";
  fs::create_directories(thuis);
  fs::create_directories(sub);
  // Arranges the swap for the moment b.txt is made, when a.txt has already been written. The real
  // folder ends up as "oud" and sub becomes a link to thuis.
  sjabloon_proef::WisselMapBijMaken(sub, thuis, "b.txt");
  r.Draai();
  // Clears the observer, so the swap cannot fire in a later test.
  platform::SetOpenObserver({});
  EXPECT_TRUE(fs::is_symlink(sub));
  EXPECT_TRUE(fs::exists(r.map.Path() / "uit" / "oud" / "a.txt"));
  // Written after the swap, yet found in the renamed folder: the write followed the folder itself
  // and not the path, which by then led to thuis.
  EXPECT_TRUE(fs::exists(r.map.Path() / "uit" / "oud" / "b.txt"));
  EXPECT_TRUE(fs::is_empty(thuis));
}

// The arguments are the stop, the mark and the error count, in that order. With (true, false, 3)
// the stop beats the errors, and with (true, true, 4) the mark beats both.
TEST(RapportStatus, TheMarkWinsThenTheStopThenErrors) {
  EXPECT_EQ(RapportEindStatus(false, false, 0), kRapportKlaar);
  EXPECT_EQ(RapportEindStatus(true, false, 0), kRapportAfgebroken);
  EXPECT_EQ(RapportEindStatus(true, false, 3), kRapportAfgebroken);
  EXPECT_EQ(RapportEindStatus(false, false, 2), kRapportFouten);
  EXPECT_EQ(RapportEindStatus(true, true, 0), kRapportNietPubliceerbaar);
  EXPECT_EQ(RapportEindStatus(true, true, 4), kRapportNietPubliceerbaar);
}

TEST(EigenMap, ATakenNumberGivesWayAndOnlyMadeFoldersAreOwn) {
  fixtures::TempDir root;
  fs::create_directories(root.Path() / "7");
  std::ofstream(root.Path() / "7" / "van-een-ander.html") << "x";
  // The number source keeps giving 7, so a taken number must be solved by counting on: 7 exists,
  // so this becomes 8, and the next call finds 7 and 8 taken and becomes 9.
  const std::string a = MaakEigenMap(root.Path().string(), [] { return 7u; });
  const std::string b = MaakEigenMap(root.Path().string(), [] { return 7u; });
  EXPECT_EQ(a, (root.Path() / "8").string());
  EXPECT_EQ(b, (root.Path() / "9").string());
  EXPECT_TRUE(IsEigenMap(a));
  EXPECT_TRUE(IsEigenMap(a + "/"));
  // A numeric name is not enough. Folder 7 existed beforehand with another's file in it, so it
  // never counts as the program's own.
  EXPECT_FALSE(IsEigenMap((root.Path() / "7").string()));
  EXPECT_FALSE(IsEigenMap(root.Path().string()));
  EXPECT_TRUE(GeefEigenMapOp(a));
  // Giving up a folder works once. After that the path is no longer own, so a second call is
  // refused.
  EXPECT_FALSE(GeefEigenMapOp(a));
  EXPECT_FALSE(IsEigenMap(a));
  // A file where the root should be: no folder, and the reason names it.
  std::ofstream(root.Path() / "bezet") << "x";
  std::string fout;
  EXPECT_EQ(MaakEigenMap((root.Path() / "bezet").string(), {}, &fout), "");
  EXPECT_NE(fout.find("bezet"), std::string::npos);
}

TEST(EigenMap, ThreadsAtTheSameMomentNeverShareAFolder) {
  fixtures::TempDir root;
  // Every thread appends to its own list, so no lock is needed. The outer vector keeps its four
  // elements, which keeps the references valid.
  std::vector<std::vector<std::string>> gemaakt(4);
  std::vector<std::thread> threads;
  for (auto& lijst : gemaakt) {
    // One fixed start for all: every thread races for the same numbers.
    threads.emplace_back([&lijst, &root] {
      for (int i = 0; i < 50; ++i)
        lijst.push_back(MaakEigenMap(root.Path().string(), [] { return 100u; }));
    });
  }
  for (auto& t : threads) t.join();
  std::set<std::string> alle;
  for (const auto& lijst : gemaakt) {
    for (const auto& m : lijst) {
      EXPECT_FALSE(m.empty());
      alle.insert(m);
    }
  }
  // 4 threads times 50 folders. The set drops duplicates, so 200 means that no path was handed out
  // twice.
  EXPECT_EQ(alle.size(), 200u);
}

TEST(RapportUitvoer, SaveFiltersByOutputTypeAndByExtension) {
  // Turns a list of filters into one line, so a single comparison checks texts, extensions and
  // order.
  const auto filters = [](const std::vector<BewaarFilter>& l) {
    std::string s;
    for (const auto& f : l) s += f.filter + "=" + f.extensie + ";";
    return s;
  };
  EXPECT_EQ(filters(RapportBewaarFilters("html")),
            "Webpagina (*.html *.htm)=html;Tekstverwerker bestand (*.rtf)=rtf;Alle formaten (*)=;");
  EXPECT_EQ(filters(RapportBewaarFilters("RTF")),
            "Tekstverwerker bestand (*.rtf)=rtf;Alle formaten (*)=;");
  EXPECT_EQ(filters(RapportBewaarFilters("TXT")), "Tekst bestand (*.txt)=txt;Alle formaten (*)=;");
  EXPECT_EQ(filters(RapportBewaarFilters("XML")), "Alle formaten (*)=;");
  // The preview goes by extension, with or without the dot and in either case. HTML variants share
  // one filter and get no entry for all files.
  EXPECT_EQ(filters(PreviewBewaarFilters(".html")), "HTML (*.htm *.html *.shtml)=html;");
  EXPECT_EQ(filters(PreviewBewaarFilters("html")), filters(PreviewBewaarFilters(".html")));
  EXPECT_EQ(filters(PreviewBewaarFilters("SHTM")), "HTML (*.htm *.html *.shtml)=html;");
  EXPECT_EQ(filters(PreviewBewaarFilters("RTF")), "RTF (*.rtf)=rtf;Alle bestanden (*)=;");
  EXPECT_EQ(filters(PreviewBewaarFilters("")), "Alle bestanden (*)=;");
  // The extension is added only when the path has none and the filter offers one; an extension
  // typed by the user stays.
  EXPECT_EQ(MetExtensie("/a/rapport", {"", "rtf"}), "/a/rapport.rtf");
  EXPECT_EQ(MetExtensie("/a/rapport.txt", {"", "rtf"}), "/a/rapport.txt");
  EXPECT_EQ(MetExtensie("/a/rapport", {"", ""}), "/a/rapport");
}

TEST(RapportUitvoer, TheResultFileAndHowItOpens) {
  ExportResultaten res;
  res.data_map = "/r";
  res.uitvoer_naam = "HelmrodTmp";
  // This output name stands for no result file, so the answer is an empty path.
  EXPECT_EQ(RapportResultaatBestand(res), "");
  res.uitvoer_map = "/r/17/";
  res.uitvoer_naam = "index.html";
  // The output folder goes before data_map, and its closing slash is not doubled. Once it is
  // empty, data_map is used.
  EXPECT_EQ(RapportResultaatBestand(res), "/r/17/index.html");
  res.uitvoer_map.clear();
  EXPECT_EQ(RapportResultaatBestand(res), "/r/index.html");
  // The case of the extension does not matter, and a name without extension counts as HTML.
  for (const char* html : {"/r/a.htm", "/r/a.HTML", "/r/a"})
    EXPECT_TRUE(IsHtmlResultaat(html)) << html;
  for (const char* ander : {"/r/a.rtf", "/r/run.sh", "/r/x.desktop"})
    EXPECT_FALSE(IsHtmlResultaat(ander)) << ander;
}

TEST(RapportUitvoer, LinksOfAPreview) {
  const struct {
    const char* href;
    PreviewLink::Soort soort;
    uint32_t persoon;
    const char* adres;
  } kGevallen[] = {
      {"[JUMP]1234", PreviewLink::kSpring, 1234, ""},
      {"file:///tmp/r/17/[JUMP]1234", PreviewLink::kSpring, 1234, ""},
      {"[JUMP] 9x", PreviewLink::kSpring, 9, ""},
      {"[JUMP]-3", PreviewLink::kSpring, 0, ""},
      {"[JUMP]", PreviewLink::kSpring, 0, ""},
      {"https://voorbeeld.nl/a", PreviewLink::kWeb, 0, "https://voorbeeld.nl/a"},
      {"HTTP://voorbeeld.nl/", PreviewLink::kWeb, 0, "HTTP://voorbeeld.nl/"},
      {"WWW.voorbeeld.nl", PreviewLink::kWeb, 0, "http://WWW.voorbeeld.nl"},
      {"javascript:alert(1)", PreviewLink::kGeweigerd, 0, "javascript:alert(1)"},
      {"mailto:a@b.nl", PreviewLink::kGeweigerd, 0, "mailto:a@b.nl"},
      {"ftp://x", PreviewLink::kGeweigerd, 0, "ftp://x"},
      {"pagina2.html#b", PreviewLink::kLokaal, 0, "pagina2.html#b"},
      {"file:///etc/passwd", PreviewLink::kLokaal, 0, "file:///etc/passwd"},
  };
  for (const auto& g : kGevallen) {
    // The number after [JUMP] is read up to the first character that is no digit, with leading
    // spaces skipped: " 9x" gives 9. No number or a negative one gives 0.
    const PreviewLink l = BeoordeelPreviewLink(g.href);
    EXPECT_EQ(l.soort, g.soort) << g.href;
    EXPECT_EQ(l.persoon, g.persoon) << g.href;
    // For a jump the person number is what counts, so the address is not compared.
    if (g.soort != PreviewLink::kSpring) {
      EXPECT_EQ(l.adres, g.adres) << g.href;
    }
  }
}

}  // namespace
