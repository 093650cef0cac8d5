#pragma once

// Gives every document editor an accessible interface of our own before the first editor is
// shown. QScintilla's own interface counts characters from the start of the document on every
// repaint and every query, which makes typing in a large document take most of a second.
void installEditorAccessibility();
