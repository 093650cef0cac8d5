#pragma once

class QComboBox;

// Makes an editable combo box keep the text exactly as typed: no completion inside the box, and
// when editing ends the typed text stays, even where a list item differs from it only in letter
// case (the box would otherwise select that item and show its text). Picking an item from the
// list still gives the item's text.
void keepTypedText(QComboBox *box);
