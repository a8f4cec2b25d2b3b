// The handler std::terminate calls, for the program only. It takes the place
// of libstdc++'s handler of the same name, which would bring the C++ name
// demangler into the executable just to print an exception's type name.
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    std::fputs("terminate called", stderr);
    if (const std::exception_ptr pending = std::current_exception()) {
        try {
            std::rethrow_exception(pending);
        } catch (const std::exception& error) {
            std::fputs(": ", stderr);
            std::fputs(error.what(), stderr);
        } catch (...) {
        }
    }
    std::fputs("\n", stderr);
    std::abort();
}

}  // namespace __gnu_cxx
