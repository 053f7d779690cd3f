#pragma once

#include <QString>

// Rules of a page that need no window: which addresses the address box shows, and which tab
// picture a progress report stands for.
namespace PageRules {

// Keeps the engine's own resource pages and empty addresses out of the address box; strips
// every "#top" from the rest. Returns whether to show it. Every other address is shown, so the
// box never keeps another page's address ("about:blank" and localhost included).
bool FilterDisplayAddress(QString &Address);

// The tab picture (load level) for a progress report: 4 when idle or complete, 0 to 3 while
// loading. There is no lower bound: an odd report such as -1 of 5 yields -1.
int TabImageLevel(int Progress, int ProgressMax);

} // namespace PageRules
