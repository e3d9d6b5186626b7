/*
 * Builds the photo mosaic group and keeps its two ticks in step with the shared options record. A
 * click writes RBMosaic or RBUsePict into the record, then refresh() reads the record back.
 * refresh() forces both off without a picture table, forces RBUsePict off for a sideways mosaic,
 * sets the buttons and the window's 3D controls, and refills the grid from the picture analysis.
 * Because refresh() also runs on every show, the group catches up with changes made elsewhere.
 */
#include "ui/photomosaicgroup.h"

#include "app/appstate.h"
#include "modes/photopictures.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableWidget>

namespace tegulor::ui {

PhotoMosaicGroup::PhotoMosaicGroup(AppState &state, QWidget *parent)
    : QGroupBox(parent), m_state(state)
{
    // MainWindow::ShowPictureLibrary finds the group by this name to refresh it.
    setObjectName(QStringLiteral("MosaicGroup"));
    const InterfaceTexts &texts = state.texts;
    setTitle(texts.it(38).isEmpty() ? QStringLiteral(" Photo mosaic") : texts.it(38));
    m_mosaic = new QRadioButton(texts.it(15).isEmpty() ? QStringLiteral(" Apply") : texts.it(15), this);
    m_mosaic->setObjectName(QStringLiteral("RBMosaic"));
    // Both buttons are made non-exclusive so they act as independent ticks, letting RBUsePict stay
    // on together with RBMosaic.
    m_mosaic->setAutoExclusive(false);
    m_mosaic->setToolTip(texts.hint(100));
    m_usePict = new QRadioButton(texts.it(31).isEmpty() ? QStringLiteral(" Use pictures for  layout") : texts.it(31), this);
    m_usePict->setObjectName(QStringLiteral("RBUsePict"));
    m_usePict->setAutoExclusive(false);
    m_usePict->setToolTip(texts.hint(106));
    m_grid = new QTableWidget(0, 8, this);
    m_grid->setObjectName(QStringLiteral("LibColorGrid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("File"), QStringLiteral("Width"), QStringLiteral("Height"),
                                       QStringLiteral("Colour"), QStringLiteral("Name"), QStringLiteral("Red"),
                                       QStringLiteral("Green"), QStringLiteral("Blue")});
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setMinimumHeight(120);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_mosaic);
    layout->addWidget(m_usePict);
    layout->addWidget(m_grid);

    // clicked carries the new checked state, which applyMosaic stores as it is.
    connect(m_mosaic, &QRadioButton::clicked, this, [this](bool ticked) { applyMosaic(ticked); });
    connect(m_usePict, &QRadioButton::clicked, this, &PhotoMosaicGroup::UsePicturesMosaic);
    refresh();
}

void PhotoMosaicGroup::applyMosaic(bool ticked)
{
    m_state.options.RBMosaic = ticked;
    // The picture layout only applies under the mosaic, so it goes off with it.
    if (!ticked)
        m_state.options.RBUsePict = false;
    refresh();
}

void PhotoMosaicGroup::UsePicturesMosaic()
{
    // A tick is kept only while RBMosaic is on. Otherwise refresh shows the button unticked again.
    m_state.options.RBUsePict = m_usePict->isChecked() && m_state.options.RBMosaic;
    refresh();
}

void PhotoMosaicGroup::refresh()
{
    const bool pictures = m_state.library.AllPicturesPresent;
    if (!pictures) {
        m_state.options.RBMosaic = false;
        m_state.options.RBUsePict = false;
    }
    // A sideways mosaic rules out the picture layout even when pictures exist.
    if (m_state.options.CBSideways)
        m_state.options.RBUsePict = false;
    m_mosaic->setEnabled(pictures);
    m_mosaic->setChecked(m_state.options.RBMosaic);
    m_usePict->setEnabled(pictures && m_state.options.RBMosaic);
    m_usePict->setChecked(m_state.options.RBUsePict);
    // "Show brick in 3D" and the stud depth mean nothing for pictures.
    // They may sit on a panel floating in a window of its own.
    for (QWidget *top : QApplication::topLevelWidgets())
        for (const char *name : {"CB3D", "DepthSpin"})
            if (auto *control = top->findChild<QWidget *>(QString::fromLatin1(name)))
                control->setEnabled(!m_state.options.RBUsePict);
    const QList<QStringList> rows = PictureGridRows(m_state.photo.analysis);
    m_grid->setRowCount(static_cast<int>(rows.size()));
    // Each row is read at columns 0 to 7 to match the eight headers, so every row must hold at
    // least eight entries. All items are replaced on each refresh.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 8; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
}

void PhotoMosaicGroup::showEvent(QShowEvent *event)
{
    refresh();
    QGroupBox::showEvent(event);
}

PhotoMosaicGroup *AddPhotoMosaicGroup(QWidget *panel, AppState &state)
{
    auto *group = new PhotoMosaicGroup(state, panel);
    // With any layout other than a box layout, or none, the group is parented to the panel but not
    // placed in it.
    if (auto *box = qobject_cast<QBoxLayout *>(panel->layout()))
        box->addWidget(group);
    return group;
}

} // namespace tegulor::ui
