// Translating a window and everything in it through the translation table,
// and back to the Dutch source texts. Forms call TranslateControl on
// themselves when shown and TranslateControlBack when hidden or closed, so
// that a language switch reaches open windows.
//
// Translated are: window titles, tooltips (hints), the texts of buttons,
// labels, group boxes, tabs, tool-box pages, actions and menus, the items and
// edit text of combo boxes, the whole text of memos, the headers of tree and
// table widgets and the nodes of tree widgets. Each object is translated once
// per walk. Objects with Tag 1 (the dynamic property "Tag") keep their own
// texts. Child windows other than menus and dock panels are left to translate
// themselves when they are shown. Main thread only.
#pragma once

#include <QString>
#include <string>

#include "app/tekenvouw.h"
#include "app/translate.h"

class QObject;
class QWidget;

inline constexpr const char* kTagProperty = "Tag";

// The object's Tag, 0 when it has none.
int ControlTag(const QObject* object);
void SetControlTag(QObject* object, int tag);

void TranslateControl(QWidget* control, const Translate& table = Vertaler);
void TranslateControlBack(QWidget* control, const Translate& table = Vertaler);

// Program text (Windows-1252) to and from the widgets' Unicode. A character
// that Windows-1252 cannot hold is replaced as the GEDCOM import replaces it
// (L for U+0141, "?" where nothing near exists) and clears *complete.
QString Cp1252ToQString(const std::string& text);
// A program text through the translation table, for a widget.
QString Tr(const char* dutch);
std::string QStringToCp1252(const QString& text, bool* complete = nullptr);
// The same with the list of what was replaced, for a field that tells the
// user before it stores.
ProgrammaTekst QStringToProgrammaTekst(const QString& text);
// A widget's text that names a file as it is on disk (a caption made with
// PathToMessageText), back as that program text: every letter kept.
std::string QStringToMessageText(const QString& text);
