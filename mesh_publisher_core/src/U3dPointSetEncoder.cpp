/*
 * Encodes positions, and normals when present, as a point set. The constructor derives one
 * position step from the bounding box and the quality, the declaration records that step and the
 * counts, and the continuations carry the points in blocks of PositionsPerBlock. Each point names
 * the point before it as its split point and stores its position, and its normal, as a quantised
 * difference from the value a reader rebuilt for the point before; that value carries across block
 * boundaries. The geometry is held by reference and must outlive the encoder, and the constructor
 * needs at least one position.
 */
#include "U3dPointSetEncoder.h"

#include "U3dBitStreamWriter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// Context ids for the compressed writes; the X, Y and Z magnitude contexts are taken as
// consecutive, starting from the X one.
constexpr uint32_t ContextNumNewPoints = 1;
constexpr uint32_t ContextPointShadingId = 1;
constexpr uint32_t ContextPositionDiffSigns = 20;
constexpr uint32_t ContextPositionDiffMagX = 21;
constexpr uint32_t ContextNumLocalNormals = 40;
constexpr uint32_t ContextNormalDiffSigns = 41;
constexpr uint32_t ContextNormalDiffMagX = 42;
constexpr uint32_t ContextNormalLocalIndex = 45;

// Quantises value - predicted and returns what a reader rebuilds from it, in
// the reader's single precision: predicted + sign * inverseQuant * magnitude.
struct QuantisedDifference
{
    // False when a scaled difference or what a reader rebuilds is not finite.
    bool finite = true;
    // Bit axis is set when that axis's difference is negative: negative X and Z give 0b101.
    uint8_t signs = 0;
    std::array<uint32_t, 3> magnitudes{};
    std::array<float, 3> reconstructed{};
};

// Example with inverseQuant 0.25: value 1.0 and predicted 0.25 give difference 0.75, scaled
// floor(3.0 + 0.5) = 3, step 0.75, rebuilt 1.0. A difference of 0.1 scales to 0.4, rounds to 0 and
// rebuilds the prediction unchanged.
QuantisedDifference quantise(const std::array<float, 3>& value,
                             const std::array<float, 3>& predicted, float inverseQuant)
{
    QuantisedDifference result;
    const double quant = 1.0 / static_cast<double>(inverseQuant);
    for (int axis = 0; axis < 3; ++axis)
    {
        double difference = static_cast<double>(value[axis]) - static_cast<double>(predicted[axis]);
        double scaled = std::floor(std::fabs(difference) * quant + 0.5);
        if (!std::isfinite(scaled))
        {
            // Near the float maximum the rebuilt previous value overflows: the
            // difference to it has no magnitude.
            result.finite = false;
            scaled = 0.0;
        }
        // Clamped before the cast, because converting a double above the uint32 range has no
        // defined result.
        uint32_t magnitude = static_cast<uint32_t>(std::min(scaled, 4294967295.0));
        // The step and the sum are formed in float, so the rebuilt value matches a reader working
        // in single precision.
        float step = inverseQuant * static_cast<float>(magnitude);
        if (difference < 0.0)
        {
            result.signs |= static_cast<uint8_t>(1u << axis);
            step = -step;
        }
        result.magnitudes[axis] = magnitude;
        result.reconstructed[axis] = predicted[axis] + step;
        result.finite = result.finite && std::isfinite(result.reconstructed[axis]);
    }
    return result;
}

void writeDifference(U3dBitStreamWriter& stream, const QuantisedDifference& difference,
                     uint32_t signContext, uint32_t firstMagnitudeContext)
{
    stream.writeCompressedU8(signContext, difference.signs);
    for (uint32_t axis = 0; axis < 3; ++axis)
    {
        stream.writeCompressedU32(firstMagnitudeContext + axis, difference.magnitudes[axis]);
    }
}
} // namespace

U3dPointSetEncoder::U3dPointSetEncoder(const std::string& resourceName,
                                       const U3dGeometry& pointGeometry, int positionQuality)
    : name(resourceName), geometry(pointGeometry), quality(std::clamp(positionQuality, 0, 1000))
{
    // Runs here so that inverseQuantPosition is set before either make method is called.
    computeQuantisation();
}

void U3dPointSetEncoder::computeQuantisation()
{
    // The finest step is 2^-18 of the bounding sphere's radius, limited so that
    // every quantised coordinate fits in 32 bits.
    float quant = quality == 1000
                      ? 262144.0f
                      : static_cast<float>(std::pow(1.0076537604105041, quality + 545.0));
    // low and high form the bounding box; front() needs a non-empty position list, which WriteData
    // ensures by exporting only actors with points.
    std::array<float, 3> low = geometry.positions.front();
    std::array<float, 3> high = low;
    for (const auto& p : geometry.positions)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            low[axis] = std::min(low[axis], p[axis]);
            high[axis] = std::max(high[axis], p[axis]);
        }
    }
    double radiusSquared = 0.0;
    float maxCoordinate = 0.0f;
    for (const auto& p : geometry.positions)
    {
        double distanceSquared = 0.0;
        for (int axis = 0; axis < 3; ++axis)
        {
            // Distances are measured from the box centre in double, so the radius is the distance
            // to the farthest point: points (0,0,0) and (2,0,0) give radius 1 and, at quality
            // 1000, a step of 1/262144.
            double d = p[axis] - 0.5 * (static_cast<double>(low[axis]) + high[axis]);
            distanceSquared += d * d;
        }
        radiusSquared = std::max(radiusSquared, distanceSquared);
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        maxCoordinate = std::max({maxCoordinate, std::fabs(low[axis]), std::fabs(high[axis])});
    }
    // When all points are equal the radius is 0, and quant stays a step count per unit length.
    if (radiusSquared > 0.0)
    {
        quant = static_cast<float>(quant / std::sqrt(radiusSquared));
    }
    if (maxCoordinate > 0.0f)
    {
        // Caps quant so that the largest absolute coordinate times quant stays within the bound: a
        // coordinate of 1e6 allows at most about 4295 steps per unit.
        quant = std::min(quant, static_cast<float>(0xFFFFFE00u) / maxCoordinate);
    }
    inverseQuantPosition = 1.0f / quant;
}

// The steps written here must be the ones makeContinuations quantises with, because a reader
// rebuilds positions from them.
U3dBlock U3dPointSetEncoder::makeDeclaration() const
{
    const uint32_t positionCount = static_cast<uint32_t>(geometry.positions.size());
    U3dBitStreamWriter stream;
    stream.writeString(name);
    stream.writeU32(0);             // chain index
    stream.writeU32(0);             // reserved
    stream.writeU32(positionCount); // points: one per position
    stream.writeU32(positionCount);
    stream.writeU32(static_cast<uint32_t>(geometry.normals.size()));
    stream.writeU32(0); // diffuse colours
    stream.writeU32(0); // specular colours
    stream.writeU32(0); // texture coordinates
    stream.writeU32(1); // one shading description: no colours, no textures
    stream.writeU32(0);
    stream.writeU32(0);
    stream.writeU32(0); // original shading id
    stream.writeU32(static_cast<uint32_t>(quality));
    stream.writeU32(1000);
    stream.writeU32(1000);
    stream.writeF32(inverseQuantPosition);
    stream.writeF32(inverseQuantNormal);
    stream.writeF32(1.0f / 16384.0f); // texture coordinates
    stream.writeF32(1.0f / 16384.0f); // diffuse colours
    stream.writeF32(1.0f / 16384.0f); // specular colours
    stream.writeU32(0);               // reserved parameters
    stream.writeU32(0);
    stream.writeU32(0);
    stream.writeU32(0); // no bones

    U3dBlock block;
    block.type = U3dBlock::PointSetDeclaration;
    block.data = stream.finish();
    return block;
}

// The previous values start at the origin, so the first point is coded against zero, and they are
// not reset between blocks.
std::vector<U3dBlock> U3dPointSetEncoder::makeContinuations(bool* quantised) const
{
    bool finite = true;
    const uint32_t positionCount = static_cast<uint32_t>(geometry.positions.size());
    const bool hasNormals = !geometry.normals.empty();
    std::vector<U3dBlock> blocks;
    std::array<float, 3> previousPosition{0.0f, 0.0f, 0.0f};
    std::array<float, 3> previousNormal{0.0f, 0.0f, 0.0f};

    // 10000 positions make the blocks [0,4096), [4096,8192) and [8192,10000); an empty geometry
    // makes none.
    for (uint32_t start = 0; start < positionCount; start += PositionsPerBlock)
    {
        const uint32_t end = std::min(positionCount, start + PositionsPerBlock);
        U3dBitStreamWriter stream;
        // A point codes to some 25 bytes with its normal; room for more than twice that.
        stream.reserve(64 + 64 * size_t(end - start));
        stream.writeString(name);
        stream.writeU32(0); // chain index
        stream.writeU32(start);
        stream.writeU32(end);
        for (uint32_t index = start; index < end; ++index)
        {
            // The split position is the previous one; the first has none.
            if (index == 0)
            {
                stream.writeCompressedU32(U3dBitStreamWriter::StaticFull + 1, 0);
            }
            else
            {
                // The split index, index - 1, lies in 0..index-1, the range this context allows.
                stream.writeCompressedU32(U3dBitStreamWriter::StaticFull + index, index - 1);
            }
            QuantisedDifference position =
                quantise(geometry.positions[index], previousPosition, inverseQuantPosition);
            writeDifference(stream, position, ContextPositionDiffSigns, ContextPositionDiffMagX);
            // Predicting from the rebuilt value rather than the original keeps each point's error
            // within half a step.
            previousPosition = position.reconstructed;
            finite = finite && position.finite;

            if (hasNormals)
            {
                stream.writeCompressedU32(ContextNumLocalNormals, 1);
                QuantisedDifference normal =
                    quantise(geometry.normals[index], previousNormal, inverseQuantNormal);
                writeDifference(stream, normal, ContextNormalDiffSigns, ContextNormalDiffMagX);
                previousNormal = normal.reconstructed;
                finite = finite && normal.finite;
            }
            else
            {
                stream.writeCompressedU32(ContextNumLocalNormals, 0);
            }

            // Each step adds exactly one point, with shading id 0 and local normal index 0.
            stream.writeCompressedU32(ContextNumNewPoints, 1);
            stream.writeCompressedU32(ContextPointShadingId, 0);
            stream.writeCompressedU32(ContextNormalLocalIndex, 0);
        }
        U3dBlock block;
        block.type = U3dBlock::PointSetContinuation;
        block.data = stream.finish();
        blocks.push_back(std::move(block));
    }
    // The blocks are returned even when they are not finite; the flag tells the caller to discard
    // them.
    if (quantised)
    {
        *quantised = finite;
    }
    return blocks;
}
