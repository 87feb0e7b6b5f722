#include "TVszWriter.h"

TVszWriter::TVszWriter(QObject* parent) : TVelaWriter(parent) {}

QStringList TVszWriter::getFileFilters()
{
    return {QStringLiteral("*.vsz")};
}

QStringList TVszWriter::getFileDescriptions()
{
    return {tr("Vela Scan File")};
}

bool TVszWriter::checkDocument(QWidget*, const TVelaDocument*, QString&)
{
    return true;
}

bool TVszWriter::canWrite(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".vsz"), Qt::CaseInsensitive);
}

bool TVszWriter::write(const QString&, const TVelaDocument*)
{
    return false;
}

bool TVszWriter::save(const QString&, const TVsxmlFile&) const
{
    return false;
}

bool TVszWriter::saveVtkObjectInfo(const TVFVtkObjectInfo&, QuaZip*) const
{
    return false;
}
