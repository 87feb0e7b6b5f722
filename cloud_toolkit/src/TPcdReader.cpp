/*
 * Reads a PCD file through the PCD reader and a canonical poly data filter, watching both for VTK
 * errors. On success it wraps a shallow copy of the output, with a default property, in a new
 * one-model document owned by the caller.
 */
#include "TPcdReader.h"

#include "ClassicNumericScope.h"
#include "TVelaDocument.h"
#include "TVtkErrorWatch.h"
#include "VTKUtil.h"
#include "vtkVelaCanonicalPolyDataFilter.h"
#include "vtkVelaPCDReader.h"

#include <QFile>
#include <QFileInfo>

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

#include <memory>

TPcdReader::TPcdReader(QObject* parent) : TVelaReader(parent) {}

QStringList TPcdReader::getFileFilters()
{
    return {"*.pcd"};
}

QStringList TPcdReader::getFileDescriptions()
{
    return {tr("Point Cloud Library File")};
}

bool TPcdReader::canRead(const QString& fileName)
{
    return fileName.endsWith(".pcd", Qt::CaseInsensitive);
}

TVelaDocument* TPcdReader::read(const QString& fileName)
{
    // Held for the whole read, including each early return.
    const ClassicNumericScope classic;
    const char* const function = "TPcdReader::read";
    if (!openableForReading(function, fileName))
        return nullptr;
    // encodeName gives the file name in the local 8-bit encoding that VTK's char path expects.
    const QByteArray path = QFile::encodeName(fileName);
    vtkNew<vtkVelaPCDReader> reader;
    reader->SetFileName(path.constData());
    vtkNew<vtkVelaCanonicalPolyDataFilter> canonical;
    canonical->SetInputConnection(reader->GetOutputPort());
    TVtkErrorWatch errors;
    errors.watchAlgorithm(reader);
    errors.watchAlgorithm(canonical);
    canonical->Update();
    if (errors.failed())
    {
        qWarning("%s(): can't read %s: malformed file", function, qUtf8Printable(fileName));
        return nullptr;
    }
    // A model of its own, without ties to the readers' pipeline.
    vtkNew<vtkPolyData> polyData;
    // ShallowCopy shares the arrays but gives a data object that is not attached to the pipeline
    // outputs.
    polyData->ShallowCopy(canonical->GetOutput());
    vtkNew<vtkProperty> property;
    VTKUtil::updatePropertyOfPolyDataInDefault(polyData, property);

    // unique_ptr frees the document if a step below throws, and release hands ownership to the
    // caller.
    auto doc = std::make_unique<TVelaDocument>();
    TVDPolyDataGroupElement model;
    // completeBaseName drops only the last suffix, so a.b.pcd gives a.b.
    model.name = QFileInfo(fileName).completeBaseName();
    model.modelPolyData = polyData;
    model.modelProperty = property;
    doc->addPdge(model);
    return doc.release();
}
