#pragma once
// The program's own pictures, drawn in code so that no icon files or icon
// themes are needed: the folder tree's pictures, the toolbar's, and the
// application icon.

#include "controls/imagelist.h"

#include <QImage>

namespace pictures {

// The tree's image list: "ROOT", "SRESULT", "DUPLICATES", "TABLE" (a
// difficulty table), "LEVEL" (one of its levels), "CLOSE" (folder) and
// "OPEN" (selected folder), 16 x 16.
ImageList folderImages();

// The toolbar's image list: "NEW", "OPEN", "SAVE", "PLAY", "PLAYSTOP",
// "OPTION", 24 x 24.
ImageList toolbarImages();

// The application icon drawn at one size. The build renders its icon files
// with this (tools/rendericons), so the window and the desktop show this drawing.
QImage renderApplicationIcon(int size);

} // namespace pictures
