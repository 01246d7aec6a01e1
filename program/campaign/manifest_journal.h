#ifndef VESK_PROGRAM_CAMPAIGN_MANIFEST_JOURNAL_H
#define VESK_PROGRAM_CAMPAIGN_MANIFEST_JOURNAL_H

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace campaign {

// The changes of a campaign's runs since its manifest.json was last written
// whole: one JSON line per change, appended, so that a change costs the same
// however many runs the campaign has. Its first line names the manifest it
// continues ({"journal": ID}); a journal left beside another manifest (one
// written after it, when the campaign was killed between the two writes) is
// never applied to it.
class ManifestJournal {
  public:
    ManifestJournal() = default;
    ~ManifestJournal();
    ManifestJournal(const ManifestJournal &) = delete;
    ManifestJournal & operator=(const ManifestJournal &) = delete;

    // The journal beside the manifest at `manifest_path`.
    static std::string pathOf(const std::string & manifest_path);

    // Empties the journal at `path` and heads it with `id`, the id of the
    // manifest just written; false, with one line in `error`, when it
    // cannot be written.
    bool start(const std::string & path, const std::string & id, std::string * error);

    // Appends `change` as one line in one write, which a kill of the
    // campaign cannot tear; false, with one line in `error`, when it cannot.
    bool append(const nlohmann::json & change, std::string * error);

    // The changes in the journal at `path` when it continues the manifest
    // `id`; none when there is no such journal. A line that does not read
    // (the last one cut short when the machine stopped while it was
    // written) is left out, and said in `warnings`.
    static std::vector<nlohmann::json> read(const std::string & path, const std::string & id,
                                            std::vector<std::string> * warnings);

  private:
    void close();

    int M_fd = -1;
    std::string M_path;
};

}  // namespace campaign

#endif
