#pragma once
// A private mount namespace for the calling process, with a memory file
// system over /media, so that tests and benchmarks mount and unmount there
// while the system's mount table stays as it is. Needs root and a process
// that has not started a second thread yet.
#include <string>

namespace testing_support {

// Empty on success, else what failed.
std::string EnterPrivateMediaNamespace();

}  // namespace testing_support
