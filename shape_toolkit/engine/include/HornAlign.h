#ifndef HORNALIGN_H
#define HORNALIGN_H

#include "IcpVectors.h"

// The rigid motion mapping P onto Q in the least-squares sense (Horn's closed form
// with unit quaternions): quaternion (w, x, y, z) and translation. False, with a line
// on standard error, for fewer than 3 pairs.
bool horn_align(const IcpVec3f* P, const IcpVec3f* Q, int n, double quaternion[4],
                double translation[3]);

// Unit eigenvector (w first) of the largest eigenvalue of a symmetric 4x4 matrix.
void maxEigV(const double N[4][4], double out[4]);

// Row-major rotation of a quaternion (w, x, y, z); need not be unit.
void quaternionToRotation(const double q[4], double rotation[3][3]);

#endif
