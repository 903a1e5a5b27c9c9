#pragma once
// The program's own pictures, drawn in code so that no icon files or icon
// themes are needed: the folder tree's pictures, the toolbar's, and the
// application icon.

#include "controls/imagelist.h"

#include <QIcon>
#include <QImage>

namespace pictures {

// The tree's image list: "ROOT", "SRESULT", "CLOSE" (folder) and "OPEN"
// (selected folder), 16 x 16.
ImageList folderImages();

// The toolbar's image list: "NEW", "OPEN", "SAVE", "PLAY", "PLAYSTOP",
// "OPTION", 24 x 24.
ImageList toolbarImages();

// The application icon at the usual sizes up to 256 x 256.
QIcon applicationIcon();
// The application icon drawn at one size; data/icons/vesk.png is this at 256.
QImage renderApplicationIcon(int size);

} // namespace pictures
