/*
 * Converts the version from UTF-8 and stores it application-wide in Qt.
 */
#include "vcl/application_version.h"

#include <QCoreApplication>

void SetApplicationVersion(const std::string& version) {
    QCoreApplication::setApplicationVersion(QString::fromStdString(version));
}
