#ifndef CVOBJECT_H
#define CVOBJECT_H

// Working geometry of the pair filter: something with elements and a bounding box.
class CVObject
{
public:
    virtual ~CVObject() = default;

    // Drops every element and zeroes the bounding box.
    virtual void Reset() = 0;
    // Drops every element; the bounding box stays as it was.
    virtual void Clear() = 0;
    // Recomputes the bounding box from the elements.
    virtual void ComputeBounds() = 0;
};

#endif
