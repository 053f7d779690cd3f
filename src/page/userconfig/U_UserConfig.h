#pragma once

#include "core/DownloadControl.h"

#include <array>

// Which kinds of content pages may download or run, for all pages at once. Every run starts
// with everything allowed; nothing is stored.
class TUserConfig
{
public:
    bool AllowActivex = true;
    bool AllowImage = true;
    bool AllowJava = true;
    bool AllowBkSound = true;
    bool AllowVideo = true;
    bool AllowScript = true;

    void SetAllowActivex(bool Value) { AllowActivex = Value; }
    void SetAllowImage(bool Value) { AllowImage = Value; }
    void SetAllowJava(bool Value) { AllowJava = Value; }
    void SetAllowBkSound(bool Value) { AllowBkSound = Value; }
    void SetAllowVideo(bool Value) { AllowVideo = Value; }
    void SetAllowScript(bool Value) { AllowScript = Value; }

    // The flags after each of the six steps that bring Flags in line with the options, in
    // order (ActiveX, images, Java, video, scripts, background sounds). Flags outside the seven
    // keep their value.
    std::array<int, 6> DownloadOptionSteps(int Flags) const;
};

// The one instance, from program start to program end.
extern TUserConfig UserConfig;
