#pragma once
#include <QMainWindow>
class TMapMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TMapMain(QWidget* parent = nullptr);
};
