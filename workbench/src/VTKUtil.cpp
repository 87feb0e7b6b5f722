/*
 * VTK helpers: reading and writing data files chosen by file-name suffix, extracting a selection
 * or its complement, transforming group elements, copying point data by nearest point, picking
 * props within a screen rectangle, formatting numbers and cycling display colours. Each read or
 * write entry point holds a ClassicNumericScope and watches VTK error events, so an algorithm that
 * reports an error counts as failed. Readers and writers that keep process-wide state are run
 * through ProcessWideState::run. Writers get a TExportCopy rather than the caller's data. Readers
 * return objects that carry one reference for the caller.
 */
#include "VTKUtil.h"

#include "ClassicNumericScope.h"
#include "MtlOpacity.h"
#include "PointListFile.h"
#include "ProcessWideState.h"
#include "TExportCopy.h"
#include "TVDPolyDataGroupElement.h"
#include "TVtkErrorWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QtDebug>

#include <vtkAbstractPointLocator.h>
#include <vtkAbstractTransform.h>
#include <vtkActor.h>
#include <vtkAlgorithm.h>
#include <vtkCellArray.h>
#include <vtkDataObject.h>
#include <vtkDataSetSurfaceFilter.h>
#include <vtkExtractSelection.h>
#include <vtkGenericDataObjectReader.h>
#include <vtkGenericDataObjectWriter.h>
#include <vtkIdTypeArray.h>
#include <vtkInformation.h>
#include <vtkMatrix4x4.h>
#include <vtkMultiBlockDataSet.h>
#include <vtkOBJExporter.h>
#include <vtkOBJReader.h>
#include <vtkOctreePointLocator.h>
#include <vtkPLYReader.h>
#include <vtkPLYWriter.h>
#include <vtkPicker.h>
#include <vtkPointData.h>
#include <vtkPointSet.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProp3D.h>
#include <vtkPropPicker.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSTLReader.h>
#include <vtkSTLWriter.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>
#include <vtkSimplePointsWriter.h>
#include <vtkSmartPointer.h>
#include <vtkTexture.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkXMLDataSetWriter.h>
#include <vtkXMLGenericDataObjectReader.h>
#include <vtkXMLMultiBlockDataWriter.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

// Shared by every caller and advanced atomically, so concurrent calls each take a different step
// of the palette cycle.
std::atomic<unsigned int> VTKUtil::modelColorCounter(0);
std::atomic<unsigned int> VTKUtil::markerColorCounter(0);

namespace
{
const int paletteSize = 7;

// Both palettes hold the same seven colours in different orders, so the first marker colour
// differs from the first model colour.
const unsigned char modelPalette[paletteSize][3] = {
    {255, 255, 255}, {255, 236, 148}, {255, 174, 174}, {255, 240, 170},
    {176, 229, 124}, {180, 216, 231}, {86, 186, 238}};

const unsigned char markerPalette[paletteSize][3] = {
    {255, 174, 174}, {255, 255, 255}, {255, 236, 148}, {176, 229, 124},
    {255, 240, 170}, {86, 186, 238},  {180, 216, 231}};

void setPaletteColor(vtkProperty* prop, const unsigned char (*palette)[3],
                     std::atomic<unsigned int>& counter)
{
    // fetch_add returns the old count, and the modulo wraps it: the eighth call (count 7) reuses
    // entry 0. Dividing by 255 maps bytes to VTK's 0..1 colour range.
    const unsigned char* rgb = palette[counter.fetch_add(1) % paletteSize];
    prop->SetColor(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0);
}

bool hasSuffix(const QString& path, const char* suffix)
{
    // Case-insensitive, so "MODEL.OBJ" takes the same branch as "model.obj".
    return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// Updates the reader and hands out its output with one reference for the caller;
// null when the reader failed or made no output.
vtkDataObject* takeReaderOutput(vtkAlgorithm* reader)
{
    TVtkErrorWatch errors;
    // Watches the reader and its executive, since a pipeline error can be reported by either.
    errors.watchAlgorithm(reader);
    reader->Update();
    vtkDataObject* output = reader->GetOutputDataObject(0);
    if (!output || errors.failed())
        return nullptr;
    // The extra reference keeps the output alive after the reader that produced it is destroyed.
    output->Register(nullptr);
    return output;
}

template <typename Reader> vtkDataObject* readFile(Reader* reader, const char* path)
{
    reader->SetFileName(path);
    return takeReaderOutput(reader);
}

template <typename Reader> vtkDataObject* readWith(const char* path)
{
    vtkNew<Reader> reader;
    return readFile(reader.GetPointer(), path);
}

// The readers that keep process-wide state (ProcessWideState.h).
template <typename Reader> vtkDataObject* readWithProcessWide(const char* path)
{
    // The reader comes from ProcessWideState::run instead of being created here.
    return ProcessWideState::run<Reader>([path](Reader* reader) { return readFile(reader, path); });
}

// A point list, one point a line; a refused line is named in the warning.
vtkDataObject* readPointList(const char* path)
{
    std::string reason;
    const vtkSmartPointer<vtkPolyData> points = PointListFile::read(path, &reason);
    if (!points)
    {
        qWarning("%s(): can't read %s: %s", "VTKUtil::readGeneralDataObjectFile",
                 qUtf8Printable(QString::fromLocal8Bit(path)), reason.c_str());
        return nullptr;
    }
    // Adds the caller's reference; the smart pointer drops its own when the function returns.
    points->Register(nullptr);
    return points;
}

// A file of unknown extension: XML when the XML reader recognises its data type,
// else legacy when the legacy reader does, else nothing.
vtkDataObject* readByContent(const char* path)
{
    vtkNew<vtkXMLGenericDataObjectReader> xmlReader;
    {
        // Probing a non-XML file makes the XML parser complain; that is expected.
        TVtkErrorWatch probeErrors(TVtkErrorWatch::SilenceMessages);
        probeErrors.watch(xmlReader);
        bool parallel = false;
        // A negative result means the XML reader did not recognise a data type in the file.
        if (xmlReader->ReadOutputType(path, parallel) >= 0)
        {
            xmlReader->SetFileName(path);
            return takeReaderOutput(xmlReader);
        }
    }
    // The legacy reader's probe opens the file too.
    return ProcessWideState::run<vtkGenericDataObjectReader>(
        [path](vtkGenericDataObjectReader* legacyReader) -> vtkDataObject*
        {
            legacyReader->SetFileName(path);
            {
                TVtkErrorWatch probeErrors(TVtkErrorWatch::SilenceMessages);
                probeErrors.watch(legacyReader);
                // A negative result means the legacy reader did not recognise the file, and
                // nullptr is returned without reading.
                if (legacyReader->ReadOutputType() < 0)
                    return nullptr;
            }
            return takeReaderOutput(legacyReader);
        });
}

template <typename Writer> bool writeWith(Writer* writer, vtkDataObject* obj, const char* path)
{
    TVtkErrorWatch errors;
    errors.watchAlgorithm(writer);
    writer->SetInputData(obj);
    writer->SetFileName(path);
    const int written = writer->Write();
    // Success needs all three: Write returning 1, no error event, and the file existing
    // afterwards.
    return written == 1 && !errors.failed() && QFileInfo::exists(QString::fromLocal8Bit(path));
}

// The writers that keep process-wide state (ProcessWideState.h).
template <typename Writer> bool writeWithProcessWide(vtkDataObject* obj, const char* path)
{
    return ProcessWideState::run<Writer>([&](Writer* writer)
                                         { return writeWith(writer, obj, path); });
}

// VTK's PLY writer appends ".ply" to any name not ending in exactly ".ply"; such a
// name is written beside it and moved to the name asked for.
bool writePLY(vtkDataObject* obj, const char* path)
{
    const QString target = QString::fromLocal8Bit(path);
    // This test is case-sensitive. Example: "mesh.PLY" is written as "mesh.PLY.ply" and then
    // renamed to "mesh.PLY".
    if (target.endsWith(QLatin1String(".ply")))
        return writeWithProcessWide<vtkPLYWriter>(obj, path);
    const QString written = target + QLatin1String(".ply");
    if (!writeWithProcessWide<vtkPLYWriter>(obj, written.toLocal8Bit().constData()))
    {
        // A failed write leaves no partial side file behind.
        QFile::remove(written);
        return false;
    }
    // QFile::rename does not overwrite an existing file, so any old target is removed first.
    QFile::remove(target);
    return QFile::rename(written, target);
}

void extractToPolyData(vtkPolyData* in, vtkSelection* sel, vtkPolyData* out)
{
    // VTK's extraction adds its id arrays to the attributes of its input: it works
    // on data of its own over the caller's values, so that a model and the undo
    // snapshots sharing it stay as they are.
    const vtkSmartPointer<vtkPolyData> own = TExportCopy::of(in);
    vtkNew<vtkExtractSelection> extract;
    extract->SetInputData(0, own);
    extract->SetInputData(1, sel);
    vtkNew<vtkDataSetSurfaceFilter> surface;
    // The surface filter turns the extraction's unstructured output back into polygonal data for
    // out.
    surface->SetInputConnection(extract->GetOutputPort());
    surface->Update();
    out->ShallowCopy(surface->GetOutput());
}

vtkPolyData* transformed(vtkPolyData* pd, vtkAbstractTransform* t)
{
    vtkNew<vtkTransformPolyDataFilter> filter;
    filter->SetInputData(pd);
    filter->SetTransform(t);
    filter->Update();
    // A fresh object without ties to the filter; its one reference is the caller's.
    vtkPolyData* result = vtkPolyData::New();
    result->ShallowCopy(filter->GetOutput());
    return result;
}

// Decimals by magnitude: below 0.01 gives 6, below 1 gives 4, below thirdBound gives 2, otherwise
// 0. Example: 0.5 gives "0.5000"; 250 gives "250.00" with bound 1000 and "250" with bound 100.
QString formatWithBounds(double v, double thirdBound)
{
    int decimals = 0;
    if (v > -0.01 && v < 0.01)
        decimals = 6;
    else if (v > -1.0 && v < 1.0)
        decimals = 4;
    else if (v > -thirdBound && v < thirdBound)
        decimals = 2;
    // A fixed English locale makes the decimal point '.' whatever the system locale is.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(v, 'f', decimals);
}

void printPoint(vtkPoints* points, vtkIdType id)
{
    double p[3];
    points->GetPoint(id, p);
    qDebug("%s(): %3lld: (%lf, %lf, %lf)", "VTKUtil::printPointSetPoints",
           static_cast<long long>(id), p[0], p[1], p[2]);
}
} // namespace

void VTKUtil::updatePropertyOfPolyDataInDefault(vtkPolyData*, vtkProperty* prop)
{
    if (!prop)
        return;
    // Each call takes the next colour from the model palette and draws points one pixel wide.
    setPaletteColor(prop, modelPalette, modelColorCounter);
    prop->SetPointSize(1.0);
}

// Copying a property onto itself returns early. After the copy, every texture in dst gets one more
// reference, registered to dst.
void VTKUtil::deepCopyProperty(vtkProperty* dst, vtkProperty* src)
{
    if (!dst || !src || dst == src)
        return;
    dst->DeepCopy(src);
    for (auto& entry : dst->GetAllTextures())
        entry.second->Register(dst);
}

void VTKUtil::updatePropertyOfMarkerPolyData(vtkPolyData*, vtkProperty* prop)
{
    if (!prop)
        return;
    setPaletteColor(prop, markerPalette, markerColorCounter);
    // Marker points are drawn three pixels wide, larger than model points.
    prop->SetPointSize(3.0);
}

vtkDataObject* VTKUtil::readGeneralDataObjectFile(const char* path)
{
    // The scope is held before the null check, so it is in force across every branch.
    const ClassicNumericScope classic;
    if (!path)
        return nullptr;
    const QString name = QString::fromLocal8Bit(path);
    if (hasSuffix(name, ".obj"))
        return readWith<vtkOBJReader>(path);
    if (hasSuffix(name, ".ply"))
        return readWithProcessWide<vtkPLYReader>(path);
    if (hasSuffix(name, ".stl"))
        return readWith<vtkSTLReader>(path);
    if (hasSuffix(name, ".xyz"))
        return readPointList(path);
    if (hasSuffix(name, ".vtk"))
        return readWithProcessWide<vtkGenericDataObjectReader>(path);
    if (hasSuffix(name, ".vtp") || hasSuffix(name, ".vtm"))
        return readWith<vtkXMLGenericDataObjectReader>(path);
    // Any other suffix falls back to probing the file's content.
    return readByContent(path);
}

bool VTKUtil::writeGeneralDataObjectFile(vtkDataObject* obj, const char* path)
{
    const ClassicNumericScope classic;
    if (!obj || !path)
        return false;
    const QString name = QString::fromLocal8Bit(path);
    // OBJ export makes its own copies of the blocks, so it receives the caller's object.
    if (hasSuffix(name, ".obj"))
        return writeOBJFile(obj, path);
    // The writers work on data of their own over the caller's values.
    const vtkSmartPointer<vtkDataObject> own = TExportCopy::of(obj);
    if (hasSuffix(name, ".ply"))
        return writePLY(own, path);
    if (hasSuffix(name, ".stl"))
        return writeWith(vtkNew<vtkSTLWriter>().GetPointer(), own.Get(), path);
    if (hasSuffix(name, ".xyz"))
        return writeWithProcessWide<vtkSimplePointsWriter>(own, path);
    if (hasSuffix(name, ".vtp"))
        return writeWith(vtkNew<vtkXMLDataSetWriter>().GetPointer(), own.Get(), path);
    if (hasSuffix(name, ".vtm"))
        return writeWith(vtkNew<vtkXMLMultiBlockDataWriter>().GetPointer(), own.Get(), path);
    // ".vtk", ".vsf" and any other name.
    return ProcessWideState::run<vtkGenericDataObjectWriter>(
        [&](vtkGenericDataObjectWriter* writer)
        {
            // Names with ".vtk", ".vsf" or no known suffix are written as binary legacy VTK.
            writer->SetFileTypeToBinary();
            return writeWith(writer, own.Get(), path);
        });
}

bool VTKUtil::writeOBJFile(vtkDataObject* obj, const char* path)
{
    const ClassicNumericScope classic;
    // The scene draws data of its own over the caller's values.
    QList<vtkSmartPointer<vtkPolyData>> parts;
    // Accepts a single poly data, or a multiblock set whose poly data blocks are exported; other
    // block types are dropped, and any other type fails.
    if (auto* pd = vtkPolyData::SafeDownCast(obj))
    {
        parts.append(TExportCopy::of(pd));
    }
    else if (auto* mb = vtkMultiBlockDataSet::SafeDownCast(obj))
    {
        for (unsigned int i = 0; i < mb->GetNumberOfBlocks(); ++i)
            if (auto* block = vtkPolyData::SafeDownCast(mb->GetBlock(i)))
                parts.append(TExportCopy::of(block));
    }
    else
    {
        return false;
    }
    const std::string fullPath(path ? path : "");
    if (fullPath.size() < 4)
        return false;

    // The last four characters are dropped whatever they are: "scene.obj" gives prefix "scene",
    // and the exporter writes "scene.obj" and "scene.mtl".
    const std::string prefix = fullPath.substr(0, fullPath.size() - 4);
    const bool exported = ProcessWideState::run<vtkRenderWindow>(
        [&](vtkRenderWindow* window)
        {
            vtkNew<vtkRenderer> renderer;
            for (vtkPolyData* part : parts)
            {
                vtkNew<vtkPolyDataMapper> mapper;
                mapper->SetInputData(part);
                vtkNew<vtkActor> actor;
                actor->SetMapper(mapper);
                renderer->AddActor(actor);
            }
            // Off-screen rendering keeps the export from opening a visible window.
            window->SetOffScreenRendering(1);
            window->AddRenderer(renderer);
            vtkNew<vtkOBJExporter> exporter;
            TVtkErrorWatch errors;
            errors.watch(exporter);
            exporter->SetFilePrefix(prefix.c_str());
            exporter->SetRenderWindow(window);
            // Rendering before Write sets up the scene that the exporter reads.
            window->Render();
            exporter->Write();
            return !errors.failed();
        });
    // Success also needs the .obj file to exist and MtlOpacity::rewrite to succeed on the material
    // file.
    return exported && QFileInfo::exists(QString::fromLocal8Bit((prefix + ".obj").c_str())) &&
           MtlOpacity::rewrite(prefix + ".mtl");
}

void VTKUtil::applySelectionToPolyData(vtkPolyData* in, vtkSelection* sel, vtkPolyData* out)
{
    if (!out)
        return;
    // A missing or empty selection selects nothing, so out is emptied.
    if (!in || !sel || sel->GetNumberOfNodes() == 0)
    {
        out->Initialize();
        return;
    }
    extractToPolyData(in, sel, out);
}

void VTKUtil::applyInverseSelectionToPolyData(vtkPolyData* in, vtkSelection* sel, vtkPolyData* out)
{
    if (!in || !out)
        return;
    if (!sel || sel->GetNumberOfNodes() == 0)
    {
        // Nothing is selected, so the complement is the whole input.
        out->ShallowCopy(in);
        return;
    }
    vtkNew<vtkSelection> inverse;
    inverse->DeepCopy(sel);
    // Extracting whole cells keeps a mesh's polygons (also when it carries a few
    // vertex cells); a point set without cells has nothing to contain its points.
    const bool containingCells = in->GetNumberOfCells() > 0;
    std::string allOutside;
    for (unsigned int i = 0; i < inverse->GetNumberOfNodes(); ++i)
    {
        vtkInformation* props = inverse->GetNode(i)->GetProperties();
        // A node that was already inverted is flipped back to plain.
        const int inverted =
            props->Has(vtkSelectionNode::INVERSE()) ? props->Get(vtkSelectionNode::INVERSE()) : 0;
        props->Set(vtkSelectionNode::INVERSE(), inverted ? 0 : 1);
        if (containingCells)
            props->Set(vtkSelectionNode::CONTAINING_CELLS(), 1);
        if (i > 0)
            allOutside += "&";
        // Example: nodes A and B give "A&B", meaning outside A and outside B.
        allOutside += inverse->GetNodeNameAtIndex(i);
    }
    // VTK joins nodes with "or"; the complement of their union is the "and" of the
    // flipped nodes. A selection with its own expression is complemented as a whole.
    const std::string ownExpression = sel->GetExpression();
    if (ownExpression.empty())
    {
        inverse->SetExpression(allOutside);
    }
    else
    {
        // The fresh copy drops the per-node flips above, because here the whole expression is
        // negated. Example: "E" becomes "!(E)".
        inverse->DeepCopy(sel);
        for (unsigned int i = 0; i < inverse->GetNumberOfNodes(); ++i)
            if (containingCells)
                inverse->GetNode(i)->GetProperties()->Set(vtkSelectionNode::CONTAINING_CELLS(), 1);
        inverse->SetExpression("!(" + ownExpression + ")");
    }
    extractToPolyData(in, inverse, out);
}

void VTKUtil::applyTransformToPdge(TVDPolyDataGroupElement* e, vtkAbstractTransform* t,
                                   QList<vtkObjectBase*>* created)
{
    if (!e || !t || !created || !e->modelPolyData)
        return;
    // The element's pointers are replaced by new objects, which go into created for the caller to
    // release. The marker is transformed only when present. Null inputs leave e unchanged.
    e->modelPolyData = transformed(e->modelPolyData, t);
    created->append(e->modelPolyData);
    if (e->markerPolyData)
    {
        e->markerPolyData = transformed(e->markerPolyData, t);
        created->append(e->markerPolyData);
    }
}

bool VTKUtil::isIdentity(vtkMatrix4x4* m)
{
    if (!m)
        return false;
    // Identity only when every element is within DBL_EPSILON of the identity matrix; a null matrix
    // is not.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (std::fabs(m->GetElement(i, j) - (i == j ? 1.0 : 0.0)) >= DBL_EPSILON)
                return false;
    return true;
}

void VTKUtil::copyPointDataByDistance(vtkPolyData* dest, vtkPolyData* source,
                                      vtkAbstractPointLocator* locator)
{
    // An empty source has no nearest point to copy from.
    if (!dest || !source || source->GetNumberOfPoints() == 0)
        return;
    vtkSmartPointer<vtkAbstractPointLocator> nearest = locator;
    if (!nearest)
    {
        // Without a locator from the caller, an octree is built over source for this call only.
        nearest = vtkSmartPointer<vtkOctreePointLocator>::New();
        nearest->SetDataSet(source);
        nearest->BuildLocator();
    }

    vtkPointData* sourcePd = source->GetPointData();
    vtkNew<vtkPointData> copied;
    // 1000 is only the initial allocation; CopyData grows the arrays as needed.
    copied->CopyAllocate(sourcePd, 0, 1000);
    const vtkIdType n = dest->GetNumberOfPoints();
    for (vtkIdType i = 0; i < n; ++i)
        copied->CopyData(sourcePd, nearest->FindClosestPoint(dest->GetPoint(i)), i);

    vtkPointData* destPd = dest->GetPointData();
    for (int a = 0; a < destPd->GetNumberOfArrays(); ++a)
        copied->AddArray(destPd->GetAbstractArray(a));
    destPd->PassData(copied);
    // A "Normals" array is made the active normals after the merge.
    if (destPd->HasArray("Normals"))
        destPd->SetActiveNormals("Normals");

    for (int a = 0; a < destPd->GetNumberOfArrays(); ++a)
        qDebug("%s(): final dest_pd array_name = %s", "VTKUtil::copyPointDataByDistance",
               destPd->GetArrayName(a));
    destPd->Squeeze();
}

// Ids outside the input range are skipped. out gets only points, at the input's precision, with no
// cells. An input without points gives an empty point set.
void VTKUtil::extractPointsByIndices(vtkPointSet* in, vtkIdTypeArray* ids, vtkPointSet* out)
{
    if (!in || !ids || !out)
        return;
    vtkNew<vtkPoints> points;
    vtkPoints* inPoints = in->GetPoints();
    if (inPoints)
    {
        points->SetDataType(inPoints->GetDataType());
        const vtkIdType count = inPoints->GetNumberOfPoints();
        for (vtkIdType i = 0; i < ids->GetNumberOfTuples(); ++i)
        {
            const vtkIdType id = ids->GetValue(i);
            if (id >= 0 && id < count)
                points->InsertNextPoint(inPoints->GetPoint(id));
        }
    }
    out->SetPoints(points);
}

vtkProp3D* VTKUtil::pickPropWithinRect(int x0, int y0, int x1, int y1, vtkRenderer* renderer)
{
    if (!renderer)
        return nullptr;
    // Corners may be given in any order: x0=100 and x1=20 give xmin 20, width 80, centre 60.
    const double xmin = std::min(x0, x1);
    const double ymin = std::min(y0, y1);
    const double w = std::abs(x1 - x0);
    const double h = std::abs(y1 - y0);
    // Samples as fractions of the rectangle: the centre, four quarter points, then the corners and
    // edge midpoints.
    static const double samples[13][2] = {
        {0.5, 0.5}, {0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0, 0}, {0.5, 0},
        {1, 0},     {0, 0.5},     {1, 0.5},     {0, 1},       {0.5, 1},     {1, 1}};
    // The prop picker tries every sample before the plain picker tries any; the first sample that
    // hits a Prop3D decides.
    vtkNew<vtkPropPicker> propPicker;
    for (const auto& s : samples)
        if (propPicker->Pick(xmin + s[0] * w, ymin + s[1] * h, 0.0, renderer) &&
            propPicker->GetProp3D())
            return propPicker->GetProp3D();
    vtkNew<vtkPicker> picker;
    for (const auto& s : samples)
        if (picker->Pick(xmin + s[0] * w, ymin + s[1] * h, 0.0, renderer) && picker->GetProp3D())
            return picker->GetProp3D();
    return nullptr;
}

QString VTKUtil::formatNumber(double v)
{
    return formatWithBounds(v, 1000.0);
}

QString VTKUtil::formatNumber(float v)
{
    // Float values get two decimals only below 100, not below 1000.
    return formatWithBounds(static_cast<double>(v), 100.0);
}

QStringList VTKUtil::formatNumber(const double* values, int n)
{
    QStringList texts;
    // A null array gives an empty list.
    for (int i = 0; values && i < n; ++i)
        texts.append(formatNumber(values[i]));
    return texts;
}

QStringList VTKUtil::formatNumber(const float* values, int n)
{
    QStringList texts;
    for (int i = 0; values && i < n; ++i)
        texts.append(formatNumber(values[i]));
    return texts;
}

void VTKUtil::printPointSetPoints(vtkPoints* points, int maxCount)
{
    if (!points)
        return;
    // Prints at most maxCount points, starting from the first.
    const vtkIdType n = std::min<vtkIdType>(points->GetNumberOfPoints(), maxCount);
    for (vtkIdType i = 0; i < n; ++i)
        printPoint(points, i);
}

void VTKUtil::printPointSetPoints(vtkPoints* points, vtkIdTypeArray* ids, int maxCount)
{
    if (!points || !ids)
        return;
    const vtkIdType n = std::min<vtkIdType>(ids->GetNumberOfTuples(), maxCount);
    for (vtkIdType i = 0; i < n; ++i)
    {
        const vtkIdType id = ids->GetValue(i);
        // Ids outside the point range are skipped but still count toward maxCount.
        if (id >= 0 && id < points->GetNumberOfPoints())
            printPoint(points, id);
    }
}
