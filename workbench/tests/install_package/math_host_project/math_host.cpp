// Uses the math value types of the workflow toolkit, linked by its package target.
#include "WorkflowMath.h"

#include <cstdio>

namespace
{
// The entries are protected: a host reads them through a type of its own.
class ReadableMatrix : public Matrix4<float>
{
public:
    using Matrix4<float>::Matrix4;
    float at(int i) const { return m_entries[i]; }
};
} // namespace

int main()
{
    ReadableMatrix zero;
    ReadableMatrix identity(false);
    float zeroSum = 0, trace = 0, offDiagonal = 0;
    for (int i = 0; i < 16; ++i)
    {
        zeroSum += zero.at(i);
        (i % 5 == 0 ? trace : offDiagonal) += identity.at(i);
    }
    identity.MakeZero();
    std::printf("zero sum: %g\n", zeroSum);
    std::printf("identity trace: %g off diagonal: %g\n", trace, offDiagonal);
    std::printf("made zero: %g\n", identity.at(0));

    ColorRGB rgb;
    rgb.R() = 0.25f;
    rgb[1] = 0.5f;
    rgb[7] = 0.75f; // clamped to the last component
    const float* values = rgb;
    std::printf("rgb: %g %g %g\n", values[0], values[1], values[2]);
    ColorRGBA rgba;
    rgba[-3] = 0.125f; // clamped to the first component
    rgba.A() = 1.0f;
    std::printf("rgba: %g %g\n", rgba.R(), rgba[3]);
    return 0;
}
