#pragma once

// Offers back, in one message box, the recovery copies that runs of the program that were killed
// left behind (see platform/recoverycopies.h): Restore (the default, and Escape) opens each as a
// modified document under its own file name and tab name, writing nothing until it is saved;
// Discard removes them. A copy that cannot be read is reported and stays for the next start.
void offerRecoveryCopies();
