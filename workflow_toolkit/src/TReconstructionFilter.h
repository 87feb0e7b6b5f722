#ifndef TRECONSTRUCTIONFILTER_H
#define TRECONSTRUCTIONFILTER_H

#include "TWorkflowFilter.h"

// The part both surface reconstructions share: the points unified on a voxel grid,
// then a Poisson surface, handed back on the input model. No meta-object of its own.
class TReconstructionFilter : public TWorkflowFilter
{
public:
    explicit TReconstructionFilter(QObject* parent);

    QStringList requiredStepIds() const override;

protected:
    // Parameters 1 (VoxelSize) and 2 (Smoothness), with the subclass's texts.
    void addReconstructionParams(const QString& voxelText, const QString& voxelDesc,
                                 const QString& smoothText, const QString& smoothDesc);
    // Quantizes `points` (a model value), reconstructs and appends the result.
    void reconstruct(const QVariant& points, TVelaDocument* doc);
};

#endif
