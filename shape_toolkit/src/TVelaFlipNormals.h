#ifndef TVELAFLIPNORMALS_H
#define TVELAFLIPNORMALS_H

#include "TShapeFilter.h"

// Negates the point normals of the active model and turns its faces with them:
// only its selected part when it has a selection.
class TVelaFlipNormals : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "129")

public:
    explicit TVelaFlipNormals(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif
