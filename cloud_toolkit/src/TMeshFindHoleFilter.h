#ifndef TMESHFINDHOLEFILTER_H
#define TMESHFINDHOLEFILTER_H

#include "TCloudFilter.h"

// Selects the cells of the largest groups of a mesh's faces that have no scan points near them.
class TMeshFindHoleFilter : public TCloudFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "531")

public:
    explicit TMeshFindHoleFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif
