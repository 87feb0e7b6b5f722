#include "HornAlign.h"

#include <cmath>
#include <iostream>

namespace
{

// Real roots of x^2 + b x + c, without cancellation. A discriminant a few ulps below
// zero is a double root that rounding pushed under: the roots are real here in exact
// arithmetic.
int solveQuadratic(double b, double c, double roots[2])
{
    double discriminant = b * b - 4.0 * c;
    if (discriminant < 0.0)
    {
        if (discriminant < -1e-12 * (b * b + std::fabs(c) + 1.0))
            return 0;
        discriminant = 0.0;
    }
    const double root = std::sqrt(discriminant);
    const double first = -0.5 * (b + (b >= 0.0 ? root : -root));
    roots[0] = first;
    roots[1] = first != 0.0 ? c / first : 0.0;
    return 2;
}

// The largest real root of x^3 + a x^2 + b x + c.
double largestCubicRoot(double a, double b, double c)
{
    const double Q = (a * a - 3.0 * b) / 9.0;
    const double R = (2.0 * a * a * a - 9.0 * a * b + 27.0 * c) / 54.0;
    const double Q3 = Q * Q * Q;
    if (R * R < Q3)
    {
        const double theta = std::acos(R / std::sqrt(Q3));
        const double scale = -2.0 * std::sqrt(Q);
        const double twoPi = 6.283185307179586;
        double best = scale * std::cos(theta / 3.0);
        best = std::fmax(best, scale * std::cos((theta + twoPi) / 3.0));
        best = std::fmax(best, scale * std::cos((theta - twoPi) / 3.0));
        return best - a / 3.0;
    }
    double A = std::cbrt(std::fabs(R) + std::sqrt(R * R - Q3));
    if (R > 0.0)
        A = -A;
    const double B = A != 0.0 ? Q / A : 0.0;
    return A + B - a / 3.0;
}

double quartic(const double c[4], double x)
{
    return (((x + c[3]) * x + c[2]) * x + c[1]) * x + c[0];
}

// Real roots of x^4 + c3 x^3 + c2 x^2 + c1 x + c0 by Ferrari's method.
int solveQuartic(const double c[4], double roots[4])
{
    const double shift = c[3] / 4.0;
    const double c3 = c[3], c2 = c[2], c1 = c[1], c0 = c[0];
    // Depressed quartic y^4 + p y^2 + q y + r with x = y - shift.
    const double p = c2 - 3.0 * c3 * c3 / 8.0;
    const double q = c1 - c3 * c2 / 2.0 + c3 * c3 * c3 / 8.0;
    const double r = c0 - c3 * c1 / 4.0 + c3 * c3 * c2 / 16.0 - 3.0 * c3 * c3 * c3 * c3 / 256.0;
    int count = 0;
    const double m = largestCubicRoot(p, p * p / 4.0 - r, -q * q / 8.0);
    if (m > 1e-14 * (std::fabs(p) + 1.0))
    {
        // (y^2 + p/2 + m)^2 = (sqrt(2m) y - q / (2 sqrt(2m)))^2
        const double s = std::sqrt(2.0 * m);
        const double half = p / 2.0 + m;
        const double offset = q / (2.0 * s);
        count += solveQuadratic(s, half - offset, roots + count);
        count += solveQuadratic(-s, half + offset, roots + count);
    }
    else
    {
        // q is zero (up to rounding): a quadratic in y^2.
        double z[2];
        const int zCount = solveQuadratic(p, r, z);
        for (int i = 0; i < zCount; ++i)
        {
            const double y = std::sqrt(std::fmax(z[i], 0.0));
            if (z[i] < -1e-12 * (std::fabs(p) + 1.0))
                continue;
            roots[count++] = y;
            roots[count++] = -y;
        }
    }
    for (int i = 0; i < count; ++i)
        roots[i] -= shift;
    return count;
}

double characteristicPolynomialLargestRoot(const double A[4][4])
{
    // det(xI - A) = x^4 + c3 x^3 + c2 x^2 + c1 x + c0.
    double trace = 0.0, minors2 = 0.0, minors3 = 0.0;
    for (int i = 0; i < 4; ++i)
        trace += A[i][i];
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            minors2 += A[i][i] * A[j][j] - A[i][j] * A[j][i];
    for (int skip = 0; skip < 4; ++skip)
    {
        int r[3], n = 0;
        for (int i = 0; i < 4; ++i)
            if (i != skip)
                r[n++] = i;
        minors3 += A[r[0]][r[0]] * (A[r[1]][r[1]] * A[r[2]][r[2]] - A[r[1]][r[2]] * A[r[2]][r[1]]) -
                   A[r[0]][r[1]] * (A[r[1]][r[0]] * A[r[2]][r[2]] - A[r[1]][r[2]] * A[r[2]][r[0]]) +
                   A[r[0]][r[2]] * (A[r[1]][r[0]] * A[r[2]][r[1]] - A[r[1]][r[1]] * A[r[2]][r[0]]);
    }
    double determinant = 0.0;
    for (int col = 0; col < 4; ++col)
    {
        int c[3], n = 0;
        for (int j = 0; j < 4; ++j)
            if (j != col)
                c[n++] = j;
        const double minor = A[1][c[0]] * (A[2][c[1]] * A[3][c[2]] - A[2][c[2]] * A[3][c[1]]) -
                             A[1][c[1]] * (A[2][c[0]] * A[3][c[2]] - A[2][c[2]] * A[3][c[0]]) +
                             A[1][c[2]] * (A[2][c[0]] * A[3][c[1]] - A[2][c[1]] * A[3][c[0]]);
        determinant += ((col % 2) ? -1.0 : 1.0) * A[0][col] * minor;
    }
    const double coefficients[4] = {determinant, -minors3, minors2, -trace};
    double roots[4];
    const int count = solveQuartic(coefficients, roots);
    if (count == 0)
    {
        // Cannot happen in exact arithmetic; a bound at or above the largest eigenvalue
        // still makes the solve below converge on its eigenvector.
        double bound = -1e300;
        for (int i = 0; i < 4; ++i)
        {
            double row = A[i][i];
            for (int j = 0; j < 4; ++j)
                if (j != i)
                    row += std::fabs(A[i][j]);
            bound = std::fmax(bound, row);
        }
        return bound;
    }
    double lambda = roots[0];
    for (int i = 1; i < count; ++i)
        lambda = std::fmax(lambda, roots[i]);
    // Newton polish: Ferrari's root can be off in the last digits.
    for (int step = 0; step < 3; ++step)
    {
        const double value = quartic(coefficients, lambda);
        const double slope =
            ((4.0 * lambda + 3.0 * coefficients[3]) * lambda + 2.0 * coefficients[2]) * lambda +
            coefficients[1];
        if (slope == 0.0)
            break;
        const double next = lambda - value / slope;
        if (!(std::fabs(quartic(coefficients, next)) < std::fabs(value)))
            break;
        lambda = next;
    }
    return lambda;
}

} // namespace

void quaternionToRotation(const double q[4], double rotation[3][3])
{
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    const double sum = w * w + x * x + y * y + z * z;
    const double s = sum > 0.0 ? 2.0 / sum : 0.0;
    rotation[0][0] = 1.0 - s * (y * y + z * z);
    rotation[0][1] = s * (x * y - w * z);
    rotation[0][2] = s * (x * z + w * y);
    rotation[1][0] = s * (x * y + w * z);
    rotation[1][1] = 1.0 - s * (x * x + z * z);
    rotation[1][2] = s * (y * z - w * x);
    rotation[2][0] = s * (x * z - w * y);
    rotation[2][1] = s * (y * z + w * x);
    rotation[2][2] = 1.0 - s * (x * x + y * y);
}

void maxEigV(const double N[4][4], double out[4])
{
    out[0] = 1.0;
    out[1] = out[2] = out[3] = 0.0;
    // Scaled to entries of at most 1, nothing below overflows.
    double scale = 0.0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            scale = std::fmax(scale, std::fabs(N[i][j]));
    if (!(scale > 0.0) || !std::isfinite(scale))
        return;
    double A[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            A[i][j] = N[i][j] / scale;
    const double lambda = characteristicPolynomialLargestRoot(A);
    for (int i = 0; i < 4; ++i)
        A[i][i] -= lambda;

    // LU with partial pivoting. A is singular by construction; a pivot that comes out
    // exactly zero (perfectly aligned pairs) is replaced by a tiny one, so the solve
    // below yields a huge but finite multiple of the eigenvector.
    const double tinyPivot = 1e-18;
    int pivotRow[4];
    for (int k = 0; k < 4; ++k)
    {
        int best = k;
        for (int i = k + 1; i < 4; ++i)
            if (std::fabs(A[i][k]) > std::fabs(A[best][k]))
                best = i;
        pivotRow[k] = best;
        if (best != k)
            for (int j = 0; j < 4; ++j)
                std::swap(A[k][j], A[best][j]);
        if (std::fabs(A[k][k]) < tinyPivot)
            A[k][k] = A[k][k] < 0.0 ? -tinyPivot : tinyPivot;
        for (int i = k + 1; i < 4; ++i)
        {
            A[i][k] /= A[k][k];
            for (int j = k + 1; j < 4; ++j)
                A[i][j] -= A[i][k] * A[k][j];
        }
    }

    double kept[4] = {0.0, 0.0, 0.0, 0.0};
    double keptLengthSquared = 0.0;
    for (int unit = 0; unit < 4; ++unit)
    {
        double y[4] = {0.0, 0.0, 0.0, 0.0};
        y[unit] = 1.0;
        for (int k = 0; k < 4; ++k)
            std::swap(y[k], y[pivotRow[k]]);
        for (int i = 1; i < 4; ++i)
            for (int j = 0; j < i; ++j)
                y[i] -= A[i][j] * y[j];
        for (int i = 3; i >= 0; --i)
        {
            for (int j = i + 1; j < 4; ++j)
                y[i] -= A[i][j] * y[j];
            y[i] /= A[i][i];
        }
        const double lengthSquared = y[0] * y[0] + y[1] * y[1] + y[2] * y[2] + y[3] * y[3];
        if (lengthSquared > keptLengthSquared)
        {
            keptLengthSquared = lengthSquared;
            for (int i = 0; i < 4; ++i)
                kept[i] = y[i];
        }
    }
    if (!(keptLengthSquared > 0.0) || !std::isfinite(keptLengthSquared))
        return;
    const double length = std::sqrt(keptLengthSquared);
    for (int i = 0; i < 4; ++i)
        out[i] = kept[i] / length;
}

bool horn_align(const IcpVec3f* P, const IcpVec3f* Q, int n, double quaternion[4],
                double translation[3])
{
    if (n < 3)
    {
        std::cerr << "horn_align() was given " << n << " pairs,"
                  << " while at least 3 are required" << std::endl;
        return false;
    }
    // Centroids and centred sums in double: coordinates far from the origin would
    // cancel most digits of float products.
    double cp[3] = {0.0, 0.0, 0.0}, cq[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k)
        {
            cp[k] += P[i][k];
            cq[k] += Q[i][k];
        }
    for (int k = 0; k < 3; ++k)
    {
        cp[k] /= n;
        cq[k] /= n;
    }
    double M[3][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    for (int i = 0; i < n; ++i)
    {
        const double p[3] = {P[i][0] - cp[0], P[i][1] - cp[1], P[i][2] - cp[2]};
        const double q[3] = {Q[i][0] - cq[0], Q[i][1] - cq[1], Q[i][2] - cq[2]};
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                M[a][b] += p[a] * q[b];
    }
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            M[a][b] /= n;
    const double xx = M[0][0], xy = M[0][1], xz = M[0][2];
    const double yx = M[1][0], yy = M[1][1], yz = M[1][2];
    const double zx = M[2][0], zy = M[2][1], zz = M[2][2];
    const double N[4][4] = {{xx + yy + zz, yz - zy, zx - xz, xy - yx},
                            {yz - zy, xx - yy - zz, xy + yx, zx + xz},
                            {zx - xz, xy + yx, -xx + yy - zz, yz + zy},
                            {xy - yx, zx + xz, yz + zy, -xx - yy + zz}};
    maxEigV(N, quaternion);
    double R[3][3];
    quaternionToRotation(quaternion, R);
    for (int r = 0; r < 3; ++r)
        translation[r] = cq[r] - (R[r][0] * cp[0] + R[r][1] * cp[1] + R[r][2] * cp[2]);
    return true;
}
