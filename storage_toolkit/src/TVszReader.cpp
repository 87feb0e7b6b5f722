#include "TVszReader.h"

TVszReader::TVszReader(QObject* parent) : TVelaReader(parent) {}

QStringList TVszReader::getFileFilters()
{
    return {QStringLiteral("*.vsz")};
}

QStringList TVszReader::getFileDescriptions()
{
    return {tr("Vela Scan File")};
}

bool TVszReader::canRead(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".vsz"), Qt::CaseInsensitive);
}

TVelaDocument* TVszReader::read(const QString&)
{
    return nullptr;
}

bool TVszReader::load(const QString&, TVsxmlFile*) const
{
    return false;
}

bool TVszReader::loadVtkObjectInfo(QuaZip*, TVFVtkObjectInfo*) const
{
    return false;
}
