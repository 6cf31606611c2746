#include "app/StrayFiles.h"

#include <QCoreApplication>
#include <QSettings>
#include <QtGlobal>

#include <utility>

void PreventStrayFiles() {
    // A shader cache saves some compiling at the next start; the map draws with few shaders.
    // The drivers read these switches from the environment, in Chromium's GPU thread too. A
    // value the user set is kept.
    const std::pair<const char*, const char*> cachesOff[] = {{"MESA_SHADER_CACHE_DISABLE", "true"},
                                                             {"__GL_SHADER_DISK_CACHE", "0"}};
    for (const auto& [name, value] : cachesOff)
        if (!qEnvironmentVariableIsSet(name))
            qputenv(name, value);
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);

    // Qt's file dialogs (and its colour dialog) keep their history in the native-format user
    // settings of the organisation "QtProject". A folder below a file can be neither created nor
    // read, so that history lives only as long as the run. The program's own settings, made by
    // QSettings' default constructor, take the INI format instead, whose path is left alone
    // (~/.config/ORGANISATION/APPLICATION.ini).
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
}
