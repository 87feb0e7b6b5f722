#include "TBasicFileWriter.h"

#include "ClassicNumericScope.h"
#include "ProcessWideState.h"
#include "TExportCopy.h"
#include "TStorageUtil.h"
#include "TVelaDocument.h"
#include "VTKUtil.h"

#include <QFileInfo>
#include <QtDebug>

#include <vtkErrorCode.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSimplePointsWriter.h>

namespace
{
const char* const suffixes[] = {".vtk", ".vtp", ".stl", ".ply", ".xyz"};

// VTK's default of six digits loses the points; 9 significant digits give back
// every float exactly and 17 every double.
bool writeXyz(vtkPolyData* polyData, const QString& fileName)
{
    const bool doublePoints =
        polyData->GetPoints() && polyData->GetPoints()->GetDataType() == VTK_DOUBLE;
    // The writer works on data of its own over the model's values.
    const vtkSmartPointer<vtkPolyData> own = TExportCopy::of(polyData);
    // VTK's legacy writers, this one too, switch the process locale as they write.
    const bool written = ProcessWideState::run<vtkSimplePointsWriter>(
        [&](vtkSimplePointsWriter* writer)
        {
            writer->SetDecimalPrecision(doublePoints ? 17 : 9);
            writer->SetInputData(own);
            writer->SetFileName(fileName.toLocal8Bit().constData());
            return writer->Write() == 1 && writer->GetErrorCode() == vtkErrorCode::NoError;
        });
    return written && QFileInfo::exists(fileName);
}
} // namespace

TBasicFileWriter::TBasicFileWriter(QObject* parent) : TVelaWriter(parent) {}

QStringList TBasicFileWriter::getFileFilters()
{
    return {"*.vtk", "*.vtp", "*.stl", "*.ply", "*.xyz"};
}

QStringList TBasicFileWriter::getFileDescriptions()
{
    return {tr("Legacy PolyData VTK File"), tr("PolyData VTK File"), tr("Stereo Lithography File"),
            tr("Stanford Polygon File"), tr("Simple Points File")};
}

bool TBasicFileWriter::checkDocument(QWidget*, const TVelaDocument* doc, QString& reason)
{
    return TStorageUtil::checkActiveModel(doc, reason, tr("There is no active model."),
                                          tr("The active model should be visible."));
}

bool TBasicFileWriter::canWrite(const QString& fileName)
{
    for (const char* suffix : suffixes)
        if (TStorageUtil::hasSuffix(fileName, suffix))
            return true;
    return false;
}

bool TBasicFileWriter::write(const QString& fileName, const TVelaDocument* doc)
{
    const ClassicNumericScope classic;
    const TVDPolyDataGroupElement* model = doc ? doc->getActivePdge() : nullptr;
    if (!model || !model->modelPolyData || !canWrite(fileName))
        return false;
    vtkPolyData* polyData = model->modelPolyData;

    if (TStorageUtil::hasSuffix(fileName, ".stl") &&
        polyData->GetNumberOfPolys() + polyData->GetNumberOfStrips() == 0)
    {
        // VTK would write a valid-looking file with no triangles in it.
        qWarning("%s(): can't write %s: the model has no polygons", "TBasicFileWriter::write",
                 qUtf8Printable(fileName));
        return false;
    }
    if (TStorageUtil::hasSuffix(fileName, ".xyz"))
        return writeXyz(polyData, fileName);
    // ".vtk" binary legacy, ".vtp" XML, ".stl" and ".ply" with VTK's defaults.
    return VTKUtil::writeGeneralDataObjectFile(polyData, fileName.toLocal8Bit().constData());
}
