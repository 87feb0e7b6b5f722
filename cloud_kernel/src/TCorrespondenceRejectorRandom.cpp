/*
 * Thins ICP correspondences at random: when there are more than maximumSamples, each one is kept
 * on its own with probability maximumSamples / n, so the count kept varies around the limit
 * instead of meeting it exactly. applyRejection passes the stored input correspondences to
 * getRemainingCorrespondences, or empties the result when none are set.
 */
#include "TCorrespondenceRejectorRandom.h"

#include <vtkMinimalStandardRandomSequence.h>
#include <vtkNew.h>
#include <vtkTimeStamp.h>

namespace pcl
{
namespace registration
{
TCorrespondenceRejectorRandom::TCorrespondenceRejectorRandom()
{
    rejection_name_ = "TCorrespondenceRejectorRandom";
}

void TCorrespondenceRejectorRandom::applyRejection(pcl::Correspondences& correspondences)
{
    if (input_correspondences_)
        getRemainingCorrespondences(*input_correspondences_, correspondences);
    else
        correspondences.clear();
}

void TCorrespondenceRejectorRandom::getRemainingCorrespondences(
    const pcl::Correspondences& original, pcl::Correspondences& remaining)
{
    const std::size_t n = original.size();
    // Compared as unsigned sizes: a negative limit keeps everything.
    if (static_cast<std::size_t>(static_cast<unsigned int>(maximumSamples)) >= n)
    {
        remaining = original;
        return;
    }
    // The stamp takes the next value of VTK's global modified-time counter, so successive calls
    // seed different sequences; the modulo keeps the seed within int range.
    vtkTimeStamp stamp;
    stamp.Modified();
    vtkNew<vtkMinimalStandardRandomSequence> random;
    random->SetSeed(static_cast<int>(stamp.GetMTime() % 2147483647UL));
    // With 2000 samples of 10000 this is 0.2: an entry survives when its draw in [0,1) falls below
    // it.
    const double keepBelow = static_cast<double>(maximumSamples) / static_cast<double>(n);
    pcl::Correspondences kept;
    kept.reserve(static_cast<std::size_t>(maximumSamples) + 1);
    for (const pcl::Correspondence& c : original)
    {
        random->Next();
        if (random->GetValue() < keepBelow)
            kept.push_back(c);
    }
    remaining.swap(kept);
}
} // namespace registration
} // namespace pcl
