#include "ui/Main.h"
TMapMain::TMapMain(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("Plot Tesserin");
    resize(1200, 900);
}
