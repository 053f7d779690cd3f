#pragma once

class QKeySequence;
class QWidget;

// Runs the enabled command of Window whose shortcut is Keys, as if the keys had been typed in
// that window. Returns whether a command ran.
bool TriggerWindowShortcut(QWidget *Window, const QKeySequence &Keys);
