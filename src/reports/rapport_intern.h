// The small HTML page writer of the program's overviews: a page with a fixed
// head in the overview font and a footer that names the program, its
// version, the time and the user, written into a numbered folder of its own
// under the report folder and shown in a new preview window. The body is
// ready HTML from the caller, who escapes every tree text in it. Main
// thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Whether a page waits for the privacy question. While the publication
// filter is on, a page is written only where the question was settled
// (PrivacyBesluit, frames/rapport_privacy.h); one without that is refused,
// so that no command can let a living person out by forgetting to ask.
// ZonderVraag is for a page of no persons, or one that the command writes
// without the question on purpose.
enum class PaginaPrivacy { NaVraag, ZonderVraag };

class RapportIntern {
 public:
  RapportIntern(const std::string& titel, int32_t vensterSoort,
                PaginaPrivacy privacy = PaginaPrivacy::NaVraag);
  // Finishes the page when Sluit was not called; callers call Sluit
  // themselves so that a failure of the preview reaches them.
  ~RapportIntern();
  RapportIntern(const RapportIntern&) = delete;
  RapportIntern& operator=(const RapportIntern&) = delete;

  RapportIntern& operator+=(const std::string& html) {
    pagina_ += html;
    return *this;
  }
  const std::string& Pagina() const { return pagina_; }

  // Adds the footer, writes the page and opens the preview. A page that
  // cannot be written is reported with its path and no preview opens; a
  // page of persons without a settled privacy question is logged and
  // neither written nor opened. The path written, or empty.
  std::string Sluit();

  // The head for a title and the overview font (family may be empty).
  static std::string Kop(const std::string& titel, const std::string& lettertype, int grootte);
  // The footer for a version, a time text and a user name (may be empty).
  static std::string Voet(const std::string& versie, const std::string& tijd,
                          const std::string& gebruiker);
  // Writes a page with every LF as CR LF; false when it cannot.
  static bool SchrijfPagina(const std::string& pad, const std::string& pagina);

  // Opens the written page (native path) in a preview of the window kind;
  // installed by the main window, empty in engine tests.
  static std::function<void(const std::string& pad, int32_t vensterSoort)> OpenVoorbeeld;
  // The time text of the footer; the local clock unless a test sets it.
  static std::function<std::string()> Nu;

 private:
  std::string pagina_;
  int32_t venster_soort_;
  PaginaPrivacy privacy_;
  bool gesloten_ = false;
};
