#pragma once

#include <QString>

// Rules of a page that need no window: which addresses the address box shows, and which tab
// picture a progress report stands for, and the name a page is saved under.
namespace PageRules {

// Keeps the engine's own resource pages and empty addresses out of the address box; strips
// every "#top" from the rest. Returns whether to show it. Every other address is shown, so the
// box never keeps another page's address ("about:blank" and localhost included).
bool FilterDisplayAddress(QString &Address);

// The tab picture (load level) for a progress report: 4 when idle or complete, 0 to 3 while
// loading. There is no lower bound: an odd report such as -1 of 5 yields -1.
int TabImageLevel(int Progress, int ProgressMax);

// The name a page is saved under, before its extension: its own title, or for a page without
// one (whose title the engine makes from its address) the last part of its address without
// the extension it had, or else its host.
QString SaveName(const QString &Title, const QString &Address);

} // namespace PageRules
