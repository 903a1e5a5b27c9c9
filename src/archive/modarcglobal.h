#pragma once
// Choosing the wrapper for an archive, and emptying the player's scratch folder.

#include <QString>

namespace modArcGlobal {

// Empties oArc, then asks fresh wrappers in the order LHA, ZIP, CAB, RAR, 7z; a new
// wrapper of the first kind that recognises the file goes into oArc.
void DetectArchiver(const QString& path);

// Deletes the files (not the folders) of the scratch folder sTempPath + "bmtmp/".
void CleanScratchFolder();

// The player's extraction folder, ending with "/".
QString ScratchFolder();

} // namespace modArcGlobal
