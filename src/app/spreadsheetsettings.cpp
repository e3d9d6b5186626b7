/*
 * Converts the stored edge colour (red in bits 0–7, blue in bits 16–23) to and from QRgb, and
 * copies the window's spreadsheet choices into SpreadsheetOptions.
 */
#include "app/spreadsheetsettings.h"

#include "core/options.h"

namespace tegulor {

QRgb XboxToRgb(unsigned xbox)
{
    // For example, 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
    return qRgb(int(xbox & 0xFF), int((xbox >> 8) & 0xFF), int((xbox >> 16) & 0xFF));
}

unsigned RgbToXbox(QRgb rgb)
{
    return unsigned(qRed(rgb)) | (unsigned(qGreen(rgb)) << 8) | (unsigned(qBlue(rgb)) << 16);
}

SpreadsheetOptions SpreadsheetOptionsFrom(const Options &options)
{
    SpreadsheetOptions s;
    s.Rimless = options.CBXLSRim;
    s.EdgeColour = XboxToRgb(options.Xbox);
    // When both are ticked, Name wins over Code; when neither is ticked, Sequence is used.
    s.Text = options.CBUseName   ? SpreadsheetOptions::GridText::Name
             : options.CBUseCode ? SpreadsheetOptions::GridText::Code
                                 : SpreadsheetOptions::GridText::Sequence;
    s.SetPrice = options.SetPrice;
    s.StripPrice = options.StripPrice;
    return s;
}

} // namespace tegulor
