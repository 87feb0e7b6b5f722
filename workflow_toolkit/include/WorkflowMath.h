#ifndef WORKFLOWMATH_H
#define WORKFLOWMATH_H

#include "workflowtoolkit_math_export.h"

// Small value types offered to programs that link against the workflow toolkit.

// A 4 x 4 matrix: 16 entries in one contiguous array, row after row.
template <typename Real> class Matrix4
{
public:
    // zero: all entries 0; otherwise the identity.
    Matrix4(bool zero = true);

    void MakeZero();
    void MakeIdentity();

protected:
    Real m_entries[16];
};

// Stateless; assigning copies nothing.
template <typename Real> class Math
{
public:
    Math& operator=(const Math& other);
};

// Index operators clamp the index into the components.
class WORKFLOWTOOLKIT_MATH_EXPORT ColorRGB
{
public:
    ColorRGB();

    float& R();
    float R() const;
    float& G();
    float G() const;
    float& B();
    float B() const;

    float& operator[](int i);
    float operator[](int i) const;

    operator float*();
    operator const float*() const;

private:
    float m_values[3];
};

class WORKFLOWTOOLKIT_MATH_EXPORT ColorRGBA
{
public:
    ColorRGBA();

    float& R();
    float R() const;
    float& G();
    float G() const;
    float& B();
    float B() const;
    float& A();
    float A() const;

    float& operator[](int i);
    float operator[](int i) const;

    operator float*();
    operator const float*() const;

private:
    float m_values[4];
};

extern template class WORKFLOWTOOLKIT_MATH_EXPORT Matrix4<float>;
extern template class WORKFLOWTOOLKIT_MATH_EXPORT Math<float>;

#endif
