#pragma once
// Which numbered language text goes where: the InterfaceText numbers of the
// captions and the HintText numbers of the hints of all six windows, by
// window and control name, and the numbered entries of the three lists that
// take their items from the language. One table, read by the translator;
// controls that do not exist (yet) are skipped.
#include <span>

namespace tegulor::ui {

struct CaptionEntry {
    int number;          // InterfaceText number
    const char *window;  // "TForm1" .. "TForm6"
    const char *control; // objectName of the control, menu item or page
    const char *suffix;  // text the program appends ("", "...", ":")
};

struct HintEntry {
    int number;          // HintText number
    const char *window;
    const char *control;
};

// In application order: a control named twice gets the later entry.
std::span<const CaptionEntry> CaptionTable();
std::span<const HintEntry> HintTable();

// Entries of the lists filled from the language: a number is an
// InterfaceText entry, 0 stands for the fixed text that follows it.
struct ListEntry {
    int number;
    const char *fixedText;
};
std::span<const ListEntry> SortColourBoxEntries(); // 293, 59, "Windows RGB", 271, 196
std::span<const ListEntry> ColourBoxEntries();     // 20 .. 26
std::span<const ListEntry> ResizeBoxEntries();     // 186 .. 189

} // namespace tegulor::ui
