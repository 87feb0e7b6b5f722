#ifndef KERNELFILTERFIXTURE_H
#define KERNELFILTERFIXTURE_H

// A document with undo and a run that records everything a filter run shows: the
// boxes, the Qt warnings and both standard streams. Shared by the tests of the
// normal, face, merge, hole, plane and projection filters.
#include "ModalAutoCloser.h"
#include "ShapeToolkitTestSupport.h"
#include "StdStreamCapture.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaToolkitMananger.h"
#include "VTKUtil.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace KernelFilterTest
{
using Vec3 = std::array<double, 3>;

// Points with one vertex cell each and, when given, a "Normals" array of dataType.
inline vtkSmartPointer<vtkPolyData> cloud(const std::vector<Vec3>& points,
                                          const std::vector<Vec3>& normals = {},
                                          int dataType = VTK_FLOAT)
{
    vtkNew<vtkPoints> pts;
    vtkNew<vtkCellArray> verts;
    for (const Vec3& p : points)
    {
        const vtkIdType id = pts->InsertNextPoint(p.data());
        verts->InsertNextCell(1, &id);
    }
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    pd->SetPoints(pts);
    pd->SetVerts(verts);
    if (!normals.empty())
    {
        vtkSmartPointer<vtkDataArray> n;
        n.TakeReference(vtkDataArray::CreateDataArray(dataType));
        n->SetName("Normals");
        n->SetNumberOfComponents(3);
        for (const Vec3& v : normals)
            n->InsertNextTuple(v.data());
        pd->GetPointData()->SetNormals(n);
    }
    return pd;
}

// An nx x ny grid of points in the z = 0 plane from (0, 0) to (width, height).
inline vtkSmartPointer<vtkPolyData> grid(int nx, int ny, double width, double height)
{
    std::vector<Vec3> points;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            points.push_back({width * i / (nx - 1), height * j / (ny - 1), 0.0});
    return cloud(points);
}

// A fan of three triangles on the edge (0, 1), another triangle on (1, 2) and a
// vertex cell, which polygon-only results drop.
inline vtkSmartPointer<vtkPolyData> nonManifoldFan()
{
    vtkSmartPointer<vtkPolyData> mesh =
        cloud({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {1, 1, 1}});
    vtkNew<vtkCellArray> verts;
    const vtkIdType lonely = 5;
    verts->InsertNextCell(1, &lonely);
    mesh->SetVerts(verts);
    vtkNew<vtkCellArray> polys;
    const vtkIdType cells[4][3] = {{1, 2, 5}, {0, 1, 2}, {0, 1, 3}, {1, 0, 4}};
    for (const auto& c : cells)
        polys->InsertNextCell(3, c);
    mesh->SetPolys(polys);
    return mesh;
}

// A point-index selection of the given points.
inline vtkSmartPointer<vtkSelection> pointSelection(const std::vector<vtkIdType>& ids)
{
    vtkNew<vtkIdTypeArray> list;
    for (vtkIdType id : ids)
        list->InsertNextValue(id);
    vtkNew<vtkSelectionNode> node;
    node->SetFieldType(vtkSelectionNode::POINT);
    node->SetContentType(vtkSelectionNode::INDICES);
    node->SetSelectionList(list);
    auto selection = vtkSmartPointer<vtkSelection>::New();
    selection->AddNode(node);
    return selection;
}

inline Vec3 pointOf(vtkPolyData* pd, vtkIdType i)
{
    Vec3 p;
    pd->GetPoint(i, p.data());
    return p;
}

inline Vec3 normalOf(vtkPolyData* pd, vtkIdType i)
{
    Vec3 n;
    pd->GetPointData()->GetNormals()->GetTuple(i, n.data());
    return n;
}

// What a model of the document is made of; equal fingerprints mean an untouched model.
using ModelPrint = std::tuple<int, QString, bool, bool, vtkPolyData*, vtkMTimeType, vtkSelection*,
                              vtkPolyData*, vtkProperty*>;

inline std::vector<ModelPrint> fingerprint(TVelaDocument& doc)
{
    std::vector<ModelPrint> prints;
    for (int i = 0; i < doc.getNumOfPdges(); ++i)
    {
        const TVDPolyDataGroupElement* e = doc.getPdge(doc.getPdgeObjId(i));
        vtkMTimeType dataTime = 0;
        if (e->modelPolyData)
        {
            dataTime = e->modelPolyData->GetMTime();
            if (vtkDataArray* n = e->modelPolyData->GetPointData()->GetNormals())
                dataTime += n->GetMTime();
        }
        prints.emplace_back(e->objId, e->name, e->visibility, e->lockFlag, e->modelPolyData,
                            dataTime, e->modelSelection, e->markerPolyData, e->modelProperty);
    }
    return prints;
}

struct RunRecord
{
    std::string out;
    std::string err;
    QStringList warnings;
    QStringList debugLines;
    QList<ModalAutoCloser::Record> boxes;

    bool warned(const QString& text) const { return warnings.filter(text).size() > 0; }
    bool logged(const QString& text) const { return debugLines.filter(text).size() > 0; }
};

// Records the Qt warnings and debug lines logged while it exists.
class MessageLog
{
public:
    explicit MessageLog(RunRecord* record) : previous(qInstallMessageHandler(&handle))
    {
        target() = record;
    }
    ~MessageLog()
    {
        qInstallMessageHandler(previous);
        target() = nullptr;
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

private:
    static RunRecord*& target()
    {
        static RunRecord* record = nullptr;
        return record;
    }
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (!target())
            return;
        if (type == QtWarningMsg)
            target()->warnings.append(text);
        else if (type == QtDebugMsg)
            target()->debugLines.append(text);
    }

    QtMessageHandler previous;
};

class Fixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TVelaToolkitMananger::getInst()->getMetaObject("TPointNormalFlip"))
            << "the shape toolkit was not loaded from bin/plugins";
        std::srand(11);
        TDocumentSnapshotMananger::createInst(&doc, 10, nullptr);
    }
    void TearDown() override { TDocumentSnapshotMananger::deleteInst(); }

    // A visible model holding pd (kept alive by the fixture); made active when asked.
    int add(vtkSmartPointer<vtkPolyData> pd, const QString& name = "scan", bool active = true)
    {
        kept.push_back(pd);
        const int id = doc.addPdge(ShapeTest::model(name, pd));
        if (active)
            doc.setActivePdge(id);
        return id;
    }

    void setMarkers(int id, vtkSmartPointer<vtkPolyData> markers)
    {
        kept.push_back(markers);
        doc.setPdgeMarkerPolyData(id, markers);
    }

    // VTKUtil::runFilter with every box accepted (dialogs after `dialog` has filled
    // them in), the warnings and both streams recorded.
    RunRecord run(const char* classId, bool replacing = false,
                  std::function<void(QDialog*)> dialog = nullptr)
    {
        RunRecord record;
        ModalAutoCloser closer;
        if (dialog)
            closer.setBeforeClose(dialog);
        {
            MessageLog log(&record);
            StdStreamCapture out(1);
            StdStreamCapture err(2);
            VTKUtil::runFilter(classId, &doc, static_cast<bool>(dialog), nullptr, replacing);
            record.err = err.finish();
            record.out = out.finish();
        }
        record.boxes = closer.records();
        return record;
    }

    // The filter made by id, its parameters read from the document, then run; the
    // caller reads its results before it is deleted.
    std::unique_ptr<TVelaFilter> execute(const char* classId,
                                         std::function<void(TVelaFilter*)> setUp = nullptr)
    {
        std::unique_ptr<TVelaFilter> filter(qobject_cast<TVelaFilter*>(
            TVelaToolkitMananger::getInst()->createObject(classId, nullptr)));
        if (!filter || !filter->updateParamsFromEnv(&doc))
            return nullptr;
        if (setUp)
            setUp(filter.get());
        StdStreamCapture out(1);
        filter->execute(&doc);
        out.finish();
        return filter;
    }

    vtkPolyData* modelAt(int index) { return doc.getPdgeModelPolyData(doc.getPdgeObjId(index)); }

    TVelaDocument doc;
    std::vector<vtkSmartPointer<vtkObjectBase>> kept;
};
} // namespace KernelFilterTest

#endif
