#ifndef TVELAFLIPFACENORMALCONSISTENTWITHPOINTNORMALFILTER_H
#define TVELAFLIPFACENORMALCONSISTENTWITHPOINTNORMALFILTER_H

#include "TShapeFilter.h"

// Reverses the faces of the active model whose vertex normals point against
// them. The refinement composites set parameter 0 by index.
class TVelaFlipFaceNormalConsistentWithPointNormalFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "131")

public:
    explicit TVelaFlipFaceNormalConsistentWithPointNormalFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif
