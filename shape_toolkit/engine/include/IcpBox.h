#ifndef ICPBOX_H
#define ICPBOX_H

// Axis-aligned bounding box; the centre is computed on demand and cached until the
// next inclusion.
struct IcpBox
{
    float min[3] = {1e33f, 1e33f, 1e33f};
    float max[3] = {-1e33f, -1e33f, -1e33f};
    float centre[3] = {0.0f, 0.0f, 0.0f};
    int centreValid = 0;

    void reset();
    void include(const float p[3]);
    // Includes another box's min and max.
    void includeBox(const IcpBox& other);
    void getCentre(float out[3]);
    // sqrtf(|max - min|^2).
    float diagonal() const;
};

#endif
