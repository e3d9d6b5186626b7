#pragma once
// The source analysis window (TForm6, "Tegulor - Source Analysis"): created at
// start after the main window and kept for the whole run of the program;
// closing it only hides it. It prepares the picture as a mosaic run would,
// lists its unique colours, matches them to the table in a chosen colour
// space, lets the user overrule any match and can hand the result to a
// create-mosaic run. The work is done by src/analysis; this class binds the
// controls to it.
#include "analysis/analysissettings.h"
#include "analysis/colourspacetables.h"
#include "analysis/sourceanalysis.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace Ui {
class TForm6;
}

namespace tegulor {
struct AppState;
}

namespace tegulor::ui {

class MainWindow;

class AnalysisForm : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisForm(AppState &state, QWidget *parent = nullptr);
    ~AnalysisForm() override;

    // The main window's "Source analysis" command: PrepareInterface, the
    // colour-space tables in "sRGB", then the window is shown.
    void ShowAnalysisForm(MainWindow &main);

    // Views sized by the picture's proportions, grid emptied and headed.
    void PrepareInterface();
    // The working space "sRGB" and the five colour tables of the current table.
    void CreateCIEMatrices();
    // The five colour tables for the working space of the radio buttons.
    void CalculateLabColours();

    // The settings the controls stand for.
    AnalysisSettings settings() const;
    const SourceAnalysis &analysis() const { return m_analysis; }
    const ColourSpaceTables &tables() const { return m_tables; }
    int currentRow() const { return m_currentRow; }
    // The unique colour whose pixels are selected in the source view, -1 for none.
    int selectedColour() const { return m_selected; }
    // The number of different table colours column 2 of the grid holds.
    int CalculateUniqueColours() const;

public Q_SLOTS:
    void AnalyzeSourceFile();
    void RBAdobeClick();
    void SetMaxColours();
    void SetContrastSaturation();
    void AnalyzeSource();
    void CreateThisMosaic();
    void ColourGridSelectCell(int row, int col);
    void ColourBoxChange(int index);
    void ColourBoxExit();
    void UpdateDstImage();
    void CBShowClick();
    void CBShowDoubleClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectControls();
    void writeExports(bool source);
    void setPanelsVisible();
    void fillGridRows();
    void fillMatches();
    // Column 1 in the unique colour, column 2 in the table colour (text in
    // the same colour), by row.
    void ColourGridDrawCell(int row);
    // Each entry of ColourBox painted in its table colour.
    void ColourBoxListBoxDrawItem();
    void showSource(const QImage &picture);
    void showResult();
    void selectColour(int uniqueColour);
    void setProgressText(const QString &text);

    AppState &m_state;
    std::unique_ptr<Ui::TForm6> m_ui;
    QPointer<MainWindow> m_main;
    ColourSpaceTables m_tables;
    SourceAnalysis m_analysis;
    QImage m_contrastBase; // the analysed picture as prepared, for the contrast preview
    QImage m_sourceShown;
    int m_currentRow = 0;  // grid row (from 1), 0 for none
    int m_selected = -1;
    bool m_busy = false;
    QString m_preparedFor; // the picture the views were sized for
};

} // namespace tegulor::ui
