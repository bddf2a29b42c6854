/*
 * Reads a small subset of HTML from a cell's text into runs of one style each, and lays out or
 * measures those runs. Lezer cuts the text into tags, entities and plain text, keeping the open
 * styles in counters and a font stack. HtmlCellLayout turns the runs into boxes on lines and finds
 * the link under a point, while HtmlBreedteMeter only adds up widths and remembers them for later
 * calls. Both take their fonts from HtmlRunFont, so their widths agree. Malformed markup raises no
 * error: it stays text or is passed over.
 */
#include "ui/html_cell.h"

#include <QFontMetricsF>
#include <algorithm>
#include <utility>

namespace {

// Limits in points for the size of a font tag; the lower one also holds for text made smaller by
// the small tag.
constexpr qreal kMinPunten = 1;
constexpr qreal kMaxPunten = 72;
// Counted from "&" to ";", so a name has at most nine characters and an ampersand far before some
// semicolon stays plain text.
constexpr int kMaxEntityLengte = 10;

// Names and values point into the cell's text, which outlives the tag:
// a cell is read without copying its markup.
struct Attribuut {
  QStringView naam;
  QStringView waarde;
};

struct Tag {
  QStringView naam;
  bool sluit = false;
  std::vector<Attribuut> attributen;

  bool Is(const char* naam_) const {
    return naam.compare(QLatin1String(naam_), Qt::CaseInsensitive) == 0;
  }
  QString Waarde(const char* naam_) const {
    // The first attribute with the name counts. A missing attribute and one without a value both
    // come back empty; Heeft tells them apart.
    for (const auto& a : attributen)
      if (a.naam.compare(QLatin1String(naam_), Qt::CaseInsensitive) == 0)
        return a.waarde.toString();
    return {};
  }
  bool Heeft(const char* naam_) const {
    for (const auto& a : attributen)
      if (a.naam.compare(QLatin1String(naam_), Qt::CaseInsensitive) == 0) return true;
    return false;
  }
};

bool IsSpatie(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// A character that the reader does not copy as it stands.
bool IsTekenVanBelang(QChar c) {
  return c == u'<' || c == u'&' || c == u'\r' || c == u'\n' || c == u'\t';
}

// The text between "<" and ">".
Tag LeesTag(QStringView inhoud) {
  Tag tag;
  qsizetype i = 0;
  const qsizetype n = inhoud.size();
  while (i < n && IsSpatie(inhoud[i])) ++i;
  if (i < n && inhoud[i] == u'/') {
    tag.sluit = true;
    ++i;
  }
  const qsizetype naam_begin = i;
  while (i < n && !IsSpatie(inhoud[i]) && inhoud[i] != u'/') ++i;
  // The name also ends at a slash, so "br/" is read as br.
  tag.naam = inhoud.mid(naam_begin, i - naam_begin);
  // Each pass uses up at least one character, so odd input cannot keep the loop going. From "font
  // color=red size='9'" it collects color with "red" and size with "9".
  while (i < n) {
    while (i < n && (IsSpatie(inhoud[i]) || inhoud[i] == u'/')) ++i;
    const qsizetype a = i;
    while (i < n && !IsSpatie(inhoud[i]) && inhoud[i] != u'=' && inhoud[i] != u'/') ++i;
    if (i == a) {
      if (i < n) ++i;  // a stray "=" or similar
      continue;
    }
    Attribuut attr{inhoud.mid(a, i - a), {}};
    while (i < n && IsSpatie(inhoud[i])) ++i;
    if (i < n && inhoud[i] == u'=') {
      ++i;
      while (i < n && IsSpatie(inhoud[i])) ++i;
      // A quoted value runs to the same kind of quote, so the other kind may occur inside it.
      // Without a closing quote it takes the rest of the tag.
      if (i < n && (inhoud[i] == u'"' || inhoud[i] == u'\'')) {
        const QChar quote = inhoud[i++];
        const qsizetype v = i;
        while (i < n && inhoud[i] != quote) ++i;
        attr.waarde = inhoud.mid(v, i - v);
        if (i < n) ++i;
      } else {
        // An unquoted value ends only at a blank, which keeps the slashes of "a/b.html" in it.
        const qsizetype v = i;
        while (i < n && !IsSpatie(inhoud[i])) ++i;
        attr.waarde = inhoud.mid(v, i - v);
      }
    }
    tag.attributen.push_back(attr);
  }
  return tag;
}

// "clRed" loses its prefix and is looked up as "Red"; "FF8000" is no colour name and is read again
// as "#FF8000". What remains unreadable gives an invalid colour, which the font tag then ignores.
QColor LeesKleur(QString waarde) {
  waarde = waarde.trimmed();
  if (waarde.startsWith(QLatin1String("cl"), Qt::CaseInsensitive) && waarde.size() > 2)
    waarde = waarde.mid(2);
  QColor kleur(waarde);
  if (!kleur.isValid() && waarde.size() == 6) kleur = QColor(QLatin1Char('#') + waarde);
  return kleur;
}

// Resolves the entity starting at html[i] ("&"); returns its text and sets
// lengte to the characters it spans, or returns "&" with lengte 1.
QString LeesEntity(const QString& html, qsizetype i, qsizetype& lengte) {
  lengte = 1;
  // In every case that is not resolved, only the "&" is used up and the rest is read as ordinary
  // text, so "&foo;" appears unchanged.
  const qsizetype einde = html.indexOf(u';', i + 1);
  if (einde < 0 || einde - i > kMaxEntityLengte) return QStringLiteral("&");
  const QString naam = html.mid(i + 1, einde - i - 1);
  QString tekst;
  if (naam.startsWith(u'#')) {
    bool ok = false;
    const uint code = naam.size() > 1 && (naam[1] == u'x' || naam[1] == u'X')
                          ? naam.mid(2).toUInt(&ok, 16)
                          : naam.mid(1).toUInt(&ok, 10);
    if (!ok) return QStringLiteral("&");
    char32_t c = code;
    // Zero, surrogate halves and numbers beyond U+10FFFF are no characters to show, so they become
    // the replacement character U+FFFD.
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    tekst = QString::fromUcs4(&c, 1);
  } else {
    static const std::pair<const char*, char16_t> kNamen[] = {
        {"nbsp", 0x00A0}, {"lt", u'<'},    {"gt", u'>'},    {"amp", u'&'},
        {"quot", u'"'},   {"apos", u'\''}, {"tilde", u'~'}, {"copy", 0x00A9},
    };
    const QString klein = naam.toLower();
    for (const auto& [n, c] : kNamen)
      if (klein == QLatin1String(n)) tekst = QChar(c);
    if (tekst.isEmpty()) return QStringLiteral("&");
  }
  lengte = einde - i + 1;
  return tekst;
}

// Good for one cell: Lees moves the runs out and does not reset the counters, the font stack or
// the link, so ParseHtmlCell makes a new reader each time.
class Lezer {
 public:
  std::vector<HtmlRun> Lees(const QString& html) {
    qsizetype i = 0;
    const qsizetype n = html.size();
    // Text between two tags shares one style: it is gathered and added at
    // once.
    QString tekst;
    // Has to run before a tag is handled, because the gathered text still belongs to the style and
    // link from before that tag.
    auto voeg_toe = [&] {
      if (tekst.isEmpty()) return;
      VoegTekstToe(tekst);
      tekst.clear();
    };
    while (i < n) {
      const QChar c = html[i];
      // "<" opens a tag only directly before a letter, "/" or "!" and with a ">" further on, so "a
      // < b" stays text.
      if (c == u'<' && i + 1 < n &&
          (html[i + 1].isLetter() || html[i + 1] == u'/' || html[i + 1] == u'!')) {
        const qsizetype einde = html.indexOf(u'>', i + 1);
        if (einde >= 0) {
          voeg_toe();
          VerwerkTag(LeesTag(QStringView(html).mid(i + 1, einde - i - 1)));
          i = einde + 1;
          continue;
        }
      }
      if (c == u'&') {
        qsizetype lengte = 1;
        tekst += LeesEntity(html, i, lengte);
        i += lengte;
        continue;
      }
      // Dropped, while a newline becomes a blank, so that a CR LF pair yields one blank and not
      // two.
      if (c == u'\r') {
        ++i;
        continue;
      }
      if (c == u'\n' || c == u'\t' || c == u'<') {
        tekst += c == u'<' ? c : QChar(u' ');
        ++i;
        continue;
      }
      // Plain text up to the next mark goes in at once.
      qsizetype j = i + 1;
      while (j < n && !IsTekenVanBelang(html[j])) ++j;
      tekst += QStringView(html).mid(i, j - i);
      i = j;
    }
    voeg_toe();
    return std::move(runs_);
  }

 private:
  // Colours, typeface and size come from the innermost open font tag and the other marks from the
  // counters. Font tags and marks may therefore overlap without being properly nested.
  HtmlStijl Stijl() const {
    HtmlStijl s = fonts_.empty() ? HtmlStijl{} : fonts_.back();
    s.vet = vet_ > 0;
    s.cursief = cursief_ > 0;
    s.onderstreept = onderstreept_ > 0;
    s.doorgehaald = doorgehaald_ > 0;
    s.nobr = nobr_ > 0;
    s.klein = klein_ > 0;
    return s;
  }

  void VoegTekstToe(const QString& tekst) {
    const HtmlStijl s = Stijl();
    // Text with the same style and link as the last run is joined to it: "a<b></b>c" gives the
    // single run "ac".
    if (!runs_.empty()) {
      HtmlRun& laatste = runs_.back();
      if (laatste.soort == HtmlRun::Soort::Tekst && laatste.stijl == s && laatste.href == href_) {
        laatste.tekst += tekst;
        return;
      }
    }
    HtmlRun run;
    run.tekst = tekst;
    run.stijl = s;
    run.href = href_;
    runs_.push_back(std::move(run));
  }

  // Counting keeps y bold in "<b><b>x</b>y</b>". A stray closing tag stops at zero, so it does not
  // cancel a later opening tag.
  static void Tel(int& teller, bool sluit) {
    if (sluit)
      teller = std::max(0, teller - 1);
    else
      ++teller;
  }

  void VerwerkTag(const Tag& tag) {
    if (tag.Is("b") || tag.Is("strong")) {
      Tel(vet_, tag.sluit);
    } else if (tag.Is("i") || tag.Is("em")) {
      Tel(cursief_, tag.sluit);
    } else if (tag.Is("u")) {
      Tel(onderstreept_, tag.sluit);
    } else if (tag.Is("s") || tag.Is("strike")) {
      Tel(doorgehaald_, tag.sluit);
    } else if (tag.Is("nobr")) {
      Tel(nobr_, tag.sluit);
    } else if (tag.Is("small")) {
      Tel(klein_, tag.sluit);
    } else if (tag.Is("br")) {
      HtmlRun run;
      run.soort = HtmlRun::Soort::Regeleinde;
      run.stijl = Stijl();
      runs_.push_back(std::move(run));
    } else if (tag.Is("font")) {
      if (tag.sluit) {
        if (!fonts_.empty()) fonts_.pop_back();
        return;
      }
      // Starts from the surrounding font tag and changes only what this one names. An entry is
      // pushed even when nothing changes, so that the closing tag removes its own entry and not
      // that of an outer tag.
      HtmlStijl s = fonts_.empty() ? HtmlStijl{} : fonts_.back();
      if (tag.Heeft("color")) {
        const QColor k = LeesKleur(tag.Waarde("color"));
        if (k.isValid()) s.kleur = k;
      }
      if (tag.Heeft("bgcolor")) {
        const QColor k = LeesKleur(tag.Waarde("bgcolor"));
        if (k.isValid()) s.achtergrond = k;
      }
      if (tag.Heeft("size")) {
        const QString v = tag.Waarde("size").trimmed();
        bool ok = false;
        const double punten = v.toDouble(&ok);
        // A signed size such as "+2" would otherwise be read as 2 points; it leaves the size
        // alone. A size of 200 becomes 72.
        if (ok && !v.startsWith(u'+') && !v.startsWith(u'-'))
          s.punten = std::clamp<qreal>(punten, kMinPunten, kMaxPunten);
      }
      if (tag.Heeft("face") && !tag.Waarde("face").trimmed().isEmpty())
        s.lettertype = tag.Waarde("face").trimmed();
      fonts_.push_back(s);
    } else if (tag.Is("a")) {
      // Links do not nest: a second opening tag replaces the first, and a closing tag ends
      // whichever is open.
      href_ = tag.sluit ? QString() : tag.Waarde("href");
    } else if (tag.Is("img") && !tag.sluit) {
      const QString src = tag.Waarde("src").trimmed();
      // "idx:3" gives icon 3; an image with any other source, or with a negative or unreadable
      // number, adds no run.
      if (!src.startsWith(QLatin1String("idx:"), Qt::CaseInsensitive)) return;
      bool ok = false;
      const int index = src.mid(4).trimmed().toInt(&ok);
      if (!ok || index < 0) return;
      HtmlRun run;
      run.soort = HtmlRun::Soort::Icoon;
      run.icoon = index;
      run.stijl = Stijl();
      run.href = href_;
      runs_.push_back(std::move(run));
    }
    // Anything else (BLINK, P, comments, unknown tags) changes nothing.
  }

  std::vector<HtmlRun> runs_;
  std::vector<HtmlStijl> fonts_;
  int vet_ = 0, cursief_ = 0, onderstreept_ = 0, doorgehaald_ = 0, nobr_ = 0, klein_ = 0;
  QString href_;
};

}  // namespace

std::vector<HtmlRun> ParseHtmlCell(const QString& html) { return Lezer().Lees(html); }

QString HtmlCellPlainText(const std::vector<HtmlRun>& runs) {
  QString tekst;
  for (const auto& run : runs) {
    // Icons add nothing to the plain text.
    if (run.soort == HtmlRun::Soort::Tekst) tekst += run.tekst;
    if (run.soort == HtmlRun::Soort::Regeleinde) tekst += u'\n';
  }
  tekst.replace(QChar(0x00A0), QChar(u' '));
  return tekst;
}

QFont HtmlRunFont(const HtmlStijl& stijl, const QFont& basis) {
  QFont font = basis;
  if (!stijl.lettertype.isEmpty()) font.setFamily(stijl.lettertype);
  if (stijl.punten > 0) font.setPointSizeF(stijl.punten);
  // Comes after the tag's own size, so that it shrinks that one: 10 points become 8. A font set in
  // pixels has no positive point size and is scaled in pixels instead, 15 to 12.
  if (stijl.klein) {
    if (font.pointSizeF() > 0)
      font.setPointSizeF(std::max<qreal>(kMinPunten, font.pointSizeF() * 0.8));
    else if (font.pixelSize() > 0)
      font.setPixelSize(std::max(1, font.pixelSize() * 4 / 5));
  }
  // The marks are only switched on, so a bold base font stays bold in text without a bold tag.
  if (stijl.vet) font.setBold(true);
  if (stijl.cursief) font.setItalic(true);
  if (stijl.onderstreept) font.setUnderline(true);
  if (stijl.doorgehaald) font.setStrikeOut(true);
  return font;
}

HtmlCellLayout::HtmlCellLayout(std::vector<HtmlRun> runs, const QFont& basis, qreal breedte,
                               QSizeF icoon_maat)
    : runs_(std::move(runs)), basis_(basis) {
  Plaats(breedte, icoon_maat);
}

// Fills boxes_ line by line. Boxes wait in regel with only their horizontal place, because the
// baseline is known only once the whole line is. A width of zero or less turns wrapping off.
void HtmlCellLayout::Plaats(qreal breedte, QSizeF icoon_maat) {
  const bool wrap = breedte > 0;
  struct Regel {
    std::vector<std::pair<Box, std::pair<qreal, qreal>>> boxes;  // box with ascent, descent
    qreal x = 0;
  };
  Regel regel;
  qreal y = 0;
  qreal max_breedte = 0;
  const QFontMetricsF basis_maten(basis_);

  auto sluit_regel = [&] {
    qreal ascent = 0, descent = 0;
    for (const auto& [box, maten] : regel.boxes) {
      ascent = std::max(ascent, maten.first);
      descent = std::max(descent, maten.second);
    }
    // A line without boxes, as between two breaks in a row, gets the height of the base font.
    if (regel.boxes.empty()) {
      ascent = basis_maten.ascent();
      descent = basis_maten.descent();
    }
    // All boxes share the baseline of the tallest ascent: with ascents 10 and 14 on a line at y 0,
    // the baseline is at 14 and the first box moves down to 4.
    for (auto& [box, maten] : regel.boxes) {
      box.rect.moveTop(y + ascent - maten.first);
      box.basislijn = y + ascent;
      boxes_.push_back(box);
    }
    max_breedte = std::max(max_breedte, regel.x);
    y += ascent + descent;
    regel = Regel{};
  };

  for (int r = 0; r < static_cast<int>(runs_.size()); ++r) {
    const HtmlRun& run = runs_[r];
    switch (run.soort) {
      case HtmlRun::Soort::Regeleinde:
        sluit_regel();
        break;
      case HtmlRun::Soort::Icoon: {
        // The test on x keeps an icon that is wider than the cell from leaving an empty line above
        // it.
        if (wrap && regel.x > 0 && regel.x + icoon_maat.width() > breedte && !run.stijl.nobr)
          sluit_regel();
        Box box;
        box.run = r;
        box.rect = QRectF(regel.x, 0, icoon_maat.width(), icoon_maat.height());
        // The whole height counts as ascent, so an icon stands on the baseline.
        regel.boxes.push_back({box, {icoon_maat.height(), 0}});
        regel.x += icoon_maat.width();
        break;
      }
      case HtmlRun::Soort::Tekst: {
        const QFontMetricsF maten(HtmlRunFont(run.stijl, basis_));
        // Pieces that a line may end after: a word with the blanks after it.
        std::vector<QString> stukken;
        if (run.stijl.nobr || !wrap) {
          stukken.push_back(run.tekst);
        } else {
          QString stuk;
          for (qsizetype i = 0; i < run.tekst.size(); ++i) {
            const QChar c = run.tekst[i];
            // A piece ends at the first other character after a blank: "ab  cd" gives "ab  " and
            // "cd". A non-breaking space is not a blank here and holds its words together.
            if (c != u' ' && !stuk.isEmpty() && stuk.back() == u' ') {
              stukken.push_back(stuk);
              stuk.clear();
            }
            stuk += c;
          }
          if (!stuk.isEmpty()) stukken.push_back(stuk);
        }
        for (const QString& stuk : stukken) {
          // Measured without its trailing blanks, so a word that just fits is not moved down for
          // the space after it.
          QString woord = stuk;
          while (!woord.isEmpty() && woord.back() == u' ') woord.chop(1);
          if (wrap && regel.x > 0 && regel.x + maten.horizontalAdvance(woord) > breedte)
            sluit_regel();
          // Pieces of one run on the same line share a box. The joined text is measured again, as
          // its width can differ from the sum of its parts, for instance through kerning.
          if (!regel.boxes.empty() && regel.boxes.back().first.run == r) {
            Box& box = regel.boxes.back().first;
            box.tekst += stuk;
            box.rect.setWidth(maten.horizontalAdvance(box.tekst));
            regel.x = box.rect.right();
          } else {
            Box box;
            box.run = r;
            box.tekst = stuk;
            box.rect =
                QRectF(regel.x, 0, maten.horizontalAdvance(stuk), maten.ascent() + maten.descent());
            regel.boxes.push_back({box, {maten.ascent(), maten.descent()}});
            regel.x = box.rect.right();
          }
        }
        break;
      }
    }
  }
  // After text, a final break adds no empty line below it, while a cell without runs still gets
  // one line. The test for no runs must precede the call of back().
  if (!regel.boxes.empty() || boxes_.empty() || runs_.empty() ||
      runs_.back().soort != HtmlRun::Soort::Regeleinde)
    sluit_regel();
  size_ = QSizeF(max_breedte, y);
}

// Centres the content vertically but keeps at least the margin above it, so content too tall for
// the cell runs over at the bottom and its first line stays in view.
QPointF HtmlCellLayout::Oorsprong(const QRectF& cel) const {
  const qreal vrij = cel.height() - size_.height();
  return {cel.left() + kHtmlCelMarge, cel.top() + std::max(kHtmlCelMarge, vrij / 2)};
}

// The point is relative to the layout's own origin, so the offset from Oorsprong must already be
// taken off. Text without a link and a point outside the boxes both give an empty string.
QString HtmlCellLayout::AnchorAt(const QPointF& punt) const {
  for (const Box& box : boxes_) {
    if (!box.rect.contains(punt)) continue;
    return runs_[box.run].href;
  }
  return {};
}

namespace {
// Bounds what a long scroll through a large tree keeps per style.
constexpr qsizetype kMeesteTeksten = 50000;
}  // namespace

HtmlBreedteMeter::HtmlBreedteMeter(const QFont& basis, QSizeF icoon_maat)
    : basis_(basis), icoon_maat_(icoon_maat) {}

qreal HtmlBreedteMeter::TekstBreedte(const HtmlStijl& stijl, const QString& tekst) {
  // Each style keeps its own font metrics and table of widths, since the same text differs in
  // width between styles.
  auto maat = std::find_if(stijlen_.begin(), stijlen_.end(),
                           [&](const Stijlmaat& s) { return s.stijl == stijl; });
  if (maat == stijlen_.end()) {
    stijlen_.push_back({stijl, QFontMetricsF(HtmlRunFont(stijl, basis_)), {}});
    maat = stijlen_.end() - 1;
  }
  const auto gevonden = maat->teksten.constFind(tekst);
  if (gevonden != maat->teksten.cend()) return *gevonden;
  // A full table is emptied as a whole before the new text goes in; the tables of other styles
  // stay.
  if (maat->teksten.size() >= kMeesteTeksten) maat->teksten.clear();
  const qreal breedte = maat->maten.horizontalAdvance(tekst);
  maat->teksten.insert(tekst, breedte);
  return breedte;
}

// Gives the width of the widest line without wrapping. A positive tekens limits the text counted
// on each line, but icons always count in full.
qreal HtmlBreedteMeter::Breedte(const std::vector<HtmlRun>& runs, int tekens) {
  // Summed in the order the layout places its boxes, so that the result is
  // the layout's to the last bit.
  qreal breedste = 0;
  qreal x = 0;
  qsizetype over = tekens;  // characters of this line still counted
  for (const HtmlRun& run : runs) {
    switch (run.soort) {
      case HtmlRun::Soort::Regeleinde:
        breedste = std::max(breedste, x);
        x = 0;
        over = tekens;
        break;
      case HtmlRun::Soort::Icoon:
        x += icoon_maat_.width();
        break;
      case HtmlRun::Soort::Tekst:
        // With tekens 5, the runs "abc" and "defg" count as "abc" and "de". Without a limit, over
        // drops below zero, but the first test then decides.
        if (tekens <= 0 || run.tekst.size() <= over) {
          x += TekstBreedte(run.stijl, run.tekst);
          over -= run.tekst.size();
        } else if (over > 0) {
          // The rest of a long line is not measured at all.
          x += TekstBreedte(run.stijl, run.tekst.left(over));
          over = 0;
        }
        break;
    }
  }
  return std::max(breedste, x);
}
