#pragma once
// What every test program does before its first test: private folders for
// HOME and the temporary folder, Qt's test mode for standard paths, and a
// program folder of its own so that no test writes beside the build output.

namespace testsupport {

void prepareEnvironment();
void installTestSeams();

} // namespace testsupport
