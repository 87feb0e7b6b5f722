/*
 * Declares the smoothing filter, listed at display order 561, overriding the environment read and
 * the execution step of TShapeFilter.
 */
#ifndef TMESHSMOOTHINGFILTER_H
#define TMESHSMOOTHINGFILTER_H

#include "TShapeFilter.h"

// Windowed-sinc smoothing of the active mesh.
class TMeshSmoothingFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "561")

public:
    explicit TMeshSmoothingFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif
