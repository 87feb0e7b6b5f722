/*
 * Works on 4x4 poses stored column by column, with the translation at 12 ... 14 and the bottom row
 * at 3, 7, 11 and 15.
 */
#include "IcpPose.h"

void poseSetIdentity(float m[16])
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void poseMovePoint(const float m[16], const float p[3], float out[3])
{
    const float x = p[0], y = p[1], z = p[2];
    // This is the homogeneous divide; for a pose whose bottom row is 0, 0, 0, 1, w is 1.
    const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
    out[0] = (m[0] * x + m[4] * y + m[8] * z + m[12]) / w;
    out[1] = (m[1] * x + m[5] * y + m[9] * z + m[13]) / w;
    out[2] = (m[2] * x + m[6] * y + m[10] * z + m[14]) / w;
}

void poseRotateDirection(const float m[16], const float n[3], float out[3])
{
    const float x = n[0], y = n[1], z = n[2];
    const double w = m[3] * x + m[7] * y + m[11] * z + m[15];
    out[0] = static_cast<float>((m[0] * x + m[4] * y + m[8] * z) / w);
    out[1] = static_cast<float>((m[1] * x + m[5] * y + m[9] * z) / w);
    out[2] = static_cast<float>((m[2] * x + m[6] * y + m[10] * z) / w);
}

void poseInverseMovePoint(const float m[16], const float p[3], float out[3])
{
    // The inverse subtracts the translation and applies the transpose of the upper 3x3, which
    // undoes the pose only when that block is a rotation.
    const float x = p[0] - m[12], y = p[1] - m[13], z = p[2] - m[14];
    const float inverseW = 1.0f / (m[3] * p[0] + m[7] * p[1] + m[11] * p[2] + m[15]);
    out[0] = (m[0] * x + m[1] * y + m[2] * z) * inverseW;
    out[1] = (m[4] * x + m[5] * y + m[6] * z) * inverseW;
    out[2] = (m[8] * x + m[9] * y + m[10] * z) * inverseW;
}

void poseInverseRotateDirection(const float m[16], const float n[3], float out[3])
{
    const float x = n[0], y = n[1], z = n[2];
    const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
    out[0] = (m[0] * x + m[1] * y + m[2] * z) / w;
    out[1] = (m[4] * x + m[5] * y + m[6] * z) / w;
    out[2] = (m[8] * x + m[9] * y + m[10] * z) / w;
}

void posePremultiplyRotation(float m[16], const double rotation[3][3])
{
    // Left-multiplies by R: each column's top three entries become R times that column, and the
    // bottom row is untouched.
    for (int c = 0; c < 4; ++c)
    {
        const float col[3] = {m[4 * c], m[4 * c + 1], m[4 * c + 2]};
        for (int r = 0; r < 3; ++r)
            m[4 * c + r] = static_cast<float>(rotation[r][0]) * col[0] +
                           static_cast<float>(rotation[r][1]) * col[1] +
                           static_cast<float>(rotation[r][2]) * col[2];
    }
}

void posePremultiplyTranslation(float m[16], const double t[3])
{
    // Left-multiplies by a translation: each column gains t scaled by its bottom-row entry, so for
    // a bottom row of 0, 0, 0, 1 only the translation column changes.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            m[4 * c + r] += static_cast<float>(t[r]) * m[4 * c + 3];
}
