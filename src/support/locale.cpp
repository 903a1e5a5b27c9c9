/*
 * Switches the process's character type to a UTF-8 locale, once per process, however often it is
 * called.
 */
#include "support/locale.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <mutex>

namespace support {

void ensureUtf8Ctype() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::setlocale(LC_CTYPE, "");
        const char* codeset = nl_langinfo(CODESET);
        // A UTF-8 locale the environment names is kept.
        if (codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0)) return;
        std::setlocale(LC_CTYPE, "C.UTF-8");
    });
}

} // namespace support
