#pragma once

#include <QPixmap>

// The five 16 x 16 pictures of the page tab strip, one per load level: 0 to 3 while a page
// loads (a ring filling up), 4 when it is idle or complete (a page). Any other level has none.
namespace TabImages {

constexpr int Count = 5;
constexpr int Size = 16;

QPixmap ForLevel(int level);

} // namespace TabImages
