#ifndef CVSVDCMP_H
#define CVSVDCMP_H

// Golub-Reinsch singular value decomposition of a 3 x 3 matrix: a = U * diag(w) * V^T.
// U replaces a; the singular values are non-negative and not sorted. rv1 is the
// caller's scratch vector. Writes one "." per column of each of the four stages and a
// final newline to standard output, so a long ICP run shows that it is alive.
void svdcmp(double a[3][3], double w[3], double v[3][3], double rv1[3]);

#endif
