#ifndef ICPPOSE_H
#define ICPPOSE_H

// A pose is 16 floats in column-major (OpenGL) order: R[r][c] = m[4c + r],
// translation (m12, m13, m14), bottom row (m3, m7, m11, m15). The formulas divide by
// the homogeneous w as written even though the engine's poses are rigid (w = 1).

void poseSetIdentity(float m[16]);

// p' = (R p + t) / w.
void poseMovePoint(const float m[16], const float p[3], float out[3]);

// n' = R n / w, w taken from n.
void poseRotateDirection(const float m[16], const float n[3], float out[3]);

// Rᵀ (p - t) / w: a world point in the pose's own frame.
void poseInverseMovePoint(const float m[16], const float p[3], float out[3]);

// Rᵀ n / w: a world direction in the pose's own frame.
void poseInverseRotateDirection(const float m[16], const float n[3], float out[3]);

// m = [R 0; 0 1] * m, with R a row-major 3x3 rotation.
void posePremultiplyRotation(float m[16], const double rotation[3][3]);

// m = T(t) * m: each of the first three rows gets t_r times the bottom row.
void posePremultiplyTranslation(float m[16], const double t[3]);

#endif
