#pragma once
// The spreadsheet blueprint writers: legacy .xls and open .xlsx. Both take
// the language texts (sheet names, headers) and the save options of the
// window (rim, edge colour, grid text, Ministeck prices) before writing.
#include "core/interfacetexts.h"
#include "output/mosaicwriter.h"
#include "output/spreadsheet/spreadsheetblueprint.h"

#include <functional>

namespace tegulor {

class SpreadsheetWriter : public MosaicWriter {
public:
    void setTexts(const InterfaceTexts &texts) { m_texts = texts; }
    void setSpreadsheetOptions(const SpreadsheetOptions &options) { m_options = options; }
    // Hears the percentage while the workbook is built (open format).
    void setProgress(std::function<void(int)> progress) { m_progress = std::move(progress); }
    // Messages for the user from the last write (the file is still written).
    const QStringList &warnings() const { return m_warnings; }

protected:
    InterfaceTexts m_texts;
    SpreadsheetOptions m_options;
    std::function<void(int)> m_progress;
    QStringList m_warnings;
};

class XlsWriter final : public SpreadsheetWriter {
public:
    QString name() const override { return QStringLiteral("xls"); }
    QString nameFilter() const override { return QStringLiteral("Excel 97-2003 workbook (*.xls)"); }
    QString defaultExtension() const override { return QStringLiteral("xls"); }
    bool write(const MosaicResult &result, QIODevice *device) override;
};

class XlsxWriter final : public SpreadsheetWriter {
public:
    QString name() const override { return QStringLiteral("xlsx"); }
    QString nameFilter() const override { return QStringLiteral("Excel workbook (*.xlsx)"); }
    QString defaultExtension() const override { return QStringLiteral("xlsx"); }
    bool write(const MosaicResult &result, QIODevice *device) override;
};

} // namespace tegulor
