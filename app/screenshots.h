#pragma once

#include <QString>

class TForm1;

// A picture tour for people who want to see what a user sees (started by the program when the
// environment variable VELLUMARK_SCREENSHOTS names a folder). Once the event loop runs it opens
// each tool group of the main window and then every secondary window in turn, saves each window
// as a PNG file in `folder` and lists them in `folder`/index.txt, one line per picture:
// file name, width, height and window title, separated by tabs. Then it quits the program, with
// exit code 1 if a window did not appear or a picture could not be written.
void startScreenshotTour(TForm1 *window, const QString &folder);
