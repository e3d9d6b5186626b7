#pragma once
// The language texts the PDF blueprints take their labels from, in English,
// for tests that read the labels back.
#include "core/interfacetexts.h"

#include <utility>

namespace tegulor::test {

inline InterfaceTexts BlueprintTexts()
{
    InterfaceTexts t;
    const std::pair<int, const char *> entries[] = {
        {33, "Mosaic size"},     {119, "Size"},  {129, "Est. cost"},  {217, "Amount of pages"},
        {232, "Parts list"},     {233, "Ministeck cost"},            {262, "studs"},
        {263, "Colour"},         {306, "Colours"},                   {385, "Page map"},
        {386, "DUPLO bricks"},   {387, "Beads"}, {388, "Part"},       {392, "Every L-shape counts as 3 studs."}};
    for (const auto &[n, text] : entries)
        t.setInterface(n, QString::fromLatin1(text));
    return t;
}

} // namespace tegulor::test
