/*
 * Starts both poses at identity and pre-sizes the cull distance buffer.
 */
#include "IcpEngine.h"

#include "IcpPose.h"

IcpEngine::IcpEngine()
{
    poseSetIdentity(movingPose);
    poseSetIdentity(fixedPose);
    distances.reserve(256);
}
