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

// VTK's legacy, PLY and STL readers reserve memory for whatever the header of a
// damaged file declares; a missing file is left to the reader's own error.
bool declaresWhatItHolds(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        return true;
    if (TStorageUtil::hasSuffix(fileName, ".vtk") || TStorageUtil::hasSuffix(fileName, ".vsf"))
        return TLegacyDataCheck::plausibleFile(fileName);
    if (TStorageUtil::hasSuffix(fileName, ".ply"))
        return TMeshFileCheck::plausiblePly(fileName);
    if (TStorageUtil::hasSuffix(fileName, ".stl"))
        return TMeshFileCheck::plausibleStl(fileName);
    return true;
}

void addModel(TVelaDocument* doc, vtkDataObject* data, const QString& name)
{
    TStorageUtil::HeldObjects held;
    const TVDPolyDataGroupElement model = TStorageUtil::canonicalModel(data, name, held);
    if (model.modelPolyData)
        doc->addPdge(model);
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
    const char* const function = "TBasicFileReader::read";
    if (!canRead(fileName))
    {
        qWarning("%s(): can't read %s: unsupported file format", function,
                 qUtf8Printable(fileName));
        return nullptr;
    }
    if (!declaresWhatItHolds(fileName))
    {
        qWarning("%s(): can't read %s: it declares more data than it holds", function,
                 qUtf8Printable(fileName));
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
    if (auto* composite = vtkCompositeDataSet::SafeDownCast(data))
    {
        vtkSmartPointer<vtkCompositeDataIterator> it;
        it.TakeReference(composite->NewIterator());
        for (it->InitTraversal(); !it->IsDoneWithTraversal(); it->GoToNextItem())
            addModel(doc.get(), it->GetCurrentDataObject(), leafName(it));
    }
    else
    {
        addModel(doc.get(), data, QFileInfo(fileName).completeBaseName());
    }

    if (doc->getNumOfPdges() == 0)
    {
        qWarning("%s(): can't read %s: the file holds no points", function,
                 qUtf8Printable(fileName));
        return nullptr;
    }
    return doc.release();
}
