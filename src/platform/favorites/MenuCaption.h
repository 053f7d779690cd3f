#pragma once

#include <QString>

// The caption of a favorite in a menu: at most MaxBytes bytes of GB18030 (one per ASCII
// character, two per Chinese one, as wide as the text shows), else cut and ended in "...",
// never inside a character.
namespace MenuCaption {

constexpr int MaxBytes = 50;

QString Cut(const QString &Name);

} // namespace MenuCaption
