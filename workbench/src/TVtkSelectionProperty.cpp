/*
 * Property whose target and polyData both start out null.
 */
#include "TVtkSelectionProperty.h"

TVtkSelectionProperty::TVtkSelectionProperty(QObject* parent)
    : TVelaProperty(parent), target(nullptr), polyData(nullptr)
{
}

TVtkSelectionProperty::~TVtkSelectionProperty() = default;
