/*
 * Keeps the journal beside a manifest, one JSON line per change. start() empties the file and
 * heads it with the id of the manifest just written, append() adds each change on the same open
 * descriptor, and read() gives the changes back only when the head line names the id asked for.
 * The descriptor is closed before each start() and on destruction, so a journal object holds at
 * most one open file.
 */
#include "program/campaign/manifest_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace campaign {

namespace {

using nlohmann::json;

const char * const ID_KEY = "journal";

// Writes all of `text` to `fd`; false with errno set when it cannot.
bool writeAll(int fd, const std::string & text) {
    // A write may take fewer bytes than asked: if a 100-byte line gets 60 written, the next call
    // is asked for the remaining 40.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A zero return counts as a failure, so the loop cannot spin without progress.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

ManifestJournal::~ManifestJournal() {
    close();
}

std::string ManifestJournal::pathOf(const std::string & manifest_path) {
    const std::string suffix = ".json";
    // "run/manifest.json" gives "run/manifest-journal.jsonl"; a name not ending in ".json", or one
    // that is only ".json", keeps its whole text before the suffix.
    const bool json_name =
        manifest_path.size() > suffix.size() &&
        manifest_path.compare(manifest_path.size() - suffix.size(), suffix.size(), suffix) == 0;
    return (json_name ? manifest_path.substr(0, manifest_path.size() - suffix.size())
                      : manifest_path) +
           "-journal.jsonl";
}

void ManifestJournal::close() {
    if (M_fd >= 0) ::close(M_fd);
    M_fd = -1;
}

bool ManifestJournal::start(const std::string & path, const std::string & id, std::string * error) {
    close();
    M_path = path;
    // O_TRUNC drops the changes that belonged to the previous manifest; O_APPEND puts every write
    // at the file's end.
    M_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (M_fd < 0 || !writeAll(M_fd, json{{ID_KEY, id}}.dump() + "\n")) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        close();
        return false;
    }
    return true;
}

bool ManifestJournal::append(const json & change, std::string * error) {
    if (M_fd < 0 || !writeAll(M_fd, change.dump() + "\n")) {
        *error = "cannot write " + M_path + ": " + std::strerror(M_fd < 0 ? EBADF : errno);
        return false;
    }
    return true;
}

std::vector<json> ManifestJournal::read(const std::string & path, const std::string & id,
                                        std::vector<std::string> * warnings) {
    std::vector<json> changes;
    std::ifstream in(path);
    std::string line;
    if (id.empty() || !std::getline(in, line)) return changes;
    const json head = json::parse(line, nullptr, false);
    // A head naming another id means the journal continues some other manifest, so none of its
    // changes apply.
    if (!head.is_object() || head.value(ID_KEY, "") != id) return changes;
    for (int number = 2; std::getline(in, line); ++number) {
        json change = json::parse(line, nullptr, false);
        if (change.is_object()) {
            changes.push_back(std::move(change));
        } else if (in.eof()) {
            warnings->push_back(path + ": its last line is cut short (the campaign was stopped " +
                                "while writing it) and is ignored; the changes before it are kept");
        } else {
            warnings->push_back(path + ": line " + std::to_string(number) +
                                " does not read and is ignored");
        }
    }
    return changes;
}

}  // namespace campaign
