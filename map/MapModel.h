#pragma once
#include <QObject>
class MapModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};
