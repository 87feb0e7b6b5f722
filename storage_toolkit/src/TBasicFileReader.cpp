/*
 * Picks a reader from the file's ending, checks the file with the matching validator, and reads it
 * into a VTK data object. Each leaf of a composite result, or the single data set otherwise, is
 * turned into a canonical model and added to a new document. Failure at any step logs one warning
 * naming the file and yields null. The public read() holds a ClassicNumericScope for the whole
 * read and runs the work inside TStorageUtil::guardedRead.
 */
#include "TBasicFileReader.h"

#include "ClassicNumericScope.h"
#include "PointListFile.h"
#include "ProcessWideState.h"
#include "TLegacyDataCheck.h"
#include "TMeshFileCheck.h"
#include "TPlyParser.h"
#include "TStorageUtil.h"
#include "TVelaDocument.h"
#include "TXmlBlockCheck.h"

#include <QFileInfo>
#include <QtDebug>

#include <vtkCompositeDataIterator.h>
#include <vtkCompositeDataSet.h>
#include <vtkDataObject.h>
#include <vtkGenericDataObjectReader.h>
#include <vtkInformation.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#include <vtkSmartPointer.h>
#include <vtkXMLGenericDataObjectReader.h>

#include <memory>

namespace
{
// The formats by file ending, tested in this order.
enum class Format
{
    Unknown,
    Legacy,
    Multiblock,
    PolyDataXml,
    Stl,
    Ply,
    Points,
    ScanFile
};

struct Ending
{
    const char* suffix;
    Format format;
};

// formatOf returns the first entry whose suffix matches, so the order here decides which format
// wins.
const Ending endings[] = {{".vtk", Format::Legacy},      {".vtm", Format::Multiblock},
                          {".vtp", Format::PolyDataXml}, {".stl", Format::Stl},
                          {".ply", Format::Ply},         {".xyz", Format::Points},
                          {".vsf", Format::ScanFile}};

Format formatOf(const QString& fileName)
{
    for (const Ending& e : endings)
        if (TStorageUtil::hasSuffix(fileName, e.suffix))
            return e.format;
    return Format::Unknown;
}

template <typename Reader>
vtkSmartPointer<vtkDataObject> readFile(Reader* reader, const QString& fileName)
{
    // The name is passed to VTK in the local 8-bit encoding.
    reader->SetFileName(fileName.toLocal8Bit().constData());
    return TStorageUtil::readerOutput(reader);
}

template <typename Reader> vtkSmartPointer<vtkDataObject> readWith(const QString& fileName)
{
    // The reader lives only for this call.
    vtkNew<Reader> reader;
    return readFile(reader.GetPointer(), fileName);
}

// A leaf's name is the NAME entry of its metadata, or empty (not the file's name).
QString leafName(vtkCompositeDataIterator* it)
{
    if (!it->HasCurrentMetaData())
        return QString();
    vtkInformation* info = it->GetCurrentMetaData();
    if (!info->Has(vtkCompositeDataSet::NAME()))
        return QString();
    return QString::fromUtf8(info->Get(vtkCompositeDataSet::NAME()));
}

// The data set the format's reader makes of the file, or null with `reason` set.
// VTK's legacy, XML and STL readers reserve memory for whatever a damaged file
// declares and read past their buffers on damaged block headers, so each file is
// checked before them; PLY files and point lists are read by our own parsers.
vtkSmartPointer<vtkDataObject> readFormat(Format format, const QString& fileName, QString* reason)
{
    switch (format)
    {
    case Format::Legacy:
    case Format::ScanFile:
        // A scan file is legacy VTK under its own ending, never XML.
        if (!TLegacyDataCheck::plausibleFile(fileName, reason))
            return nullptr;
        // VTK's legacy reader switches the process locale while it reads.
        return ProcessWideState::run<vtkGenericDataObjectReader>(
            [&](vtkGenericDataObjectReader* reader) { return readFile(reader, fileName); });
    case Format::Multiblock:
    case Format::PolyDataXml:
        if (!TXmlBlockCheck::check(fileName, reason))
            return nullptr;
        return readWith<vtkXMLGenericDataObjectReader>(fileName);
    // The STL check gives no reason of its own, so one is written here.
    case Format::Stl:
        if (!TMeshFileCheck::plausibleStl(fileName))
        {
            *reason = QStringLiteral("it declares more data than it holds");
            return nullptr;
        }
        return readWith<vtkSTLReader>(fileName);
    // PLY files have no pre-check; the parser itself sets the reason on failure.
    case Format::Ply:
        return TPlyParser::read(fileName, reason);
    case Format::Points:
    {
        std::string refusal;
        vtkSmartPointer<vtkPolyData> points =
            PointListFile::read(fileName.toLocal8Bit().constData(), &refusal);
        *reason = QString::fromStdString(refusal);
        return points;
    }
    case Format::Unknown:
        break;
    }
    return nullptr;
}

// False with `refusal` set when the data is refused; an empty leaf adds nothing.
bool addModel(TVelaDocument* doc, vtkDataObject* data, const QString& name, QString* refusal)
{
    // Success is judged by whether refusal is still empty afterwards, so a string that is not
    // empty on entry counts as a refusal.
    TStorageUtil::HeldObjects held;
    const TVDPolyDataGroupElement model = TStorageUtil::canonicalModel(data, name, held, refusal);
    // An empty leaf yields no poly data and is skipped without a refusal.
    if (model.modelPolyData)
        doc->addPdge(model);
    return refusal->isEmpty();
}

const char* const readFunction = "TBasicFileReader::read";

TVelaDocument* readFile(Format format, const QString& fileName)
{
    const char* const function = readFunction;
    if (!TVelaReader::openableForReading(function, fileName))
        return nullptr;
    QString reason;
    const vtkSmartPointer<vtkDataObject> data = readFormat(format, fileName, &reason);
    if (!data)
    {
        // A reader that failed without a reason gets this generic one.
        if (reason.isEmpty())
            reason = QStringLiteral("malformed file");
        qWarning("%s(): can't read %s: %s", function, qUtf8Printable(fileName),
                 qUtf8Printable(reason));
        return nullptr;
    }

    auto doc = std::make_unique<TVelaDocument>();
    bool sound = true;
    if (auto* composite = vtkCompositeDataSet::SafeDownCast(data))
    {
        vtkSmartPointer<vtkCompositeDataIterator> it;
        it.TakeReference(composite->NewIterator());
        // The loop stops at the first leaf that is refused, so one bad leaf refuses the whole
        // file.
        for (it->InitTraversal(); sound && !it->IsDoneWithTraversal(); it->GoToNextItem())
            sound = addModel(doc.get(), it->GetCurrentDataObject(), leafName(it), &reason);
    }
    else
    {
        // A single data set is named after the file, for example "scan.part.vtk" becomes
        // "scan.part".
        sound = addModel(doc.get(), data, QFileInfo(fileName).completeBaseName(), &reason);
    }
    if (!sound)
    {
        qWarning("%s(): can't read %s: %s", function, qUtf8Printable(fileName),
                 qUtf8Printable(reason));
        return nullptr;
    }

    // A file whose leaves were all empty still fails here.
    if (doc->getNumOfPdges() == 0)
    {
        qWarning("%s(): can't read %s: the file holds no points", function,
                 qUtf8Printable(fileName));
        return nullptr;
    }
    // The caller owns the returned document.
    return doc.release();
}
} // namespace

TBasicFileReader::TBasicFileReader(QObject* parent) : TVelaReader(parent) {}

QStringList TBasicFileReader::getFileFilters()
{
    // These filters run in step with the descriptions below and in the same order as the endings
    // table.
    return {"*.vtk", "*.vtm", "*.vtp", "*.stl", "*.ply", "*.xyz", "*.vsf"};
}

QStringList TBasicFileReader::getFileDescriptions()
{
    return {tr("Legacy PolyData VTK File"), tr("Multiblock VTK File"),   tr("PolyData VTK File"),
            tr("Stereo Lithography File"),  tr("Stanford Polygon File"), tr("Simple Points File"),
            tr("Legacy Vela Scan File")};
}

bool TBasicFileReader::canRead(const QString& fileName)
{
    // This decides by the ending alone and never opens the file.
    return formatOf(fileName) != Format::Unknown;
}

TVelaDocument* TBasicFileReader::read(const QString& fileName)
{
    // The scope is held across the whole guarded read below.
    const ClassicNumericScope classic;
    const Format format = formatOf(fileName);
    if (format == Format::Unknown)
    {
        qWarning("%s(): can't read %s: unsupported file format", readFunction,
                 qUtf8Printable(fileName));
        return nullptr;
    }
    return TStorageUtil::guardedRead(readFunction, fileName,
                                     [&] { return readFile(format, fileName); });
}
