// Point merging at every tolerance the cleaners' editors accept: the sparse bucket
// locator gives exactly VTK's merge (points, point data and cells), and the clean and
// quantise filters at the top of their range finish as fast as at a small tolerance.
#include "ShapeFilterRunFixture.h"
#include "vtkSparseBucketPointLocator.h"

#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPointLocator.h>
#include <vtkPoints.h>
#include <vtkQuantizePolyDataPoints.h>

#include <random>
#include <string>
#include <vector>

namespace
{
// n points with one vertex cell each and a float "Normals" array, spread in a box
// of half sides (1, 1, depth); every seventh point repeats the one before. With
// centreFirst the first point is the box's centre, within 0.9 of the diagonal from
// every other.
vtkSmartPointer<vtkPolyData> cloud(int n, double depth, unsigned seed, bool centreFirst = false)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    vtkNew<vtkPoints> points;
    vtkNew<vtkFloatArray> normals;
    normals->SetName("Normals");
    normals->SetNumberOfComponents(3);
    vtkNew<vtkCellArray> verts;
    for (vtkIdType i = 0; i < n; ++i)
    {
        if (i == 0 && centreFirst)
            points->InsertNextPoint(0, 0, 0);
        else if (i % 7 == 6)
            points->InsertNextPoint(points->GetPoint(i - 1));
        else
            points->InsertNextPoint(unit(generator), unit(generator), depth * unit(generator));
        normals->InsertNextTuple3(0, 0, float(i));
        verts->InsertNextCell(1, &i);
    }
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    pd->SetPoints(points);
    pd->SetVerts(verts);
    pd->GetPointData()->SetNormals(normals);
    return pd;
}

std::vector<std::vector<vtkIdType>> cellsOf(vtkCellArray* cells)
{
    std::vector<std::vector<vtkIdType>> result;
    vtkIdType npts = 0;
    const vtkIdType* ids = nullptr;
    for (cells->InitTraversal(); cells->GetNextCell(npts, ids);)
        result.emplace_back(ids, ids + npts);
    return result;
}

std::vector<double> valuesOf(vtkDataArray* array)
{
    std::vector<double> values;
    for (vtkIdType i = 0; array && i < array->GetNumberOfValues(); ++i)
        values.push_back(array->GetComponent(i / array->GetNumberOfComponents(),
                                             int(i % array->GetNumberOfComponents())));
    return values;
}

void expectSameMerge(vtkPolyData* actual, vtkPolyData* expected)
{
    ASSERT_EQ(actual->GetNumberOfPoints(), expected->GetNumberOfPoints());
    EXPECT_EQ(valuesOf(actual->GetPoints()->GetData()), valuesOf(expected->GetPoints()->GetData()));
    EXPECT_EQ(valuesOf(actual->GetPointData()->GetNormals()),
              valuesOf(expected->GetPointData()->GetNormals()));
    EXPECT_EQ(cellsOf(actual->GetVerts()), cellsOf(expected->GetVerts()));
    EXPECT_EQ(cellsOf(actual->GetLines()), cellsOf(expected->GetLines()));
    EXPECT_EQ(cellsOf(actual->GetPolys()), cellsOf(expected->GetPolys()));
    EXPECT_EQ(cellsOf(actual->GetStrips()), cellsOf(expected->GetStrips()));
}

vtkSmartPointer<vtkCleanPolyData> cleaner(bool quantize)
{
    if (!quantize)
        return vtkSmartPointer<vtkCleanPolyData>::New();
    auto quantizer = vtkSmartPointer<vtkQuantizePolyDataPoints>::New();
    quantizer->SetQFactor(0.05);
    return quantizer;
}

// The merge of `input` by VTK's cleaner with its own locator (the default one, or a
// vtkPointLocator of `divisions` per axis) and with the sparse locator alike.
void compareMerges(vtkPolyData* input, bool quantize, bool absolute, double tolerance,
                   int divisions = 0)
{
    vtkSmartPointer<vtkCleanPolyData> reference = cleaner(quantize);
    vtkSmartPointer<vtkCleanPolyData> sparse = cleaner(quantize);
    vtkNew<vtkSparseBucketPointLocator> locator;
    locator->SetTolerance(1.0);
    sparse->SetLocator(locator);
    if (divisions > 0)
    {
        vtkNew<vtkPointLocator> coarse;
        coarse->SetTolerance(1.0);
        coarse->SetDivisions(divisions, divisions, divisions);
        reference->SetLocator(coarse);
        locator->SetDivisions(divisions, divisions, divisions);
    }
    for (vtkCleanPolyData* c : {reference.Get(), sparse.Get()})
    {
        c->SetInputData(input);
        c->SetToleranceIsAbsolute(absolute);
        c->SetTolerance(tolerance);
        c->SetAbsoluteTolerance(tolerance);
        c->Update();
    }
    ASSERT_EQ(sparse->GetLocator(), locator.Get());
    expectSameMerge(sparse->GetOutput(), reference->GetOutput());
}

struct MergeCase
{
    std::string what;
    std::function<vtkSmartPointer<vtkPolyData>()> input;
    bool absolute;
    double tolerance;
};

class SparseLocator : public testing::TestWithParam<MergeCase>
{
};

// Small inputs, since VTK's own search walks all 125,000 buckets per point at a
// tolerance near the extent.
TEST_P(SparseLocator, MergesAsVtkDoes)
{
    const MergeCase& c = GetParam();
    vtkSmartPointer<vtkPolyData> input = c.input();
    for (bool quantize : {false, true})
    {
        SCOPED_TRACE(quantize ? "quantise" : "clean");
        compareMerges(input, quantize, c.absolute, c.tolerance);
    }
}

std::vector<MergeCase> mergeCases()
{
    const std::vector<std::pair<std::string, std::function<vtkSmartPointer<vtkPolyData>()>>>
        inputs = {{"Box", [] { return cloud(120, 1.0, 11); }},
                  {"Flat", [] { return cloud(120, 1e-3, 12); }},
                  {"Mesh", [] { return ShapeTest::bumpyShape(9); }}};
    std::vector<MergeCase> cases;
    for (const auto& [name, input] : inputs)
    {
        for (double tolerance : {5e-4, 0.01, 0.05, 0.2, 0.5, 0.9, 0.9999})
            cases.push_back({name + "Relative" + std::to_string(int(tolerance * 10000)), input,
                             false, tolerance});
        cases.push_back({name + "Absolute", input, true, 0.3});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Tolerances, SparseLocator, testing::ValuesIn(mergeCases()),
                         [](const testing::TestParamInfo<MergeCase>& info)
                         { return info.param.what; });

// A large cloud, compared on a coarse grid of buckets where VTK's search is quick.
TEST(SparseLocatorLarge, MergesAsVtkDoesOnACoarseGrid)
{
    vtkSmartPointer<vtkPolyData> input = cloud(20000, 0.3, 5);
    for (double tolerance : {0.9, 0.5, 0.05, 0.002})
        for (bool quantize : {false, true})
        {
            SCOPED_TRACE(testing::Message() << tolerance << (quantize ? " quantise" : " clean"));
            compareMerges(input, quantize, false, tolerance, 8);
        }
}

TEST(SparseLocatorLarge, SearchesAsVtkDoesWhenBuilt)
{
    vtkSmartPointer<vtkPolyData> input = cloud(500, 1.0, 8);
    vtkNew<vtkSparseBucketPointLocator> sparse;
    vtkNew<vtkPointLocator> plain;
    for (vtkPointLocator* l : {static_cast<vtkPointLocator*>(sparse), plain.Get()})
    {
        l->SetDataSet(input);
        l->SetTolerance(0.01);
        l->BuildLocator();
    }
    for (vtkIdType i = 0; i < input->GetNumberOfPoints(); i += 17)
        EXPECT_EQ(sparse->FindClosestPoint(input->GetPoint(i)),
                  plain->FindClosestPoint(input->GetPoint(i)));
}

// The two filters at the top of their tolerance range on 20,000 points, through the
// host's run: every point lies within 0.9 of the diagonal from the first, so VTK's
// merge keeps that one point alone, and any grid of buckets gives that merge.
class TopToleranceRuns : public ShapeFilterRunTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(TopToleranceRuns, GiveVtksMerge)
{
    vtkSmartPointer<vtkPolyData> input = cloud(20000, 1.0, 21, true);
    const int id = addModel("cloud", input, true);
    for (const char* tolerance : {"0.9", "1"})
    {
        SCOPED_TRACE(tolerance);
        const Run r = run(GetParam(), false,
                          [tolerance](QDialog* dialog)
                          { ShapeTest::setLineEdit(dialog, "Tolerance", tolerance); });
        ASSERT_EQ(doc.getNumOfPdges(), 2) << r.warnings.join("\n").toStdString();
        vtkSmartPointer<vtkCleanPolyData> reference =
            cleaner(std::string(GetParam()) == "TQuantizePolyDataPointsFilter");
        if (auto* quantizer = vtkQuantizePolyDataPoints::SafeDownCast(reference))
            quantizer->SetQFactor(0.25);
        vtkNew<vtkPointLocator> coarse;
        coarse->SetTolerance(1.0);
        coarse->SetDivisions(4, 4, 4);
        reference->SetLocator(coarse);
        reference->SetInputData(input);
        reference->SetTolerance(std::stod(tolerance));
        const bool quantize = std::string(GetParam()) == "TQuantizePolyDataPointsFilter";
        // The quantiser's defaults differ from the cleaner's in these three switches.
        reference->SetConvertLinesToPoints(quantize);
        reference->SetConvertPolysToLines(quantize);
        reference->SetConvertStripsToPolys(quantize);
        reference->Update();
        ASSERT_EQ(reference->GetOutput()->GetNumberOfPoints(), 1);
        expectSameMerge(lastModel(), reference->GetOutput());
        doc.deletePdge(doc.getPdgeObjId(1));
        doc.setActivePdge(id);
    }
}

INSTANTIATE_TEST_SUITE_P(Filters, TopToleranceRuns,
                         testing::Values("TCleanPolyDataFilter", "TQuantizePolyDataPointsFilter"));
} // namespace
