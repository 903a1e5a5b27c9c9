/*
 * Describes each of the five archive wrappers as a gtest value parameter. Each entry holds a
 * factory that builds the wrapper over a given layer, plus the values that differ between
 * wrappers: default command, check mode, date rendering, buffer size, library name and archive
 * kind. Parameterised suites instantiate over kWrappers and take their test names from
 * wrapperName.
 */
#pragma once
// The wrappers as test parameters, with what sets each apart.

#include "archive/carc7zip.h"
#include "archive/carccab.h"
#include "archive/carcunlha.h"
#include "archive/carcunrar.h"
#include "archive/carcunzip.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace archivetest {

struct WrapperCase {
    const char* name;
    // Takes the layer by value and moves it into the wrapper, so a test can keep its own pointer
    // to the same fake.
    std::unique_ptr<cArc> (*make)(std::shared_ptr<arc::Layer>);
    arc::Format format;
    const char16_t* defaultCommand;
    qint16 checkMode;
    bool passesCallerPattern;
    const char16_t* fileDate; // as read back for 15 March 2001
    qsizetype defaultBufferBytes;
    bool commandFailsWhenUnreachable;
    bool cursorModeInLayer;
    const char16_t* libraryName;
    const char16_t* archiveKind;
};

template <typename Wrapper> std::unique_ptr<cArc> makeWrapper(std::shared_ptr<arc::Layer> layer) {
    return std::make_unique<Wrapper>(std::move(layer));
}

inline const std::array<WrapperCase, 5> kWrappers = {{
    {"Lha", makeWrapper<cArcUnlha>, arc::Format::Lha, u"e -n -jp0 -m1 -c0 -jsb", 4, true, u"101/03/15", 20800,
     false, true, u"UnLHA32.DLL", u"Lzh"},
    {"Zip", makeWrapper<cArcUnzip>, arc::Format::Zip, u"-x --i -o -j", 0, true, u"01/03/15", 21060, true,
     true, u"UnZip32.DLL", u"Zip"},
    {"Cab", makeWrapper<cArcCAB>, arc::Format::Cab, u"-x -i -o -j -k", 0, false, u"101/03/15", 20800, true,
     false, u"Cab32.DLL", u"Cab"},
    {"Rar", makeWrapper<cArcUnrar>, arc::Format::Rar, u"-e --i -o -j", 0, false, u"101/03/15", 20800, true,
     false, u"unrar32.DLL", u"Unrar"},
    {"SevenZip", makeWrapper<cArc7zip>, arc::Format::SevenZip, u"e -hide -y", 0, true, u"101/03/15", 20800,
     true, true, u"7-zip32.dll", u"7z"},
}};

// The name becomes the instance suffix, so each one must be unique and made only of letters and
// digits.
inline std::string wrapperName(const ::testing::TestParamInfo<WrapperCase>& info) {
    return info.param.name;
}

} // namespace archivetest
