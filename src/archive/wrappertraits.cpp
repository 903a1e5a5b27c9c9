#include "archive/wrappertraits.h"

namespace wrapperTraits {

// clang-format off
//                             format                 default command             library          kind     check  caller's  date   output   cursor    ignores
//                                                                                                          mode   pattern   sep.   bytes    in layer  unreachable
const WrapperTraits Lha      = {arc::Format::Lha,      u"e -n -jp0 -m1 -c0 -jsb", u"UnLHA32.DLL",  u"Lzh",   4,     true,     u'/',  80,      true,     true};
const WrapperTraits Zip      = {arc::Format::Zip,      u"-x --i -o -j",           u"UnZip32.DLL",  u"Zip",   0,     true,     u'-',  81,      true,     false};
const WrapperTraits Cab      = {arc::Format::Cab,      u"-x -i -o -j -k",         u"Cab32.DLL",    u"Cab",   0,     false,    u'/',  80,      false,    false};
const WrapperTraits Rar      = {arc::Format::Rar,      u"-e --i -o -j",           u"unrar32.DLL",  u"Unrar", 0,     false,    u'/',  80,      false,    false};
// 7z lists and extracts as ZIP does; "e" extracts without folders, "-hide"
// keeps the library's progress window away and "-y" answers yes to overwriting.
const WrapperTraits SevenZip = {arc::Format::SevenZip, u"e -hide -y",             u"7-zip32.dll",  u"7z",    0,     true,     u'/',  80,      true,     false};
// clang-format on

} // namespace wrapperTraits
