#ifndef TPOLYDATANORMALSFILTER_H
#define TPOLYDATANORMALSFILTER_H

#include "TShapeFilter.h"

// Point and cell normals of the active model (vtkPolyDataNormals). Its settings get
// their editors only when the dialog opens.
class TPolyDataNormalsFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "510")

public:
    explicit TPolyDataNormalsFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    bool showParamSettingDialog(TVelaDocument* doc, QWidget* parent) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif
