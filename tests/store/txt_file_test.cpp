/*
 * Checks a pool of texts with ids and links, both through its calls and byte by byte in its file.
 * Each test works on a fresh Pool in its own scratch folder, changes it, and compares the file
 * with an image built by Record and Concat. In direct mode a change is in the file as soon as the
 * call returns; in memory mode it waits for Flush or a switch to direct mode. The last tests run
 * the same adds with the bulk memory on, which must change neither ids nor bytes.
 */
#include "store/txt_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/exception.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "store/side_files.h"
#include "store_test_util.h"

using store_test::Bytes;
using store_test::Exists;
using store_test::PutBytes;
using store_test::TempDir;

namespace {

// Builds one record as the file holds it: four little-endian 32-bit words for magic, id, link and
// length, then the text and a zero byte. The length counts that zero, so "Jansen" has length 7 and
// takes 16 + 7 = 23 bytes.
std::vector<uint8_t> Record(uint32_t magic, uint32_t id, uint32_t link, const std::string& text) {
  std::vector<uint8_t> out;
  store_test::PutLe32(out, magic);
  store_test::PutLe32(out, id);
  store_test::PutLe32(out, link);
  store_test::PutLe32(out, static_cast<uint32_t>(text.size() + 1));
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
  return out;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The first record written by AddText carries kC0 or kC1 and so the case rule of the whole pool;
// later records carry kC2, which says nothing about case.
constexpr uint32_t kC0 = TxtFile::kMagicCaseInsensitive;
constexpr uint32_t kC1 = TxtFile::kMagicCaseSensitive;
constexpr uint32_t kC2 = TxtFile::kMagicNext;

// The marker keeps a missing id apart from a stored text, also in the failure message.
std::string Text(const TxtFile& pool, uint32_t id, bool follow = false) {
  auto t = pool.GetText(id, nullptr, follow);
  return t ? std::string(*t) : std::string("<none>");
}

// A fresh, empty pool opened with the given number and rule.
struct Pool {
  explicit Pool(int32_t number = 5, bool case_sensitive = false, bool direct = true)
      : path(dir.File("t_pl.hlf")), pool(path, "Plaats", direct) {
    EXPECT_TRUE(pool.Create());
    // Open gives false for a pool without texts; that is no error, and the pool can be used.
    EXPECT_FALSE(pool.Open(number, case_sensitive));
  }
  // The order of these members matters: the path is made from the folder and the pool from the
  // path, and they are destroyed the other way round.
  TempDir dir;
  std::string path;
  TxtFile pool;
};

}  // namespace

TEST(TxtFile, FirstTextOfACaseInsensitivePoolGoldenBytes) {
  Pool p(5, false);
  EXPECT_TRUE(platform::IsReadOnly(p.path));
  EXPECT_EQ(p.pool.AddText("Jansen", true), 1u);
  const std::vector<uint8_t> golden = {0xC0, 0xB9, 0xE2, 0x06, 1,   0,   0,   0,   0,   0,   0, 0,
                                       7,    0,    0,    0,    'J', 'a', 'n', 's', 'e', 'n', 0};
  EXPECT_EQ(Bytes(p.path), golden);
  // Under the folding rule this is the text already stored, so its id comes back, the first
  // spelling stays and the change counter remains 1.
  EXPECT_EQ(p.pool.AddText("JANSEN", true), 1u) << "the same text in another case";
  EXPECT_EQ(Bytes(p.path), golden);
  EXPECT_TRUE(p.pool.dirty);
  EXPECT_TRUE(p.pool.realdirty);
  EXPECT_EQ(p.pool.changes(), 1);
  // The 23 is the single record in the file, 16 bytes of header and 7 of text.
  EXPECT_EQ(p.pool.MemorySize(), 8 + 23);
  uint32_t length = 0;
  EXPECT_EQ(p.pool.GetText(1, &length).value(), "Jansen");
  EXPECT_EQ(length, 7u);
}

TEST(TxtFile, CaseSensitivePoolKeepsEveryExactForm) {
  Pool p(3, true);
  EXPECT_EQ(p.pool.AddText("Jansen", false), 1u);
  EXPECT_EQ(p.pool.AddText("JANSEN", false), 2u);
  EXPECT_EQ(p.pool.AddText("JANSEN", false), 2u);
  EXPECT_EQ(p.pool.AddText("Jan sen", false), 3u) << "equal when blanks are skipped, another text";
  EXPECT_EQ(p.pool.AddText("Aa", false), 4u);
  EXPECT_EQ(p.pool.AddText("Zz", false), 5u);
  // The change mark given to AddText governs dirty alone; realdirty is set by the write itself.
  EXPECT_FALSE(p.pool.dirty);
  EXPECT_TRUE(p.pool.realdirty);
  // The three forms stand together between Aa and Zz.
  std::vector<uint32_t> order;
  // Rows follow the order of the texts, not of the ids: Aa, added fourth, comes first.
  for (int32_t row = 0; row < p.pool.count(); ++row) {
    uint32_t id = 0, link = 0;
    ASSERT_TRUE(p.pool.GetRow(row, &id, &link));
    order.push_back(id);
  }
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order.front(), 4u);
  EXPECT_EQ(order.back(), 5u);
  const auto bytes = Bytes(p.path);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4),
            std::vector<uint8_t>({0xC1, 0xB9, 0xE2, 0x06}));
  // The file holds what the pool holds.
  p.pool.Close();
  // The rule passed here is false on purpose, against the kC1 word in the file.
  p.pool.Open(3, false);
  EXPECT_TRUE(p.pool.case_sensitive()) << "the first word decides";
  EXPECT_EQ(Text(p.pool, 3), "Jan sen");
  EXPECT_EQ(p.pool.AddText("JANSEN", false), 2u);
}

// FindId gives the first text at or after the typed one, which need not start with it: "Jan" finds
// "Zwart" when nothing lies between. Past the last text, and for empty input, the id is 0.
TEST(TxtFile, FindIdGivesTheTextAtItsPlaceInTheOrder) {
  const struct {
    std::vector<std::string> texts;
    std::string typed;
    std::string expected;  // empty: id 0
  } cases[] = {
      {{"Jansen", "Pietersen"}, "Jan", "Jansen"},
      {{"Zwart"}, "Jan", "Zwart"},
      {{"Zwart"}, "Zz", ""},
      {{"Zwart"}, "", ""},
      {{}, "Jan", ""},
      {{"de Vries", "Dekker"}, "DEK", "Dekker"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Pool p;
    for (const auto& t : c.texts) p.pool.AddText(t, true);
    const uint32_t id = p.pool.FindId(c.typed);
    if (c.expected.empty())
      EXPECT_EQ(id, 0u);
    else
      EXPECT_EQ(Text(p.pool, id), c.expected);
  }
}

TEST(TxtFile, DeletingTheHighestIdGivesItOutAgain) {
  Pool p;
  p.pool.AddText("Amsterdam", true);
  p.pool.AddText("Utrecht", true);
  p.pool.DeleteText(2, true);
  EXPECT_EQ(Text(p.pool, 2), "<none>");
  EXPECT_EQ(p.pool.count(), 1);
  // The next id is one above the highest live id. With 2 deleted only 1 is left, so Leiden gets 2;
  // a gap below the highest id would not be filled.
  EXPECT_EQ(p.pool.AddText("Leiden", true), 2u);
  // The deleted record keeps its bytes with id 0 until packing.
  const auto bytes = Bytes(p.path);
  // Deleting only sets the id word to 0. The new text goes to the end and does not reuse the old
  // slot, although it has the same id.
  EXPECT_EQ(bytes, Concat({Record(kC0, 1, 0, "Amsterdam"), Record(kC2, 0, 0, "Utrecht"),
                           Record(kC2, 2, 0, "Leiden")}));
  p.pool.DeleteText(77, true);  // not live: nothing
  EXPECT_EQ(Bytes(p.path), bytes);
}

TEST(TxtFile, LinksAreFollowedOnlyToLiveTexts) {
  Pool p;
  p.pool.AddText("Den Haag", true);
  p.pool.AddText("'s-Gravenhage", true);
  p.pool.AddText("Gravenhage", true);
  ASSERT_TRUE(p.pool.SetLink(1, 2, true));
  ASSERT_TRUE(p.pool.SetLink(3, 2, true));
  EXPECT_EQ(Text(p.pool, 1, true), "'s-Gravenhage");
  EXPECT_EQ(p.pool.GetLinkedText(1).value(), "'s-Gravenhage");
  // IsLinked asks whether another text points to this one. Text 1 has a link of its own, but
  // nothing points to it.
  EXPECT_TRUE(p.pool.IsLinked(2));
  EXPECT_FALSE(p.pool.IsLinked(1));
  uint32_t id = 0;
  const int32_t row = p.pool.FindRow("Den Haag");
  // Following the link changes the id as well: the row is that of text 1, the id returned is that
  // of its target.
  EXPECT_EQ(p.pool.GetRowText(row, &id, true).value(), "'s-Gravenhage");
  EXPECT_EQ(id, 2u);

  // The texts that pointed to 2 stay. Following a link to a text that is gone falls back on the
  // own text, here 8 letters and the zero, while GetLinkedText gives no value.
  p.pool.DeleteText(2, true);
  uint32_t length = 0;
  EXPECT_EQ(p.pool.GetText(1, &length, true).value(), "Den Haag");
  EXPECT_EQ(length, 9u);
  EXPECT_FALSE(p.pool.GetLinkedText(1));

  const auto before = Bytes(p.path);
  const int32_t changes = p.pool.changes();
  // A link to itself is accepted without doing anything, even for an id that does not exist.
  // Linking from an unknown id to another is refused. Neither touches the file or the counter.
  EXPECT_TRUE(p.pool.SetLink(5, 5, true));
  EXPECT_FALSE(p.pool.SetLink(9, 1, true));
  EXPECT_EQ(Bytes(p.path), before);
  EXPECT_EQ(p.pool.changes(), changes);
}

// Without records there is no magic word to decide. Pool 1 then always folds case and pool 2
// always counts it, whatever was passed; pool 5 takes the rule passed to Open.
TEST(TxtFile, EmptyPoolTakesItsRuleFromThePoolNumber) {
  const struct {
    int32_t number;
    bool passed, expected;
  } cases[] = {{1, true, false}, {1, false, false}, {2, false, true},
               {2, true, true},  {5, true, true},   {5, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    Pool p(c.number, c.passed);
    EXPECT_EQ(p.pool.case_sensitive(), c.expected);
  }
}

TEST(TxtFile, StoreAddsOrDeletes) {
  Pool p;
  EXPECT_EQ(p.pool.Store(0, "Bakker", true), 1u);
  EXPECT_EQ(p.pool.Store(9, "Smid", true), 2u) << "the id is not used for a text";
  EXPECT_EQ(p.pool.Store(0, "", true), 0u);
  EXPECT_EQ(p.pool.Store(1, "", true), 0u);
  EXPECT_EQ(Text(p.pool, 1), "Bakker") << "an empty text deletes nothing";
  // Only a null text deletes, and the id matters only then. The result is 0, as no text was
  // stored.
  EXPECT_EQ(p.pool.Store(1, nullptr, true), 0u);
  EXPECT_EQ(Text(p.pool, 1), "<none>");
}

TEST(TxtFile, ReplaceTextChangesTheStoredForm) {
  Pool p;
  p.pool.AddText("jansen", true);
  p.pool.AddText("Kok", true);
  // The text to replace is found by comparison, not by id. The new form has the same length, so it
  // overwrites the old one in its slot; without an equal text nothing is stored and the result is
  // 0.
  EXPECT_EQ(p.pool.ReplaceText("JanSen", true), 1u);
  EXPECT_EQ(p.pool.ReplaceText("Visser", true), 0u);
  EXPECT_EQ(Text(p.pool, 1), "JanSen");
  EXPECT_EQ(Bytes(p.path), Concat({Record(kC0, 1, 0, "JanSen"), Record(kC2, 2, 0, "Kok")}));
}

TEST(TxtFile, ReplaceTextOfAnotherLengthIsStoredAnewUnderTheSameId) {
  // In a case-sensitive pool texts that differ in blanks compare equal but
  // do not fit each other's slot.
  const struct {
    const char* stored;
    const char* replacement;
  } cases[] = {{"VanDam", "Van Dam"}, {"Van  Dam", "VanDam"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replacement);
    Pool p(3, true);
    p.pool.AddText(c.stored, true);
    p.pool.AddText("Visser", true);
    ASSERT_TRUE(p.pool.SetLink(1, 2, true));
    EXPECT_EQ(p.pool.ReplaceText(c.replacement, true), 1u);
    EXPECT_EQ(Text(p.pool, 1), c.replacement);
    EXPECT_EQ(Text(p.pool, 2), "Visser") << "the next record is untouched";
    EXPECT_EQ(p.pool.count(), 2);
    EXPECT_EQ(p.pool.FindId(c.replacement), 1u);
    EXPECT_EQ(p.pool.NextId(), 3u);
    // The old record stays in place with id 0 and keeps its link word. The new form is appended
    // with the same id and link, so references to text 1 still hold and no new id is used up.
    EXPECT_EQ(Bytes(p.path), Concat({Record(kC1, 0, 2, c.stored), Record(kC2, 2, 0, "Visser"),
                                     Record(kC2, 1, 2, c.replacement)}));
    p.pool.Close();
    p.pool.Open(3, true);
    // Reading the file again must pass over the record with id 0 and take the appended one, link
    // included.
    EXPECT_EQ(Text(p.pool, 1, true), "Visser");
    EXPECT_EQ(Text(p.pool, 1), c.replacement);
  }
}

TEST(TxtFile, AddTextWithLinkLeavesTheFlagsAlone) {
  Pool p;
  EXPECT_EQ(p.pool.AddTextWithLink("", 3), 0u);
  EXPECT_EQ(p.pool.AddTextWithLink("Rotterdam", 0), 1u);
  EXPECT_EQ(p.pool.AddTextWithLink("Delft", 1), 2u);
  // The text is already there in another case, so no record is added; only its link changes from 0
  // to 2.
  EXPECT_EQ(p.pool.AddTextWithLink("ROTTERDAM", 2), 1u);
  // The two texts now point to each other. One step is followed, so text 1 gives Delft and does
  // not come back to itself.
  EXPECT_EQ(Text(p.pool, 1, true), "Delft");
  EXPECT_FALSE(p.pool.dirty);
  EXPECT_FALSE(p.pool.realdirty);
  // Both records carry kC2, also the first: unlike AddText, this call writes no case rule into the
  // file.
  EXPECT_EQ(Bytes(p.path), Concat({Record(kC2, 1, 2, "Rotterdam"), Record(kC2, 2, 1, "Delft")}));
}

TEST(TxtFile, ForgetTextTouchesOnlyMemory) {
  Pool p;
  p.pool.AddText("Gouda", true);
  // Clears the flags set by AddText, so that the check below is about ForgetText alone.
  p.pool.dirty = p.pool.realdirty = false;
  const auto before = Bytes(p.path);
  EXPECT_TRUE(p.pool.ForgetText(1));
  EXPECT_FALSE(p.pool.ForgetText(1));
  EXPECT_EQ(p.pool.count(), 0);
  EXPECT_EQ(Bytes(p.path), before);
  EXPECT_FALSE(p.pool.realdirty);
  // Packing writes the file from what memory still holds, which is nothing here.
  p.pool.Pack(nullptr);
  EXPECT_TRUE(Bytes(p.path).empty()) << "packing leaves the forgotten text out";
}

TEST(TxtFile, PackKeepsLiveRecordsAndTheCaseRule) {
  Pool p(1, false);  // surnames: empty pool is case-insensitive
  p.pool.AddText("Aarts", true);
  p.pool.AddText("Bos", true);
  p.pool.AddText("Claes", true);
  ASSERT_TRUE(p.pool.SetLink(3, 2, true));
  p.pool.DeleteText(1, true);  // the record that carried the rule
  // Packing sets realdirty but leaves dirty as it finds it, which shows only if dirty is off
  // beforehand.
  p.pool.dirty = false;
  p.pool.Pack(nullptr);
  // The ids are kept, because links refer to them. Bos is now the first record, so its kC2 becomes
  // kC0 and the rule outlives the record that carried it.
  EXPECT_EQ(Bytes(p.path), Concat({Record(kC0, 2, 0, "Bos"), Record(kC2, 3, 2, "Claes")}));
  EXPECT_FALSE(p.pool.dirty);
  EXPECT_TRUE(p.pool.realdirty);
  EXPECT_FALSE(platform::HasArchiveMark(p.path)) << "reopened: read-only alone";
  EXPECT_TRUE(platform::IsReadOnly(p.path));
  EXPECT_FALSE(Exists(store::BakPath(p.path)));
  EXPECT_FALSE(Exists(store::NewPath(p.path)));
  EXPECT_EQ(Text(p.pool, 3, true), "Bos");
  // Opened later with the table's default rule, the pool keeps its own.
  p.pool.Close();
  p.pool.Open(1, true);
  EXPECT_FALSE(p.pool.case_sensitive());
}

TEST(TxtFile, SwitchingTheCaseRule) {
  {
    Pool p(5, false);
    p.pool.SetCaseSensitive(true);
    EXPECT_TRUE(Bytes(p.path).empty()) << "an empty pool gets no bytes";
    EXPECT_TRUE(p.pool.case_sensitive());
    // The rule chosen for the empty pool lives in memory until this first record takes it into the
    // file as kC1.
    p.pool.AddText("Ede", true);
    EXPECT_EQ(Bytes(p.path), Record(kC1, 1, 0, "Ede"));
  }
  {
    Pool p(5, false);
    p.pool.AddText("Ede", false);
    p.pool.AddText("Epe", false);
    p.pool.dirty = false;
    p.pool.SetCaseSensitive(true);
    EXPECT_TRUE(p.pool.dirty);
    // The switch rewrites just the magic word of the first record; ids, texts and the second
    // record stay as they were.
    EXPECT_EQ(Bytes(p.path), Concat({Record(kC1, 1, 0, "Ede"), Record(kC2, 2, 0, "Epe")}));
    EXPECT_EQ(p.pool.AddText("EDE", false), 3u) << "now case-sensitive";
  }
}

TEST(TxtFile, MemoryModeWritesTheFileOnFlushOrWhenSwitchedToDirect) {
  // The last argument turns direct mode off, so adds stay in the memory image.
  Pool p(5, false, false);
  p.pool.AddText("Breda", true);
  EXPECT_TRUE(Bytes(p.path).empty());
  p.pool.Flush();
  EXPECT_EQ(Bytes(p.path), Record(kC0, 1, 0, "Breda"));
  EXPECT_TRUE(platform::HasArchiveMark(p.path));
  // Nothing new: no second write (a fault on the side file would throw).
  platform::InjectFault(platform::FaultOp::Write, "$$$");
  EXPECT_NO_THROW(p.pool.Flush());
  platform::ClearFaults();
  p.pool.AddText("Assen", true);
  // Assen was not flushed; the switch itself has to write it before later adds can go straight to
  // the file.
  p.pool.SetDirect(true);
  EXPECT_EQ(Bytes(p.path), Concat({Record(kC0, 1, 0, "Breda"), Record(kC2, 2, 0, "Assen")}));
  EXPECT_EQ(Text(p.pool, 2), "Assen");
  p.pool.AddText("Zeist", true);
  // Three headers of 16 bytes and three texts of five letters with their zero, 66 bytes in all.
  EXPECT_EQ(Bytes(p.path).size(), 3u * 16 + 6 + 6 + 6);
}

TEST(TxtFile, CompletionFollowsTheAutoCompleteSwitch) {
  Pool p(5, false);
  p.pool.AddText("Maastricht", true);
  // With the switch off neither call offers anything, although a fitting text is stored.
  EXPECT_FALSE(p.pool.CompletionFor("Maa"));
  EXPECT_FALSE(p.pool.AutoComplete("Maa", 3, 0));
  p.pool.SetAutoComplete(true);
  EXPECT_EQ(p.pool.CompletionFor("Maa").value(), "Maastricht");
}

// The completed part comes back selected, so typing on replaces it: "maa" gives ten letters with 7
// selected from position 3. In the third case "maas" has its last two letters selected; the new
// selection starts at 2 and runs to the end, 8 letters.
TEST(TxtFile, AutoCompleteOfAnEditField) {
  const struct {
    bool case_sensitive;
    const char* typed;
    int start, length;
    const char* text;  // null: the field stays as it is
    int new_start, new_length;
  } cases[] = {
      {false, "maa", 3, 0, "Maastricht", 3, 7},  // the stored form replaces what was typed
      {true, "maa", 3, 0, "maastricht", 3, 7},   // what was typed stays
      {true, "maas", 2, 2, "maastricht", 2, 8},  // a selection up to the end counts
      {false, "maa", 1, 0, nullptr, 0, 0},       // caret not at the end
      {false, "Mab", 3, 0, nullptr, 0, 0},       // the next text does not start with it
      {false, "\xDA", 1, 0, nullptr, 0, 0},      // nothing after it
      {false, "\xE9", 1, 0, "\xC9pe", 1, 2},     // accented letters fold too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Pool p(5, c.case_sensitive);
    p.pool.AddText("Maastricht", true);
    p.pool.AddText("\xC9pe", true);
    p.pool.SetAutoComplete(true);
    const auto result = p.pool.AutoComplete(c.typed, c.start, c.length);
    if (!c.text) {
      EXPECT_FALSE(result);
      continue;
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(result->text, c.text);
    EXPECT_EQ(result->selection_start, c.new_start);
    EXPECT_EQ(result->selection_length, c.new_length);
  }
}

// With the bulk memory on, AddText gives what the search of the text order
// gives, also after the changes that make a remembered id wrong.
TEST(TxtFile, BulkAddsGiveTheIdsOfTheTextOrderAfterEveryKindOfChange) {
  // Each case starts with Jansen as 1 and Kok as 2. A text that no longer matches anything
  // therefore gets 3, and a folded match still gets 1. In the last case the new file holds only
  // Kok as 1, so the next id is 2.
  const struct {
    const char* naam;
    bool case_sensitive;
    std::function<void(TxtFile&)> wijzig;
    const char* tekst;  // added after the change
    uint32_t id;
  } cases[] = {
      {"delete", false, [](TxtFile& t) { t.DeleteText(1, true); }, "JANSEN", 3},
      {"delete through Store", false, [](TxtFile& t) { t.Store(1, nullptr, true); }, "Jansen", 3},
      {"forget", false, [](TxtFile& t) { EXPECT_TRUE(t.ForgetText(1)); }, "Jansen", 3},
      {"replace where case counts", true, [](TxtFile& t) { t.ReplaceText("Jan sen", true); },
       "Jansen", 3},
      {"replace where case is folded", false, [](TxtFile& t) { t.ReplaceText("JanSen", true); },
       "JANSEN", 1},
      {"case rule switched", false, [](TxtFile& t) { t.SetCaseSensitive(true); }, "JANSEN", 3},
      {"another file opened", false,
       [](TxtFile& t) {
         const std::string pad = t.path();
         t.Close();
         // The pool leaves its file read-only, so the attributes are reset before other bytes are
         // put in.
         platform::SetFileAttributes(pad, platform::kAttrNormal);
         PutBytes(pad, Record(kC0, 1, 0, "Kok"));
         t.Open(5, false);
       },
       "Jansen", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.naam);
    Pool p(5, c.case_sensitive);
    // Switched on before the first add, so that the ids below are remembered and can become
    // outdated.
    p.pool.SetSnelToevoegen(true);
    ASSERT_EQ(p.pool.AddText("Jansen", true), 1u);
    ASSERT_EQ(p.pool.AddText("Kok", true), 2u);
    // Gives the bulk memory a second spelling of id 1, which must be dropped too. Where case
    // counts this add would take id 3 and shift the expected ids.
    if (!c.case_sensitive) ASSERT_EQ(p.pool.AddText("JANSEN", true), 1u);
    c.wijzig(p.pool);
    EXPECT_EQ(p.pool.AddText(c.tekst, true), c.id);
    EXPECT_EQ(p.pool.AddText(c.tekst, true), c.id) << "and again";
  }
}

// Many adds, with and without the bulk memory: the same ids and bytes.
TEST(TxtFile, BulkAddsWriteThePoolAsSingleAddsDo) {
  for (const bool case_sensitive : {false, true}) {
    SCOPED_TRACE(case_sensitive ? "case counts" : "case folded");
    // Two pools with the same rule, each in its own folder, get the same texts; only the second
    // uses the bulk memory.
    Pool gewoon(5, case_sensitive), snel(5, case_sensitive);
    snel.pool.SetSnelToevoegen(true);
    // The stems differ in case, in a blank or in the case of an accented letter, so which of them
    // share an id depends on the rule.
    const char* const stammen[] = {"Jansen", "jansen", "JAN SEN", "\xC9pe", "\xE9pe", "Kok"};
    // The periods 6, 7, 5 and 13 mix the endings over the stems, so that repeats and new texts
    // alternate. At 1 the text is "jansen1", at 3 a long one.
    for (int i = 0; i < 300; ++i) {
      std::string t = stammen[i % 6];
      if (i % 7 == 3) t += std::string(70, 'x');  // past what is remembered
      if (i % 5 == 1) t += std::to_string(i % 11);
      // The length is given because the literal starts with a zero byte and would otherwise end
      // there. Both pools must treat such a text alike.
      if (i % 13 == 0) t += std::string("\0na", 3);
      ASSERT_EQ(snel.pool.AddText(t, true), gewoon.pool.AddText(t, true)) << i;
    }
    EXPECT_EQ(Bytes(snel.path), Bytes(gewoon.path));
    // After switching the bulk memory off, AddText must still find the texts that were added with
    // it.
    snel.pool.SetSnelToevoegen(false);
    EXPECT_EQ(snel.pool.AddText("Jansen", true), gewoon.pool.AddText("Jansen", true));
  }
}
