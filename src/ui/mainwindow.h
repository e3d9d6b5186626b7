#pragma once
#include <QMainWindow>

namespace tegulor::ui {

// The main window (objectName "TForm1").
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
};

} // namespace tegulor::ui
