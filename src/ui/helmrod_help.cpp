/*
 * Finds the help page for a control and shows it in one window that is reused while it exists. F1
 * takes the focused control, HelpContextOf turns it into a number, and ShowHelp reads the contexts
 * file anew, picks the page and places the window. The window's rectangle lives in the settings:
 * ShowHelp reads it and BewaarPlaats writes it back. Get creates the shared object on first use,
 * and Destroy deletes it.
 */
#include "ui/helmrod_help.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <charconv>

#include "app/vraag.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "settings/configuratie.h"
#include "ui/help_venster.h"
#include "ui/screen_helpers.h"

namespace {

constexpr const char* kContextProperty = "helmrodHelpContext";
constexpr const char* kMapBestand = "contexts.txt";
// The settings keep the rectangle as top, left, height, width.
constexpr int kTop = 0, kLeft = 1, kHeight = 2, kWidth = 3;

// Set by Get and cleared by the destructor, so a Get after Destroy makes a new object.
HelmrodHelp* instance = nullptr;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Without a separator, colon or leading dot, the name joined to the help folder is an entry
// directly in that folder. "Index.HTML" passes, as the extension is compared in lower case.
bool IsPaginaNaam(std::string_view naam) {
  if (naam.empty() || naam.front() == '.' || naam.find_first_of("/\\:") != std::string_view::npos)
    return false;
  std::string klein(naam);
  for (char& c : klein) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return klein.ends_with(".html") || klein.ends_with(".htm");
}

}  // namespace

std::map<int, std::string> LeesHelpContexten(std::string_view tekst) {
  std::map<int, std::string> map;
  while (!tekst.empty()) {
    const size_t einde = tekst.find('\n');
    std::string_view regel = tekst.substr(0, einde);
    tekst.remove_prefix(einde == std::string_view::npos ? tekst.size() : einde + 1);
    // Cut before the line is split: "12=a.html # x" gives 12 and "a.html", and a line that is all
    // comment has no "=" left.
    if (const size_t hekje = regel.find('#'); hekje != std::string_view::npos)
      regel = regel.substr(0, hekje);
    const size_t is = regel.find('=');
    if (is == std::string_view::npos) continue;
    const std::string_view nummer = Trim(regel.substr(0, is));
    const std::string_view pagina = Trim(regel.substr(is + 1));
    int context = 0;
    const auto [eind, fout] =
        std::from_chars(nummer.data(), nummer.data() + nummer.size(), context);
    // The number must be used up to its end: "12x" is left out, and so is a number too large for
    // an int.
    if (fout != std::errc() || eind != nummer.data() + nummer.size() || nummer.empty() ||
        context < 0)
      continue;
    if (!IsPaginaNaam(pagina)) continue;
    // When a number occurs twice, the later line wins.
    map[context] = std::string(pagina);
  }
  return map;
}

void SetHelpContext(QWidget* widget, int context) {
  if (widget) widget->setProperty(kContextProperty, context);
}

int HelpContextOf(const QWidget* widget) {
  // A property that was never set reads as 0, so the search moves on to the parent.
  for (; widget; widget = widget->parentWidget()) {
    const int context = widget->property(kContextProperty).toInt();
    if (context != 0) return context;
  }
  return 0;
}

HelmrodHelp::HelmrodHelp() : HelmrodHelp(platform::ProgramDataFolder() + "/help") {}

HelmrodHelp::HelmrodHelp(const std::string& help_map) : map_(help_map) {}

HelmrodHelp::~HelmrodHelp() {
  BewaarPlaats();
  // The rectangle has to be stored before this. If the window is already gone, the QPointer is
  // null and the delete does nothing.
  delete venster_.data();
  if (instance == this) instance = nullptr;
}

HelmrodHelp& HelmrodHelp::Get() {
  if (!instance) instance = new HelmrodHelp();
  return *instance;
}

HelmrodHelp* HelmrodHelp::Instance() { return instance; }

void HelmrodHelp::Destroy() { delete instance; }

void HelmrodHelp::F1(QWidget* form) {
  QWidget* focus = form ? form->focusWidget() : nullptr;
  Get().ShowHelpFor(focus ? focus : form);
}

void HelmrodHelp::ShowHelpFor(const QWidget* control) { ShowHelp(HelpContextOf(control)); }

void HelmrodHelp::ShowHelp(int context) {
  std::string tekst;
  const bool heeft_map = platform::ReadWholeFile(map_ + "/" + kMapBestand, tekst);
  const auto contexten = LeesHelpContexten(tekst);
  auto it = contexten.find(context);
  // A context without a page shows the default topic.
  if (it == contexten.end() || !platform::FileExists(map_ + "/" + it->second))
    it = contexten.find(0);
  // The file is tested again because the entry may now be the default topic, which can be missing
  // too.
  if (!heeft_map || it == contexten.end() || !platform::FileExists(map_ + "/" + it->second)) {
    ShowFout(
        "Het bestand Helmrod.chm is niet gevonden.\nDit bestand moet in dezelfde map staan als "
        "Helmrod.exe.");
    return;
  }
  if (!venster_) venster_ = new HelpVenster(QString::fromStdString(map_));
  if (!venster_->ToonPagina(QString::fromStdString(it->second))) return;
  int32_t* plaats = Configuratie.Voorkeur.HelpVenster;
  // A negative top means that no place is remembered: the size then gets a default and an empty
  // rectangle is passed on.
  const bool onthouden = plaats[kTop] >= 0;
  if (!onthouden) {
    plaats[kHeight] = 480;
    plaats[kWidth] = 640;
  }
  const QSize maat(std::max(100, static_cast<int>(plaats[kWidth])),
                   std::max(100, static_cast<int>(plaats[kHeight])));
  venster_->resize(maat);
  PlaatsVenster(venster_, QApplication::activeWindow(),
                onthouden ? QRect(QPoint(plaats[kLeft], plaats[kTop]), maat) : QRect());
  venster_->showNormal();
  venster_->raise();
  venster_->activateWindow();
}

HelpVenster* HelmrodHelp::Venster() const { return venster_; }

bool HelmrodHelp::Geminimaliseerd() const {
  return venster_ && venster_->isVisible() && venster_->isMinimized();
}

void HelmrodHelp::BewaarPlaats() {
  // Qt still calls a minimised window visible, hence the separate test.
  if (!venster_ || !venster_->isVisible() || venster_->isMinimized()) return;
  const QPoint plek = venster_->pos();
  // A window pushed partly above the screen is not remembered there.
  if (plek.y() < 0) return;
  int32_t* plaats = Configuratie.Voorkeur.HelpVenster;
  plaats[kTop] = plek.y();
  plaats[kLeft] = plek.x();
  plaats[kWidth] = venster_->width();
  plaats[kHeight] = venster_->height();
}
