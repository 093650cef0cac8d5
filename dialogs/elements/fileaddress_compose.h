#pragma once

#include <QString>

// A local file's path as a file address: three slashes after "file:", then the path exactly as
// given (spaces, backslashes and drive letters kept, nothing percent-encoded). An absolute path
// of this platform brings its own leading slash as the third one, so "/home/u/a.png" becomes
// "file:///home/u/a.png" and "C:\Pictures\a.png" becomes "file:///C:\Pictures\a.png".
QString fileAddress(const QString &path);
