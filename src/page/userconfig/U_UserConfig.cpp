/*
 * Turns the six content options into download-control flags, one step per option, each step
 * setting or clearing its bits in the result of the step before.
 */
#include "page/userconfig/U_UserConfig.h"

TUserConfig UserConfig;

namespace {
int SetWhen(int Flags, int Mask, bool On)
{
    // For example, Flags 0b0110 with Mask 0b0010 and On false gives 0b0100.
    return On ? Flags | Mask : Flags & ~Mask;
}
} // namespace

std::array<int, 6> TUserConfig::DownloadOptionSteps(int Flags) const
{
    using namespace DownloadControl;
    std::array<int, 6> steps{};
    steps[0] = SetWhen(Flags, DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS, !AllowActivex);
    steps[1] = SetWhen(steps[0], DLCTL_DLIMAGES, AllowImage);
    steps[2] = SetWhen(steps[1], DLCTL_NO_JAVA, !AllowJava);
    steps[3] = SetWhen(steps[2], DLCTL_VIDEOS, AllowVideo);
    steps[4] = SetWhen(steps[3], DLCTL_NO_SCRIPTS, !AllowScript);
    steps[5] = SetWhen(steps[4], DLCTL_BGSOUNDS, AllowBkSound);
    return steps;
}
