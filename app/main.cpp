#include "ui/Main.h"

#include <QApplication>
#include <unistd.h>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TMapMain window;
    window.show();
    return app.exec();
}
