// Unicode text as program text (Windows-1252): the one rule by which a
// character the tree cannot hold is replaced, for a GEDCOM file as for a
// typed or pasted field. A letter with a mark loses the mark (L for U+0141,
// z for U+017A), a look-alike stands in where there is one, "?" only where
// nothing near exists; a combining mark joins the letter before it. Every
// replacement is listed, so that the caller can report it. Pure functions;
// safe from any thread.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A letter and a combining mark that make one precomposed character.
struct TekenSamenstelling {
  char32_t basis, accent, samen;
};

// Every such pair we know, sorted by letter and mark.
std::span<const TekenSamenstelling> TekenSamenstellingen();

// The precomposed character of a letter and a combining mark, 0 when none.
char32_t SamenTeken(char32_t basis, char32_t accent);

// A combining mark (U+0300-U+036F, U+FE20-U+FE2F): it belongs to the letter
// before it.
bool IsCombinerendTeken(char32_t teken);

// The fold of a code point that Windows-1252 lacks (Windows-1252 text): the
// base letter, a look-alike or "?".
std::string VouwCodePunt(char32_t teken);

// One character of the input that was not kept as it was.
struct VervangenTeken {
  char32_t teken;    // U+FFFD for a lone surrogate
  std::string door;  // Windows-1252 text put in its place; "" when left out
};

struct ProgrammaTekst {
  std::string tekst;                      // Windows-1252
  std::vector<VervangenTeken> vervangen;  // in input order
  bool Compleet() const { return vervangen.empty(); }
};

// UTF-16 (a widget's text) as program text. A surrogate pair is one
// character and gets one replacement.
ProgrammaTekst Utf16NaarProgrammaTekst(std::u16string_view tekst);
ProgrammaTekst CodePuntenNaarProgrammaTekst(std::u32string_view tekst);
// A program text with every marked part (platform::PathToMessageText)
// folded as a typed text is: for what works on Windows-1252 bytes alone.
std::string GevouwenProgrammaTekst(std::string_view tekst);

// "U+0141": how a message names a character.
std::string TekenNaam(char32_t teken);
// How a message on screen shows a character: itself; a mark on a dotted
// circle, so that it does not join the text before it; its code point
// (TekenNaam) where the character would show nothing.
std::u16string TekenGetoond(char32_t teken);

// A question that may name characters Windows-1252 lacks: as program text,
// where they are named "U+0141", and as the dialog shows it (UTF-16), with
// the characters themselves.
struct VraagTekst {
  std::string tekst;
  std::u16string getoond;
};

// Program text as a question's text: it shows as it is.
VraagTekst AlsVraagTekst(std::string tekst);

// The "%s" places of a translated text filled in order, in the program text
// and in the text the dialog shows; a "%s" beyond the parts stays.
VraagTekst VulVraagTekst(std::string_view sjabloon, std::initializer_list<VraagTekst> delen);

// What keeps a typed text: the question names its character set.
enum class TekstBewaarplaats { Stamboom, Instellingen };

// The question asked before a typed text with replaced characters is stored
// (translated): it names each character once with its replacement, and the
// text as it will be stored.
VraagTekst VervangenTekensVraag(const std::vector<VervangenTeken>& vervangen,
                                std::string_view opgeslagen,
                                TekstBewaarplaats waar = TekstBewaarplaats::Stamboom);
