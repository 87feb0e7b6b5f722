#ifndef TCORRESPONDENCEREJECTORRANDOM_H
#define TCORRESPONDENCEREJECTORRANDOM_H

#include <pcl/registration/correspondence_rejection.h>

namespace pcl
{
namespace registration
{
// Keeps each correspondence with probability M / N, so about M of N survive an
// iteration. Bounds the work of point-to-point ICP on large scans.
class TCorrespondenceRejectorRandom : public CorrespondenceRejector
{
public:
    using Ptr = shared_ptr<TCorrespondenceRejectorRandom>;

    TCorrespondenceRejectorRandom();

    void getRemainingCorrespondences(const pcl::Correspondences& original,
                                     pcl::Correspondences& remaining) override;

    void setMaximumSamples(int samples) { maximumSamples = samples; }
    int getMaximumSamples() const { return maximumSamples; }

protected:
    void applyRejection(pcl::Correspondences& correspondences) override;

private:
    int maximumSamples = 2000;
};
} // namespace registration
} // namespace pcl

#endif
