#pragma once

#include "interfaces/CommandId.h"

#include <QString>

class TFrmWeb;

// What a page asks of the shell besides its tab and the shared controls: a page for each window
// its document opens, and the shell's commands for the keys that the page passes on. The main
// window implements it and outlives every page.
class IPageShell
{
public:
    virtual TFrmWeb *OpenPage(const QString &Address, bool Activate) = 0;
    // Runs the command as its menu entry would; a disabled command does nothing.
    virtual void RunCommand(TCommandId Command) = 0;

protected:
    ~IPageShell() = default;
};
