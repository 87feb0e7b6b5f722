/*
 * Moves each point of a vtkCleanPolyData pass onto its voxel's mean. RequestData walks the input
 * once and fills a map from each finite point's voxel key to the running mean and count of that
 * voxel's points. It then runs the superclass, which calls OperateOnPoint for every point, so all
 * points of one voxel land on one spot and merge. The map lives only while RequestData runs.
 */
#include "vtkVelaQuantizePolyDataPoints.h"

#include "TFiniteToleranceScope.h"

#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <map>

namespace
{
struct VoxelEntry
{
    double mean[3];
    int count;
};

// One axis of a voxel key; false when the index is not finite or would not fit
// into 64 bits (converting it would be undefined).
bool gridIndex(double coordinate, double size, std::int64_t& index)
{
    // Rounding coordinate/size to the nearest integer centres voxels on multiples of size: with
    // size 0.25, coordinate 0.3 gives floor(1.2 + 0.5) = 1 and 0.375 gives floor(1.5 + 0.5) = 2,
    // so voxel 1 spans [0.125, 0.375).
    const double cell = std::floor(coordinate / size + 0.5);
    // A negated range test, so NaN (every comparison false) fails it along with the infinities;
    // the bounds are -2^63 and 2^63, the upper one excluded since the largest int64 is 2^63 - 1.
    if (!(cell >= -9223372036854775808.0 && cell < 9223372036854775808.0))
        return false;
    index = static_cast<std::int64_t>(cell);
    return true;
}
} // namespace

struct vtkVelaQuantizePolyDataPoints::VoxelMap : std::map<TTriple, VoxelEntry>
{
};

vtkStandardNewMacro(vtkVelaQuantizePolyDataPoints);

vtkVelaQuantizePolyDataPoints::vtkVelaQuantizePolyDataPoints()
    : QFactorX(0.25), QFactorY(0.25), QFactorZ(0.25)
{
    this->Tolerance = 0.0;
}

// Defined here, where VoxelMap is complete, because destroying the unique_ptr needs the full type.
vtkVelaQuantizePolyDataPoints::~vtkVelaQuantizePolyDataPoints() = default;

bool vtkVelaQuantizePolyDataPoints::voxelKey(const double p[3], TTriple& key) const
{
    return gridIndex(p[0], this->QFactorX, key.first) &&
           gridIndex(p[1], this->QFactorY, key.second) &&
           gridIndex(p[2], this->QFactorZ, key.third);
}

void vtkVelaQuantizePolyDataPoints::buildHash(vtkPolyData* input)
{
    const vtkIdType n = input->GetNumberOfPoints();
    for (vtkIdType i = 0; i < n; ++i)
    {
        double p[3];
        input->GetPoint(i, p);
        TTriple key;
        if (!voxelKey(p, key))
            continue;
        auto found = this->Voxels->find(key);
        if (found == this->Voxels->end())
        {
            this->Voxels->emplace(key, VoxelEntry{{p[0], p[1], p[2]}, 1});
            continue;
        }
        VoxelEntry& voxel = found->second;
        // Incremental mean: with mean 1.0 from one point and a new coordinate 2.0, (1.0 * 1 + 2.0)
        // / 2 = 1.5, and the count becomes 2.
        const double c = static_cast<double>(voxel.count);
        for (int k = 0; k < 3; ++k)
            voxel.mean[k] = (voxel.mean[k] * c + p[k]) / (c + 1.0);
        ++voxel.count;
    }
}

void vtkVelaQuantizePolyDataPoints::OperateOnPoint(double in[3], double out[3])
{
    TTriple key;
    // Voxels is null outside RequestData, so a call then falls through to the copy below.
    if (this->Voxels && voxelKey(in, key))
    {
        auto found = this->Voxels->find(key);
        if (found != this->Voxels->end())
        {
            for (int k = 0; k < 3; ++k)
                out[k] = found->second.mean[k];
            return;
        }
    }
    for (int k = 0; k < 3; ++k)
        out[k] = in[k];
}

int vtkVelaQuantizePolyDataPoints::RequestData(vtkInformation* request,
                                               vtkInformationVector** inputVector,
                                               vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0], 0);
    if (!input || !input->GetPoints() || input->GetNumberOfPoints() < 1)
        return 1;
    // The map must be complete before the superclass starts calling OperateOnPoint.
    this->Voxels = std::make_unique<VoxelMap>();
    this->buildHash(input);
    const TFiniteToleranceScope tolerance(this, input);
    const int result = this->Superclass::RequestData(request, inputVector, outputVector);
    this->Voxels.reset();
    return result;
}

void vtkVelaQuantizePolyDataPoints::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "QFactorX: " << this->QFactorX << "\n";
    os << indent << "QFactorY: " << this->QFactorY << "\n";
    os << indent << "QFactorZ: " << this->QFactorZ << "\n";
}
