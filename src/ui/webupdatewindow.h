#pragma once
// The web-update window (" Tegulor web-update "): floating, on top of the
// main window, 520 x 250 client pixels. A group box with four captions and
// their values (information, file, installed version, version on the web),
// two status lines (the first bold, 10 points, dark grey), a gauge 0..100
// and the download button. It only shows; WebUpdate drives it.
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tegulor {
struct InterfaceTexts;
struct UpdateInfo;
} // namespace tegulor

namespace tegulor::ui {

class WebUpdateWindow : public QWidget {
    Q_OBJECT
public:
    WebUpdateWindow(const InterfaceTexts &texts, QWidget *mainWindow);

    void setStatus(const QString &first, const QString &second);
    // The four values beside the captions.
    void setValues(const QString &information, const QString &file, const QString &installed, const QString &web);
    void setDownloadEnabled(bool enabled);
    void setProgress(qint64 received, qint64 total);

    QString firstStatus() const;
    QString secondStatus() const;

Q_SIGNALS:
    void downloadClicked();
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_values[4] = {};
    QLabel *m_status1 = nullptr;
    QLabel *m_status2 = nullptr;
    QProgressBar *m_gauge = nullptr;
    QPushButton *m_download = nullptr;
};

} // namespace tegulor::ui
