/*
 * Holds one static list of filter class ids, each paired with the parameters a recording filter
 * declares for it, in order. Each Param row gives a name, a type, a default and optional line-edit
 * bounds. model() builds the input-model row that most steps open with. table() builds the list on
 * its first call and returns the same reference afterwards. The recording filter appends
 * parameters in row order, so code that reads its parameters by position relies on that order, for
 * example the input model first and "Target" second.
 */
#ifndef RECORDINGSTEPTABLE_H
#define RECORDINGSTEPTABLE_H

#include "TVelaParameter.h"

#include <QList>
#include <QString>
#include <QVariant>

// The filters of other toolkits that the workflow composites drive, with the
// parameters the composites read and write: the recording toolkit declares exactly
// these, and the tests compare them with the real filters once those are loaded.
namespace RecordingSteps
{
// Brace rows fill the fields in declaration order, so a row with three values keeps min and max at
// 0 and gets no bounds.
struct Param
{
    // A raw pointer; every row here points at a string literal, which lives for the whole run.
    const char* name;
    TVPParamType type;
    // An invalid QVariant means no default is set: the model rows, "PolyDataList" and
    // "ProjectPlane" leave the parameter's value untouched.
    QVariant value;
    // Line-edit bounds when max > min.
    double min = 0.0;
    // With both at 0 the test max > min fails, so the parameter keeps whatever representation it
    // was created with.
    double max = 0.0;
};

// The recording toolkit matches requested ids against classId and builds one parameter per entry
// of params.
struct Step
{
    const char* classId;
    QList<Param> params;
};

// The default name is the one most steps use for their input; the alignment steps pass "Target"
// for their second model. No value is set.
inline Param model(const char* name = "InputPolyData")
{
    return {name, TVP_PDGE, QVariant()};
}

// A function-local static is initialised once, thread-safely, and lives until exit, so callers may
// hold the returned reference.
inline const QList<Step>& table()
{
    // Worked row: {"MaximumIterations", TVP_INT, 300, 100, 10000} gives a default of 300 and,
    // because 10000 > 100, an int line edit bounded to 100..10000; {"StartFromCentroid", TVP_BOOL,
    // false} gives a default only.
    static const QList<Step> steps = {
        {"TPclICPAlignmentFilter",
         {model(),
          model("Target"),
          {"LeafSize", TVP_DOUBLE, 4.0, 0.001, 100.0},
          {"MaximumIterations", TVP_INT, 300, 100, 10000},
          {"MaxCorrespondenceDistance", TVP_DOUBLE, 8.0, 0.01, 100.0},
          {"MaximumSamples", TVP_INT, 200, 100, 1000000}}},
        {"TProcrustesAlignmentFilter",
         {model(),
          model("Target"),
          {"StartFromCentroid", TVP_BOOL, false},
          {"TransformationMode", TVP_INT, 6}}},
        {"TPclPointOutlierRemovalFilter",
         {model(),
          {"Neighbor Size ", TVP_INT, 20, 1, 1000},
          {"Standard Deviation Threshold ", TVP_DOUBLE, 1.0, 0.0, 1000.0}}},
        {"TVelaQuantizePolyDataPointsFilter",
         {model(),
          {"ToleranceIsAbsolute", TVP_BOOL, false},
          {"Tolerance", TVP_DOUBLE, 0.0},
          {"AbsoluteTolerance", TVP_DOUBLE, 1.0},
          {"ConvertLinesToPoints", TVP_BOOL, false},
          {"ConvertPolysToLines", TVP_BOOL, false},
          {"ConvertStripsToPolys", TVP_BOOL, false},
          {"PointMerging", TVP_BOOL, true},
          {"QFactorX", TVP_DOUBLE, 0.25, 1e-5, 1000000.0},
          {"QFactorY", TVP_DOUBLE, 0.25, 1e-5, 1000000.0},
          {"QFactorZ", TVP_DOUBLE, 0.25, 1e-5, 1000000.0}}},
        {"TPointSetNormalEstimation",
         {model(),
          {"Set the Mode to Estimate the Plane", TVP_INT, 0},
          {"Insert Neighbor Points Number", TVP_INT, 40, 1, 1000},
          {"Insert Radius", TVP_FLOAT, 2.0f, 1.0, 1000.0}}},
        {"TFastTriangulationMRB09Filter",
         {model(),
          {"SearchRadius", TVP_DOUBLE, 0.5, 0.01, 10000.0},
          {"Mu", TVP_DOUBLE, 30.0, 0.01, 10000.0},
          {"MaximumNearestNeighbors", TVP_INT, 100},
          {"MaximumSurfaceAngle", TVP_DOUBLE, 0.7853981633974483},
          {"MinimumAngle", TVP_DOUBLE, 0.17453292519943295},
          {"MaximumAngle", TVP_DOUBLE, 2.0943951023931953},
          {"NormalConsistency", TVP_BOOL, true}}},
        {"TVelaFlipFaceNormalConsistentWithPointNormalFilter", {model()}},
        {"TVelaMarkerWeightedPointMergeFilter",
         {model(), {"Tolerance", TVP_DOUBLE, 1.0, 0.0, 1000000.0}}},
        {"TVelaCorrectPointNormalOrientationFilter", {model()}},
        {"TVelaMarkerFindPlaneFilter",
         {model(),
          {"InlierThreshold", TVP_DOUBLE, 0.2, 0.0, 100000000.0},
          {"MinimumInlierPoints", TVP_INT, 6, 0, 100000000},
          {"FindMultiplePlanes", TVP_BOOL, false},
          {"InlierShareRatio", TVP_DOUBLE, 0.9, 0.0, 1.0}}},
        {"TAppendPolyDataFilter", {{"PolyDataList", TVP_PDGE_LIST, QVariant()}}},
        {"TProjectPointsToPlaneFilter", {model(), {"ProjectPlane", TVP_INT, QVariant()}}},
        {"TPclPoissionReconstructionFilter",
         {model(),
          {"Tree Depth", TVP_INT, 10, 1, 100},
          {"Solver Divide", TVP_INT, 6, 1, 100},
          {"Iso Divide", TVP_INT, 6, 1, 100},
          {"Point Weight", TVP_FLOAT, 1.5f, 0.0, 10.0},
          {"Scale", TVP_FLOAT, 1.25f, 0.0, 10.0},
          {"Sample Per Node", TVP_FLOAT, 1.0f, 0.0, 100.0},
          {"Set Manifold", TVP_BOOL, true}}},
        {"TCreateFloorPointsAndNormalFilter",
         {model(),
          {"FloorNormalX", TVP_DOUBLE, 0.0, 0.0, 1.0},
          {"FloorNormalY", TVP_DOUBLE, 1.0, 0.0, 1.0},
          {"FloorNormalZ", TVP_DOUBLE, 0.0, 0.0, 1.0},
          {"FloorOriginX", TVP_DOUBLE, 0.0, -1.7976931348623157e308, 1.7976931348623157e308},
          {"FloorOriginY", TVP_DOUBLE, 0.0, -1.7976931348623157e308, 1.7976931348623157e308},
          {"FloorOriginZ", TVP_DOUBLE, 0.0, -1.7976931348623157e308, 1.7976931348623157e308},
          {"Resolution", TVP_INT, 50, 10, 1000}}},
    };
    return steps;
}
} // namespace RecordingSteps

#endif
