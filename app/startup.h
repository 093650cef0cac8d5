#pragma once

// Gives the running application its name, its desktop entry and the program icon, which the
// desktop and every window show. Called once the application object exists.
void prepareApplication();
