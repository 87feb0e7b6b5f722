#ifndef TSHAPEPARAMBUILDER_H
#define TSHAPEPARAMBUILDER_H

#include "TToolkitParamBuilder.h"

// The shape toolkit's filters declare their rows with the Workbench's builder.
using TShapeParamBuilder = TToolkitParamBuilder;

#endif
