#pragma once
// An environment variable of the test process set until destruction, then
// put back as it was (Linux). Set it before the test starts a second thread.
#include <optional>
#include <string>

namespace testing_support {

class ScopedVariable {
public:
    ScopedVariable(const std::string& name, const std::string& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> before_;
};

}  // namespace testing_support
