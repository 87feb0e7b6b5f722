#include "TBasicFileReader.h"

#include "TLegacyDataCheck.h"
#include "TMeshFileCheck.h"
#include "TStorageUtil.h"
#include "TVelaDocument.h"

#include <QFileInfo>
#include <QtDebug>

#include <vtkCompositeDataIterator.h>
#include <vtkCompositeDataSet.h>
#include <vtkDataObject.h>
#include <vtkInformation.h>
#include <vtkSmartPointer.h>

#include <memory>

namespace
{
const char* const suffixes[] = {".vtk", ".vtm", ".vtp", ".stl", ".ply", ".xyz", ".vsf"};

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

enum class FileVerdict
{
    Sound,
    Oversized,
    Malformed
};

// VTK's legacy, PLY and STL readers reserve memory for whatever the header of a
// damaged file declares, and its PLY reader crashes on malformed files; a missing
// file is left to the reader's own error.
FileVerdict checkFile(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        return FileVerdict::Sound;
    if (TStorageUtil::hasSuffix(fileName, ".vtk") || TStorageUtil::hasSuffix(fileName, ".vsf"))
        return TLegacyDataCheck::plausibleFile(fileName) ? FileVerdict::Sound
                                                         : FileVerdict::Oversized;
    if (TStorageUtil::hasSuffix(fileName, ".ply"))
    {
        switch (TMeshFileCheck::checkPly(fileName))
        {
        case TMeshFileCheck::Sound:
            return FileVerdict::Sound;
        case TMeshFileCheck::Oversized:
            return FileVerdict::Oversized;
        case TMeshFileCheck::Malformed:
            break;
        }
        return FileVerdict::Malformed;
    }
    if (TStorageUtil::hasSuffix(fileName, ".vtp") || TStorageUtil::hasSuffix(fileName, ".vtm"))
        return TMeshFileCheck::plausibleXml(fileName) ? FileVerdict::Sound : FileVerdict::Oversized;
    if (TStorageUtil::hasSuffix(fileName, ".stl"))
        return TMeshFileCheck::plausibleStl(fileName) ? FileVerdict::Sound : FileVerdict::Oversized;
    return FileVerdict::Sound;
}

// False when the data is malformed; an empty leaf adds nothing.
bool addModel(TVelaDocument* doc, vtkDataObject* data, const QString& name)
{
    TStorageUtil::HeldObjects held;
    bool malformed = false;
    const TVDPolyDataGroupElement model =
        TStorageUtil::canonicalModel(data, name, held, &malformed);
    if (model.modelPolyData)
        doc->addPdge(model);
    return !malformed;
}

const char* const readFunction = "TBasicFileReader::read";

TVelaDocument* readFile(const QString& fileName)
{
    const char* const function = readFunction;
    const FileVerdict verdict = checkFile(fileName);
    if (verdict == FileVerdict::Oversized)
    {
        qWarning("%s(): can't read %s: it declares more data than it holds", function,
                 qUtf8Printable(fileName));
        return nullptr;
    }
    if (verdict == FileVerdict::Malformed)
    {
        qWarning("%s(): can't read %s: malformed file", function, qUtf8Printable(fileName));
        return nullptr;
    }
    // VTKUtil picks the reader by extension but would probe a ".vsf" file for XML
    // first; a scan file is legacy VTK under its own ending.
    const vtkSmartPointer<vtkDataObject> data = TStorageUtil::hasSuffix(fileName, ".vsf")
                                                    ? TStorageUtil::readLegacyDataObject(fileName)
                                                    : TStorageUtil::readDataObject(fileName);
    if (!data)
    {
        qWarning("%s(): can't read %s: missing, unreadable or malformed file", function,
                 qUtf8Printable(fileName));
        return nullptr;
    }

    auto doc = std::make_unique<TVelaDocument>();
    bool sound = true;
    if (auto* composite = vtkCompositeDataSet::SafeDownCast(data))
    {
        vtkSmartPointer<vtkCompositeDataIterator> it;
        it.TakeReference(composite->NewIterator());
        for (it->InitTraversal(); sound && !it->IsDoneWithTraversal(); it->GoToNextItem())
            sound = addModel(doc.get(), it->GetCurrentDataObject(), leafName(it));
    }
    else
    {
        sound = addModel(doc.get(), data, QFileInfo(fileName).completeBaseName());
    }
    if (!sound)
    {
        qWarning("%s(): can't read %s: its cells or arrays do not fit its points", function,
                 qUtf8Printable(fileName));
        return nullptr;
    }

    if (doc->getNumOfPdges() == 0)
    {
        qWarning("%s(): can't read %s: the file holds no points", function,
                 qUtf8Printable(fileName));
        return nullptr;
    }
    return doc.release();
}
} // namespace

TBasicFileReader::TBasicFileReader(QObject* parent) : TVelaReader(parent) {}

QStringList TBasicFileReader::getFileFilters()
{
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
    for (const char* suffix : suffixes)
        if (TStorageUtil::hasSuffix(fileName, suffix))
            return true;
    return false;
}

TVelaDocument* TBasicFileReader::read(const QString& fileName)
{
    if (!canRead(fileName))
    {
        qWarning("%s(): can't read %s: unsupported file format", readFunction,
                 qUtf8Printable(fileName));
        return nullptr;
    }
    return TStorageUtil::guardedRead(readFunction, fileName, [&] { return readFile(fileName); });
}
