#pragma once

#include <QtGlobal>

// The key a Ctrl+digit window key stands for. With Shift held the digit row gives its symbols on
// some keyboards (Ctrl+Shift+1 arrives as "!"), so a key of the digit row counts as its digit by
// its place on the keyboard: `nativeScanCode` as X11 and Wayland report it (keyboard keycodes:
// 10 for the 1 key up to 18 for 9, 19 for 0), used only when `xkbScanCodes` says the platform
// reports such codes. Any other key is returned as it is.
int digitRowKey(int key, quint32 nativeScanCode, bool xkbScanCodes);

// The index of the tab `step` places after `index` among `count` tabs, going round at either end.
int stepTab(int index, int count, int step);
