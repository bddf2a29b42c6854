// The static tag table: every template tag with its number, its kind and
// its flags, one row each, sorted as Symbol sorts its names. Code takes tag
// numbers from here, never from literals: Tag("_SURN") at compile time (a
// name the table lacks does not compile) and TagNummer at run time.
//
// Constant data only; any thread may read it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// What a template run does with a tag.
enum TagSoort : int32_t {
  // Row 0, the end of the input, has this kind too. The rows of this kind carry no flags.
  kTagMeta = 0,          // meta and switch tags
  // Most of these rows have flags 0x0C and so take no parameter list. _AGE, with 0x04, may have
  // one, and _TRAN, with 0x10, needs one.
  kTagTekst = 1,         // text value
  // The constants with flags 0x44, such as _MALE and _FEMA, are of this kind as well as the
  // counted or tested values such as _CHILAMOU.
  kTagGetal = 2,         // number or yes/no value
  // No date row has kTagZonderOpties, because a "(" after it opens the parameters that are read
  // later.
  kTagDatum = 3,         // date value; its parameters are read after it has run
  // Whether a parameter list may follow differs by row: _BIRTTIME has 0x04 and may take one,
  // _DEATTIME has 0x0C and may not.
  kTagTijd = 4,          // time value
  // These rows all have flags 0x41, kTagConstante with kTagGeenTest.
  kTagOptie = 5,         // option word, a parameter of other tags
  // The flags are 0x41, as for option words, so the kind is what tells the two apart.
  kTagModificatie = 6,   // text modifier, after a "."
  // Rows have flags 0x09, or 0x01 where a parameter list is allowed, as for _FACTBEGI, _MARWBEGI
  // and _WITNBEGI.
  kTagBlok = 7,          // block begin
  // No row of this kind refuses a parameter list. _FUNCBEGI and _SETBEGI, with 0x11, need one; the
  // family loops, with 0x01, may go without.
  kTagLusBlok = 8,       // block begin of a family-member loop or of a definition
  // The kind alone does not say that the block being read stops here. _BRK has this kind without
  // kTagEindigtBlok, while _ELSE has both.
  kTagBlokEinde = 9,     // block end
  // The statements need a parameter list, except _PROGRESS with flags 0x01. Related tags that do
  // give a value have a value kind instead, such as _VAROUT and _DIALEXP.
  kTagOpdracht = 10,     // statement; gives no value
  // _LIST, _RECO and _SORT need a parameter list. _SJABBEGI and _SJABEND share the kind but have
  // no flags, and _SJABEND is not a kTagBlokEinde row.
  kTagLijst = 11,        // list loop
  // _SJABFOR is the one row of this kind; its counterpart _SJABEFOR is an ordinary kTagBlokEinde
  // row.
  kTagSjabloonLus = 12,  // template loop
  // The rows stay in the table so that their names still resolve: Tag("_GROU") compiles and gives
  // 466.
  kTagVervallen = 99,    // retired; treated as kTagMeta
};

// Flag bits of a tag.
enum TagVlag : int32_t {
  // The flags of a row are these bits added up: 0x29 is 0x20 + 0x08 + 0x01. The short closers
  // "&]", ":]" and "?]" have 0x28, without this bit.
  kTagGeenTest = 0x01,         // a "?" after it is not a test
  kTagVraagteken = 0x02,       // must be followed by "?"; no static row has it
  // It is no sure test for a value tag: _KINCODE, _TRAN and _DIALEXP have a value kind but lack
  // it.
  kTagWaarde = 0x04,           // mark of value tags; nothing acts on it
  // It contradicts kTagOptiesVerplicht, and no static row has both. A row with neither, such as
  // _AGE, leaves the list optional.
  kTagZonderOpties = 0x08,     // takes no parameter list: a "(" after it is text
  // It occurs in 0x10, 0x11 and 0x14, the last being a value tag that needs its list, such as
  // _SETAMOU.
  kTagOptiesVerplicht = 0x10,  // needs a parameter list
  // Every static row with this bit has kind kTagBlokEinde, but not the other way round: _BRK has
  // 0x09.
  kTagEindigtBlok = 0x20,      // ends the block being read
  // Together with kTagGeenTest it gives 0x41 for option words and modifiers, together with
  // kTagWaarde 0x44 for constants such as _MALE.
  kTagConstante = 0x40,        // mark of option words, modifiers and constants
};

// The order of tag names: byte by byte as unsigned bytes, case-sensitive; a
// name that is a prefix of another sorts first, so the empty name is first.
// Negative, 0 or positive.
constexpr int VergelijkTagNaam(std::string_view a, std::string_view b) {
  // Only the shared length is compared byte by byte; the rest of the longer name counts just by
  // being there.
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Plain char may be signed, and then a byte of 0x80 or above would sort before the letters.
    // The cast gives one order on every platform, which matters for names that a template adds.
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    // The first difference decides, whatever the lengths. The signs come out as "&" 0x26, ":"
    // 0x3A, "?" 0x3F, "[" 0x5B and "_" 0x5F, which is why the bracket tags stand before the names
    // with an underscore.
    if (x != y) return x < y ? -1 : 1;
  }
  // Reached when one name begins with the other or both are equal. "_DEAT" against "_DEATCAUS"
  // agrees over 5 bytes, then 5 < 9 gives -1.
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// A row of the table in 16 bytes: the name is an offset into kTagNamen
// rather than a pointer, which alone would take 8.
struct TagRij {
  // Must be the first byte of a name. Symbol keeps the same offset in its entries and uses the top
  // bit as a mark, so offsets have to stay below 0x80000000.
  uint32_t naamOffset;
  // Not unique: _FACTNOTE and _FACTREMA both have 144, _CONTDATE and _RELACDAT both 299. A number
  // therefore does not lead back to a single name.
  int32_t nummer;   // only the low 16 bits count
  int32_t soort;    // TagSoort
  int32_t vlaggen;  // TagVlag bits

  // Only declared here, because the body reads kTagNamen, which is built further down from the
  // rows.
  constexpr std::string_view Naam() const;
};
// Four fields of 4 bytes without padding; a field added here would also break the match with
// Symbol's Entry.
static_assert(sizeof(TagRij) == 16);
// Symbol copies these fields one by one into an Entry of the same layout, and builds a row back
// from an Entry to read its name.
static_assert(offsetof(TagRij, nummer) == 4 && offsetof(TagRij, soort) == 8 &&
              offsetof(TagRij, vlaggen) == 12);

// Written by hand, so it changes with every row added or removed. It is not the highest number:
// _DBASAMOU has 526, and the numbers have gaps and repeats.
inline constexpr int kTagAantal = 522;

namespace tag_tabel_bron {

// The rows as written; kTagNamen and kTagTabel are built from them when
// compiling.
struct Rij {
  // May not contain a zero byte, since the packed name is read back up to the first one. Its place
  // in the list must follow VergelijkTagNaam.
  std::string_view naam;
  // Independent of the row's place: _ABBR is row 7 with number 188. A new row shifts the indexes
  // and offsets of later rows but leaves their numbers alone.
  int32_t nummer;
  // A TagSoort value as a plain number; nothing here checks that it is one of them.
  int32_t soort;
  // The TagVlag bits added up, for instance 0x0C for a value tag that takes no parameter list.
  int32_t vlaggen;
};

// Row 0, the empty name with number 0, stands for the end of the input.
inline constexpr Rij kRijen[] = {
    {"", 0, 0, 0x00},
    {"&]", 228, 9, 0x28},
    {":]", 230, 9, 0x28},
    {"?]", 232, 9, 0x28},
    {"[&", 227, 7, 0x09},
    {"[:", 229, 7, 0x09},
    {"[?", 231, 7, 0x09},
    {"_ABBR", 188, 6, 0x41},
    {"_ADDR", 168, 2, 0x44},
    {"_ADOP", 120, 2, 0x44},
    {"_AGE", 57, 1, 0x04},
    {"_ALLWAMOU", 470, 99, 0x00},
    {"_AMOU", 308, 2, 0x04},
    {"_ANNO", 309, 2, 0x04},
    {"_ANNOAMOU", 310, 2, 0x04},
    {"_ANNOBEGI", 311, 7, 0x09},
    {"_ANNOEND", 312, 9, 0x29},
    {"_ANNONAME", 313, 1, 0x0C},
    {"_ANNONOTE", 314, 1, 0x0C},
    {"_ASCE", 56, 5, 0x41},
    {"_ASCECHIL", 237, 6, 0x41},
    {"_ASCEFATH", 238, 6, 0x41},
    {"_ASCEMOTH", 239, 6, 0x41},
    {"_ASCENUM", 234, 1, 0x04},
    {"_BAPT", 15, 2, 0x04},
    {"_BAPTDATE", 17, 3, 0x04},
    {"_BAPTPLAC", 18, 1, 0x0C},
    {"_BAPTSOUR", 16, 1, 0x0C},
    {"_BAPW", 267, 2, 0x04},
    {"_BAPWAMOU", 268, 2, 0x04},
    {"_BAPWBEGI", 110, 7, 0x09},
    {"_BAPWEND", 111, 9, 0x29},
    {"_BEGI", 5, 7, 0x09},
    {"_BETAVERS", 485, 2, 0x04},
    {"_BIOL", 122, 2, 0x44},
    {"_BIRRDATE", 2, 3, 0x04},
    {"_BIRRSOUR", 1, 1, 0x0C},
    {"_BIRTDATE", 35, 3, 0x04},
    {"_BIRTLENG", 37, 1, 0x0C},
    {"_BIRTNOTE", 70, 1, 0x0C},
    {"_BIRTPLAC", 38, 1, 0x0C},
    {"_BIRTSOUR", 34, 1, 0x0C},
    {"_BIRTTIME", 39, 4, 0x04},
    {"_BIRTWEIG", 36, 1, 0x0C},
    {"_BIRW", 265, 2, 0x04},
    {"_BIRWAMOU", 266, 2, 0x04},
    {"_BIRWBEGI", 108, 7, 0x09},
    {"_BIRWEND", 109, 9, 0x29},
    {"_BRK", 185, 9, 0x09},
    {"_BURI", 7, 2, 0x04},
    {"_BURIDATE", 9, 3, 0x04},
    {"_BURIPLAC", 10, 1, 0x0C},
    {"_BURISOUR", 8, 1, 0x0C},
    {"_BURITYPE", 6, 2, 0x04},
    {"_BURW", 271, 2, 0x04},
    {"_BURWAMOU", 272, 2, 0x04},
    {"_BURWBEGI", 118, 7, 0x09},
    {"_BURWEND", 119, 9, 0x29},
    {"_CALLTYPE", 393, 2, 0x04},
    {"_CHIL", 49, 2, 0x04},
    {"_CHILAMOU", 50, 2, 0x04},
    {"_CHILBEGI", 51, 8, 0x01},
    {"_CHILEND", 52, 9, 0x29},
    {"_CHILLESS", 61, 2, 0x04},
    {"_CHILSORT", 464, 99, 0x00},
    {"_CHILTYPE", 53, 2, 0x04},
    {"_CIVI", 167, 2, 0x44},
    {"_CODE", 106, 1, 0x0C},
    {"_CODEINTE", 179, 1, 0x0C},
    {"_CODIDATE", 300, 3, 0x04},
    {"_CODIPLAC", 303, 1, 0x0C},
    {"_CODIREAS", 301, 1, 0x0C},
    {"_CODISOUR", 302, 1, 0x0C},
    {"_CONTDATE", 299, 3, 0x04},
    {"_CONTPLAC", 297, 1, 0x0C},
    {"_CONTSOUR", 298, 1, 0x0C},
    {"_CREADATE", 354, 3, 0x04},
    {"_CREATIME", 355, 4, 0x0C},
    {"_CREM", 14, 2, 0x04},
    {"_CREMDATE", 12, 3, 0x04},
    {"_CREMPLAC", 13, 1, 0x0C},
    {"_CREMSOUR", 11, 1, 0x0C},
    {"_CURRDATE", 347, 3, 0x04},
    {"_CURRTIME", 348, 4, 0x0C},
    {"_CURRVERS", 349, 1, 0x0C},
    {"_D", 394, 2, 0x04},
    {"_DBASAMOU", 526, 2, 0x04},
    {"_DBASNAME", 350, 1, 0x0C},
    {"_DBASPATH", 351, 1, 0x0C},
    {"_DEARDATE", 114, 3, 0x04},
    {"_DEARSOUR", 115, 1, 0x0C},
    {"_DEAT", 73, 2, 0x04},
    {"_DEATCAUS", 76, 1, 0x0C},
    {"_DEATDATE", 75, 3, 0x04},
    {"_DEATNOTE", 72, 1, 0x0C},
    {"_DEATPLAC", 77, 1, 0x0C},
    {"_DEATSOUR", 74, 1, 0x0C},
    {"_DEATTIME", 78, 4, 0x0C},
    {"_DERW", 269, 2, 0x04},
    {"_DERWAMOU", 270, 2, 0x04},
    {"_DERWBEGI", 116, 7, 0x09},
    {"_DERWEND", 117, 9, 0x29},
    {"_DESC", 45, 5, 0x41},
    {"_DESCBRAN", 244, 5, 0x41},
    {"_DESCGENE", 243, 5, 0x41},
    {"_DESCNUM", 235, 1, 0x04},
    {"_DESCORDE", 241, 5, 0x41},
    {"_DESCROMA", 242, 5, 0x41},
    {"_DESCSUBN", 240, 5, 0x41},
    {"_DIALADD", 217, 10, 0x11},
    {"_DIALCHECK", 222, 5, 0x41},
    {"_DIALCLR", 219, 10, 0x11},
    {"_DIALDEF", 215, 10, 0x11},
    {"_DIALDEL", 220, 10, 0x11},
    {"_DIALEDIT", 223, 5, 0x41},
    {"_DIALERR", 216, 10, 0x11},
    {"_DIALEXP", 218, 2, 0x11},
    {"_DIALINFO", 488, 10, 0x11},
    {"_DIALNEDI", 224, 5, 0x41},
    {"_DIALRADIO", 221, 5, 0x41},
    {"_DIFFDATE", 401, 10, 0x10},
    {"_DIV", 278, 2, 0x04},
    {"_DIVDATE", 283, 3, 0x04},
    {"_DIVPLAC", 284, 1, 0x0C},
    {"_DIVREAS", 279, 1, 0x0C},
    {"_DIVREG", 282, 2, 0x04},
    {"_DIVSOUR", 280, 1, 0x0C},
    {"_DIVSPOK", 281, 2, 0x04},
    {"_E", 399, 2, 0x04},
    {"_EDUC", 172, 2, 0x44},
    {"_ELSE", 4, 9, 0x29},
    {"_END", 19, 9, 0x29},
    {"_ESTA", 174, 2, 0x44},
    {"_EXCLPUBL", 491, 2, 0x04},
    {"_EXCLVERI", 458, 2, 0x04},
    {"_FACT", 164, 2, 0x04},
    {"_FACTAMOU", 149, 2, 0x04},
    {"_FACTBEGI", 139, 7, 0x01},
    {"_FACTCAT", 159, 1, 0x0C},
    {"_FACTCITY", 147, 1, 0x0C},
    {"_FACTCOUN", 148, 1, 0x0C},
    {"_FACTDES1", 160, 1, 0x0C},
    {"_FACTDES2", 161, 2, 0x04},
    {"_FACTDES3", 162, 2, 0x04},
    {"_FACTDES4", 163, 2, 0x04},
    {"_FACTEDUC", 156, 1, 0x0C},
    {"_FACTEND", 140, 9, 0x29},
    {"_FACTESTA", 158, 1, 0x0C},
    {"_FACTMENT", 155, 1, 0x0C},
    {"_FACTNOTE", 144, 1, 0x0C},
    {"_FACTOCCU", 150, 1, 0x0C},
    {"_FACTPRED", 154, 1, 0x0C},
    {"_FACTPROM", 153, 1, 0x0C},
    {"_FACTRELI", 151, 1, 0x0C},
    {"_FACTREMA", 144, 1, 0x0C},
    {"_FACTSOCF", 157, 1, 0x0C},
    {"_FACTSOUR", 143, 1, 0x0C},
    {"_FACTSTAR", 141, 3, 0x04},
    {"_FACTSTOP", 142, 3, 0x04},
    {"_FACTSTRE", 145, 1, 0x0C},
    {"_FACTTITL", 152, 1, 0x0C},
    {"_FACTZIP", 146, 1, 0x0C},
    {"_FAMI", 80, 5, 0x41},
    {"_FAMIFILE", 98, 5, 0x41},
    {"_FAMITREE", 99, 5, 0x41},
    {"_FATH", 100, 2, 0x04},
    {"_FATHAMOU", 101, 2, 0x04},
    {"_FATHBEGI", 102, 8, 0x01},
    {"_FATHEND", 103, 9, 0x29},
    {"_FEMA", 63, 2, 0x44},
    {"_FILECOPY", 384, 10, 0x11},
    {"_FILECOPYBACK", 385, 10, 0x11},
    {"_FILEMODE", 382, 1, 0x04},
    {"_FILENAME", 383, 1, 0x04},
    {"_FILEPATH", 469, 1, 0x04},
    {"_FILL", 193, 6, 0x41},
    {"_FIRS", 92, 2, 0x04},
    {"_FOST", 121, 2, 0x44},
    {"_FUNCBEGI", 180, 8, 0x11},
    {"_FUNCEND", 181, 9, 0x29},
    {"_GENENUM", 236, 2, 0x04},
    {"_GROU", 466, 99, 0x00},
    {"_HIDENOTE", 264, 2, 0x04},
    {"_INQU", 251, 2, 0x04},
    {"_INQUBIRT", 252, 2, 0x04},
    {"_INQUCHIL", 254, 2, 0x04},
    {"_INQUDEAT", 255, 2, 0x04},
    {"_INQURELA", 253, 2, 0x04},
    {"_INQUVAR1", 256, 2, 0x04},
    {"_INQUVAR1CAT", 259, 1, 0x0C},
    {"_INQUVAR2", 257, 2, 0x04},
    {"_INQUVAR2CAT", 260, 1, 0x0C},
    {"_INQUVAR3", 258, 2, 0x04},
    {"_INQUVAR3CAT", 261, 1, 0x0C},
    {"_INRELA", 483, 2, 0x04},
    {"_KINCODE", 444, 1, 0x11},
    {"_KINSDEGRCANO", 446, 2, 0x14},
    {"_KINSDEGRCIVI", 445, 2, 0x14},
    {"_LANG", 369, 2, 0x04},
    {"_LAST", 55, 2, 0x04},
    {"_LEGA", 418, 2, 0x44},
    {"_LEVL", 233, 2, 0x04},
    {"_LINK", 60, 1, 0x0C},
    {"_LIST", 58, 11, 0x11},
    {"_LISTEND", 59, 9, 0x29},
    {"_LOOPBEGI", 183, 7, 0x09},
    {"_LOOPEND", 184, 9, 0x29},
    {"_LOST", 113, 2, 0x04},
    {"_LOWE", 191, 6, 0x41},
    {"_M", 397, 2, 0x04},
    {"_MALE", 79, 2, 0x44},
    {"_MARC", 277, 2, 0x04},
    {"_MARCDATE", 131, 3, 0x04},
    {"_MARCPLAC", 132, 1, 0x0C},
    {"_MARCSOUR", 133, 1, 0x0C},
    {"_MARL", 130, 2, 0x04},
    {"_MARLDATE", 274, 3, 0x04},
    {"_MARLPLAC", 275, 1, 0x0C},
    {"_MARLSOUR", 276, 1, 0x0C},
    {"_MARR", 123, 2, 0x44},
    {"_MARW", 287, 2, 0x04},
    {"_MARWAMOU", 288, 2, 0x04},
    {"_MARWBEGI", 137, 7, 0x01},
    {"_MARWEND", 138, 9, 0x29},
    {"_MENT", 175, 2, 0x44},
    {"_METAEND", 373, 0, 0x00},
    {"_METAHOST", 376, 0, 0x00},
    {"_METAHOSTID", 377, 0, 0x00},
    {"_METAHOSTPW", 378, 0, 0x00},
    {"_METAINFO", 372, 0, 0x00},
    {"_METALINK", 379, 0, 0x00},
    {"_METAPATH", 374, 0, 0x00},
    {"_METAPRIVATE", 389, 0, 0x00},
    {"_METAWINDOW", 375, 0, 0x00},
    {"_MHALL", 504, 2, 0x04},
    {"_MHALLC", 506, 2, 0x04},
    {"_MHALLP", 505, 2, 0x04},
    {"_MHALLR", 507, 2, 0x04},
    {"_MHCALLDATE", 519, 3, 0x04},
    {"_MHCALLTIME", 520, 4, 0x04},
    {"_MHMINC", 516, 2, 0x04},
    {"_MHNEXTDATE", 521, 3, 0x04},
    {"_MHNEXTTIME", 522, 4, 0x04},
    {"_MHRCRD", 512, 2, 0x04},
    {"_MHRCRDC", 514, 2, 0x04},
    {"_MHRCRDP", 513, 2, 0x04},
    {"_MHRCRDR", 515, 2, 0x04},
    {"_MHRSLT", 518, 1, 0x04},
    {"_MHSMRT", 508, 2, 0x04},
    {"_MHSMRTC", 510, 2, 0x04},
    {"_MHSMRTP", 509, 2, 0x04},
    {"_MHSMRTR", 511, 2, 0x04},
    {"_MHSRCH", 499, 2, 0x04},
    {"_MHSRCHERR", 500, 2, 0x04},
    {"_MHVLAD", 503, 2, 0x04},
    {"_MHVLADTEXT", 523, 1, 0x04},
    {"_MISC", 176, 2, 0x44},
    {"_MODIDATE", 356, 3, 0x04},
    {"_MODITIME", 357, 4, 0x0C},
    {"_MOTH", 64, 2, 0x04},
    {"_MOTHAMOU", 65, 2, 0x04},
    {"_MOTHBEGI", 66, 8, 0x01},
    {"_MOTHEND", 67, 9, 0x29},
    {"_NAME", 68, 1, 0x0C},
    {"_NAMEFIRS", 105, 1, 0x0C},
    {"_NAMENICK", 96, 1, 0x0C},
    {"_NAMEPREF", 104, 1, 0x0C},
    {"_NAMESORT", 471, 1, 0x0C},
    {"_NORE", 128, 2, 0x44},
    {"_NOTE", 69, 1, 0x0C},
    {"_NUMB", 182, 2, 0x04},
    {"_OCCU", 165, 2, 0x44},
    {"_OFF", 403, 0, 0x00},
    {"_ON", 402, 0, 0x00},
    {"_OTDIDATE", 304, 3, 0x04},
    {"_OTDIPLAC", 307, 1, 0x0C},
    {"_OTDIREAS", 305, 1, 0x0C},
    {"_OTDISOUR", 306, 1, 0x0C},
    {"_OTHE", 126, 2, 0x44},
    {"_PARETYPE", 54, 2, 0x04},
    {"_PATH", 194, 6, 0x41},
    {"_PERMCHCK", 262, 2, 0x04},
    {"_PERMNOTE", 263, 1, 0x0C},
    {"_PERS", 81, 5, 0x41},
    {"_PERSBEGI", 82, 7, 0x09},
    {"_PERSBOLD", 459, 99, 0x00},
    {"_PERSCOLO", 462, 99, 0x00},
    {"_PERSEND", 83, 9, 0x29},
    {"_PERSITAL", 460, 99, 0x00},
    {"_PERSUNDE", 461, 99, 0x00},
    {"_PHOT", 20, 1, 0x0C},
    {"_PHOTAMOU", 22, 2, 0x04},
    {"_PHOTBEGI", 177, 7, 0x09},
    {"_PHOTEND", 178, 9, 0x29},
    {"_PHOTHEIG", 23, 2, 0x04},
    {"_PHOTNOCY", 525, 1, 0x0C},
    {"_PHOTPRIV", 467, 99, 0x00},
    {"_PHOTTITL", 21, 1, 0x0C},
    {"_PHOTWIDT", 24, 2, 0x04},
    {"_PLUGPATH", 524, 1, 0x0C},
    {"_PRED", 171, 2, 0x44},
    {"_PREFASCEASCE", 414, 2, 0x04},
    {"_PREFASCEDESC", 415, 2, 0x04},
    {"_PREFASCEREGI", 479, 2, 0x04},
    {"_PREFCHIL", 332, 2, 0x04},
    {"_PREFCODE", 333, 2, 0x04},
    {"_PREFCOLOFEMA", 477, 1, 0x0C},
    {"_PREFCOLOMALE", 476, 1, 0x0C},
    {"_PREFCOLOUNKN", 478, 1, 0x0C},
    {"_PREFDATA", 486, 2, 0x04},
    {"_PREFDAYNAME", 337, 2, 0x04},
    {"_PREFDEAT", 342, 2, 0x04},
    {"_PREFDEATAGE", 343, 2, 0x04},
    {"_PREFDEATTEXT", 344, 1, 0x0C},
    {"_PREFDESCBRAN", 321, 2, 0x04},
    {"_PREFDESCGENE", 320, 2, 0x04},
    {"_PREFDESCORDE", 318, 2, 0x04},
    {"_PREFDESCROMA", 319, 2, 0x04},
    {"_PREFDESCSUBN", 317, 2, 0x04},
    {"_PREFFACTADDR", 326, 2, 0x04},
    {"_PREFFACTEDUC", 411, 2, 0x04},
    {"_PREFFACTESTA", 412, 2, 0x04},
    {"_PREFFACTMENT", 413, 2, 0x04},
    {"_PREFFACTMISC", 329, 2, 0x04},
    {"_PREFFACTOCCU", 328, 2, 0x04},
    {"_PREFFACTPRED", 410, 2, 0x04},
    {"_PREFFACTPROM", 409, 2, 0x04},
    {"_PREFFACTRELI", 327, 2, 0x04},
    {"_PREFFACTSOCF", 407, 2, 0x04},
    {"_PREFFACTTITL", 408, 2, 0x04},
    {"_PREFFEMA", 316, 2, 0x04},
    {"_PREFFONT", 339, 1, 0x0C},
    {"_PREFFONTSIZE", 340, 2, 0x04},
    {"_PREFGEDCCHAR", 443, 2, 0x04},
    {"_PREFGEDCCHIL", 435, 2, 0x04},
    {"_PREFGEDCCODE", 433, 2, 0x04},
    {"_PREFGEDCEXT", 442, 2, 0x04},
    {"_PREFGEDCFACTADDR", 420, 2, 0x04},
    {"_PREFGEDCFACTEDUC", 425, 2, 0x04},
    {"_PREFGEDCFACTESTA", 423, 2, 0x04},
    {"_PREFGEDCFACTMENT", 429, 2, 0x04},
    {"_PREFGEDCFACTMISC", 430, 2, 0x04},
    {"_PREFGEDCFACTOCCU", 421, 2, 0x04},
    {"_PREFGEDCFACTPRED", 426, 2, 0x04},
    {"_PREFGEDCFACTPROM", 424, 2, 0x04},
    {"_PREFGEDCFACTRELI", 427, 2, 0x04},
    {"_PREFGEDCFACTSOCF", 422, 2, 0x04},
    {"_PREFGEDCFACTTITL", 428, 2, 0x04},
    {"_PREFGEDCNOTEBIRT", 438, 2, 0x04},
    {"_PREFGEDCNOTEDEAT", 439, 2, 0x04},
    {"_PREFGEDCNOTEPERM", 437, 2, 0x04},
    {"_PREFGEDCNOTEPERS", 440, 2, 0x04},
    {"_PREFGEDCNOTERELA", 441, 2, 0x04},
    {"_PREFGEDCPHOT", 436, 2, 0x04},
    {"_PREFGEDCPROT", 431, 2, 0x04},
    {"_PREFGEDCSOUR", 432, 2, 0x04},
    {"_PREFGEDCWITN", 434, 2, 0x04},
    {"_PREFGNDX", 484, 2, 0x04},
    {"_PREFGRAPWIDT", 475, 2, 0x04},
    {"_PREFINDX", 335, 2, 0x04},
    {"_PREFKINSDEGR", 419, 2, 0x04},
    {"_PREFMALE", 315, 2, 0x04},
    {"_PREFMONTNAME", 338, 2, 0x04},
    {"_PREFNGRASCEGENA", 474, 2, 0x04},
    {"_PREFNGRDESCGENA", 473, 2, 0x04},
    {"_PREFNOTEBIRT", 323, 2, 0x04},
    {"_PREFNOTEDEAT", 325, 2, 0x04},
    {"_PREFNOTEPERM", 406, 2, 0x04},
    {"_PREFNOTEPERS", 322, 2, 0x04},
    {"_PREFNOTERELA", 324, 2, 0x04},
    {"_PREFNUMB", 481, 2, 0x04},
    {"_PREFNUMBGENA", 336, 2, 0x04},
    {"_PREFPHOT", 334, 2, 0x04},
    {"_PREFPHOTHEIG", 341, 2, 0x04},
    {"_PREFPHOTPART", 416, 2, 0x04},
    {"_PREFPHOTWIDT", 345, 2, 0x04},
    {"_PREFPRIVBIRT", 492, 2, 0x04},
    {"_PREFPRIVDEAT", 494, 2, 0x04},
    {"_PREFPRIVEXCL", 495, 2, 0x04},
    {"_PREFPRIVFILT", 370, 2, 0x04},
    {"_PREFPRIVINDI", 496, 2, 0x04},
    {"_PREFPRIVINDITEXT", 497, 1, 0x0C},
    {"_PREFPRIVNAME", 498, 2, 0x04},
    {"_PREFPRIVRELA", 493, 2, 0x04},
    {"_PREFPROT", 85, 2, 0x04},
    {"_PREFQUAY", 346, 2, 0x04},
    {"_PREFREPE", 480, 2, 0x04},
    {"_PREFSEX", 482, 2, 0x04},
    {"_PREFSOUR", 331, 2, 0x04},
    {"_PREFTEXTREPE", 489, 2, 0x04},
    {"_PREFWITN", 330, 2, 0x04},
    {"_PRIV", 84, 2, 0x04},
    {"_PRIVFILT", 370, 2, 0x04},
    {"_PRIVREAS", 463, 99, 0x00},
    {"_PROGRESS", 390, 10, 0x01},
    {"_PROM", 170, 2, 0x44},
    {"_QUAY", 129, 2, 0x04},
    {"_QUOT", 186, 6, 0x41},
    {"_RECO", 47, 11, 0x11},
    {"_RECOEND", 48, 9, 0x29},
    {"_REDIDATE", 293, 3, 0x04},
    {"_REDIPLAC", 296, 1, 0x0C},
    {"_REDIREAS", 295, 1, 0x0C},
    {"_REDISOUR", 294, 1, 0x0C},
    {"_REGI", 124, 2, 0x44},
    {"_RELA", 86, 2, 0x04},
    {"_RELAAMOU", 88, 2, 0x04},
    {"_RELABEGI", 90, 8, 0x01},
    {"_RELACDAT", 299, 3, 0x04},
    {"_RELACONT", 134, 2, 0x04},
    {"_RELADIV", 283, 3, 0x04},
    {"_RELAEND", 91, 9, 0x29},
    {"_RELAINTE", 87, 1, 0x0C},
    {"_RELALESS", 62, 2, 0x04},
    {"_RELANOTE", 71, 1, 0x0C},
    {"_RELAPLAC", 93, 1, 0x0C},
    {"_RELASORT", 465, 99, 0x00},
    {"_RELASOUR", 273, 1, 0x0C},
    {"_RELASTAR", 89, 3, 0x04},
    {"_RELATYPE", 95, 2, 0x04},
    {"_RELI", 166, 2, 0x44},
    {"_RERE", 289, 2, 0x04},
    {"_REREDATE", 291, 3, 0x04},
    {"_REREPLAC", 290, 1, 0x0C},
    {"_RERESOUR", 292, 1, 0x0C},
    {"_RERW", 285, 2, 0x04},
    {"_RERWAMOU", 286, 2, 0x04},
    {"_RERWBEGI", 135, 7, 0x09},
    {"_RERWEND", 136, 9, 0x29},
    {"_ROMA", 190, 6, 0x41},
    {"_S", 400, 2, 0x04},
    {"_SCIE", 112, 2, 0x04},
    {"_SETADD", 197, 10, 0x11},
    {"_SETAMOU", 204, 2, 0x14},
    {"_SETBEGI", 201, 8, 0x11},
    {"_SETCLR", 199, 10, 0x11},
    {"_SETDATE", 208, 3, 0x04},
    {"_SETDEF", 195, 10, 0x11},
    {"_SETDEL", 196, 10, 0x11},
    {"_SETDUPL", 200, 5, 0x41},
    {"_SETEND", 202, 9, 0x29},
    {"_SETEXP", 203, 1, 0x14},
    {"_SETFILL", 211, 10, 0x11},
    {"_SETORDE", 213, 2, 0x14},
    {"_SETREVSORT", 206, 10, 0x11},
    {"_SETSORT", 205, 10, 0x11},
    {"_SETSPLICE", 212, 10, 0x11},
    {"_SETSTRI", 207, 1, 0x0C},
    {"_SETSUB", 198, 10, 0x11},
    {"_SETTRUNNEXT", 210, 10, 0x11},
    {"_SETTRUNPREV", 209, 10, 0x11},
    {"_SEX", 46, 2, 0x04},
    {"_SEXUN", 490, 2, 0x44},
    {"_SJABBEGI", 380, 11, 0x00},
    {"_SJABEFOR", 388, 9, 0x29},
    {"_SJABEND", 381, 11, 0x00},
    {"_SJABFOR", 387, 12, 0x00},
    {"_SJABINC", 386, 0, 0x00},
    {"_SJABNAME", 352, 1, 0x0C},
    {"_SJABPATH", 353, 1, 0x0C},
    {"_SOCF", 173, 2, 0x44},
    {"_SORT", 97, 11, 0x11},
    {"_SORTCASE", 246, 5, 0x41},
    {"_SORTDATE", 249, 5, 0x41},
    {"_SORTNOCA", 247, 5, 0x41},
    {"_SORTNUM", 248, 5, 0x41},
    {"_SORTORDE", 245, 5, 0x41},
    {"_SORTTIME", 250, 5, 0x41},
    {"_SPAC", 192, 6, 0x41},
    {"_STEP", 417, 2, 0x44},
    {"_STIL", 107, 2, 0x04},
    {"_SUBS", 189, 6, 0x41},
    {"_SURN", 3, 1, 0x0C},
    {"_SWAPBEGI", 225, 7, 0x09},
    {"_SWAPEND", 226, 9, 0x29},
    {"_TITL", 169, 2, 0x44},
    {"_TOGE", 125, 2, 0x44},
    {"_TRAN", 368, 1, 0x10},
    {"_UNBU", 468, 2, 0x04},
    {"_UNRE", 127, 2, 0x44},
    {"_UPPE", 187, 6, 0x41},
    {"_USERAREA", 362, 1, 0x0C},
    {"_USERCITY", 361, 1, 0x0C},
    {"_USERCOUN", 363, 1, 0x0C},
    {"_USERFAX", 365, 1, 0x0C},
    {"_USERMAIL", 366, 1, 0x0C},
    {"_USERNAME", 358, 1, 0x0C},
    {"_USERSTRE", 359, 1, 0x0C},
    {"_USERTEL", 364, 1, 0x0C},
    {"_USERURL", 367, 1, 0x0C},
    {"_USERZIP", 360, 1, 0x0C},
    {"_USES", 371, 2, 0x14},
    {"_VARABS", 472, 10, 0x11},
    {"_VARADD", 448, 10, 0x11},
    {"_VARDEF", 447, 10, 0x11},
    {"_VARDEL", 455, 10, 0x11},
    {"_VARDIV", 451, 10, 0x11},
    {"_VARIN", 454, 10, 0x11},
    {"_VARMAX", 457, 10, 0x11},
    {"_VARMIN", 456, 10, 0x11},
    {"_VARMOD", 452, 10, 0x11},
    {"_VARMUL", 450, 10, 0x11},
    {"_VAROUT", 453, 2, 0x14},
    {"_VARSUB", 449, 10, 0x11},
    {"_W", 396, 2, 0x04},
    {"_WD", 395, 2, 0x04},
    {"_WITN", 40, 2, 0x04},
    {"_WITNAMOU", 41, 2, 0x04},
    {"_WITNBAPT", 28, 5, 0x41},
    {"_WITNBEGI", 42, 7, 0x01},
    {"_WITNBIRT", 27, 5, 0x41},
    {"_WITNBURI", 33, 5, 0x41},
    {"_WITNCIVI", 29, 5, 0x41},
    {"_WITNDEAT", 32, 5, 0x41},
    {"_WITNEND", 44, 9, 0x29},
    {"_WITNMARL", 487, 5, 0x41},
    {"_WITNREGI", 31, 5, 0x41},
    {"_WITNRELI", 30, 5, 0x41},
    {"_WITNTYPE", 43, 2, 0x04},
    {"_WRITBEGI", 391, 7, 0x09},
    {"_WRITEND", 392, 9, 0x29},
    {"_Y", 398, 2, 0x04},
};
// Stops the build when the rows and the count disagree, so the loop that fills kTagTabel visits
// each row once and stays inside kRijen.
static_assert(std::size(kRijen) == kTagAantal);

// An array needs its size before it can be filled, so the names are measured in a pass of their
// own.
constexpr size_t NamenLengte() {
  size_t lengte = 0;
  // The extra 1 is the closing zero byte: the first three rows, "", "&]" and ":]", take 1 + 3 + 3
  // = 7 bytes.
  for (const Rij& rij : kRijen) lengte += rij.naam.size() + 1;
  return lengte;
}

}  // namespace tag_tabel_bron

// Every name of the table, each ended by a zero byte, in table order.
inline constexpr auto kTagNamen = [] {
  std::array<char, tag_tabel_bron::NamenLengte()> namen{};
  // Runs over the whole array once and ends exactly at its size, because NamenLengte counts the
  // same names and zero bytes.
  size_t plek = 0;
  for (const auto& rij : tag_tabel_bron::kRijen) {
    for (char c : rij.naam) namen[plek++] = c;
    // Without this byte the name of row 1 would run on into that of row 2, as a row stores no
    // length.
    namen[plek++] = '\0';
  }
  return namen;
}();

// Walks the same rows in the same order as kTagNamen and advances by the same lengths, which is
// what makes each offset point at its own name. A change to the packing of one has to be made in
// the other.
inline constexpr auto kTagTabel = [] {
  std::array<TagRij, kTagAantal> tabel{};
  uint32_t plek = 0;
  for (size_t i = 0; i < tabel.size(); ++i) {
    const auto& rij = tag_tabel_bron::kRijen[i];
    // The offset is stored before it moves on. Row 0 gets 0, "&]" gets 1, ":]" gets 1 + 2 + 1 = 4
    // and "?]" gets 7.
    tabel[i] = {plek, rij.nummer, rij.soort, rij.vlaggen};
    plek += static_cast<uint32_t>(rij.naam.size()) + 1;
  }
  return tabel;
}();

// The view points into the static kTagNamen, not into the row, so it outlives the row.
// Symbol::Naam depends on this: it calls the method on a temporary TagRij and returns the result.
constexpr std::string_view TagRij::Naam() const {
  const auto begin = kTagNamen.begin() + naamOffset;
  // The name ends before the next zero byte. For row 0 that byte is at the offset itself, so the
  // result is an empty view.
  return std::string_view(begin, std::find(begin, kTagNamen.end(), '\0'));
}

// The index of the row with exactly this name, or -1.
constexpr int ZoekTag(std::string_view naam) {
  // Here both bounds are included in the search, unlike Symbol::Plaats, where the upper one lies
  // just past the range. The two forms of loop condition and step should not be mixed.
  int laag = 0;
  int hoog = kTagAantal - 1;
  while (laag <= hoog) {
    // The first probe is row 0 + 521 / 2 = 260. Each round at least halves what is left, so 522
    // rows take at most 10 rounds.
    const int midden = laag + (hoog - laag) / 2;
    // The order used here must be the one the table is sorted by; tag_tabel.cpp checks that when
    // it is compiled.
    const int c = VergelijkTagNaam(kTagTabel[midden].Naam(), naam);
    // Names are unique in the table, so the first match is the one row sought.
    if (c == 0) return midden;
    if (c < 0) {
      laag = midden + 1;
    } else {
      // The probed row is itself left out, which is what makes the loop end: with laag and hoog
      // both 0, a miss gives hoog -1 or laag 1.
      hoog = midden - 1;
    }
  }
  // Gives no hint of where the name would belong. The empty name does not come here, since it
  // matches row 0 and returns index 0, so callers must test for below 0 and not for 0.
  return -1;
}

// Not constexpr: Tag reaches it only for a name the table lacks, which then
// stops the compile with this function's name in the message.
inline void TagNaamNietInDeTabel() {}

// The number of the tag with exactly this name, when compiling.
consteval int16_t Tag(std::string_view naam) {
  // An exact match is required, without the retry on a shortened name that TagNummer makes.
  const int index = ZoekTag(naam);
  // A call to a function that is not constexpr cannot be part of a constant expression, so the
  // compile stops here, before index -1 is used on the next line.
  if (index < 0) TagNaamNietInDeTabel();
  // The cast keeps the low 16 bits; the highest number in the table, 526, fits with room to spare.
  // Tag("") gives 0, the number for the end of the input.
  return static_cast<int16_t>(kTagTabel[index].nummer);
}

// The number of a tag named at run time, e.g. by a control: the exact name,
// case-sensitive; when the table lacks it, the name without its last
// character, so that "_BURIPLAC2" finds "_BURIPLAC"; else 0.
int16_t TagNummer(std::string_view naam);
