// TVtkErrorWatch: VTK error events of watched objects are counted, passed on to VTK's
// output or silenced, and the observers go with the watch.
#include "TVtkErrorWatch.h"

#include "StdStreamCapture.h"

#include <gtest/gtest.h>

#include <vtkCommand.h>
#include <vtkExecutive.h>
#include <vtkNew.h>
#include <vtkPLYReader.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>

namespace
{
// Reads a file that does not exist: the reader only warns, its executive reports the
// failed request as an error. Returns what reached the standard error stream.
std::string readMissingFile(vtkPLYReader* reader)
{
    reader->SetFileName("/nonexistent/missing.ply");
    StdStreamCapture stderrCapture(2);
    reader->Update();
    return stderrCapture.finish();
}

const char* const failedRequest = "returned failure for request";
} // namespace

TEST(VtkErrorWatch, CountsErrorsAndForwardsTheirMessages)
{
    vtkNew<vtkPLYReader> reader;
    std::string printed;
    {
        TVtkErrorWatch errors;
        errors.watchAlgorithm(reader);
        EXPECT_FALSE(errors.failed());
        printed = readMissingFile(reader);
        EXPECT_TRUE(errors.failed());
        EXPECT_TRUE(reader->HasObserver(vtkCommand::ErrorEvent));
        EXPECT_TRUE(reader->GetExecutive()->HasObserver(vtkCommand::ErrorEvent));
    }
    EXPECT_NE(printed.find(failedRequest), std::string::npos) << printed;
    EXPECT_FALSE(reader->HasObserver(vtkCommand::ErrorEvent));
    EXPECT_FALSE(reader->GetExecutive()->HasObserver(vtkCommand::ErrorEvent));
}

TEST(VtkErrorWatch, SilencedWatchPrintsNoError)
{
    vtkNew<vtkPLYReader> reader;
    TVtkErrorWatch errors(TVtkErrorWatch::SilenceMessages);
    errors.watchAlgorithm(reader);
    const std::string printed = readMissingFile(reader);
    EXPECT_EQ(printed.find(failedRequest), std::string::npos) << printed;
    EXPECT_TRUE(errors.failed());
}

TEST(VtkErrorWatch, AnAlgorithmWithoutErrorsPassesAndNullIsIgnored)
{
    vtkNew<vtkPolyData> empty;
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputData(empty);
    TVtkErrorWatch errors;
    errors.watch(nullptr);
    errors.watchAlgorithm(nullptr);
    errors.watchAlgorithm(triangles);
    triangles->Update();
    EXPECT_FALSE(errors.failed());
}
