/*
 * Prints a BMSData for gtest failure messages, naming every field and quoting text fields, so a
 * mismatch shows which field differs. Narrow fields are cast to int so they print as numbers.
 */
#include "recordprinter.h"

#include <string>

// Failures show the whole record, field by field.
void PrintTo(const BMSData& d, std::ostream* os) {
    *os << "{Title=\"" << d.Title.toStdString() << "\" Artist=\"" << d.Artist.toStdString() << "\" Genre=\""
        << d.Genre.toStdString() << "\" BPM=" << d.BPM << " Player=" << int(d.Player)
        << " PlayLevel=" << int(d.PlayLevel) << " Rank=" << int(d.Rank) << " Midi=\"" << d.Midi.toStdString()
        << "\" RandomFlag=" << d.RandomFlag << " Line7Flag=" << d.Line7Flag << " WavCount=" << int(d.WavCount)
        << " BmpCount=" << int(d.BmpCount) << " VolWav=" << int(d.VolWav) << " Total=" << d.Total
        << " Length=" << d.Length << " KeySlotCount=" << d.KeySlotCount << " StageBmp=\""
        << d.StageBmp.toStdString() << "\" FileName=\"" << d.FileName.toStdString() << "\" DirID=" << d.DirID
        << " FileDate=" << d.FileDate << " Identity={";
    // Both hashes print only for a known identity; otherwise the single word unknown stands in for
    // them.
    if (d.Identity.Known)
        *os << "md5=" << chartidentity::hex(d.Identity.Md5).toStdString()
            << " sha256=" << chartidentity::hex(d.Identity.Sha256).toStdString();
    else
        *os << "unknown";
    *os << " ArchiveDate=" << d.Identity.ArchiveDate << (d.Identity.FileGone ? " gone" : "") << "}}";
}
