#pragma once
// Pushes the active language into a window: captions by InterfaceText
// number, hints by HintText number (both from the tables of
// languagetables.h), and the items of the lists filled from the language.
// A window is addressed by its objectName ("TForm1" .. "TForm6"); every
// control of that name inside it (floating tool windows are children of the
// main window, so panels shown there are found too) gets the text.
#include "core/interfacetexts.h"
#include "ui/languagetables.h"

#include <QString>

class QComboBox;
class QObject;
class QWidget;

namespace tegulor::ui {

// Sets the caption of a control of any kind: the text of a button, label,
// menu item or line edit, the title of a group box or menu, the tab text of a
// page, the window title of a panel or window.
void SetCaption(QObject *control, const QString &text);
// The caption as SetCaption sets it (for tests and window captions).
QString CaptionOf(const QObject *control);

// Captions of the window from the caption table (entries for its objectName).
void ApplyCaptions(const InterfaceTexts &texts, QWidget *window);
// Hints of the window from the hint table; hints are switched on.
void ApplyHints(const InterfaceTexts &texts, QWidget *window);
// Refills a list from language entries and chooses its first item.
void FillListFromLanguage(QComboBox *box, std::span<const ListEntry> entries,
                          const InterfaceTexts &texts);

} // namespace tegulor::ui
