#pragma once

namespace support {

// Makes the process's character type a UTF-8 one (C.UTF-8 when the environment
// names none or a non-UTF-8 one). libarchive converts member names through it:
// under the C locale code-page-932 names fail to convert. Safe to call often.
void ensureUtf8Ctype();

} // namespace support
