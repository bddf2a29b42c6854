// Completion of what the user types in a field that belongs to a pool.
#include "app/tekst_case.h"
#include "store/txt_file.h"

std::optional<std::string> TxtFile::CompletionFor(std::string_view typed) const {
  if (!auto_complete()) return std::nullopt;
  const auto text = GetText(FindId(typed));
  if (!text) return std::nullopt;
  return std::string(*text);
}

std::optional<TxtFile::Completion> TxtFile::AutoComplete(std::string_view text, int selection_start,
                                                         int selection_length) const {
  if (selection_start < 0 || selection_length < 0) return std::nullopt;
  const size_t start = static_cast<size_t>(selection_start);
  if (start + static_cast<size_t>(selection_length) < text.size()) return std::nullopt;
  const auto found = CompletionFor(text);
  if (!found || found->empty() || found->size() < text.size()) return std::nullopt;
  if (UpperCaseTekst(std::string_view(*found).substr(0, text.size())) != UpperCaseTekst(text))
    return std::nullopt;
  Completion result;
  const size_t keep = std::min(start, text.size());
  // A case-sensitive pool keeps what was typed; otherwise the stored form
  // replaces it.
  result.text = case_sensitive_ ? std::string(text.substr(0, keep)) + found->substr(keep) : *found;
  result.selection_start = static_cast<int>(keep);
  result.selection_length = static_cast<int>(result.text.size() - keep);
  return result;
}
