/*
 * Computes the singular value decomposition of a 3 x 3 matrix in four stages that share a, w and
 * rv1. bidiagonalise applies Householder reflections that leave the diagonal in w and the
 * superdiagonal in rv1, storing the reflection vectors in a. accumulateRight turns the row
 * reflections into V, and accumulateLeft then overwrites a with U from the column reflections.
 * diagonalise runs shifted QR sweeps on the bidiagonal, applying each rotation to U and V.
 * accumulateRight must run before accumulateLeft, which zeroes the part of a that holds the row
 * reflection vectors.
 */
#include "CVSvdcmp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr int N = 3;
// Upper bound on the QR sweeps per singular value in diagonalise.
constexpr int MaximumSweeps = 30;

double withSignOf(double magnitude, double sign)
{
    // A zero or negative-zero sign counts as positive.
    return sign >= 0.0 ? std::fabs(magnitude) : -std::fabs(magnitude);
}

void progressDot()
{
    // Flushed at once, so each dot appears while the computation runs.
    std::fputs(".", stdout);
    std::fflush(stdout);
}

// Householder reduction to bidiagonal form; returns the norm used for the
// negligibility tests of the diagonalisation.
double bidiagonalise(double a[3][3], double w[3], double rv1[3])
{
    double g = 0.0, scale = 0.0, anorm = 0.0;
    for (int i = 0; i < N; ++i)
    {
        // l is the first column right of the diagonal, used by the row reflection.
        const int l = i + 1;
        // rv1[i] takes the superdiagonal value left by the previous row reflection. For i = 0 both
        // factors are zero, so rv1[0] is zero.
        rv1[i] = scale * g;
        g = scale = 0.0;
        double s = 0.0;
        for (int k = i; k < N; ++k)
            scale += std::fabs(a[k][i]);
        if (scale != 0.0)
        {
            for (int k = i; k < N; ++k)
            {
                a[k][i] /= scale;
                s += a[k][i] * a[k][i];
            }
            double f = a[i][i];
            // g takes the sign opposite to f, so f - g adds magnitudes instead of cancelling.
            g = -withSignOf(std::sqrt(s), f);
            // h is minus half the squared length of the reflection vector stored in a's column.
            const double h = f * g - s;
            a[i][i] = f - g;
            for (int j = l; j < N; ++j)
            {
                s = 0.0;
                for (int k = i; k < N; ++k)
                    s += a[k][i] * a[k][j];
                f = s / h;
                for (int k = i; k < N; ++k)
                    a[k][j] += f * a[k][i];
            }
            // The column is scaled back, so a keeps the reflection vector at its true size for
            // accumulateLeft.
            for (int k = i; k < N; ++k)
                a[k][i] *= scale;
        }
        w[i] = scale * g;
        g = s = scale = 0.0;
        // The last row has no element right of the diagonal to reduce.
        if (i != N - 1)
        {
            for (int k = l; k < N; ++k)
                scale += std::fabs(a[i][k]);
            if (scale != 0.0)
            {
                for (int k = l; k < N; ++k)
                {
                    a[i][k] /= scale;
                    s += a[i][k] * a[i][k];
                }
                const double f = a[i][l];
                g = -withSignOf(std::sqrt(s), f);
                const double h = f * g - s;
                a[i][l] = f - g;
                // rv1 briefly holds the row vector divided by h; each entry is overwritten with
                // its superdiagonal value when the loop reaches it.
                for (int k = l; k < N; ++k)
                    rv1[k] = a[i][k] / h;
                for (int j = l; j < N; ++j)
                {
                    s = 0.0;
                    for (int k = l; k < N; ++k)
                        s += a[j][k] * a[i][k];
                    for (int k = l; k < N; ++k)
                        a[j][k] += s * rv1[k];
                }
                for (int k = l; k < N; ++k)
                    a[i][k] *= scale;
            }
        }
        // anorm is the largest |w[i]| + |rv1[i]|, the scale against which diagonalise judges an
        // entry negligible.
        anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
        progressDot();
    }
    return anorm;
}

void accumulateRight(const double a[3][3], double v[3][3], const double rv1[3])
{
    // Runs from the last row up. At row i, g is rv1[i + 1], the superdiagonal entry made by row
    // i's reflection, and l = i + 1.
    double g = rv1[N - 1];
    int l = N;
    for (int i = N - 1; i >= 0; --i)
    {
        if (i < N - 1)
        {
            // A zero g means row i had no reflection, so V keeps an identity row and column there.
            if (g != 0.0)
            {
                // Two divisions avoid an underflow of a[i][l] * g.
                for (int j = l; j < N; ++j)
                    v[j][i] = (a[i][j] / a[i][l]) / g;
                for (int j = l; j < N; ++j)
                {
                    double s = 0.0;
                    for (int k = l; k < N; ++k)
                        s += a[i][k] * v[k][j];
                    for (int k = l; k < N; ++k)
                        v[k][j] += s * v[k][i];
                }
            }
            for (int j = l; j < N; ++j)
                v[i][j] = v[j][i] = 0.0;
        }
        v[i][i] = 1.0;
        g = rv1[i];
        l = i;
        progressDot();
    }
}

void accumulateLeft(double a[3][3], const double w[3])
{
    // Runs from the last column back, so each reflection is applied to the U columns already built
    // to its right.
    for (int i = N - 1; i >= 0; --i)
    {
        const int l = i + 1;
        double g = w[i];
        // The upper triangle held the row reflection vectors, which accumulateRight has already
        // used.
        for (int j = l; j < N; ++j)
            a[i][j] = 0.0;
        if (g != 0.0)
        {
            // Column i of U is completed by scaling with 1 / w[i]. A zero w[i] leaves a zero
            // column plus the 1 added below.
            g = 1.0 / g;
            for (int j = l; j < N; ++j)
            {
                double s = 0.0;
                for (int k = l; k < N; ++k)
                    s += a[k][i] * a[k][j];
                const double f = (s / a[i][i]) * g;
                for (int k = i; k < N; ++k)
                    a[k][j] += f * a[k][i];
            }
            for (int j = i; j < N; ++j)
                a[j][i] *= g;
        }
        else
        {
            for (int j = i; j < N; ++j)
                a[j][i] = 0.0;
        }
        a[i][i] += 1.0;
        progressDot();
    }
}

// Applies the plane rotation (c, s) to columns first and second of m.
void rotateColumns(double m[3][3], int first, int second, double c, double s)
{
    for (int row = 0; row < N; ++row)
    {
        const double x = m[row][first];
        const double z = m[row][second];
        m[row][first] = x * c + z * s;
        m[row][second] = z * c - x * s;
    }
}

// Implicit-shift QR sweeps until the superdiagonal entry above each singular value
// vanishes; a negative value is made positive by negating V's column.
void diagonalise(double a[3][3], double w[3], double v[3][3], double rv1[3], double anorm)
{
    // Singular values are settled from the bottom up; each k repeats sweeps until its
    // superdiagonal entry rv1[k] is negligible.
    for (int k = N - 1; k >= 0; --k)
    {
        for (int sweep = 1; sweep <= MaximumSweeps; ++sweep)
        {
            bool cancel = true;
            int l = k;
            int nm = 0;
            // An entry counts as negligible when adding it to anorm leaves anorm unchanged in
            // floating point. The search finds the top l of the unreduced block ending at k. It
            // stops where rv1[l] is negligible, or where the diagonal entry above it is, in which
            // case cancel stays true.
            for (; l >= 0; --l)
            {
                nm = l - 1;
                // rv1[0] is always zero, so the search stops at l = 0 at the latest.
                if (std::fabs(rv1[l]) + anorm == anorm)
                {
                    cancel = false;
                    break;
                }
                if (std::fabs(w[nm]) + anorm == anorm)
                    break;
            }
            if (cancel)
            {
                // w[nm] is negligible: chase rv1[l] out with rotations on the left.
                double c = 0.0, s = 1.0;
                // Each rotation folds rv1[i] into w[i] through hypot, which avoids overflow in the
                // square root of the squares; the chase stops once the carried value is
                // negligible.
                for (int i = l; i <= k; ++i)
                {
                    const double f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (std::fabs(f) + anorm == anorm)
                        break;
                    const double g = w[i];
                    double h = std::hypot(f, g);
                    w[i] = h;
                    h = 1.0 / h;
                    c = g * h;
                    s = -f * h;
                    rotateColumns(a, nm, i, c, s);
                }
            }
            double z = w[k];
            // l == k means rv1[k] is negligible and w[k] has converged.
            if (l == k)
            {
                if (z < 0.0)
                {
                    w[k] = -z;
                    for (int j = 0; j < N; ++j)
                        v[j][k] = -v[j][k];
                }
                break;
            }
            // After the message the last sweep still runs; the loop then ends and w[k] stays as
            // the sweeps left it.
            if (sweep == MaximumSweeps)
            {
                std::fputs("no convergence in 30 svdcmp iterations\n", stdout);
                std::fflush(stdout);
            }
            // Shift from the bottom 2 x 2 minor.
            double x = w[l];
            nm = k - 1;
            double y = w[nm];
            double g = rv1[nm];
            double h = rv1[k];
            double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
            // hypot(f, 1) avoids overflow for a large f, and withSignOf on the next line keeps f +
            // g from cancelling.
            g = std::hypot(f, 1.0);
            f = ((x - z) * (x + z) + h * ((y / (f + withSignOf(g, f))) - h)) / x;
            double c = 1.0, s = 1.0;
            // Chases the bulge down the block with pairs of Givens rotations. The first acts on
            // columns j and i and is applied to V; the second restores the bidiagonal form and is
            // applied to U, held in a.
            for (int j = l; j <= nm; ++j)
            {
                const int i = j + 1;
                g = rv1[i];
                y = w[i];
                h = s * g;
                g = c * g;
                z = std::hypot(f, h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                rotateColumns(v, j, i, c, s);
                z = std::hypot(f, h);
                w[j] = z;
                // A zero z keeps the previous c and s, so the rotation is still defined.
                if (z != 0.0)
                {
                    z = 1.0 / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                rotateColumns(a, j, i, c, s);
            }
            // rv1[l] is reset, and rv1[k] and w[k] take the chased values for the next convergence
            // test.
            rv1[l] = 0.0;
            rv1[k] = f;
            w[k] = x;
        }
        progressDot();
    }
}
} // namespace

void svdcmp(double a[3][3], double w[3], double v[3][3], double rv1[3])
{
    const double anorm = bidiagonalise(a, w, rv1);
    accumulateRight(a, v, rv1);
    accumulateLeft(a, w);
    diagonalise(a, w, v, rv1, anorm);
    // Ends the line of progress dots.
    std::fputs("\n", stdout);
    std::fflush(stdout);
}
