#ifndef U3DPOINTSETENCODER_H
#define U3DPOINTSETENCODER_H

#include "U3dBlock.h"
#include "U3dGeometry.h"

#include <string>
#include <vector>

// Encodes the positions (and normals) of a geometry as a point set resource:
// one point per position, each position coded as the quantised difference to
// the previous one. Differences are taken from the values a reader
// reconstructs, so quantisation errors do not add up along the set.
class U3dPointSetEncoder
{
public:
    // Positions per continuation block, as readers in the field expect them.
    static constexpr uint32_t PositionsPerBlock = 4096;

    // quality 1000 is the finest quantisation; lower values are coarser.
    U3dPointSetEncoder(const std::string& resourceName, const U3dGeometry& geometry, int quality);

    U3dBlock makeDeclaration() const;
    // quantised (when given) is set false when some coordinate has no finite
    // quantised value; the blocks are then not to be written.
    std::vector<U3dBlock> makeContinuations(bool* quantised = nullptr) const;

    float getInverseQuantPosition() const { return inverseQuantPosition; }

private:
    void computeQuantisation();

    std::string name;
    const U3dGeometry& geometry;
    int quality;
    float inverseQuantPosition = 1.0f;
    float inverseQuantNormal = 1.0f / 16384.0f;
};

#endif
