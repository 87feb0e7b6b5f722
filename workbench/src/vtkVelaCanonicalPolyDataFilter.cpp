#include "vtkVelaCanonicalPolyDataFilter.h"

#include "ShapeKernelInput.h"

#include <vtkAlgorithm.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCellType.h>
#include <vtkGeometryFilter.h>
#include <vtkIdList.h>
#include <vtkIdTypeArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointSet.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStructuredGrid.h>
#include <vtkTriangleFilter.h>
#include <vtkUnsignedCharArray.h>
#include <vtkUnstructuredGrid.h>
#include <vtkVertexGlyphFilter.h>

#include <algorithm>
#include <numeric>
#include <vector>

vtkStandardNewMacro(vtkVelaCanonicalPolyDataFilter);

namespace
{
// How many points a cell of the kind has: that many for a kind of fixed size, the
// least for one of any size (as a negative number), 0 for a kind whose point list
// cannot be checked so (polyhedra, higher-order cells of any order).
int pointsOfKind(int type)
{
    switch (type)
    {
    case VTK_EMPTY_CELL:
        return 0;
    case VTK_VERTEX:
        return 1;
    case VTK_LINE:
        return 2;
    case VTK_TRIANGLE:
        return 3;
    case VTK_PIXEL:
    case VTK_QUAD:
    case VTK_TETRA:
    case VTK_CUBIC_LINE:
        return 4;
    case VTK_PYRAMID:
        return 5;
    case VTK_WEDGE:
    case VTK_QUADRATIC_TRIANGLE:
    case VTK_QUADRATIC_LINEAR_QUAD:
        return 6;
    case VTK_BIQUADRATIC_TRIANGLE:
        return 7;
    case VTK_VOXEL:
    case VTK_HEXAHEDRON:
    case VTK_QUADRATIC_QUAD:
        return 8;
    case VTK_BIQUADRATIC_QUAD:
        return 9;
    case VTK_PENTAGONAL_PRISM:
    case VTK_QUADRATIC_TETRA:
        return 10;
    case VTK_HEXAGONAL_PRISM:
    case VTK_QUADRATIC_LINEAR_WEDGE:
        return 12;
    case VTK_QUADRATIC_PYRAMID:
        return 13;
    case VTK_QUADRATIC_WEDGE:
        return 15;
    case VTK_BIQUADRATIC_QUADRATIC_WEDGE:
        return 18;
    case VTK_TRIQUADRATIC_PYRAMID:
        return 19;
    case VTK_QUADRATIC_HEXAHEDRON:
        return 20;
    case VTK_BIQUADRATIC_QUADRATIC_HEXAHEDRON:
        return 24;
    case VTK_TRIQUADRATIC_HEXAHEDRON:
        return 27;
    case VTK_QUADRATIC_EDGE:
        return 3;
    case VTK_POLY_VERTEX:
        return -1;
    case VTK_POLY_LINE:
        return -2;
    case VTK_TRIANGLE_STRIP:
    case VTK_POLYGON:
        return -3;
    default:
        return 0;
    }
}

bool isVertexKind(int type)
{
    return type == VTK_VERTEX || type == VTK_POLY_VERTEX || type == VTK_EMPTY_CELL;
}

// Whether a point set that is not poly data goes through VTK's geometry filter: a grid
// of cells that are not all vertices, each with as many points as its kind has (the
// filter reads as many point ids as the kind has, whatever the cell holds), or a
// structured grid whose dimensions fit its points. Anything else, a set of points
// without cells or of vertex cells only among them, becomes one vertex per point.
bool keepsFaces(vtkPointSet* input)
{
    if (auto* grid = vtkUnstructuredGrid::SafeDownCast(input))
    {
        vtkCellArray* cells = grid->GetCells();
        vtkUnsignedCharArray* types = grid->GetCellTypesArray();
        const vtkIdType n = cells ? cells->GetNumberOfCells() : 0;
        if (n <= 0 || !types || types->GetNumberOfValues() < n)
            return false;
        bool onlyVertices = true;
        for (vtkIdType c = 0; c < n; ++c)
        {
            const int type = types->GetValue(c);
            const int points = pointsOfKind(type);
            const vtkIdType size = cells->GetCellSize(c);
            if ((points > 0 && size != points) || (points < 0 && size < -points) ||
                (points == 0 && type != VTK_EMPTY_CELL))
                return false;
            onlyVertices = onlyVertices && isVertexKind(type);
        }
        return !onlyVertices;
    }
    if (auto* sheet = vtkStructuredGrid::SafeDownCast(input))
    {
        int dims[3];
        sheet->GetDimensions(dims);
        const vtkIdType count = static_cast<vtkIdType>(dims[0]) * dims[1] * dims[2];
        return dims[0] > 0 && dims[1] > 0 && dims[2] > 0 && count == sheet->GetNumberOfPoints() &&
               count > 1;
    }
    return false;
}

// What the geometry filter names the cell each of its cells comes from.
const char* const originName = "vtkVelaCanonicalPolyDataFilter origin";

// The cells of one cell array in the order of the cells they come from, and faces of
// one cell by their point ids; their cell data follows them into `data`.
vtkSmartPointer<vtkCellArray> ordered(vtkCellArray* cells, vtkIdTypeArray* origin,
                                      vtkCellData* from, vtkIdType& first, vtkCellData* data,
                                      vtkIdType& next)
{
    const vtkIdType n = cells->GetNumberOfCells();
    std::vector<vtkIdType> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    vtkNew<vtkIdList> a;
    vtkNew<vtkIdList> b;
    std::sort(order.begin(), order.end(),
              [&](vtkIdType i, vtkIdType j)
              {
                  const vtkIdType oi = origin->GetValue(first + i);
                  const vtkIdType oj = origin->GetValue(first + j);
                  if (oi != oj)
                      return oi < oj;
                  cells->GetCellAtId(i, a);
                  cells->GetCellAtId(j, b);
                  return std::lexicographical_compare(
                      a->GetPointer(0), a->GetPointer(0) + a->GetNumberOfIds(), b->GetPointer(0),
                      b->GetPointer(0) + b->GetNumberOfIds());
              });
    auto result = vtkSmartPointer<vtkCellArray>::New();
    result->AllocateExact(n, cells->GetNumberOfConnectivityIds());
    for (vtkIdType i : order)
    {
        cells->GetCellAtId(i, a);
        result->InsertNextCell(a);
        data->CopyData(from, first + i, next++);
    }
    first += n;
    return result;
}

// VTK 9.1's geometry filter works in threads and hands out its cells in the order the
// threads finish: the same file would read as a model of another cell order each time.
void orderByOrigin(vtkPolyData* pd)
{
    vtkCellData* cellData = pd->GetCellData();
    vtkSmartPointer<vtkIdTypeArray> origin =
        vtkIdTypeArray::SafeDownCast(cellData->GetArray(originName));
    if (!origin || origin->GetNumberOfValues() != pd->GetNumberOfCells())
        return;
    cellData->RemoveArray(originName);
    vtkNew<vtkCellData> data;
    data->CopyAllocate(cellData, pd->GetNumberOfCells());
    vtkIdType first = 0;
    vtkIdType next = 0;
    // Cell ids run through vertices, lines, polygons and strips in that order.
    auto verts = ordered(pd->GetVerts(), origin, cellData, first, data, next);
    auto lines = ordered(pd->GetLines(), origin, cellData, first, data, next);
    auto polys = ordered(pd->GetPolys(), origin, cellData, first, data, next);
    auto strips = ordered(pd->GetStrips(), origin, cellData, first, data, next);
    pd->SetVerts(verts);
    pd->SetLines(lines);
    pd->SetPolys(polys);
    pd->SetStrips(strips);
    data->Squeeze();
    cellData->ShallowCopy(data);
}
} // namespace

void vtkVelaCanonicalPolyDataFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    // No settings of its own.
    this->Superclass::PrintSelf(os, indent);
}

int vtkVelaCanonicalPolyDataFilter::FillInputPortInformation(int, vtkInformation* info)
{
    info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkPointSet");
    return 1;
}

int vtkVelaCanonicalPolyDataFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                                vtkInformationVector* outputVector)
{
    vtkPointSet* input = vtkPointSet::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    if (!input || !output || (!input->GetPoints() && input->GetNumberOfCells() == 0))
        return 1;
    // A damaged file can hand over cells that name missing points, offsets past
    // the connectivity or arrays shorter than the points: the triangle filter would
    // read past them.
    if (!ShapeKernelInput::isSound(this, input))
        return 0;

    vtkNew<vtkVertexGlyphFilter> vertices;
    vtkSmartPointer<vtkPolyData> polyData = vtkPolyData::SafeDownCast(input);
    if (!polyData && keepsFaces(input))
    {
        // VTK's own conversion keeps vertices, lines, polygons and the outer faces of
        // volume cells; the triangles are made from its result below.
        vtkNew<vtkGeometryFilter> geometry;
        geometry->SetInputData(input);
        geometry->PassThroughCellIdsOn();
        geometry->SetOriginalCellIdsName(originName);
        geometry->Update();
        // VTK 9.1's geometry filter does not free the name it was given.
        geometry->SetOriginalCellIdsName(nullptr);
        polyData = geometry->GetOutput();
        orderByOrigin(polyData);
    }
    if (polyData)
    {
        vtkNew<vtkTriangleFilter> triangles;
        triangles->SetInputData(polyData);
        triangles->Update();
        if (triangles->GetOutput()->GetNumberOfCells() > 0)
        {
            output->ShallowCopy(triangles->GetOutput());
            return 1;
        }
        vertices->SetInputData(triangles->GetOutput());
    }
    else
    {
        vertices->SetInputData(input);
    }
    vertices->Update();
    output->ShallowCopy(vertices->GetOutput());
    return 1;
}
