/*
 * Adds --no-sandbox to QTWEBENGINE_CHROMIUM_FLAGS when the effective user is root, keeping any
 * flags already set.
 */
#include "app/ChromiumFlags.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

void PrepareChromiumFlags() {
    if (geteuid() != 0)
        return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--no-sandbox"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
}
