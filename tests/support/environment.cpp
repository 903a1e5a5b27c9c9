/*
 * Prepares a test process by giving HOME, TMPDIR and XDG_RUNTIME_DIR owner-only folders, then
 * points Qt's standard paths, the platform seams and the globals at test values.
 */
#include "environment.h"

#include "support/globals.h"
#include "support/platform.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>

namespace testsupport {

void prepareEnvironment() {
    // Unset or empty variables are skipped; mkpath makes a named folder that does not exist yet
    // before its permissions are set.
    for (const char* name : {"HOME", "TMPDIR", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            QDir().mkpath(QString::fromLocal8Bit(value));
            QFile::setPermissions(QString::fromLocal8Bit(value),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
}

void installTestSeams() {
    QStandardPaths::setTestModeEnabled(true);
    // Static, so the folder lives until the process exits and the lambda below can return its path
    // without capturing anything.
    static QTemporaryDir programFolder;
    platform::resetToHeadless();
    platform::seams().programFolder = [] { return programFolder.path(); };
    resetGlobals();
    // Filled last, after resetGlobals, from the temporary path of the headless platform.
    sTempPath = platform::tempPath();
}

} // namespace testsupport
