/*
 * Runs a report template in two passes over the same text. Run lets Controleer walk it in check
 * mode, and only when that counts no errors rewinds it and lets ExecuteBlock produce output.
 * ExecuteBlock takes a token, reads its parameters, gets its value through ExecuteTag and then
 * looks for an alternative after "|" or a test after "?". ReadParms, Test and CallFunction call it
 * again, so nesting is recursion under one depth limit. Stopping goes through shared flags: stop_
 * skips what remains, afgebroken_ and te_diep_ make the levels return, and res_.afbreken is looked
 * at after each token.
 */
#include "reports/engine/sjab.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/sorteren.h"
#include "app/tekst_helpers.h"
#include "app/translate.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "reports/engine/sjab_set_staat.h"
#include "reports/engine/sjabloon_gebruiker.h"
#include "reports/engine/uitvoer_map.h"
#include "reports/persoon_data.h"
#include "reports/rapport_zandbak.h"

std::atomic<bool> Sjab::trace_aan{false};

namespace {

// The steady clock does not jump when the system time is changed, so the time limit measures
// elapsed time.
int64_t KlokMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Whole megabytes, or with one decimal after a comma.
std::string MegaBytes(int64_t bytes) {
  // Counted in tenths and cut off, not rounded: 1572864 bytes give 15 tenths and "1,5", 268435456
  // bytes give 2560 tenths and "256".
  const int64_t tiendes = bytes * 10 / (1024 * 1024);
  std::string tekst = std::to_string(tiendes / 10);
  if (tiendes % 10 != 0) tekst += "," + std::to_string(tiendes % 10);
  return tekst;
}

// Whole seconds, or with one decimal after a comma.
std::string Seconden(int64_t ms) {
  std::string tekst = std::to_string(ms / 1000);
  // The tenth is cut off as well: 1990 ms gives "1,9", 2000 ms gives "2".
  if (ms % 1000 != 0) tekst += "," + std::to_string(ms % 1000 / 100);
  return tekst;
}

inline constexpr int16_t kElse = Tag("_ELSE");
inline constexpr int16_t kBrk = Tag("_BRK");
inline constexpr int16_t kSetExp = Tag("_SETEXP");

// Block-begin tags that an alternative after "|" skips whole.
bool IsOverslaanBlok(int16_t tag) {
  // A block begin missing from this list would be passed over as a single token, and its body
  // would then be read as ordinary template text.
  switch (tag) {
    case Tag("_BEGI"):
    case Tag("_WITNBEGI"):
    case Tag("_RECO"):
    case Tag("_CHILBEGI"):
    case Tag("_LIST"):
    case Tag("_MOTHBEGI"):
    case Tag("_PERSBEGI"):
    case Tag("_RELABEGI"):
    case Tag("_FATHBEGI"):
    case Tag("_BIRWBEGI"):
    case Tag("_BAPWBEGI"):
    case Tag("_DERWBEGI"):
    case Tag("_BURWBEGI"):
    case Tag("_RERWBEGI"):
    case Tag("_MARWBEGI"):
    case Tag("_FACTBEGI"):
    case Tag("_PHOTBEGI"):
    case Tag("_FUNCBEGI"):
    case Tag("_LOOPBEGI"):
    case Tag("_SETBEGI"):
    case Tag("_SWAPBEGI"):
    case Tag("[&"):
    case Tag("[:"):
    case Tag("[?"):
    case Tag("_ANNOBEGI"):
    case Tag("_SJABFOR"):
      return true;
    default:
      return false;
  }
}

// Takes an int because the reader gives -1 at the end of the text. That value and bytes above 127
// fall outside the ranges, so both end a word.
bool IsParmWoordTeken(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

Sjab::Sjab(Stamboom* boom, SjabloonGebruiker& gebruiker, ExportResultaten& resultaten)
    : boom_(boom), gebruiker_(gebruiker), res_(resultaten), begin_ms_(KlokMs()) {
  output_type = res_.uitvoer_type;
  gebruiker_.SetProgressMax(1000);
  sjabloon_map_ = std::filesystem::path(res_.sjabloon).parent_path().string();
}

// Defined here because the unique_ptr members need the full types of SjabSetStaat and
// RapportZandbak, which the header only declares.
Sjab::~Sjab() = default;

// Counts the level even when it refuses it, since DiepteWacht takes one off again in either case.
// Level 200 still passes and level 201 is refused. te_diep_ is not reset, so the message comes
// once and later levels are refused silently.
bool Sjab::Dieper(const extendedFile& in) {
  ++nesting_;
  if (te_diep_) return false;
  if (nesting_ <= kMaxSjabloonDiepte) return true;
  te_diep_ = true;
  Error("Sjabloon te diep genest", 2, in);
  afgebroken_ = true;
  stop_ = true;
  return false;
}

void Sjab::Schrijf(const std::string& regel) {
  // Before the run has its log (a block run on its own) lines go to the user.
  if (log_) {
    log_->Write(regel);
  } else {
    gebruiker_.Log(regel);
  }
}

void Sjab::Error(std::string_view melding, int niveau, const extendedFile& in) {
  // Only level 2 counts. The count decides whether Run goes on after the check, and it becomes
  // res_.fouten.
  if (niveau == 2) ++fouten_;
  std::string naam = in.FileName();
  if (naam.empty()) naam = std::filesystem::path(in.naam()).filename().string();
  std::string regel = TranslateTekst(std::string(melding));
  regel += ", op regel " + IntToTekst(in.LocalLine()) + " van " + naam + "\n";
  Schrijf(regel);
}

void Sjab::SyntaxError(int16_t verwacht, int16_t gevonden, int niveau, const extendedFile& in) {
  if (niveau == 2) ++fouten_;
  std::string naam = in.FileName();
  if (naam.empty()) naam = std::filesystem::path(in.naam()).filename().string();
  std::string regel = TranslateTekst("Verwacht een ");
  regel += tags_.NaamVan(verwacht);
  regel += TranslateTekst(" maar er kwam een ");
  regel += tags_.NaamVan(gevonden);
  regel += " op regel " + IntToTekst(in.LocalLine()) + " van " + naam + "\n";
  Schrijf(regel);
}

void Sjab::Trace(std::string_view label, const extendedFile& in) {
  if (!trace_aan || !log_) return;
  std::string naam = in.FileName();
  if (naam.empty()) naam = std::filesystem::path(in.naam()).filename().string();
  char getal[16];
  std::snprintf(getal, sizeof getal, "%4d", in.LocalLine());
  log_->Write(">>" + std::string(label) + "\tRegel " + getal + " " + naam + "\n");
}

// Called once for each token that ExecuteBlock handles and once more after a function call, so a
// call weighs extra against max_tokens.
void Sjab::Progress() {
  ++tokens_;
  if (!template_progress && tokens_ % 5000 == 0) gebruiker_.StepProgress();
  // A run that is already stopping keeps its first reason. After a stop by the user grens_ stays
  // empty, and Run writes no line about a limit.
  if (res_.afbreken) return;
  std::string grens;
  if (res_.max_tokens > 0 && tokens_ >= res_.max_tokens) {
    // The clock is read only at every 1024th token, which keeps the check cheap; the run can pass
    // max_ms by the time those tokens take.
    grens = std::to_string(res_.max_tokens) + TranslateTekst(" stappen");
  } else if (res_.max_ms > 0 && (tokens_ & 1023) == 0 && KlokMs() - begin_ms_ >= res_.max_ms) {
    grens = Seconden(res_.max_ms) + TranslateTekst(" seconden");
  }
  if (grens.empty()) return;
  res_.afbreken = true;
  grens_ = std::move(grens);  // Run writes it last
}

void Sjab::BewaakUitvoer(const extendedFile& uit) {
  if (res_.afbreken) return;
  const bool tekst = uit.soort() == extendedFile::kTekst;
  const bool bestand = !tekst && uit.soort() != extendedFile::kLog;
  // Adds what the file now being written holds to the total of the files already closed: 1500 MB
  // closed and 600 MB in this one pass a bound of 2048 MB. A text in memory or the log adds
  // nothing.
  const int64_t schijf = schijf_bytes_ + (bestand ? uit.Uitvoer() : 0);
  std::string grens;
  if (tekst && res_.max_geheugen > 0 && uit.Uitvoer() > res_.max_geheugen) {
    grens = MegaBytes(res_.max_geheugen) + TranslateTekst(" MB uitvoer in het geheugen");
  } else if (res_.max_schijf > 0 && schijf > res_.max_schijf) {
    grens = MegaBytes(res_.max_schijf) + TranslateTekst(" MB uitvoer op schijf");
  }
  if (grens.empty()) return;
  res_.afbreken = true;
  grens_ = std::move(grens);  // Run writes it last
}

// ExecuteBlock calls this around each token, so the flag on the file itself keeps one failure from
// being reported again and again. Setting afgebroken_ as well as stop_ makes the outer blocks
// return instead of reading on.
void Sjab::MeldSchrijfFout(extendedFile& uit, const extendedFile& in) {
  if (!uit.SchrijfFout() || uit.fout_gemeld) return;
  uit.fout_gemeld = true;
  Error(TranslateTekst("Kan bestand niet schrijven: ") + uit.naam(), 2, in);
  afgebroken_ = true;
  stop_ = true;
}

// The folder is kept once however many files it receives, since Run flushes the list in one go at
// its end.
void Sjab::Geschreven(const std::string& pad, int64_t bytes) {
  schijf_bytes_ += bytes;
  const std::string map = std::filesystem::path(pad).parent_path().string();
  if (std::find(geschreven_mappen_.begin(), geschreven_mappen_.end(), map) ==
      geschreven_mappen_.end())
    geschreven_mappen_.push_back(map);
}

void Sjab::ZetVasteWaarde(int16_t tag, SjabWaarde waarde, int resultaat) {
  vaste_waarden_[tag] = {std::move(waarde), resultaat};
}

void Sjab::ZetTagHandler(int16_t tag, TagHandler handler) {
  tag_handlers_[tag] = std::move(handler);
}

void Sjab::MarkeerNietPubliceerbaar() {
  res_.niet_publiceerbaar = true;
  res_.afbreken = true;
}

int RapportEindStatus(bool afbreken, bool nietPubliceerbaar, int32_t fouten) {
  // Tested first because MarkeerNietPubliceerbaar also sets afbreken; in the other order such a
  // run would show as stopped by the user.
  if (nietPubliceerbaar) return kRapportNietPubliceerbaar;
  if (afbreken) return kRapportAfgebroken;
  if (fouten != 0) return kRapportFouten;
  return kRapportKlaar;
}

// Only warns, at level 1, so the template can still run. A 0xFF as the very last byte gives no
// warning, as no text is lost after it.
void Sjab::WaarschuwFF(extendedFile& in, int32_t vanaf) {
  const std::string& tekst = in.buffer();
  const size_t ff = tekst.find('\xFF', static_cast<size_t>(vanaf));
  if (ff == std::string::npos || ff + 1 >= tekst.size()) return;
  // The text ends at the byte 0xFF; say so when text follows it.
  const HrdMark terug = in.Mark();
  int32_t regel = 1 + static_cast<int32_t>(std::count(tekst.begin(), tekst.begin() + ff, '\n'));
  in.Restore({static_cast<int32_t>(ff), regel});
  Error("Het sjabloon eindigt bij het teken 0xFF; de tekst erna wordt niet gelezen", 1, in);
  in.Restore(terug);
}

void Sjab::MaakUitvoerMap() {
  if (map_toestand_ != 255) return;
  // Set before the attempt, so a folder that cannot be made is tried and reported once and not at
  // each following block.
  map_toestand_ = 1;
  // Without an output root the numbered folder goes to the temporary folder,
  // never to wherever the process happens to stand.
  const std::string root = res_.data_map.empty() ? platform::TempFolder() : res_.data_map;
  std::string fout;
  output_folder = MaakEigenMap(root, res_.uniek_nummer, &fout);
  if (output_folder.empty()) {
    Schrijf(TranslateTekst("Kan de uitvoermap niet maken: ") +
            platform::MessageTextToProgramText(fout) + "\n");
    // Schrijf only writes the line, so the error is counted by hand.
    ++fouten_;
    afgebroken_ = true;
    stop_ = true;
    return;
  }
  // Happens before the "/" is added: the path checker gets the bare folder, while the tags get
  // output_folder with its separator.
  if (zandbak_) zandbak_->VoegSchrijfMap(output_folder);
  output_folder += '/';
  res_.uitvoer_map = output_folder;
}

int Sjab::Controleer(extendedFile& in, extendedFile& log) {
  fouten_ = 0;
  log_ = &log;
  WaarschuwFF(in, 0);
  syntax_pass_ = true;
  environment controle;
  controle.mode = kModusControle;
  // In this mode ExecuteBlock hands the text to CheckSyntax and returns before MaakUitvoerMap, so
  // the check leaves no output folder behind.
  ExecuteBlock(in, log, nullptr, controle, false);
  syntax_pass_ = false;
  bibliotheken_na_controle_ = bibliotheken_;
  res_.fouten = fouten_;
  return fouten_;
}

int Sjab::Run(extendedFile& in, extendedFile& log, const PERSOON_REC* start) {
  index_flag = 0;
  if (Controleer(in, log) != 0) {
    log.Write(TranslateTekst("Afgebroken wegens fouten in het sjabloon") + "\n");
    return 0;
  }
  in.Restore({0, 1});
  environment uitvoer;
  uitvoer.mode = kModusUitvoeren;
  // The tags read the loop members' data from the person of a block.
  PersoonData start_data(start ? *start : PERSOON_REC{}, boom_);
  const int resultaat = ExecuteBlock(in, log, start ? &start_data : nullptr, uitvoer, false);
  MeldSchrijfFout(log, in);
  // One flush for every page of the run, not one per page.
  std::string mislukt;
  // Also done after a stopped run, so the pages written up to then are flushed too.
  if (!platform::SyncFileSystems(geschreven_mappen_, &mislukt))
    Error(TranslateTekst("Kan bestand niet schrijven: ") + platform::PathToProgramText(mislukt), 2,
          in);
  geschreven_mappen_.clear();
  if (!grens_.empty())
    log.Write("\n" + TranslateTekst("Het sjabloon is gestopt na ") + grens_ + "\n");
  if (index_flag) res_.uitvoer_naam = "index.html";
  res_.fouten = fouten_;
  return resultaat;
}

int Sjab::ExecuteBlock(extendedFile& in, extendedFile& uit, const PERSOON_REC* persoon,
                       environment env, bool all) {
  // The demand that every value is present holds for the "[&" block itself. A block inside it that
  // makes no such demand runs in kModusEen, so one value is enough there.
  if (all) {
    env.mode = kModusAlles;
  } else if (env.mode == kModusAlles) {
    env.mode = kModusEen;
  }
  DiepteWacht wacht(*this, in);
  if (!wacht.ok) return 0;
  // A guard object, because the block returns from many places and the comparison with
  // compareDepth below needs the exact depth.
  struct BlokTeller {
    int32_t& d;
    explicit BlokTeller(int32_t& x) : d(x) { ++d; }
    ~BlokTeller() { --d; }
  } teller(blok_diepte_);
  bool no_empty = true;
  bool some_value = false;
  std::string weggooi_tekst;
  extendedFile weg(&weggooi_tekst);

  // The text is still read through to the block's end, so the caller continues behind it.
  if (env.mode == kModusControle || stop_) {
    CheckSyntax(in, weg);
    return 0;
  }
  MaakUitvoerMap();

  for (;;) {
    weggooi_tekst.clear();
    int32_t index = 0;
    // Only the block that opened the comparison reads in this way; blocks nested in it have
    // another depth and read normally.
    const int mode =
        (env.compareDepth == blok_diepte_ && env.mode == kModusVergelijk) ? kLeesVergelijking : 0;
    const int16_t tag = tags_.NextToken(in, stop_ ? weg : uit, index, false, mode);
    MeldSchrijfFout(uit, in);
    // Tag 0 with index 0 is the end of the text.
    if (tag == 0 && index == 0) return 1;
    // Returns at once without looking for the block's end. That differs from stop_ alone, with
    // which the loop reads on to the end and throws the plain text away.
    if (res_.afbreken || afgebroken_ || te_diep_) {
      stop_ = true;
      return 0;
    }
    if (tag == kBrk) stop_ = true;
    Progress();
    BewaakUitvoer(uit);
    Parm parms[kMaxParms];
    SjabWaarde waarde;
    bool escape = true;
    const Symbol::Item item = tags_.GetItem(index);

    if (!no_empty && env.mode == kModusAlles && !(item.vlaggen & kTagEindigtBlok)) {
      // An "all" bracket whose value was empty: skip to its end unexecuted.
      tags_.PushBack(index);
      CheckSyntax(in, weg);
      Trace("AND Skip", in);
      in.SkipBlankLine();
      return 0;
    }
    int aantal = 0;
    // A date tag's parameters wait until its value is known, because a bracket among them can use
    // that date; they are read further down with contextDate filled.
    if (!(item.vlaggen & kTagZonderOpties) && item.soort != kTagDatum)
      aantal = ReadParms(in, uit, parms, persoon, env);
    if (item.soort >= kTagBlok && item.soort != kTagVervallen) in.SkipBlankLine();
    // Tells the caller whether the block succeeded: in kModusEen if some value was present,
    // otherwise if no value was empty. An empty value directly before the end of a "[&" block is
    // noticed here; an earlier one already ended the block above.
    if (item.vlaggen & kTagEindigtBlok) return env.mode == kModusEen ? some_value : no_empty;
    if (stop_) {
      // A nested block is skipped whole, otherwise its end would be taken for the end of this one.
      if (item.soort == kTagBlok || item.soort == kTagLusBlok) CheckSyntax(in, weg);
      continue;
    }
    if (tag == kTagGebruikersFunctie) {
      // A template library's functions are its shared pieces of text: the
      // call writes the body's output, escaped already when it was written.
      CallFunction(in, uit, index, persoon, env);
      if (afgebroken_ || te_diep_) {
        stop_ = true;
        return 0;
      }
      continue;
    }
    TagAanroep aanroep{in, uit, waarde, tag, persoon, env, aantal, parms, escape};
    // Cleared before the tag and copied right after it, since ReadParms and Test can run other
    // tags that change the member.
    boom_tekst_ = false;
    const int resultaat = ExecuteTag(aanroep);
    const bool boom_tekst = boom_tekst_;
    if (afgebroken_ || te_diep_) {
      stop_ = true;
      return 0;
    }
    if (resultaat == -1 || item.soort == kTagOpdracht) continue;
    if (item.soort == kTagDatum || (tag == kSetExp && waarde.soort == 1)) {
      environment datum_env = env;
      datum_env.contextDate = waarde.datum;
      datum_env.paramContext = 1;
      if (waarde.datum.GetWaarde() != 0 && waarde.datum.JaarCode() <= 1)
        datum_env.contextDate.SetJaarCode(3);
      aantal = ReadParms(in, uit, parms, persoon, datum_env);
    }
    std::string tekst = Render(waarde, aantal, parms, escape);
    const bool aanwezig = !tekst.empty() || resultaat > 0;
    // Remembers the place before the blanks, so they stay part of the output when no "|" follows.
    HrdMark mark = in.Mark();
    int c = in.NextNonBlank();
    if (aanwezig) {
      some_value = true;
      // The value is there, so its alternatives are passed over one by one. The mark moves along,
      // and reading resumes right behind the last of them.
      while (c == '|') {
        in.PushBack(in.NextNonBlank());
        int32_t alt = 0;
        const int16_t alt_tag = tags_.PeekToken(in, weg, alt);
        if (alt_tag == 0 && alt == 0) break;
        if (IsOverslaanBlok(alt_tag)) CheckSyntax(in, weg);
        mark = in.Mark();
        c = in.NextNonBlank();
      }
      in.Restore(mark);
      tekst = WriteValue(in, uit, env, std::move(tekst), escape, boom_tekst);
      const int v = in.GetChar();
      const int na = v == '?' ? in.GetChar() : -1;
      // With a test the value only decides and is not written itself. A "?" with "]" right behind
      // it is no test and goes back to the reader.
      if (v == '?' && na != ']') {
        in.PushBack(na);
        Test(in, uit, true, persoon, env);
      } else {
        // What is pushed back last is read first, so the second character goes back before the
        // "?".
        in.PushBack(na);
        in.PushBack(v);
        uit.Write(tekst);
      }
    } else {
      // The "|" has been read, so the next round takes the alternative as an ordinary token.
      // no_empty stays as it was: the alternative decides.
      if (c == '|') continue;
      in.Restore(mark);
      tekst = WriteValue(in, uit, env, std::move(tekst), false);
      const int v = in.GetChar();
      const int na = v == '?' ? in.GetChar() : -1;
      if (v == '?' && na != ']') {
        in.PushBack(na);
        Test(in, uit, false, persoon, env);
      } else {
        in.PushBack(na);
        in.PushBack(v);
        // Reached only without an alternative or a test, so an empty value that the template
        // handles itself does not fail a "[&" block.
        no_empty = false;
        uit.Write(tekst);
      }
    }
    MeldSchrijfFout(uit, in);
  }
}

void Sjab::Test(extendedFile& in, extendedFile& uit, bool passed, const PERSOON_REC* persoon,
                const environment& env) {
  std::string weggooi_tekst;
  extendedFile weg(&weggooi_tekst);
  in.PushBack(in.NextNonBlank());
  int32_t index = 0;
  tags_.PeekToken(in, weg, index);
  in.SkipBlankLine();
  if (passed) {
    Trace("?BEGI, true condition", in);
    ExecuteBlock(in, uit, persoon, env, false);
    // LastTag tells whether the body ended at _ELSE or at its own end. Only after _ELSE is there a
    // second part to skip.
    if (tags_.LastTag() == kElse && !afgebroken_) {
      Trace("ELSE skip", in);
      CheckSyntax(in, weg);
      Trace("ELSE end", in);
      in.SkipBlankLine();
    } else {
      Trace("?BEGI end", in);
    }
  } else {
    Trace("?BEGI, false condition", in);
    // CheckSyntax returns the tag at which skipping ended, so _ELSE means that the other part
    // starts here and has to run.
    if (CheckSyntax(in, weg) == kElse && !afgebroken_) {
      in.SkipBlankLine();
      Trace("ELSE start", in);
      ExecuteBlock(in, uit, persoon, env, false);
      Trace("ELSE end", in);
    } else {
      Trace("?BEGI end", in);
      in.SkipBlankLine();
    }
  }
}

int Sjab::ReadParms(extendedFile& in, extendedFile& /*uit*/, Parm* parms,
                    const PERSOON_REC* persoon, const environment& env) {
  const HrdMark begin = in.Mark();
  if (in.NextNonBlank() != '(') {
    // Without "(" the blanks go back too, as they belong to the text after the tag.
    in.Restore(begin);
    return 0;
  }
  int aantal = 0;
  for (;;) {
    Parm& p = parms[aantal++];
    int c = in.NextNonBlank();
    if (c == ')') {
      // An empty list, or a ")" where a parameter was due.
      --aantal;
      p = Parm();
      return aantal;
    }
    if (c == '"') {
      p.soort = Parm::kTekst;
      p.getal = 0;
      for (c = in.GetChar(); c != -1 && c != '"'; c = in.GetChar()) {
        // Characters past kMaxParmTekst are read but dropped, so the closing quote is still found.
        if (p.tekst.size() < kMaxParmTekst) p.tekst += static_cast<char>(c);
      }
    } else if ((c >= '0' && c <= '9') || c == '-') {
      const bool negatief = c == '-';
      int64_t getal = 0;
      if (!negatief) getal = c - '0';
      for (c = in.GetChar(); c >= '0' && c <= '9'; c = in.GetChar()) {
        // Digits stop counting once the number reaches 10^12, which keeps the multiplication
        // within 64 bits. The clamp then brings it into range: 99999999999 becomes 2147483647.
        if (getal < 1000000000000LL) getal = getal * 10 + (c - '0');
      }
      in.PushBack(c);
      if (negatief) getal = -getal;
      p.soort = Parm::kGetal;
      p.getal = static_cast<int32_t>(std::clamp<int64_t>(getal, INT32_MIN, INT32_MAX));
    } else {
      std::string woord;
      if (c == '[') {
        const int d = in.GetChar();
        woord = "[";
        if (d != -1) woord += static_cast<char>(d);
      } else if (IsParmWoordTeken(c)) {
        woord += static_cast<char>(c);
        for (c = in.GetChar(); IsParmWoordTeken(c) && woord.size() < kMaxWoord; c = in.GetChar())
          woord += static_cast<char>(c);
        in.PushBack(c);
      } else {
        in.PushBack(c);  // read again as the character after the parameter
      }
      const int32_t index = woord.empty() ? 0 : tags_.Find(woord);
      if (index >= 0 && tags_.GetItem(index).nummer == Tag("[:")) {
        environment kopie = env;
        // In a date's parameters the bracket must yield some value, or its text is dropped below;
        // elsewhere its output is kept as it is. Without a person the bracket is only skipped and
        // the parameter becomes an empty text.
        if (kopie.paramContext == 1) {
          kopie.mode = kModusEen;
        } else {
          kopie.mode = kModusUitvoeren;
        }
        if (!persoon) kopie.mode = kModusControle;
        std::string buffer;
        extendedFile sub(&buffer);
        ++parameter_diepte_;
        const int r = ExecuteBlock(in, sub, persoon, kopie, false);
        --parameter_diepte_;
        if (r == 0 && kopie.paramContext == 1) buffer.clear();
        p.soort = Parm::kTekst;
        // 1 marks a text made by a bracket; quoted texts and unknown words carry 0.
        p.getal = 1;
        p.tekst = std::move(buffer);
      } else if (index >= 0) {
        p.soort = Parm::kTag;
        p.tag = static_cast<int16_t>(tags_.GetItem(index).nummer);
        p.getal = index;
      } else {
        p.soort = Parm::kTekst;
        p.getal = 0;
        p.tekst = std::move(woord);
      }
    }
    c = in.NextNonBlank();
    // The list ends after kMaxGelezenParms parameters. A seventh is not read: its comma goes back
    // into the text.
    if (c == ',' && aantal < kMaxGelezenParms) continue;
    in.PushBack(c);
    c = in.NextNonBlank();
    if (c != ')') in.PushBack(c);
    return aantal;
  }
}

void Sjab::CallFunction(extendedFile& in, extendedFile& uit, int32_t index,
                        const PERSOON_REC* persoon, const environment& env) {
  // A stack of return places, because a function's body can call another function. The body runs
  // at its own position in the same text, and reading then resumes behind the call, also when the
  // body was cut short.
  tags_.call_stack.push_back(in.Mark());
  in.Restore(tags_.FunctiePositie(index));
  ++call_depth_;
  ExecuteBlock(in, uit, persoon, env, false);
  --call_depth_;
  Progress();
  in.Restore(tags_.call_stack.back());
  tags_.call_stack.pop_back();
}
