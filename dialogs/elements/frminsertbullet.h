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

    QComboBox *ComboBox1;
    QPlainTextEdit *Memo1;

protected:
    TagPair Compose() const override;
};
