#pragma once

#include "page/U_WebForm.h"
#include "platform/browser/TEmbeddedWB.h"

// The tests' way to a page's browser control, for what only the engine shows or can set off:
// its signals with exact values, its engine page, its settings, its widgets. Everything a
// command can reach goes through the page's own interface instead.
struct TPageEngineDoor
{
    static TEmbeddedWB *Browser(TFrmWeb *Page) { return Page->WebBrowser(); }
};
