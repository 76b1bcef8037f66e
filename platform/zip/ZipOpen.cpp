#include "platform/zip/internal/ZipOpen.h"

#include <zip.h>

namespace platform::detail {

zip* OpenZip(const std::string& path, int flags, const char* verb, std::string* error) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), flags, &code);
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        *error = std::string("cannot ") + verb + " " + path + ": " + zip_error_strerror(&e);
        zip_error_fini(&e);
    }
    return archive;
}

}  // namespace platform::detail
