/*
 * Base object for file readers, providing one check that a path can be opened before it is read.
 */
#include "TVelaReader.h"

#include <QFile>
#include <QFileInfo>
#include <QtDebug>

TVelaReader::TVelaReader(QObject* parent) : QObject(parent) {}

TVelaReader::~TVelaReader() = default;

bool TVelaReader::openableForReading(const char* function, const QString& fileName)
{
    QFile file(fileName);
    // True only for a regular file that opens read-only, so directories fail; the local QFile
    // closes when it goes out of scope.
    if (QFileInfo(fileName).isFile() && file.open(QIODevice::ReadOnly))
        return true;
    // function names the caller in the warning.
    qWarning("%s(): can't read %s: it cannot be opened for reading", function,
             qUtf8Printable(fileName));
    return false;
}
