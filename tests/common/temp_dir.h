#ifndef VESK_TESTS_COMMON_TEMP_DIR_H
#define VESK_TESTS_COMMON_TEMP_DIR_H

#include <string>

namespace vesk {
namespace test_support {

// A fresh directory under /tmp, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir & operator=(const TempDir &) = delete;

    // Empty when the directory could not be made.
    const std::string & path() const { return M_path; }
    std::string file(const std::string & name) const { return M_path + "/" + name; }
    // Writes content to a file below the directory, making its parents.
    bool write(const std::string & relative_path, const std::string & content) const;

  private:
    std::string M_path;
};

}  // namespace test_support
}  // namespace vesk

#endif
