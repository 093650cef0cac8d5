#pragma once

// Gives the running application its name, its desktop entry and the program icon, which the
// desktop and every window show. Called once the application object exists.
void prepareApplication();

// Offers back, one message box each, the copies of old bytes that saves killed while they wrote a
// file in place left behind: Open Copy opens the copy as a document (the program then forgets
// it; the copy stays where it is), Keep Copy leaves it to be offered at the next start, Delete
// Copy removes it. Called once the main window is shown.
void offerKeptCopies();
