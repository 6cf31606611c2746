#pragma once

#include <QDialog>

namespace Ui {
class TSplashScreenDlg;
}

// The about window: product name and version, copyright, picture. Shown once at start-up
// above the main window, without blocking it, and again from Help > About.
class TSplashScreenDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSplashScreenDlg(QWidget* parent = nullptr);
    ~TSplashScreenDlg() override;

    QString VersionText() const;
    // Centres the window over its parent and shows it above it.
    void ShowOverParent();

private:
    void FormCreate();
    void OKBtnClick();

    Ui::TSplashScreenDlg* ui;
};
