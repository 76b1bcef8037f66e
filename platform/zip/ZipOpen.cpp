/*
 * Opens an archive through libzip and turns the bare error code of a failed open into a readable
 * Failure.
 */
#include "platform/zip/internal/ZipOpen.h"

#include <zip.h>

namespace platform::detail {

Result<zip*> OpenZip(const std::string& path, int flags, const char* verb) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), flags, &code);
    if (archive) return archive;
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    // The text is copied before zip_error_fini, which may free the memory zip_error_strerror
    // points to.
    Failure failure{std::string("cannot ") + verb + " " + path + ": " + zip_error_strerror(&e)};
    zip_error_fini(&e);
    return failure;
}

}  // namespace platform::detail
