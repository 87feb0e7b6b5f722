/*
 * Float matrix and color helpers for the workflow code. Matrix4 starts as zero or identity in a
 * flat array of 16 entries. The colors hold three or four floats, all starting at zero, and clamp
 * every index given to operator[].
 */
#include "WorkflowMath.h"

#include <algorithm>

template <typename Real> Matrix4<Real>::Matrix4(bool zero)
{
    if (zero)
        MakeZero();
    else
        MakeIdentity();
}

template <typename Real> void Matrix4<Real>::MakeZero()
{
    std::fill(m_entries, m_entries + 16, Real(0));
}

template <typename Real> void Matrix4<Real>::MakeIdentity()
{
    MakeZero();
    // Steps of 5 hit entries 0, 5, 10 and 15, which form the diagonal whether the array is stored
    // by rows or by columns.
    for (int i = 0; i < 16; i += 5)
        m_entries[i] = Real(1);
}

template <typename Real> Math<Real>& Math<Real>::operator=(const Math&)
{
    // Copies nothing; assignment leaves the target as it was.
    return *this;
}

// Exported through the extern declarations of the header.
template class Matrix4<float>;
template class Math<float>;

namespace
{
int clamped(int i, int last)
{
    // Out-of-range indices land on the nearest channel: -1 reads R, and 7 reads B in RGB and A in
    // RGBA.
    return std::clamp(i, 0, last);
}
} // namespace

ColorRGB::ColorRGB() : m_values{0.0f, 0.0f, 0.0f} {}

float& ColorRGB::R()
{
    return m_values[0];
}

float ColorRGB::R() const
{
    return m_values[0];
}

float& ColorRGB::G()
{
    return m_values[1];
}

float ColorRGB::G() const
{
    return m_values[1];
}

float& ColorRGB::B()
{
    return m_values[2];
}

float ColorRGB::B() const
{
    return m_values[2];
}

float& ColorRGB::operator[](int i)
{
    return m_values[clamped(i, 2)];
}

float ColorRGB::operator[](int i) const
{
    return m_values[clamped(i, 2)];
}

ColorRGB::operator float*()
{
    return m_values;
}

ColorRGB::operator const float*() const
{
    return m_values;
}

ColorRGBA::ColorRGBA() : m_values{0.0f, 0.0f, 0.0f, 0.0f} {}

float& ColorRGBA::R()
{
    return m_values[0];
}

float ColorRGBA::R() const
{
    return m_values[0];
}

float& ColorRGBA::G()
{
    return m_values[1];
}

float ColorRGBA::G() const
{
    return m_values[1];
}

float& ColorRGBA::B()
{
    return m_values[2];
}

float ColorRGBA::B() const
{
    return m_values[2];
}

float& ColorRGBA::A()
{
    return m_values[3];
}

float ColorRGBA::A() const
{
    return m_values[3];
}

float& ColorRGBA::operator[](int i)
{
    return m_values[clamped(i, 3)];
}

float ColorRGBA::operator[](int i) const
{
    return m_values[clamped(i, 3)];
}

ColorRGBA::operator float*()
{
    return m_values;
}

ColorRGBA::operator const float*() const
{
    return m_values;
}
