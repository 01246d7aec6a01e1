/*
 * Creates a unique directory with mkdtemp, writes files beneath it on request and removes the
 * whole tree on destruction.
 */
#include "tests/common/temp_dir.h"

#include <stdlib.h>

#include <filesystem>

#include "tests/common/data_files.h"

namespace vesk {
namespace test_support {

TempDir::TempDir() {
    char templ[] = "/tmp/vesk_test_XXXXXX";
    // mkdtemp fills in the XXXXXX in place. On failure M_path stays empty, and the destructor
    // removes nothing.
    if (::mkdtemp(templ) != nullptr) {
        M_path = templ;
    }
}

TempDir::~TempDir() {
    if (!M_path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(M_path, ignored);
    }
}

bool TempDir::write(const std::string & relative_path, const std::string & content) const {
    const std::filesystem::path path = std::filesystem::path(M_path) / relative_path;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    return writeFile(path.string(), content);
}

}  // namespace test_support
}  // namespace vesk
