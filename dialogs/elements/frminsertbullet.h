#pragma once

#include "dialogs/elements/elementframe.h"
#include "dialogs/elements/frminsertbullet_compose.h"

class QComboBox;
class QPlainTextEdit;

// Builds a whole bulleted or numbered list from items typed one per line.
class TfInsertBullet : public TfElementFrame
{
    Q_OBJECT

public:
    explicit TfInsertBullet(QWidget *parent = nullptr);

    QComboBox *ComboBox1; // "List Type:"
    QPlainTextEdit *Memo1; // the items, one per line

protected:
    TagPair Compose() const override;
};
