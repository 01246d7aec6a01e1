/*
 * Keeps a run's folder empty between attempts by moving or deleting what an earlier attempt left
 * there. leftovers() lists every entry except attempt-N folders, and both keepLeftovers() and
 * removeLeftovers() work from that list. keepLeftovers() ends by calling removeLeftovers(), so
 * anything that could not be moved is deleted.
 */
#include "program/campaign/run_folder.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace campaign {

namespace {

const int OPEN_FILES_FOR_WALK = 16;

// True only for the prefix followed by one or more digits: "attempt-12" and "attempt-007" qualify,
// while "attempt-" and "attempt-3a" count as leftovers.
bool isAttemptFolder(const std::string & name) {
    const std::string prefix = RunFolder::ATTEMPT_PREFIX;
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

// FTW_DEPTH hands over a folder's contents before the folder itself, so std::remove meets only
// empty folders; an entry already gone is not a failure.
int removeOne(const char * path, const struct stat *, int, struct FTW *) {
    return std::remove(path) == 0 || errno == ENOENT ? 0 : -1;
}

// lstat, so a dangling symlink still counts as taken.
bool exists(const std::string & path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

RunFolder::RunFolder(const std::string & dir) : M_dir(dir) {}

std::vector<std::string> RunFolder::leftovers() const {
    std::vector<std::string> names;
    DIR * dir = ::opendir(M_dir.c_str());
    // An unreadable or missing folder has no leftovers.
    if (dir == nullptr) return names;
    while (const dirent * entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && !isAttemptFolder(name)) names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

bool RunFolder::keepLeftovers(int attempt, std::string * error) const {
    ::mkdir(M_dir.c_str(), 0755);
    const std::vector<std::string> names = leftovers();
    if (names.empty()) return true;
    const auto folderOf = [this](int n) {
        return M_dir + "/" + ATTEMPT_PREFIX + std::to_string(n);
    };
    int number = attempt;
    // With attempt-1, attempt-2 and attempt-4 present, attempt 4 falls back to the scan and gets
    // attempt-3.
    if (number < 1 || exists(folderOf(number))) {
        for (number = 1; exists(folderOf(number)); ++number) {
        }
    }
    const std::string target = folderOf(number);
    if (::mkdir(target.c_str(), 0755) == 0) {
        for (const std::string & name : names) {
            std::rename((M_dir + "/" + name).c_str(), (target + "/" + name).c_str());
        }
    }
    // Always runs: entries whose rename failed, or all of them when the target could not be made,
    // are deleted here.
    return removeLeftovers(error);
}

bool RunFolder::removeLeftovers(std::string * error) const {
    for (const std::string & name : leftovers()) {
        const std::string path = M_dir + "/" + name;
        // Stops at the first entry that cannot be removed; FTW_PHYS removes symlinks without
        // following them.
        if (::nftw(path.c_str(), &removeOne, OPEN_FILES_FOR_WALK, FTW_DEPTH | FTW_PHYS) != 0) {
            *error = "cannot empty the run's folder: " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace campaign
