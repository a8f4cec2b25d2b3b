/*
 * Sets an environment variable for the object's lifetime, then puts back its former value, or
 * unsets it if there was none.
 */
#include "support/ScopedVariable.h"

#include <cstdlib>

namespace testing_support {

ScopedVariable::ScopedVariable(const std::string& name, const std::string& value) : name_(name) {
    // Copied before setenv, which may invalidate getenv's pointer.
    if (const char* before = std::getenv(name.c_str())) before_ = before;
    ::setenv(name.c_str(), value.c_str(), 1);
}

ScopedVariable::~ScopedVariable() {
    if (before_)
        ::setenv(name_.c_str(), before_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

}  // namespace testing_support
