/*
 * Property whose target starts out null, owned by its Qt parent.
 */
#include "TVtkPolyDataProperty.h"

TVtkPolyDataProperty::TVtkPolyDataProperty(QObject* parent) : TVelaProperty(parent), target(nullptr)
{
}

TVtkPolyDataProperty::~TVtkPolyDataProperty() = default;
