#pragma once
// The photo mosaic's controls on the colour matching panel: the group
// MosaicGroup with RBMosaic (" Apply": match every stud to a picture) and
// RBUsePict (" Use pictures for  layout": draw the result with the
// pictures), and the read-only picture grid LibColorGrid (file, width,
// height, colour index, colour name, red, green, blue per picture).
//
// Both options are enabled only for a picture table (AllPicturesPresent);
// RBUsePict only while RBMosaic is ticked, and unticking RBMosaic unticks
// it. Ticking RBUsePict disables "Show brick in 3D" (CB3D) and the stud
// depth (DepthSpin) of the window (UsePicturesMosaic). The group shows the
// state of the options record whenever it is shown or refreshed.
#include <QGroupBox>

class QRadioButton;
class QTableWidget;

namespace tegulor {
struct AppState;
}

namespace tegulor::ui {

class PhotoMosaicGroup : public QGroupBox {
    Q_OBJECT
public:
    PhotoMosaicGroup(AppState &state, QWidget *parent = nullptr);

    // The controls again from the options record, the table and the pictures.
    void refresh();

public Q_SLOTS:
    void UsePicturesMosaic();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyMosaic(bool ticked);

    AppState &m_state;
    QRadioButton *m_mosaic = nullptr;
    QRadioButton *m_usePict = nullptr;
    QTableWidget *m_grid = nullptr;
};

// Puts the group at the end of the colour matching panel's layout.
PhotoMosaicGroup *AddPhotoMosaicGroup(QWidget *panel, AppState &state);

} // namespace tegulor::ui
