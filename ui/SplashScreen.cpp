/*
 * Builds the about dialog from its generated form, puts the picture and version text in it, and
 * fixes its size to what the laid-out contents need. ShowOverParent centres it on its owner and
 * shows it without blocking that window.
 */
#include "ui/SplashScreen.h"

#include "ui_SplashScreen.h"

#include <QIcon>

TSplashScreenDlg::TSplashScreenDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TSplashScreenDlg) {
    ui->setupUi(this);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TSplashScreenDlg::OKBtnClick);
    FormCreate();
}

TSplashScreenDlg::~TSplashScreenDlg() {
    delete ui;
}

void TSplashScreenDlg::FormCreate() {
    ui->Image1->setPixmap(QIcon(QStringLiteral(":/app/tesserin.svg")).pixmap(QSize(150, 86)));
    ui->Label1->setText(VersionText());
    setModal(false);
    adjustSize();
    // The size is fixed only after adjustSize has laid out the picture and label, so the user
    // cannot resize the dialog.
    setFixedSize(sizeHint());
}

QString TSplashScreenDlg::VersionText() const {
    return QStringLiteral("Tesserin - v") + QStringLiteral(TESSERIN_VERSION);
}

void TSplashScreenDlg::ShowOverParent() {
    // Without a parent no move is made, and the window system places the dialog.
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    show();
    raise();
}

// Closing hides the window; it stays until the program ends and Help > About shows it again.
void TSplashScreenDlg::OKBtnClick() {
    close();
}
