// Clean and quantise through the loaded shape toolkit, as the host runs them, on a
// scan-like height field of 240,000 points (600 x 400, one vertex cell each) at
// tolerances from small to the top of their editors' range. Each figure is the
// process CPU time of one run (execute and the result into the document). VTK's
// cleaner with its own locator runs beside it where it finishes in reasonable time
// (tolerances up to 0.01, all of them with "all"), and its merge is compared with
// the filter's: same points and cells.
//
//   bench_merge_tolerance [all]
#include "BenchSupport.h"
#include "CloudToolkitTestSupport.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "TVelaToolkitMananger.h"

#include <QApplication>

#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkQuantizePolyDataPoints.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
bool sameMerge(vtkPolyData* a, vtkPolyData* b)
{
    if (a->GetNumberOfPoints() != b->GetNumberOfPoints() ||
        a->GetVerts()->GetNumberOfConnectivityIds() != b->GetVerts()->GetNumberOfConnectivityIds())
        return false;
    for (vtkIdType i = 0; i < a->GetNumberOfPoints(); ++i)
    {
        const double* p = a->GetPoint(i);
        const double* q = b->GetPoint(i);
        if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2])
            return false;
    }
    vtkCellArray* va = a->GetVerts();
    vtkCellArray* vb = b->GetVerts();
    vtkIdType na = 0, nb = 0;
    const vtkIdType* ia = nullptr;
    const vtkIdType* ib = nullptr;
    for (va->InitTraversal(), vb->InitTraversal(); va->GetNextCell(na, ia);)
        if (!vb->GetNextCell(nb, ib) || na != nb || !std::equal(ia, ia + na, ib))
            return false;
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool vtkAtEveryTolerance = argc > 1 && std::strcmp(argv[1], "all") == 0;

    TVelaDocument doc;
    TDocumentSnapshotMananger::createInst(&doc, 2, nullptr);
    if (!TVelaToolkitMananger::getInst()->getMetaObject("TCleanPolyDataFilter"))
    {
        std::fprintf(stderr, "the shape toolkit is not in %s/plugins\n",
                     qPrintable(QCoreApplication::applicationDirPath()));
        return 1;
    }
    vtkSmartPointer<vtkPolyData> scan = CloudTest::scanSurface(600, 400, 100.0);
    doc.setActivePdge(doc.addPdge(CloudTest::model("scan", scan)));
    std::printf("%lld points\n", static_cast<long long>(scan->GetNumberOfPoints()));

    for (const char* classId : {"TCleanPolyDataFilter", "TQuantizePolyDataPointsFilter"})
    {
        const bool quantize = std::strcmp(classId, "TQuantizePolyDataPointsFilter") == 0;
        for (double tolerance : {0.001, 0.01, 0.1, 0.5, 0.9, 0.9999})
        {
            std::unique_ptr<TVelaFilter> filter(qobject_cast<TVelaFilter*>(
                TVelaToolkitMananger::getInst()->createObject(classId, nullptr)));
            if (!filter || !filter->updateParamsFromEnv(&doc))
                return 1;
            filter->getParam("Tolerance")->setParamValDouble(tolerance);
            TDocumentSnapshotMananger::getInst()->takeSnapshot("bench");
            const double filterSeconds = bench::cpuSeconds(
                [&]
                {
                    filter->execute(&doc);
                    filter->applyOutputResultsToEnv(&doc);
                });
            if (doc.getNumOfPdges() != 2)
                return 1;
            vtkPolyData* merged = doc.getPdgeModelPolyData(doc.getPdgeObjId(1));
            std::printf("%-30s tolerance %-7g %8.3f s  %7lld points", classId, tolerance,
                        filterSeconds, static_cast<long long>(merged->GetNumberOfPoints()));
            if (vtkAtEveryTolerance || tolerance <= 0.01)
            {
                vtkSmartPointer<vtkCleanPolyData> reference;
                if (quantize)
                    reference = vtkSmartPointer<vtkQuantizePolyDataPoints>::New();
                else
                    reference = vtkSmartPointer<vtkCleanPolyData>::New();
                // The filters' defaults.
                reference->SetConvertLinesToPoints(quantize);
                reference->SetConvertPolysToLines(quantize);
                reference->SetConvertStripsToPolys(quantize);
                reference->SetTolerance(tolerance);
                reference->SetInputData(scan);
                const double vtkSeconds = bench::cpuSeconds([&] { reference->Update(); });
                std::printf("   VTK's locator %8.3f s, %s merge", vtkSeconds,
                            sameMerge(merged, reference->GetOutput()) ? "same" : "OTHER");
            }
            std::printf("\n");
            std::fflush(stdout);
            filter.reset();
            TDocumentSnapshotMananger::getInst()->undo();
        }
    }
    return 0;
}
