#pragma once

#include <QIcon>

// The main window's 19 pictures of 16 x 16 pixels, by index (6 red dot: modified document,
// 7 grey dot: unchanged document, ...).
QIcon ImageList1(int index);

enum ImageIndex {
    ImageOpen = 0,
    ImagePaste = 1,
    ImagePreview = 2,
    ImageCut = 3,
    ImageCopy = 4,
    ImageSaveAs = 5,
    ImageModified = 6,
    ImageUnchanged = 7,
    ImageNew = 8,
    ImageSave = 9,
    ImageSaveAll = 11,
    ImageReplace = 13,
    ImageCloseAll = 14,
    ImageAbout = 16,
    ImageSelectAll = 17,
    ImageHtml = 18,
};
