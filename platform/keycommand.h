#pragma once

#include <QString>

class QAction;
class QKeySequence;
class QWidget;

// A command of a window that has a key and no button of its own: an action named `name`, added to
// `window`, whose key acts wherever the focus is in that window and with exactly the modifiers
// given. The command palette finds it by its name and triggers it as the key does; the caller
// connects what it runs.
QAction *addKeyCommand(QWidget *window, const QString &name, const QKeySequence &key);
